// Where the save record's files and its cloud copy go. The game keeps them behind the SDK
// middleware's save-file functions and the channel's cloud-storage command; a run without the SDK
// keeps them in a plain folder. The composition installs one into FileRecord.
#pragma once

#include <functional>
#include <string>

#include "platform/files/Files.h"

class RecordStorage {
 public:
  // The file's text, or whether it is missing or unreadable.
  using FileCallback = std::function<void(const platform::files::ReadResult&)>;

  virtual ~RecordStorage() = default;
  // Calls back once (the game's storages answer before returning). A missing file is one never
  // written; an unreadable one exists and must not be replaced on a guess.
  virtual void readFile(const std::string& file, FileCallback callback) = 0;
  // data is the whole new text of the file. False when it was not written (the storage logs why).
  virtual bool writeFile(const std::string& file, const std::string& data) = 0;
  virtual void deleteFile(const std::string& file) = 0;
  // The encoded copy of the record for the channel's cloud storage; nothing waits for an answer.
  virtual void sendCloudCopy(const std::string& text) = 0;
};
