// SDK key/value storage and game files behind a replaceable delegate. The default delegate keeps
// each key as a file under "<data>/qfsdk/" and each game file under "<data>/game/". A key becomes
// a file name only when it holds no "/", "\" or ".."; game files may name sub-folders with "/"
// but never ".." or an absolute path. Refused keys read as missing; refused game files read as
// unreadable; neither is written.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/files/Files.h"
#include "sdk/tools/QFSingleton.h"

namespace QFSDK::Tools {

class QFStorageInterface {
 public:
  // The game file's text, or whether it is missing or unreadable.
  using ReadCallback = std::function<void(const platform::files::ReadResult& file)>;
  virtual ~QFStorageInterface() = default;
  // None when missing.
  virtual std::optional<std::string> hook_getStorage(const std::string& key) = 0;
  virtual void hook_setStorage(const std::string& key, const std::string& value) = 0;
  // Calls back once.
  virtual void hook_readFile(const std::string& file, ReadCallback callback) = 0;
  // False when the file was not written.
  virtual bool hook_writeFile(const std::string& file, const std::string& data) = 0;
  virtual void hook_deleteFile(const std::string& file) = 0;
};

class QFCacheStorage : public QFStorageInterface {
 public:
  static constexpr const char* TAG = "Tools/QFCacheStorage";
  // A storage key as a single file name.
  static bool isSafeKey(const std::string& key);
  // A game file name below "<data>/game/".
  static bool isSafeGameFile(const std::string& file);

  std::optional<std::string> hook_getStorage(const std::string& key) override;
  void hook_setStorage(const std::string& key, const std::string& value) override;
  // The callback runs before this returns; leftovers of interrupted writes of the file go first.
  void hook_readFile(const std::string& file, ReadCallback callback) override;
  bool hook_writeFile(const std::string& file, const std::string& data) override;
  void hook_deleteFile(const std::string& file) override;
};

class QFStorageManager : public QFSingleton<QFStorageManager> {
 public:
  static constexpr const char* TAG = "Tools/QFStorageManager";

  QFStorageManager();

  // `def` when the delegate has nothing or an empty text.
  static std::string getStorage(const std::string& key, const std::string& def = "");
  static void setStorage(const std::string& key, const std::string& value);
  static void readFile(const std::string& file, QFStorageInterface::ReadCallback action);
  static bool writeFile(const std::string& file, const std::string& data);
  static void deleteFile(const std::string& file);

  const std::shared_ptr<QFStorageInterface>& storageDelegate() const { return storageDelegate_; }
  // Taken only while the default storage is in place: the first module that offers itself wins.
  void setStorageDelegate(std::shared_ptr<QFStorageInterface> delegate);

 private:
  std::shared_ptr<QFStorageInterface> storageDelegate_;
};

// The installation's device id: a UUID, "_" and the remote-configuration channel id of the first
// start, kept under "QFUserDevice_uuid" as {"uuid": id}.
class QFUserDevice : public QFSingleton<QFUserDevice> {
 public:
  static constexpr const char* TAG = "Tools/QFUserDevice";
  static constexpr const char* kStorageKey = "QFUserDevice_uuid";

  static std::string uuid();
  // The package key "s_game_name", or "".
  static std::string gameName();

 protected:
  void Init() override;

 private:
  std::string uuid_;
};

}  // namespace QFSDK::Tools
