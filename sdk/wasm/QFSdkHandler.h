// The web bridge for a browser build: keeps the start, response and file-read callbacks under
// callback ids and routes the host page's answers back to them. The host functions (QF_*) are
// empty on every platform this program ships on, so nothing reaches a page.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "sdk/wasm/QFBridge.h"

namespace QFSDK::Wasm {

struct InitOption {
  std::function<void(bool)> init;
  std::function<void(const std::string&)> response;
};
struct InitActionResult {
  bool bSuccess = false;
};
struct ResponseActionResult {
  std::string response;
};
struct ReadFileOption {
  std::string file;
  std::function<void(const std::string&)> action;
};
struct ReadFileResult {
  std::string result;
};
struct QFJSCallback {
  std::string callbackId;
  std::string type;
  std::string res;  // JSON text of one of the result records
};

// Host functions of the page; empty here.
void QF_Init(const std::string& callbackId);
void QF_Request(const std::string& cmd);
void QF_ReadFile(const std::string& param, const std::string& callbackId);
void QF_WriteFile(const std::string& file, const std::string& data);
void QF_DeleteFile(const std::string& file);
std::string QF_Config();

class QFSdkHandler : public QFIBridge {
 public:
  static constexpr const char* TAG = "QFSdkHandler";

  static QFSdkHandler& instance();
  // Installs the handler as the web bridge; nothing calls it on this platform.
  static void Init();

  void Init(std::function<void(bool)> initAction, std::function<void(const std::string&)> responseAction);
  void Request(const std::string& cmd);
  void ReadFile(const std::string& file, std::function<void(const std::string&)> readAction);
  void WriteFile(const std::string& file, const std::string& data);
  void DeleteFile(const std::string& file);
  std::string GetOutConfig() override;

  // Host page answers.
  void InitCallback(const std::string& msg);
  void ReadFileCallback(const std::string& msg);

  // A random id that is not yet a key of the map.
  template <class V>
  static std::string GetCallbackId(const std::map<std::string, V>& map);

  std::map<std::string, InitOption> InitOptionList;
  std::map<std::string, ReadFileOption> ReadFileOptionList;

 private:
  static int randomBelow(int bound);
};

template <class V>
std::string QFSdkHandler::GetCallbackId(const std::map<std::string, V>& map) {
  for (int n = static_cast<int>(map.size());; ++n) {
    std::string id = std::to_string(randomBelow(2 + n));
    if (!map.count(id)) return id;
  }
}

}  // namespace QFSDK::Wasm
