/*
 * Carries JSON envelopes between the game and the channel SDK. init creates the scene object,
 * points the middleware's answer callback at recieveFromSdk and then starts the middleware;
 * sendToSdk hands it the wrapped payload as text. An incoming text is parsed and checked, and its
 * data is written back to text for the parser found under its cmd. A cmd without a parser is
 * dropped silently, so parsers must be registered before their answer arrives. Exceptions from
 * parsers and handlers end here as log lines.
 */
#include "channel/bridge/SdkBridge.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

#include "channel/bridge/QFSdkMiddleware.h"
#include "platform/core/Frame.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/MessageTargets.h"

using QFSDK::Reflecter::QFSdkMiddleware;

namespace {
constexpr const char* kObjectName = "SdkBridge";
constexpr const char* kBadText = "解析sdk消息失败:";
constexpr const char* kNoCmd = "SDKBridge.recieveFromSdk:消息没有cmd字段.";
constexpr const char* kNoData = "SDKBridge.recieveFromSdk:消息没有data字段.";
constexpr const char* kCmdFailed = "执行cmd:[{0}]异常";
constexpr const char* kParseFailed = "解析[{0}]失败";
constexpr const char* kRegisteredTwice = "the cmd has registed:";

// Stands in for a stack trace, which C++ exceptions do not carry: the exception's type.
std::string exceptionKind(const std::exception& e) {
  const char* mangled = typeid(e).name();
  int status = 0;
  // Given no buffer, __cxa_demangle allocates its result with malloc, so it has to be released
  // with free once it is copied. If demangling fails, the raw name is logged.
  char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string out = status == 0 && demangled ? demangled : mangled;
  std::free(demangled);
  return "exception type: " + out;
}

// A text that does not parse can be any size: the log keeps its start and its length.
constexpr size_t kLoggedTextBytes = 200;
std::string clipped(const std::string& text) {
  if (text.size() <= kLoggedTextBytes) return text;
  // If bytes 199 to 201 hold one three-byte character, text[200] is a continuation byte and the
  // cut moves back to 199.
  size_t cut = kLoggedTextBytes;
  // Cut before a UTF-8 continuation byte's character, never inside it.
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return text.substr(0, cut) + "... (" + std::to_string(text.size()) + " bytes)";
}

const int kResetHook = platform::registerResetHook("SdkBridge", [] { SdkBridge::resetForTests(); });
}  // namespace

SdkBridge::Json SdkBridge::MSG_STRUCT::toJson() const {
  Json j = Json::object();
  j["cmd"] = cmd;
  j["data"] = data;
  return j;
}

// The map is a function-local static, built on first use, so code that registers during static
// initialisation finds it ready.
std::map<std::string, std::unique_ptr<SdkBridge::ParserBase>>& SdkBridge::callbacks() {
  (void)kResetHook;
  static std::map<std::string, std::unique_ptr<ParserBase>> map;
  return map;
}

void SdkBridge::init() {
  if (Inst) return;
  auto go = platform::GameObject::create(kObjectName);
  platform::GameObject::dontDestroyOnLoad(go.get());
  Inst = go->addComponent<SdkBridge>();
  // Set before initQfsdk, so an answer given during start-up already has a receiver.
  QFSdkMiddleware::responeCallBack = [](const std::string& text) { recieveFromSdk(text); };
  QFSdkMiddleware::initQfsdk();
}

bool SdkBridge::isAllowStartGame() { return QFSdkMiddleware::isAllowStartGame; }

bool SdkBridge::addParser(const std::string& cmd, std::unique_ptr<ParserBase> parser) {
  auto& map = callbacks();
  if (map.count(cmd)) {
    platform::log::warning(kRegisteredTwice + cmd);
    return false;
  }
  map.emplace(cmd, std::move(parser));
  return true;
}

void SdkBridge::registerCmd(const std::string& cmd, std::function<void(const Json&)> handler) {
  addParser(cmd, std::make_unique<CallbackParser<>>(std::move(handler)));
}

void SdkBridge::sendToSdk(const std::string& cmd, const Json& data) {
  MSG_STRUCT msg{cmd, data};
  // dumpJson replaces broken UTF-8 (a code typed in by the player) instead of throwing.
  QFSdkMiddleware::request(platform::codec::dumpJson(msg.toJson()), nullptr);
}

void SdkBridge::logParseFailure(const std::string& text, const std::exception& e) {
  platform::log::error(fmt::format(kParseFailed, clipped(text)));
  platform::log::error(clipped(e.what()));
}

void SdkBridge::recieveFromSdk(const std::string& jsonStr) {
  Json tree;
  try {
    tree = platform::codec::parseJson(jsonStr);
  } catch (const std::exception& e) {
    platform::log::error(std::string(kBadText) + clipped(e.what()));
    platform::log::error(clipped(jsonStr));
    return;
  }
  if (!tree.is_object() || !tree.contains("cmd")) {
    platform::log::error(kNoCmd);
    return;
  }
  // A missing "data" is reported for an unknown cmd too, while a null "data" is reported after the
  // parser lookup, so for a cmd nobody registered it passes without a log line.
  if (!tree.contains("data")) {
    platform::log::error(kNoData);
    return;
  }
  const Json& cmdValue = tree["cmd"];
  if (!cmdValue.is_string()) {
    platform::log::error("SDKBridge.recieveFromSdk: \"cmd\" is not a text: " + platform::codec::dumpJson(cmdValue));
    return;
  }
  const std::string cmd = cmdValue.get<std::string>();
  auto& map = callbacks();
  auto it = map.find(cmd);
  if (it == map.end()) return;
  const Json& data = tree["data"];
  if (data.is_null()) {
    platform::log::error("SDKBridge.recieveFromSdk: \"data\" is null for " + cmd);
    return;
  }
  // The handler may register or send from inside; the map only grows, so `it` stays valid.
  ParserBase* parser = it->second.get();
  // Nothing may escape into the middleware that called in. A payload that fails to parse leaves
  // five error lines: two from logParseFailure, after which the parser rethrows, and three from
  // here.
  try {
    parser->parse(platform::codec::dumpJson(data));
  } catch (const std::exception& e) {
    platform::log::error(fmt::format(kCmdFailed, cmd));
    platform::log::error(e.what());
    platform::log::error(exceptionKind(e));
  } catch (...) {
    platform::log::error(fmt::format(kCmdFailed, cmd));
    platform::log::error("unknown exception");
  }
}

void SdkBridge::awake() {
  // Hosts that deliver messages by object and method name reach the four entry methods.
  using Entry = void (SdkBridge::*)(const std::string&);
  const std::pair<const char*, Entry> entries[] = {{"js2vessel", &SdkBridge::js2vessel},
                                                   {"android2vessel", &SdkBridge::android2vessel},
                                                   {"ios2vessel", &SdkBridge::ios2vessel},
                                                   {"cs2vessel", &SdkBridge::cs2vessel}};
  // The targets hold a Ptr and test it on delivery, so a text that arrives when get() gives null
  // is ignored.
  platform::Ptr<SdkBridge> self = platform::Ptr<SdkBridge>::from(this);
  for (const auto& [method, entry] : entries)
    platform::MessageTargets::add(
        gameObject()->name(), method,
        [self, entry](const std::string& text) {
          if (auto* bridge = self.get()) (bridge->*entry)(text);
        },
        platform::Ptr<platform::Object>::from(this));
}

// Must not run from inside a handler: clearing the map destroys the parser whose parse is still
// executing. Afterwards init can run again, and the commands have to be registered anew.
void SdkBridge::resetForTests() {
  Inst = nullptr;
  callbacks().clear();
}
