// The seam between the game and whichever SDK is installed: the five operations every bridge
// offers (start, command out, save-file read, write and delete).
#pragma once

#include <functional>
#include <string>

#include "platform/files/Files.h"

namespace QFSDK::Reflecter {

using TextCallback = std::function<void(const std::string&)>;
using BoolCallback = std::function<void(bool)>;
// A save file's text, or whether it is missing or unreadable.
using FileCallback = std::function<void(const platform::files::ReadResult&)>;

class QFSDKBridge {
 public:
  virtual ~QFSDKBridge() = default;
  // callback: true when the SDK may be used; resCallback receives every message from the SDK.
  virtual void initSDK(BoolCallback callback, TextCallback resCallback) = 0;
  // cmd is a complete JSON command text.
  virtual void request(const std::string& cmd, TextCallback callback) = 0;
  virtual void readFile(const std::string& file, FileCallback callback) = 0;
  // data is the whole new text of the file. False when it was not written (the bridge logs why).
  virtual bool writeFile(const std::string& file, const std::string& data) = 0;
  virtual void deleteFile(const std::string& file) = 0;
};

}  // namespace QFSDK::Reflecter
