// Whole-file access. A Folder addresses files by relative names below its root and refuses
// names that could leave it; writes are atomic (temporary file in the same folder, flush,
// fsync, rename), so a crash mid-write leaves the old content readable.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform::files {

// False for an empty name, an absolute name, a ".." part, a backslash or a NUL byte.
bool isSafeName(std::string_view name);

// The whole file; "" when it does not exist or cannot be read.
std::string readFile(const std::filesystem::path& path);
// Makes or replaces the file atomically, creating missing parent folders. False (logged) on
// failure, with the old content untouched.
bool writeFileAtomic(const std::filesystem::path& path, std::string_view content);
// True when the file is gone afterwards (also when it never existed).
bool deleteFile(const std::filesystem::path& path);

class Folder {
 public:
  explicit Folder(std::filesystem::path root) : root_(std::move(root)) {}
  const std::filesystem::path& root() const { return root_; }

  // The full path of a safe name; none (with an error line) for a refused one.
  std::optional<std::filesystem::path> resolve(std::string_view name) const;
  bool exists(std::string_view name) const;
  // "" when missing or refused.
  std::string read(std::string_view name) const;
  // Names with "/" land in sub-folders, made as needed. False when refused or failed.
  bool write(std::string_view name, std::string_view content) const;
  bool remove(std::string_view name) const;

 private:
  std::filesystem::path root_;
};

// Tests simulate a crash: the hook runs after the temporary file is complete and before the
// rename; returning true stops the write there (the temporary file stays, as after a crash).
void setInterruptBeforeRenameForTests(std::function<bool(const std::filesystem::path& temp)> hook);

}  // namespace platform::files
