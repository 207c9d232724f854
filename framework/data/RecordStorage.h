// Where the save record's files and its cloud copy go. The game keeps them behind the SDK
// middleware's save-file functions and the channel's cloud-storage command; a run without the SDK
// keeps them in a plain folder. The composition installs one into FileRecord.
#pragma once

#include <functional>
#include <string>

class RecordStorage {
 public:
  using TextCallback = std::function<void(const std::string&)>;

  virtual ~RecordStorage() = default;
  // Calls back with the file's text, "" for a missing file (the game's storages answer before
  // returning).
  virtual void readFile(const std::string& file, TextCallback callback) = 0;
  // data is the whole new text of the file.
  virtual void writeFile(const std::string& file, const std::string& data) = 0;
  virtual void deleteFile(const std::string& file) = 0;
  // The encoded copy of the record for the channel's cloud storage; nothing waits for an answer.
  virtual void sendCloudCopy(const std::string& text) = 0;
};
