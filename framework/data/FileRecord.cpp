/*
 * Keeps one map of texts in memory and moves it between the storage, the managers and the cloud.
 * init reads the file and settles which record the run uses; getData and setData then work on
 * memory alone, and a timer tick, flush or the quit hook sends the map through writeRecord as
 * JSON. The state is static and shared: bNeedFlush marks unsaved changes, and held_ keeps
 * writeRecord away from the file. init has to come first, since setData ignores calls until a
 * record exists. A cloud copy must pass the same decoding and version test before the player is
 * asked about it.
 */
#include "framework/data/FileRecord.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <sstream>

#include "framework/core/Timer.h"
#include "framework/data/RecordStorage.h"
#include "platform/codec/Bytes.h"
#include "platform/codec/Json.h"
#include "platform/core/Application.h"
#include "platform/core/Frame.h"
#include "platform/core/Log.h"
#include "platform/files/Files.h"

namespace {

constexpr const char* kLogStart = "rp";
constexpr const char* kRecordMissing = "提示] FileRecord._readRecord 存档未找到！重置存档！";
constexpr const char* kRecordDamaged = "警告] FileRecord._readRecord 存档数据损坏！重置存档！";
constexpr const char* kRecordOutdated = "警告] FileRecord._readRecord 存档版本改变！重置存档！";
constexpr const char* kRecordRead = "---> 读取存档！";
constexpr const char* kRecordUnreadable =
    "FileRecord: the save record {} cannot be read ({}); it is left as it is: this run keeps a new record in "
    "memory and saves nothing over it";
constexpr const char* kDamagedNotKept =
    "FileRecord: the damaged save record {} could not be kept aside; this run saves nothing over it";
constexpr const char* kDecodeError = "FileRecord._decodeData ";

constexpr const char* kCloudTitle = "云存档冲突";
constexpr const char* kCloudText = "云存档与本地存档冲突!请谨慎选择使用哪一个存档!\n注意:同一个账号只会存在一个云存档!";
constexpr const char* kCloudYes = "使用云存档";
constexpr const char* kCloudNo = "使用本地存档";
constexpr const char* kCloudUsed = "使用云存档成功!";
constexpr const char* kLocalUsed = "使用本地存档成功!";

constexpr const char* kStatisError = "99998";
constexpr const char* kStatisCloudRead = "2";
constexpr const char* kStatisCloudSend = "3";

// Any other value makes the next start discard the record.
constexpr const char* kDeletedVersion = "2123698745";

// A whole reset also drops the installed storage; FileRecord::resetForTests alone keeps it, as a
// relaunch finds its files where they were.
const int kResetHook = platform::registerResetHook("FileRecord", [] {
  FileRecord::resetForTests();
  FileRecord::setStorage(nullptr);
});

// Whole number of a record text; unreadable text counts as 0.
long long toAge(const std::string& text) {
  // The whole text must be a number that fits: "12" gives 12, while "12x", "" and a value too
  // large for long long give 0.
  long long v = 0;
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || p != text.data() + text.size()) return 0;
  return v;
}

// An absent key and a stored "" look alike here, which suits the callers: both mean age 0, no side
// files, or a version that does not match.
std::string valueOr(const FileRecord::Record& r, const char* key) {
  auto it = r.find(key);
  return it == r.end() ? std::string() : it->second;
}

// One name list "a;b;c" split, empty parts dropped.
std::vector<std::string> splitFiles(const std::string& list) {
  std::vector<std::string> out;
  std::stringstream ss(list);
  std::string part;
  while (std::getline(ss, part, ';'))
    if (!part.empty()) out.push_back(part);
  return out;
}

// The cloud text is outside input: a thrown decoder error means "unreadable".
struct CloudUnreadable : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Stands in while no storage is installed: the record starts empty and nothing is kept.
class NoStorage final : public RecordStorage {
 public:
  void readFile(const std::string&, FileCallback callback) override {
    said();
    if (callback) callback(platform::files::ReadResult::notFound());
  }
  bool writeFile(const std::string&, const std::string&) override {
    said();
    // Reported as a failed write, so writeRecord raises the change mark again and saveProblem has
    // something to tell.
    return false;
  }
  void deleteFile(const std::string&) override { said(); }
  void sendCloudCopy(const std::string&) override { said(); }

 private:
  void said() {
    // Failed writes are retried at every tick, so without this flag the same error would fill the
    // log.
    if (said_) return;
    said_ = true;
    platform::log::error("FileRecord: no record storage is installed; the record is neither read nor saved");
  }
  bool said_ = false;
};

}  // namespace

void FileRecord::setStorage(std::shared_ptr<RecordStorage> storage) { storage_ = std::move(storage); }

RecordStorage& FileRecord::storage() {
  if (!storage_) storage_ = std::make_shared<NoStorage>();
  return *storage_;
}

// The callback gets true on every path, a reset record included. The timer and the quit hook are
// set up only once readRecord is done, when a record is in memory.
void FileRecord::init(SuccessCallback callback) {
  (void)kResetHook;
  RECORD_DATA_FILE = kRecordFileName;
  platform::log::info(kLogStart);
  storage().readFile(RECORD_DATA_FILE, [callback = std::move(callback)](const platform::files::ReadResult& file) {
    readRecord(file, [callback] {
      startFlushTimer();
      // A second init must not add a second hook; the id stays at -1 until one is registered.
      if (quitHook_ < 0) quitHook_ = platform::Application::addQuitHook([] { flushPending(); });
      if (callback) callback(true);
    });
  });
}

void FileRecord::readRecord(const platform::files::ReadResult& file, std::function<void()> done) {
  if (file.unreadable()) {
    // Permissions or an I/O error: the player's progress may well be in there.
    platform::log::errorf(kRecordUnreadable, RECORD_DATA_FILE, file.reason);
    // Set before resetRecord, which marks the record as changed: the ticks that follow reach
    // writeRecord and stop there. Only resetForTests clears it, so the hold lasts for the rest of
    // the run.
    held_ = true;
    resetRecord();
    return done();
  }
  // A file that exists but has no text takes the same path as a missing one: there is nothing in
  // it to keep.
  if (file.text.empty()) {
    platform::log::warning(kRecordMissing);
    resetRecord();
    return done();
  }
  auto map = decodeData(file.text);
  if (!map) {
    platform::log::warning(kRecordDamaged);
    // Kept aside so a damaged save can still be recovered by hand.
    keepDamagedAside(file.text, 0, [done](bool kept) {
      if (!kept) {
        platform::log::errorf(kDamagedNotKept, RECORD_DATA_FILE);
        held_ = true;
      }
      // The reset waits for the outcome of the copy, because held_ must be settled before a new
      // record is marked for writing.
      resetRecord();
      done();
    });
    return;
  }
  auto version = map->find(RECORD_VERSION_KEY);
  // A record without a version entry fails here just like one with another version.
  if (version == map->end() || version->second != RECORD_VERSION) {
    platform::log::warning(kRecordOutdated);
    resetRecord();
    return done();
  }
  platform::log::info(kRecordRead);
  record = std::move(*map);
  // The raw text is remembered, not the map, so that a copy kept aside later is exactly what the
  // file held.
  onDisk_ = file.text;
  done();
}

// Tries one name per call and calls itself with n + 1 while names are taken: n = 0 gives
// "record_proj38.bad", n = 1 gives "record_proj38.bad.1", and the last one tried is ".bad.999".
// The text and done are captured by value because the storage may answer after this call has
// returned.
void FileRecord::keepDamagedAside(const std::string& text, int n, std::function<void(bool kept)> done) {
  if (n >= kMaxDamagedCopies) return done(false);
  std::string name = RECORD_DATA_FILE + kDamagedSuffix + (n ? "." + std::to_string(n) : std::string());
  storage().readFile(name, [text, n, name, done](const platform::files::ReadResult& existing) {
    // Only a free name is taken: an earlier copy is never replaced.
    if (!existing.missing()) return keepDamagedAside(text, n + 1, done);
    // A failed write ends the search with false; no further name is tried.
    done(storage().writeFile(name, text));
  });
}

void FileRecord::startFlushTimer() {
  // A repeated init keeps the running timer, while a stopped one is replaced.
  if (flushTimer_ && flushTimer_->running()) return;
  flushTimer_ = Timer::callLoop(kFlushInterval, [] {
    // With writing disabled the mark stays up, so the changes go out at the first tick after it is
    // enabled again.
    if (writeEnable && bNeedFlush) {
      // Cleared before the write, since writeRecord raises it again on failure; clearing it
      // afterwards would lose the retry.
      bNeedFlush = false;
      writeRecord();
    }
  });
}

// A key that was stored with no value gives "", not none, so callers can tell it from a key that
// was never set.
std::optional<std::string> FileRecord::getData(const std::string& key) {
  if (!record) return std::nullopt;
  auto it = record->find(key);
  if (it == record->end()) return std::nullopt;
  return it->second;
}

// The age goes up by 1 on every call, even when the value is the same: "7" becomes "8", and a
// missing or unreadable age becomes "1". receiveCloudRecord compares these ages to tell two
// records apart.
void FileRecord::setData(const std::string& key, const std::optional<std::string>& value) {
  if (!record) {
    platform::log::errorf("FileRecord.setData(\"{}\") before the record was read: ignored", key);
    return;
  }
  (*record)[key] = value.value_or(std::string());
  (*record)[RECORD_AGE_KEY] = std::to_string(toAge(valueOr(*record, RECORD_AGE_KEY)) + 1);
  bNeedFlush = true;
}

// Schedules a write without raising the age, so the cloud comparison does not see it as a change.
void FileRecord::markFlush() {
  if (record) bNeedFlush = true;
}

// Does not look at writeEnable, unlike the tick and flushPending, which test it before they write.
void FileRecord::flush() {
  bNeedFlush = false;
  writeRecord();
}

void FileRecord::flushPending() {
  if (record && writeEnable && bNeedFlush) flush();
}

std::optional<std::string> FileRecord::saveProblem() {
  std::string file = RECORD_DATA_FILE.empty() ? std::string(kRecordFileName) : RECORD_DATA_FILE;
  // Tested first because a held record never gets as far as a write, so writeFailed_ would say
  // nothing new.
  if (held_) return "the save record " + file + " could not be read, so nothing was saved over it";
  if (writeFailed_) return "the save record " + file + " could not be written";
  return std::nullopt;
}

void FileRecord::noteUnreadableEntry() {
  // Without a remembered file text there is nothing to keep aside, and the next write may go
  // ahead.
  if (!onDisk_.empty()) keepOnDisk_ = true;
}

void FileRecord::reportUnreadable(std::string_view who, const std::string& key, const std::string& entry,
                                  const std::string& reason, bool member) {
  if (entry.empty())
    platform::log::errorf("{}: record \"{}\" is unreadable ({}); it starts afresh", who, key, reason);
  else
    platform::log::errorf("{}: record \"{}\" entry [{}] is unreadable ({}); {}", who, key, entry, reason,
                          member ? "the member keeps its default" : "the entry is dropped");
  noteUnreadableEntry();
}

void FileRecord::writeRecord() {
  if (!record || held_) return;
  if (keepOnDisk_) {
    // The file still holds what a manager could not read: kept before it is replaced.
    auto kept = std::make_shared<bool>(false);
    // The result is read as soon as this call returns, so the storage has to answer before then;
    // an answer still pending counts as not kept and holds the record.
    keepDamagedAside(onDisk_, 0, [kept](bool ok) { *kept = ok; });
    if (!*kept) {
      platform::log::errorf(kDamagedNotKept, RECORD_DATA_FILE);
      held_ = true;
      return;
    }
    // Dropped once the copy exists, so a failed write below, retried at the next tick, does not
    // make another copy.
    keepOnDisk_ = false;
  }
  std::string text = encodeData(*record);
  if (!storage().writeFile(RECORD_DATA_FILE, text)) {
    // The storage logged why; the next tick tries again.
    writeFailed_ = true;
    bNeedFlush = true;
    return;
  }
  writeFailed_ = false;
  // Updated only after the write has landed, so it keeps matching the file when a write fails.
  onDisk_ = text;
  // One cloud send per write that landed, so a failing disk does not send a copy every tick.
  if (autoCloudEnable) sendCloudRecord(text);
}

void FileRecord::sendCloudRecord(const std::string& encodeText) {
  // The record in memory is a stand-in for one that could not be read: its copy would replace
  // the player's progress in the cloud.
  if (held_) return;
  // The file is already written when a tick gets here, so a failure to pack or send the copy is
  // logged and counted but does not disturb the caller.
  try {
    std::string text = encodeText;
    if (text.empty()) text = encodeData(record.value_or(Record{}));
    // receiveCloudRecord undoes these steps in reverse under the same flag, so the flag must have
    // the same value when a copy is read as when it was sent.
    if (compressCloudEnable)
      text = platform::codec::base64Encode(platform::codec::gzip(platform::codec::asBytes(text)));
    storage().sendCloudCopy(text);
  } catch (const std::exception& e) {
    platform::log::exception(e);
    statis(kStatisError, kStatisCloudSend, "0");
  }
}

void FileRecord::receiveCloudRecord(const std::string& str, std::function<void()> callback) {
  // However the decision ends (dialog answered twice, closed, a throw), the caller hears once.
  auto done = std::make_shared<std::function<void()>>(std::move(callback));
  auto finish = [done] {
    if (!*done) return;
    // Emptied before the call, so a finish() reached from inside the callback finds nothing left
    // to run.
    auto cb = std::move(*done);
    *done = nullptr;
    cb();
  };
  if (str.empty()) return finish();
  if (!record) {
    platform::log::error("FileRecord.receiveCloudRecord before the record was read: cloud copy ignored");
    return finish();
  }

  std::optional<Record> cloud;
  try {
    std::string text = str;
    if (compressCloudEnable) {
      try {
        text = platform::codec::asText(platform::codec::gunzip(platform::codec::base64Decode(str)));
      } catch (const std::exception& e) {
        throw CloudUnreadable(e.what());
      }
    }
    cloud = decodeData(text);
    // decodeData has already logged the reason; this path sends no statistics event, unlike the
    // throws around it.
    if (!cloud) return finish();
    // A missing age would otherwise read as 0 and pass for a real difference: against a local age
    // of 5 the player would be asked about it.
    if (!cloud->count(RECORD_AGE_KEY)) throw CloudUnreadable("cloud record without \"__age__\"");
  } catch (const std::exception& e) {
    platform::log::exception(e);
    statis(kStatisError, kStatisCloudRead, "0");
    return finish();
  }
  // Checked like the local file: a copy we would discard on reading must not replace it.
  if (valueOr(*cloud, RECORD_VERSION_KEY) != RECORD_VERSION) {
    platform::log::warningf("FileRecord.receiveCloudRecord: cloud record version \"{}\" refused",
                            valueOr(*cloud, RECORD_VERSION_KEY));
    return finish();
  }
  long long cloudAge = toAge(valueOr(*cloud, RECORD_AGE_KEY));
  long long localAge = toAge(valueOr(*record, RECORD_AGE_KEY));
  // Equal ages count as the same record. Any other pair leads to the question, whichever is
  // higher: local 41 asks for cloud 40 as well as for cloud 42.
  if (cloudAge == localAge) return finish();

  platform::log::infof("FileRecord: cloud record age {} differs from local age {}", cloudAge, localAge);
  if (!askCloudChoice) {
    platform::log::warning("FileRecord: no dialog to settle the cloud conflict; the local record is kept");
    return finish();
  }
  // Held through shared pointers because the answer may come after this method has returned, and
  // copies of the callback must agree on whether it was already given.
  auto answered = std::make_shared<bool>(false);
  auto cloudCopy = std::make_shared<Record>(std::move(*cloud));
  CloudChoiceRequest request{kCloudTitle, kCloudText, kCloudYes, kCloudNo};
  try {
    askCloudChoice(request, [answered, cloudCopy, finish](CloudChoice choice) {
      if (*answered) return;
      *answered = true;
      // Closed matches neither branch: the local record stays, no tip is shown, and the caller is
      // still told.
      if (choice == CloudChoice::Yes) {
        record = std::move(*cloudCopy);
        // The file must match the choice, or the next start would ask again.
        bNeedFlush = true;
        tip(kCloudUsed);
      } else if (choice == CloudChoice::No) {
        tip(kLocalUsed);
      }
      finish();
    });
  } catch (const std::exception& e) {
    platform::log::exception(e);
    finish();
  }
}

void FileRecord::resetRecord() {
  // Has to run before the assignment below, as the list of side files lives in the record being
  // replaced.
  deletFileData();
  record = Record{{RECORD_AGE_KEY, "0"}, {RECORD_VERSION_KEY, RECORD_VERSION}, {RECORD_FILES_KEY, ""}};
  bNeedFlush = true;
}

void FileRecord::deletFileData() {
  if (!record) return;
  // The list entry itself is left as it is; both callers replace it afterwards.
  for (const auto& file : splitFiles(valueOr(*record, RECORD_FILES_KEY))) storage().deleteFile(file);
}

// Does not mark the record as changed, but a mark already set or a later setData can still write
// the file again; the version stored here then makes the next start reset it. With clear false the
// other values stay readable for the rest of the run.
void FileRecord::deletAllData(bool clear) {
  deletFileData();
  // The file is about to go, so its old text must not be kept aside by a later write.
  onDisk_.clear();
  keepOnDisk_ = false;
  if (!record) record = Record{};
  if (clear) {
    record->clear();
    (*record)[RECORD_AGE_KEY] = "0";
  }
  (*record)[RECORD_VERSION_KEY] = kDeletedVersion;
  (*record)[RECORD_FILES_KEY] = "";
  storage().deleteFile(RECORD_DATA_FILE.empty() ? std::string(kRecordFileName) : RECORD_DATA_FILE);
}

// The name is listed before the file is written. Names are joined with ";", so a name must not
// contain one: "a;b" plus "c" becomes "a;b;c", while adding "b" again changes neither the list nor
// the age.
void FileRecord::setDataToFile(const std::string& file, const std::string& value) {
  std::string files = getData(RECORD_FILES_KEY).value_or("");
  if (files.empty()) {
    setData(RECORD_FILES_KEY, file);
  } else {
    auto names = splitFiles(files);
    // Compares whole names; a plain text search would take "a" as listed when only "ab" is.
    if (std::find(names.begin(), names.end(), file) == names.end()) setData(RECORD_FILES_KEY, files + ";" + file);
  }
  storage().writeFile(file, value);
}

void FileRecord::getDataFromFile(const std::string& file, TextCallback callback) {
  storage().readFile(file, [file, callback = std::move(callback)](const platform::files::ReadResult& r) {
    if (r.unreadable()) platform::log::warningf("FileRecord: side file {} cannot be read ({}); it reads as empty", file, r.reason);
    if (callback) callback(r.text);
  });
}

std::string FileRecord::encodeData(const Record& map) {
  platform::Json json = platform::Json::object();
  // Every value is written as a JSON string, the age included, because decodeData refuses numbers.
  for (const auto& [k, v] : map) json[k] = v;
  return platform::codec::dumpJson(json);
}

// One value of another kind refuses the whole record: {"a":"1","b":null} gives "1" and "", but
// {"a":1} gives none. A partly loaded record would otherwise be saved over the full one.
std::optional<FileRecord::Record> FileRecord::decodeData(const std::string& text) {
  try {
    platform::Json json = platform::codec::parseJson(text);
    if (!json.is_object()) throw platform::JsonError(std::string("expected an object, found ") +
                                                     platform::codec::jsonKindName(json));
    Record out;
    for (const auto& [k, v] : json.items()) {
      if (v.is_string()) {
        out[k] = v.get<std::string>();
      } else if (v.is_null()) {
        out[k] = "";
      } else {
        throw platform::JsonError("value of \"" + k + "\" is a " + platform::codec::jsonKindName(v) +
                                  ", not a text");
      }
    }
    return out;
  } catch (const std::exception& e) {
    platform::log::error(std::string(kDecodeError) + e.what());
    return std::nullopt;
  }
}

void FileRecord::tip(const std::string& text) {
  if (showTip) showTip(text);
  else platform::log::info(text);
}

void FileRecord::statis(const std::string& id, const std::string& p1, const std::string& p2) {
  if (statisticsEvent) statisticsEvent(id, p1, p2);
  else platform::log::infof("FileRecord: statistics event {} {} {}", id, p1, p2);
}

void FileRecord::resetForTests() {
  RECORD_DATA_FILE.clear();
  record.reset();
  bNeedFlush = false;
  writeEnable = autoCloudEnable = compressCloudEnable = true;
  askCloudChoice = nullptr;
  showTip = nullptr;
  statisticsEvent = nullptr;
  held_ = writeFailed_ = keepOnDisk_ = false;
  onDisk_.clear();
  // Stopped before the pointer is dropped, so no tick of the old run can reach the cleared state;
  // the next init starts a new timer.
  if (flushTimer_) flushTimer_->stop();
  flushTimer_.reset();
  // The application's own reset drops its quit hooks.
  quitHook_ = -1;
}

std::string FileToolBase::getRecordPathRoot() const { return platform::Application::persistentDataPath(); }

bool FileToolBase::writeAllText(const std::string& file, const std::string& data) const {
  return platform::files::writeFileAtomic(file, data);
}

std::string FileToolBase::readAllText(const std::string& file) const { return platform::files::readFile(file); }

void FileToolBase::deleteFile(const std::string& file) const { platform::files::deleteFile(file); }

bool FileToolBase::existsDir(const std::string& path) const {
  std::error_code ec;
  // With the error code argument, a path that cannot be examined answers false instead of
  // throwing.
  return std::filesystem::is_directory(path, ec);
}

void FileToolBase::createDir(const std::string& path) const {
  std::error_code ec;
  // Creates missing parent folders too; a folder that already exists is not an error.
  std::filesystem::create_directories(path, ec);
  if (ec) platform::log::errorf("FileToolBase.createDir {}: {}", path, ec.message());
}
