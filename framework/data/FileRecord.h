// The player's progress: one string-to-string map, read once at start-up, changed in memory by
// every manager and written back as one JSON file by a 3 s tick when something changed (and once
// more when the application quits). Each write may also send a gzip + Base64 copy to the channel's
// cloud storage; at start-up a cloud copy of another age lets the player choose which to keep.
// Files and the cloud copy go through the installed RecordStorage.
//
// No save is lost on a guess: only a missing record starts afresh. A record that exists but
// cannot be read is never written over (the run keeps a new record in memory only); a damaged
// one is kept aside under the first free name "record_proj38.bad", ".bad.1", ".bad.2" ... before
// it is replaced; a failed write is retried at every tick until one lands.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/codec/Entries.h"
#include "platform/files/Files.h"

class RecordStorage;
class Timer;

// The yes/no dialog that settles a cloud-copy conflict; the dialog screen fills the seam.
enum class CloudChoice { Yes, No, Closed };
struct CloudChoiceRequest {
  std::string title;
  std::string text;
  std::string yesText;
  std::string noText;
};

class FileRecord {
 public:
  using Record = std::map<std::string, std::string>;
  using SuccessCallback = std::function<void(bool)>;
  using TextCallback = std::function<void(const std::string&)>;

  static constexpr const char* RECORD_VERSION_KEY = "__version__";
  static constexpr const char* RECORD_AGE_KEY = "__age__";
  static constexpr const char* RECORD_FILES_KEY = "__files__";
  static constexpr const char* RECORD_VERSION = "2";
  static constexpr const char* kRecordFileName = "record_proj38";
  // A damaged record file is kept under its name + this (then + ".1", ".2" ...) before the record
  // is reset; past this many copies the damaged file itself is left in place.
  static constexpr const char* kDamagedSuffix = ".bad";
  static constexpr int kMaxDamagedCopies = 1000;
  static constexpr float kFlushInterval = 3.0f;

  static inline std::string RECORD_DATA_FILE;
  // None until init has read the file.
  static inline std::optional<Record> record;
  static inline bool bNeedFlush = false;
  static inline bool writeEnable = true;
  static inline bool autoCloudEnable = true;
  static inline bool compressCloudEnable = true;

  // Asks the player; `answer` must be called once (later calls are ignored). Unset: the local
  // record is kept.
  static inline std::function<void(const CloudChoiceRequest&, std::function<void(CloudChoice)> answer)>
      askCloudChoice;
  // A short tip to the player; unset: logged.
  static inline TextCallback showTip;
  // The statistics common event (id, param1, param2); unset: logged.
  static inline std::function<void(const std::string&, const std::string&, const std::string&)> statisticsEvent;

  // Where the files and the cloud copy go. Unset: reads answer "" and writes are dropped, with
  // one error line.
  static void setStorage(std::shared_ptr<RecordStorage> storage);

  // Reads the record (resetting a missing, damaged or outdated one), calls back true once it is
  // in memory, and starts the periodic write. Calls back before returning on a synchronous bridge.
  static void init(SuccessCallback callback);

  // None for an absent key, or before init.
  static std::optional<std::string> getData(const std::string& key);
  // Stores the value (none stores ""), raises "__age__" by 1 and marks the record changed.
  // Ignored with an error line before init.
  static void setData(const std::string& key, const std::optional<std::string>& value);
  static void markFlush();

  // Reads the value stored under `key` into `out` entry by entry (see
  // platform::codec::readEntriesChecked), so one unreadable entry loses only itself: each one is
  // logged with the key and the entry ("<who>: record \"<key>\" entry [<entry>] is unreadable
  // (<reason>); ..."), and the record file as it is on disk is kept aside before the next write
  // replaces it. A value that does not parse or is of the wrong kind as a whole leaves `out` as
  // it is (logged and kept aside the same way). False when the key is absent or empty, or its
  // value unreadable as a whole.
  template <class T>
  static bool readEntries(const std::string& key, T& out, std::string_view who = "FileRecord") {
    std::string text = getData(key).value_or("");
    if (text.empty()) return false;
    auto tree = platform::codec::tryParseJson(text);
    if (!tree) {
      reportUnreadable(who, key, "", "the text is not JSON", false);
      return false;
    }
    bool whole = false;
    for (const auto& p : platform::codec::readEntriesChecked(*tree, out)) {
      whole = whole || p.entry.empty();
      reportUnreadable(who, key, p.entry, p.reason, platform::codec::Record<T>);
    }
    return !whole && !tree->is_null();
  }
  // A manager found an entry of its record value it could not read (readEntries calls this):
  // the record file as it is on disk is kept aside, under the damaged-copy names, before the
  // next write replaces it. The reason is logged by the caller.
  static void noteUnreadableEntry();
  // The line readEntries logs for one unreadable entry ("" entry: the value as a whole; member:
  // a record's member, which keeps its default) and noteUnreadableEntry, for managers that read
  // deeper values themselves.
  static void reportUnreadable(std::string_view who, const std::string& key, const std::string& entry,
                               const std::string& reason, bool member = false);
  // Writes at once and clears the mark.
  static void flush();
  // Writes when the record changed and writes are enabled: the quit hook and the entry object's
  // destruction call it so the last seconds of progress survive a normal exit.
  static void flushPending();
  // Why this run's progress is not on disk: the record file could not be read (so nothing was
  // saved over it) or its last write failed. None when the last write landed or none was due.
  static std::optional<std::string> saveProblem();

  // The cloud copy of the given JSON text, or of the current record when the text is empty.
  static void sendCloudRecord(const std::string& encodeText = {});
  // Judges a cloud copy against the local record and lets the player choose; `callback` runs
  // exactly once, when the decision is made.
  static void receiveCloudRecord(const std::string& str, std::function<void()> callback);

  static void resetRecord();
  static void deletFileData();
  static void deletAllData(bool clear);

  // Writes a side file and lists it in "__files__" (once), so a reset deletes it.
  static void setDataToFile(const std::string& file, const std::string& value);
  // Calls back with the side file's text, "" when there is none.
  static void getDataFromFile(const std::string& file, TextCallback callback);

  static std::string encodeData(const Record& map);
  // None (with an error line) unless the text is one JSON object of texts; a null value reads "".
  static std::optional<Record> decodeData(const std::string& text);

  // The record's state and seams; the installed storage stays.
  static void resetForTests();

 private:
  static void readRecord(const platform::files::ReadResult& file, std::function<void()> done);
  // Writes `text` to the first free damaged-copy name from number n on; done(false) when none
  // could be written.
  static void keepDamagedAside(const std::string& text, int n, std::function<void(bool kept)> done);
  static void writeRecord();
  static void startFlushTimer();
  static void tip(const std::string& text);
  static void statis(const std::string& id, const std::string& p1, const std::string& p2);

  static RecordStorage& storage();

  static inline std::shared_ptr<RecordStorage> storage_;
  static inline std::shared_ptr<Timer> flushTimer_;
  static inline int quitHook_ = -1;
  // The record file holds something this run could not read or keep aside: never written.
  static inline bool held_ = false;
  static inline bool writeFailed_ = false;
  // The record file's text as it is on disk (as read, then as last written), and whether it holds
  // an entry a manager could not read, so that it is kept aside before it is replaced.
  static inline std::string onDisk_;
  static inline bool keepOnDisk_ = false;
};

// Synchronous whole-file helpers by full path; the save record itself does not use them.
class FileToolBase {
 public:
  // The application's persistent data folder.
  std::string getRecordPathRoot() const;
  bool writeAllText(const std::string& file, const std::string& data) const;
  // "" for a missing file.
  std::string readAllText(const std::string& file) const;
  void deleteFile(const std::string& file) const;
  bool existsDir(const std::string& path) const;
  void createDir(const std::string& path) const;
};
