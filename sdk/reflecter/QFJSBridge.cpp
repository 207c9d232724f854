/*
 * Keeps handlers under generated keys on one scene object and runs the matching one when the
 * host's JSON message comes in. registerCallback stores through addItem, which makes the object if
 * needed; awake routes messages for the object's name into recieveFromJS, which looks up the key
 * and runs the handler.
 */
#include "sdk/reflecter/QFJSBridge.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/MessageTargets.h"
#include "sdk/tools/QFLog.h"

namespace QFSDK::Reflecter {

using Tools::QFLog;

namespace {
platform::Ptr<QFJSBridge>& instanceRef() {
  static platform::Ptr<QFJSBridge> inst;
  return inst;
}
}  // namespace

void logJsWarning(const std::string& msg) { QFLog::logWarning(QFJSBridge::TAG, msg); }

void QFJSBridge::startWork() {
  QFLog::logInfo(TAG, "startWork");
  if (instanceRef()) return;
  auto go = platform::GameObject::create(kObjectName);
  platform::GameObject::dontDestroyOnLoad(go.get());
  auto c = go->addComponent<QFJSBridge>();
  instanceRef() = platform::Ptr<QFJSBridge>(c);
}

QFJSBridge* QFJSBridge::Instance() { return instanceRef().get(); }

void QFJSBridge::awake() {
  platform::MessageTargets::add(kObjectName, "recieveFromJS", [](const std::string& text) { recieveFromJS(text); },
                                platform::Ptr<platform::Object>::from(this));
}

// The counter is never reset, so a removed key is not handed out again by this instance; its first
// key is "QFJSBridge_key:1". Without an instance the result is empty and nothing is stored.
std::string QFJSBridge::addItem(JSBridgeItem item) {
  startWork();
  QFJSBridge* self = Instance();
  if (!self) return {};
  self->code += 1;
  item.key = kKeyPrefix + std::to_string(self->code);
  std::string key = item.key;
  self->callBackDic[key] = std::move(item);
  return key;
}

void QFJSBridge::removeCallback(const std::string& key) {
  if (QFJSBridge* self = Instance()) self->callBackDic.erase(key);
}

void QFJSBridge::recieveFromJS(const std::string& jsonStr) {
  QFJSBridge* self = Instance();
  auto parsed = platform::codec::tryParseJson(jsonStr);
  std::string key;
  platform::Json values;
  if (parsed && parsed->is_object()) {
    auto k = parsed->find("key");
    if (k != parsed->end() && k->is_string()) key = k->get<std::string>();
    auto v = parsed->find("values");
    if (v != parsed->end()) values = *v;
  }
  // Text that is not a JSON object leaves the key empty and ends here too, as does a one-shot key
  // already answered.
  if (!self || key.empty() || !self->callBackDic.count(key)) {
    QFLog::logWarning(TAG, "recieveFromJS not contain key:" + key);
    return;
  }
  if (!values.is_array()) {
    QFLog::logWarning(TAG, "recieveFromJS values:" + key);
    return;
  }
  // Copied: the handler may register or remove callbacks.
  JSBridgeItem item = self->callBackDic[key];
  // A false result keeps even a one-shot handler registered, so the host can still answer with
  // fitting values.
  if (!item.action(values, key)) return;
  if (!item.allTime) {
    if (QFJSBridge* again = Instance()) again->callBackDic.erase(key);
  }
}

}  // namespace QFSDK::Reflecter
