#include "app/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>

namespace app {

DataFolderLock::DataFolderLock(const std::string& folder) {
  std::string path = (std::filesystem::path(folder) / kFileName).string();
  // Not followed through a link: the lock is the folder's own file.
  fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd_ < 0) {
    reason_ = path + ": " + std::strerror(errno);
    return;
  }
  if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    int err = errno;
    if (err == EWOULDBLOCK) {
      state_ = State::InUse;
      char text[32] = {};
      ssize_t n = ::pread(fd_, text, sizeof text - 1, 0);
      long pid = 0;
      if (n > 0 && std::from_chars(text, text + n, pid).ec == std::errc() && pid > 0) holderPid_ = pid;
    } else {
      reason_ = path + ": " + std::strerror(err);
    }
    ::close(fd_);
    fd_ = -1;
    return;
  }
  state_ = State::Held;
  // The holder's pid, for the message a second game prints; the lock holds without it (a second
  // game then says "pid unknown"), so a failed write changes nothing.
  std::string pid = std::to_string(::getpid()) + "\n";
  if (::ftruncate(fd_, 0) == 0) (void)!::pwrite(fd_, pid.data(), pid.size(), 0);
}

DataFolderLock::~DataFolderLock() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace app
