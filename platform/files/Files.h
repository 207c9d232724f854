// Whole-file access. A Folder addresses files by relative names below its root and refuses
// names that could leave it; writes are atomic (temporary file "<name>.tmp<pid>-<n>" in the same
// folder, flush, fsync, rename), so a crash mid-write leaves the old content readable. A read
// tells a missing file (nothing there yet) from an unreadable one (something there that must not
// be taken for nothing).
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform::files {

// False for an empty name, an absolute name, a ".." part, a backslash or a NUL byte.
bool isSafeName(std::string_view name);

enum class ReadError {
  None,
  // No such file, or a parent that is not a folder: nothing was ever saved there.
  Missing,
  // The file exists but its bytes cannot be had: permissions, an I/O error, a folder in its
  // place, a refused name.
  Unreadable,
};

struct ReadResult {
  std::string text;  // "" unless ok
  ReadError error = ReadError::None;
  std::string reason;  // for Unreadable: the path and the system's reason

  bool ok() const { return error == ReadError::None; }
  bool missing() const { return error == ReadError::Missing; }
  bool unreadable() const { return error == ReadError::Unreadable; }
  static ReadResult found(std::string text) { return {std::move(text), ReadError::None, {}}; }
  static ReadResult notFound() { return {{}, ReadError::Missing, {}}; }
  static ReadResult failed(std::string reason) { return {{}, ReadError::Unreadable, std::move(reason)}; }
};

// The whole file, or why there is none; logs nothing (the caller decides what it means).
ReadResult tryReadFile(const std::filesystem::path& path);
// The whole file; "" when it does not exist or cannot be read (the latter logged as a warning).
std::string readFile(const std::filesystem::path& path);
// Reads a file kept by writeFileAtomic: first removes the temporary files that interrupted
// writes of it left beside it (those of this process and of processes no longer running).
ReadResult readAtomicFile(const std::filesystem::path& path);
// The removal alone; returns how many were removed (each logged).
int removeInterruptedWrites(const std::filesystem::path& path);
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
  // The file's text or why there is none (a refused name is unreadable). Every file of a Folder
  // is written atomically, so this is readAtomicFile: leftovers of interrupted writes go first.
  ReadResult tryRead(std::string_view name) const;
  // "" when missing, unreadable or refused.
  std::string read(std::string_view name) const;
  // Names with "/" land in sub-folders, made as needed. False when refused or failed (one error
  // line either way).
  bool write(std::string_view name, std::string_view content) const;
  bool remove(std::string_view name) const;

 private:
  std::filesystem::path root_;
};

// Tests simulate a crash: the hook runs after the temporary file is complete and before the
// rename; returning true stops the write there (the temporary file stays, as after a crash).
void setInterruptBeforeRenameForTests(std::function<bool(const std::filesystem::path& temp)> hook);

}  // namespace platform::files
