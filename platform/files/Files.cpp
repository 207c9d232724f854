/*
 * Reads and replaces files through plain system calls. writeFileAtomic fills a sibling whose name
 * carries the process id and a counter, syncs it, renames it over the target and then syncs the
 * folder. readAtomicFile first sweeps such siblings whose writer is this process or is gone, then
 * loads the target. Folder turns a relative name into a path below its root with resolve, and
 * passes the path on only when the name was accepted.
 */
#include "platform/files/Files.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <fmt/format.h>

#include "platform/core/Frame.h"
#include "platform/core/Log.h"

namespace platform::files {

namespace fs = std::filesystem;

namespace {

// The first call creates the hook and registers the reset that empties it, so a hook that was set
// does not outlive a reset.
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
    // write may take fewer bytes than asked, so the loop moves on by what was taken; a signal
    // (EINTR) only repeats the call.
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

// The writer's pid of a temporary name's tail "<pid>-<n>"; none for anything else.
std::optional<pid_t> tempOwner(std::string_view tail) {
  size_t dash = tail.find('-');
  // "812-3" passes and gives 812; "812", "-3" and "812-" give none.
  if (dash == 0 || dash == std::string_view::npos || dash + 1 == tail.size()) return std::nullopt;
  auto digits = [](std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  std::string_view pid = tail.substr(0, dash);
  // At most nine digits, so the value fits a 32-bit pid and std::stol cannot throw.
  if (!digits(pid) || !digits(tail.substr(dash + 1)) || pid.size() > 9) return std::nullopt;
  return static_cast<pid_t>(std::stol(std::string(pid)));
}

// Signal 0 delivers nothing and only asks whether the process exists. EPERM means it does, under
// another user.
bool processRunning(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

// A rename lasts through a power loss only once its folder is synced too. Failure is ignored here:
// the new file is already in place.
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
    // Only a whole part counts: "a/../b" is refused, "a..b" passes.
    if (name.substr(start, end - start) == "..") return false;
    start = end + 1;
  }
  return true;
}

ReadResult tryReadFile(const fs::path& path) {
  auto failure = [&](int err) { return ReadResult::failed(fmt::format("{}: {}", path.string(), std::strerror(err))); };
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    int err = errno;
    if (err == ENOENT || err == ENOTDIR) return ReadResult::notFound();
    return failure(err);
  }
  std::string out;
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    // A folder opens read-only without error and fails here instead, so it comes out as unreadable
    // and not as missing.
    if (n < 0) {
      if (errno == EINTR) continue;
      // Kept before close, which may overwrite errno.
      int err = errno;
      ::close(fd);
      return failure(err);
    }
    if (n == 0) break;
    out.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return ReadResult::found(std::move(out));
}

std::string readFile(const fs::path& path) {
  ReadResult r = tryReadFile(path);
  if (r.unreadable()) log::warningf("cannot read {}", r.reason);
  return std::move(r.text);
}

int removeInterruptedWrites(const fs::path& path) {
  fs::path dir = path.parent_path();
  const std::string prefix = path.filename().string() + ".tmp";
  std::error_code ec;
  fs::directory_iterator it(dir.empty() ? fs::path(".") : dir, ec);
  if (ec) return 0;
  // Collected first and removed after the walk, so the folder does not change under the iterator.
  std::vector<fs::path> stale;
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    std::string name = it->path().filename().string();
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
    // For "a.json" the prefix is "a.json.tmp", so "a.json.tmp812-3" leaves the tail "812-3". This
    // process's own files count as leftovers, so a sweep must not overlap a write of the same path
    // on another thread.
    auto owner = tempOwner(std::string_view(name).substr(prefix.size()));
    // A running writer (another instance on the same folder) is still using its file.
    if (!owner || (*owner != ::getpid() && processRunning(*owner))) continue;
    stale.push_back(it->path());
  }
  int removed = 0;
  for (const auto& p : stale) {
    if (fs::remove(p, ec)) {
      ++removed;
      log::infof("removed {}, left by an interrupted write", p.string());
    }
  }
  return removed;
}

ReadResult readAtomicFile(const fs::path& path) {
  removeInterruptedWrites(path);
  return tryReadFile(path);
}

bool writeFileAtomic(const fs::path& path, std::string_view content) {
  // Keeps the temporary names of one process apart; the pid keeps processes apart.
  static std::atomic<unsigned> counter{0};
  std::error_code ec;
  fs::path dir = path.parent_path();
  // create_directories also returns false when the folder already exists; only a set ec means
  // failure.
  if (!dir.empty() && !fs::create_directories(dir, ec) && ec) {
    // Name the folder that could not be made and why, not the file's "No such file or directory".
    fs::path missing = dir;
    std::error_code probe;
    // Climbs to the topmost folder that is missing: for "a/b/c" with only "a" present it stops at
    // "a/b". The comparison with the parent ends the climb at the file system's root.
    while (missing.has_parent_path() && missing.parent_path() != missing && !fs::exists(missing.parent_path(), probe))
      missing = missing.parent_path();
    log::errorf("cannot write {}: cannot create the folder {}: {}", path.string(), missing.string(), ec.message());
    return false;
  }
  fs::path temp = path;
  temp += fmt::format(".tmp{}-{}", ::getpid(), counter++);
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    log::errorf("cannot write {}: {}", path.string(), std::strerror(errno));
    return false;
  }
  // The bytes must be on disk before the rename, or a crash could leave the final name on
  // incomplete content.
  bool ok = writeAll(fd, content) && ::fsync(fd) == 0;
  int err = errno;
  ok = (::close(fd) == 0) && ok;
  if (!ok) {
    log::errorf("cannot write {}: {}", path.string(), std::strerror(err));
    fs::remove(temp, ec);
    return false;
  }
  if (auto& hook = interruptHook(); hook && hook(temp)) return false;
  // Replaces the target in one step. This works because the temporary file is in the same folder:
  // rename cannot cross file systems.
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
  // A folder under that name counts as absent.
  return p && fs::is_regular_file(*p, ec);
}

ReadResult Folder::tryRead(std::string_view name) const {
  auto p = resolve(name);
  if (!p) return ReadResult::failed(fmt::format("refused file name \"{}\"", name));
  return readAtomicFile(*p);
}

std::string Folder::read(std::string_view name) const {
  auto p = resolve(name);
  // resolve has already logged the refusal, so no second line is written.
  if (!p) return "";
  ReadResult r = readAtomicFile(*p);
  if (r.unreadable()) log::warningf("cannot read {}", r.reason);
  return std::move(r.text);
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
