/*
 * Stores callbacks in maps under random text ids, passes the id to a QF_ host function, and later
 * uses the id inside a JSON answer to find the entry again. A start entry may be answered many
 * times and stays as long as one of its callbacks is set, while a file read is answered once and
 * then dropped. The maps live in the lazily made handler, so a platform reset that destroys it
 * also drops every pending callback.
 */
#include "sdk/wasm/QFSdkHandler.h"

#include "platform/codec/Json.h"
#include "platform/core/Frame.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"

namespace QFSDK::Wasm {

void QF_Init(const std::string&) {}
void QF_Request(const std::string&) {}
void QF_ReadFile(const std::string&, const std::string&) {}
void QF_WriteFile(const std::string&, const std::string&) {}
void QF_DeleteFile(const std::string&) {}
std::string QF_Config() { return ""; }

namespace {
std::unique_ptr<QFSdkHandler>& handlerSlot() {
  static std::unique_ptr<QFSdkHandler> h;
  static int hook = platform::registerResetHook("QFSdkHandler", [] { h.reset(); });
  (void)hook;
  return h;
}

// A missing key or a value of another type reads as "", so get is never called on a non-string.
std::string textOf(const platform::Json& j, const char* key) {
  auto it = j.find(key);
  return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// A host answer; none when it does not parse.
std::optional<QFJSCallback> parseCallback(const std::string& msg) {
  auto j = platform::codec::tryParseJson(msg);
  if (!j || !j->is_object()) return std::nullopt;
  QFJSCallback cb;
  cb.callbackId = textOf(*j, "callbackId");
  cb.type = textOf(*j, "type");
  cb.res = textOf(*j, "res");
  return cb;
}
}  // namespace

QFSdkHandler& QFSdkHandler::instance() {
  auto& h = handlerSlot();
  if (!h) h = std::make_unique<QFSdkHandler>();
  return *h;
}

void QFSdkHandler::Init() {
  // The bridge slot shares the handler without owning it.
  QFBridge::install(std::shared_ptr<QFIBridge>(std::shared_ptr<QFIBridge>{}, &instance()));
}

int QFSdkHandler::randomBelow(int bound) { return platform::Random::range(0, bound); }

void QFSdkHandler::Init(std::function<void(bool)> initAction, std::function<void(const std::string&)> responseAction) {
  std::string id = GetCallbackId(InitOptionList);
  InitOptionList[id] = InitOption{std::move(initAction), std::move(responseAction)};
  QF_Init(id);
}

void QFSdkHandler::Request(const std::string& cmd) { QF_Request(cmd); }

void QFSdkHandler::ReadFile(const std::string& file, std::function<void(const std::string&)> readAction) {
  std::string id = GetCallbackId(ReadFileOptionList);
  ReadFileOptionList[id] = ReadFileOption{file, std::move(readAction)};
  platform::Json param = {{"file", file}};
  QF_ReadFile(platform::codec::dumpJson(param), id);
}

void QFSdkHandler::WriteFile(const std::string& file, const std::string& data) { QF_WriteFile(file, data); }
void QFSdkHandler::DeleteFile(const std::string& file) { QF_DeleteFile(file); }
std::string QFSdkHandler::GetOutConfig() { return QF_Config(); }

void QFSdkHandler::InitCallback(const std::string& msg) {
  platform::log::info("InitCallback:" + msg);
  if (msg.empty() || InitOptionList.empty()) return;
  auto cb = parseCallback(msg);
  if (!cb) return;
  auto it = InitOptionList.find(cb->callbackId);
  if (it == InitOptionList.end()) return;
  auto res = platform::codec::tryParseJson(cb->res);
  if (cb->type == "init") {
    // Success needs a JSON boolean true; a missing res, the text "true" or the number 1 all report
    // false.
    bool ok = false;
    if (res && res->is_object()) {
      auto b = res->find("bSuccess");
      ok = b != res->end() && b->is_boolean() && b->get<bool>();
    }
    // Taken out and cleared before the call, so a repeated "init" answer cannot run it twice. The
    // explicit null matters because a moved-from std::function may still hold something.
    auto init = std::move(it->second.init);
    it->second.init = nullptr;
    if (init) init(ok);
  } else if (cb->type == "response") {
    std::string text = res && res->is_object() ? textOf(*res, "response") : "";
    auto response = it->second.response;  // stays for later responses
    if (response) response(text);
  }
  // Looked up afresh because the callback may have changed the map and left the old iterator
  // dangling. An entry without a response callback goes once its start was answered.
  it = InitOptionList.find(cb->callbackId);
  if (it != InitOptionList.end() && !it->second.init && !it->second.response) InitOptionList.erase(it);
}

void QFSdkHandler::ReadFileCallback(const std::string& msg) {
  if (msg.empty() || ReadFileOptionList.empty()) return;
  auto cb = parseCallback(msg);
  if (!cb) return;
  auto it = ReadFileOptionList.find(cb->callbackId);
  if (it == ReadFileOptionList.end()) return;
  // The res field is JSON text inside the JSON answer, so it is parsed a second time. If that
  // fails, the action still runs, with an empty text.
  auto res = platform::codec::tryParseJson(cb->res);
  std::string result = res && res->is_object() ? textOf(*res, "result") : "";
  // The entry is gone before the action runs, so the action may start another read and a repeated
  // answer finds nothing.
  auto action = std::move(it->second.action);
  ReadFileOptionList.erase(it);
  if (action) action(result);
}

}  // namespace QFSDK::Wasm
