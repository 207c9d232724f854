// The save record's file text and its cloud copy (gzip + Base64, or plain): decoded as at start-up
// and as a cloud answer judged against a record in memory. What decodes must encode and decode back
// to the same record.
#include <cstdint>
#include <string>

#include "framework/data/FileRecord.h"
#include "fuzz/support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::initOnce();
  std::string text(fuzz::text(data, size));
  if (auto record = FileRecord::decodeData(text)) {
    if (FileRecord::decodeData(FileRecord::encodeData(*record)) != record)
      fuzz::fail("the save record changed on its way through its file text");
  }
  for (bool compressed : {true, false}) {
    FileRecord::resetForTests();
    FileRecord::writeEnable = false;
    FileRecord::compressCloudEnable = compressed;
    FileRecord::record = FileRecord::Record{{"__age__", "3"}, {"__version__", "2"}, {"__files__", ""}, {"coins", "9"}};
    // The player keeps the cloud copy, so a copy that decodes replaces the record.
    FileRecord::askCloudChoice = [](const CloudChoiceRequest&, std::function<void(CloudChoice)> answer) {
      answer(CloudChoice::Yes);
    };
    int answers = 0;
    FileRecord::receiveCloudRecord(text, [&] { ++answers; });
    if (answers != 1) fuzz::fail("the cloud copy's caller heard " + std::to_string(answers) + " answers");
  }
  FileRecord::resetForTests();
  return 0;
}
