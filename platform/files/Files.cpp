#include "platform/files/Files.h"

#include <atomic>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

#include <fmt/format.h>

#include "platform/core/Frame.h"
#include "platform/core/Log.h"

namespace platform::files {

namespace fs = std::filesystem;

namespace {

std::function<bool(const fs::path&)>& interruptHook() {
  static std::function<bool(const fs::path&)> hook;
  static const int registered = registerResetHook("files", [] { hook = nullptr; });
  (void)registered;
  return hook;
}

bool writeAll(int fd, std::string_view content) {
  const char* p = content.data();
  size_t left = content.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

void syncFolder(const fs::path& dir) {
  int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

}  // namespace

bool isSafeName(std::string_view name) {
  if (name.empty() || name.front() == '/') return false;
  if (name.find('\\') != std::string_view::npos || name.find('\0') != std::string_view::npos) return false;
  size_t start = 0;
  while (start <= name.size()) {
    size_t end = name.find('/', start);
    if (end == std::string_view::npos) end = name.size();
    if (name.substr(start, end - start) == "..") return false;
    start = end + 1;
  }
  return true;
}

std::string readFile(const fs::path& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno != ENOENT && errno != ENOTDIR) log::warningf("cannot read {}: {}", path.string(), std::strerror(errno));
    return "";
  }
  std::string out;
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      log::warningf("cannot read {}: {}", path.string(), std::strerror(errno));
      out.clear();
      break;
    }
    if (n == 0) break;
    out.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return out;
}

bool writeFileAtomic(const fs::path& path, std::string_view content) {
  static std::atomic<unsigned> counter{0};
  std::error_code ec;
  fs::path dir = path.parent_path();
  if (!dir.empty()) fs::create_directories(dir, ec);
  fs::path temp = path;
  temp += fmt::format(".tmp{}-{}", ::getpid(), counter++);
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    log::errorf("cannot write {}: {}", path.string(), std::strerror(errno));
    return false;
  }
  bool ok = writeAll(fd, content) && ::fsync(fd) == 0;
  int err = errno;
  ok = (::close(fd) == 0) && ok;
  if (!ok) {
    log::errorf("cannot write {}: {}", path.string(), std::strerror(err));
    fs::remove(temp, ec);
    return false;
  }
  if (auto& hook = interruptHook(); hook && hook(temp)) return false;
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    log::errorf("cannot replace {}: {}", path.string(), std::strerror(errno));
    fs::remove(temp, ec);
    return false;
  }
  syncFolder(dir);
  return true;
}

bool deleteFile(const fs::path& path) {
  std::error_code ec;
  fs::remove(path, ec);
  if (ec) log::errorf("cannot delete {}: {}", path.string(), ec.message());
  return !ec;
}

std::optional<fs::path> Folder::resolve(std::string_view name) const {
  if (!isSafeName(name)) {
    log::errorf("refused file name \"{}\": names stay inside {}", name, root_.string());
    return std::nullopt;
  }
  return root_ / fs::path(std::string(name));
}

bool Folder::exists(std::string_view name) const {
  auto p = resolve(name);
  std::error_code ec;
  return p && fs::is_regular_file(*p, ec);
}

std::string Folder::read(std::string_view name) const {
  auto p = resolve(name);
  return p ? readFile(*p) : "";
}

bool Folder::write(std::string_view name, std::string_view content) const {
  auto p = resolve(name);
  return p && writeFileAtomic(*p, content);
}

bool Folder::remove(std::string_view name) const {
  auto p = resolve(name);
  return p && deleteFile(*p);
}

void setInterruptBeforeRenameForTests(std::function<bool(const fs::path& temp)> hook) {
  interruptHook() = std::move(hook);
}

}  // namespace platform::files
