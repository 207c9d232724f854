// One game per data folder: the run holds an exclusive flock on a lock file inside the folder.
// A second game on the same folder learns the holder's pid and stops before it reads or writes
// anything there. The kernel drops the lock with the process, so a killed game leaves none behind.
#pragma once

#include <string>

namespace app {

class DataFolderLock {
 public:
  static constexpr const char* kFileName = "game.lock";

  enum class State {
    Held,        // this run holds the folder
    InUse,       // another process holds it: holderPid() (0 when it had not written it yet)
    Unavailable  // no lock file could be opened or locked (e.g. a read-only folder): reason()
  };

  // Tries once, without waiting.
  explicit DataFolderLock(const std::string& folder);
  ~DataFolderLock();
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;

  State state() const { return state_; }
  long holderPid() const { return holderPid_; }
  const std::string& reason() const { return reason_; }

 private:
  int fd_ = -1;
  State state_ = State::Unavailable;
  long holderPid_ = 0;
  std::string reason_;
};

}  // namespace app
