// The configuration document: read into the tables as the start-up does (with the ad tables
// merged) and checked member by member as the content validator does.
#include <cstdint>
#include <string>

#include "framework/data/CfgLoader.h"
#include "framework/data/CfgValidator.h"
#include "fuzz/support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::initOnce();
  CfgLoader::loadText(fuzz::text(data, size));
  db::validateCfgDocument(fuzz::text(data, size));
  CfgLoader::resetForTests();
  return 0;
}
