// The game's one channel to the channel SDK. A command goes out as the envelope
// {"cmd": path, "data": payload}; every text that comes back is parsed and handed to the one
// parser registered for its path, which turns the payload into a record (or a plain JSON tree)
// and calls its handler. Paths are in channel/records/SdkCommands.h.
#pragma once

#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>

#include "platform/codec/Fields.h"
#include "platform/codec/Json.h"
#include "platform/core/Log.h"
#include "platform/scene/Component.h"

class SdkBridge : public platform::Component {
 public:
  using Json = platform::Json;

  // The envelope, keys in this order.
  struct MSG_STRUCT {
    std::string cmd;
    Json data;
    Json toJson() const;
  };

  class ParserBase {
   public:
    virtual ~ParserBase() = default;
    // Given the payload as JSON text. Throws on a payload that does not parse, or whatever the
    // handler throws; the bridge logs it with the path.
    virtual void parse(const std::string& text) = 0;
  };

  // CallbackParser<> hands the payload over as a JSON tree; CallbackParser<T> as a record read
  // strictly from it (a value of the wrong kind is an error; unknown keys are ignored).
  template <class T = void>
  class CallbackParser;

  // The component on the scene object "SdkBridge"; null until init ran.
  static inline platform::Ptr<SdkBridge> Inst;

  // Once per process: creates the persistent "SdkBridge" object, routes the middleware's incoming
  // texts to recieveFromSdk and starts the middleware. A second call does nothing.
  static void init();
  static bool isAllowStartGame();

  // A path keeps the first parser registered for it; a later registration is logged and ignored.
  static void registerCmd(const std::string& cmd, std::function<void(const Json&)> handler);
  template <class T>
  static void registerCmd(const std::string& cmd, std::function<void(const T&)> handler);

  // Sends and waits for nothing; an answer arrives later under its own result path.
  static void sendToSdk(const std::string& cmd, const Json& data);
  // A record goes out as an object with its keys in declaration order, unset texts as null.
  template <platform::codec::Record T>
  static void sendToSdk(const std::string& cmd, const T& record) {
    sendToSdk(cmd, platform::codec::toJson(record));
  }

  // Entry point of every incoming text; a bad message is logged and dropped.
  static void recieveFromSdk(const std::string& jsonStr);

  // Message targets for hosts that address the "SdkBridge" object by method name.
  void js2vessel(const std::string& jsonStr) { recieveFromSdk(jsonStr); }
  void android2vessel(const std::string& jsonStr) { recieveFromSdk(jsonStr); }
  void ios2vessel(const std::string& jsonStr) { recieveFromSdk(jsonStr); }
  void cs2vessel(const std::string& jsonStr) { recieveFromSdk(jsonStr); }

  // Registers the entry methods as message targets of its object.
  void awake() override;

  static void resetForTests();

 private:
  // Results are read strictly: a value of the wrong kind (a text "1" for a number) fails.
  static inline const platform::codec::ReadOptions kStrict{.strict = true};
  static void logParseFailure(const std::string& text, const std::exception& e);
  static std::map<std::string, std::unique_ptr<ParserBase>>& callbacks();
  static bool addParser(const std::string& cmd, std::unique_ptr<ParserBase> parser);
};

template <>
class SdkBridge::CallbackParser<void> final : public SdkBridge::ParserBase {
 public:
  explicit CallbackParser(std::function<void(const Json&)> callback) : _callback(std::move(callback)) {}
  void parse(const std::string& text) override {
    Json tree;
    try {
      tree = platform::codec::parseJson(text);
    } catch (const std::exception& e) {
      logParseFailure(text, e);
      throw;
    }
    if (_callback) _callback(tree);
  }

 private:
  std::function<void(const Json&)> _callback;
};

template <class T>
class SdkBridge::CallbackParser final : public SdkBridge::ParserBase {
 public:
  explicit CallbackParser(std::function<void(const T&)> callback) : _callback(std::move(callback)) {}
  void parse(const std::string& text) override {
    T record;
    try {
      record = platform::codec::fromJson<T>(platform::codec::parseJson(text), kStrict);
    } catch (const std::exception& e) {
      logParseFailure(text, e);
      throw;
    }
    if (_callback) _callback(record);
  }

 private:
  std::function<void(const T&)> _callback;
};

template <class T>
void SdkBridge::registerCmd(const std::string& cmd, std::function<void(const T&)> handler) {
  addParser(cmd, std::make_unique<CallbackParser<T>>(std::move(handler)));
}
