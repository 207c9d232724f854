#include "channel/bridge/AndroidBridge.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

#include "channel/bridge/QFAndroidBridge.h"
#include "channel/bridge/SaveFileName.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"

namespace QFSDK::Reflecter {

namespace fs = std::filesystem;

namespace {

// Temporary file in the same folder, flushed to disk, then renamed over the target, so a crash
// leaves either the old or the new text, never a torn save.
bool writeAtomically(const fs::path& path, const std::string& data, std::string& error) {
  fs::path tmp = path;
  tmp += ".tmp";
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  const char* p = data.data();
  size_t left = data.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = std::strerror(errno);
      ::close(fd);
      ::unlink(tmp.c_str());
      return false;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  if (::fsync(fd) != 0 || ::close(fd) != 0) {
    error = std::strerror(errno);
    ::unlink(tmp.c_str());
    return false;
  }
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    error = std::strerror(errno);
    ::unlink(tmp.c_str());
    return false;
  }
  return true;
}

}  // namespace

std::string AndroidBridge::record_path() { return platform::Application::persistentDataPath() + "/.rd/"; }

std::string AndroidBridge::getCacheGameFile(const std::string& key) { return record_path() + key; }

void AndroidBridge::initSDK(BoolCallback callback, TextCallback resCallback) {
  QFAndroidBridge::Init(std::move(resCallback));
  if (callback) callback(true);
}

void AndroidBridge::request(const std::string& cmd, TextCallback) { QFAndroidBridge::sendToSdk(cmd); }

void AndroidBridge::readFile(const std::string& file, TextCallback callback) {
  std::string text;
  if (auto path = resolveSaveFile(record_path(), file, "AndroidBridge.readFile")) {
    std::error_code ec;
    if (fs::is_regular_file(*path, ec)) {
      std::ifstream in(*path, std::ios::binary);
      std::ostringstream buf;
      buf << in.rdbuf();
      if (in.bad()) {
        platform::log::errorf("AndroidBridge.readFile: cannot read {}", path->string());
      } else {
        text = buf.str();
      }
    }
  }
  if (callback) callback(text);
}

void AndroidBridge::writeFile(const std::string& file, const std::string& data) {
  auto path = resolveSaveFile(record_path(), file, "AndroidBridge.writeFile");
  if (!path) return;
  std::error_code ec;
  fs::create_directories(path->parent_path(), ec);
  std::string error = ec ? ec.message() : std::string();
  if (error.empty() && writeAtomically(*path, data, error)) return;
  platform::log::errorf("AndroidBridge.writeFile: cannot write {}: {}", path->string(), error);
}

void AndroidBridge::deleteFile(const std::string& file) {
  auto path = resolveSaveFile(record_path(), file, "AndroidBridge.deleteFile");
  if (!path) return;
  std::error_code ec;
  if (fs::is_regular_file(*path, ec) && !fs::remove(*path, ec) && ec)
    platform::log::errorf("AndroidBridge.deleteFile: cannot delete {}: {}", path->string(), ec.message());
}

}  // namespace QFSDK::Reflecter
