/*
 * Sends the SDK's requests through the platform's net functions and puts a failure in the log
 * before the caller hears of it. Each request prepares its url, body and headers and wraps the
 * caller's callback in completing(). The requests are static and work without the component, which
 * Init only places on "Main". The component pointer and the scramble modulus share one state
 * record, and a platform reset puts both back to their defaults.
 */
#include "sdk/tools/QFHttp.h"

#include <algorithm>

#include "platform/core/Frame.h"
#include "platform/scene/GameObject.h"
#include "sdk/tools/QFLog.h"

namespace QFSDK::Tools {

namespace net = platform::net;

namespace {
constexpr int kDefaultModulus = 255;
constexpr const char* kFormType = "application/x-www-form-urlencoded;charset=utf-8";

struct HttpState {
  platform::Ptr<QFHttp> inst;
  int modulus = kDefaultModulus;
};
HttpState& state() {
  static HttpState s;
  static int hook = platform::registerResetHook("QFHttp", [] { s = HttpState{}; });
  (void)hook;
  return s;
}

// The closure owns its prefix and callback because it may run after the request function has
// returned. An empty callback is allowed; a failure is still logged.
net::TextCallback completing(std::string errorPrefix, QFHttp::Callback callback) {
  return [errorPrefix = std::move(errorPrefix), callback = std::move(callback)](bool ok, const std::string& text) {
    if (!ok) QFLog::logError(QFHttp::TAG, errorPrefix + text);
    if (callback) callback(ok, text);
  };
}

// Only logs: the request goes on to the platform, and its callback reports the failure.
void checkUri(const std::string& url) {
  if (!net::isAbsoluteUrl(url)) QFLog::logError(QFHttp::TAG, "转 uri 失败");
}
}  // namespace

void QFHttp::Init() {
  if (state().inst) {
    QFLog::logInfo(TAG, "QFHttp 已初始化");
    return;
  }
  platform::GameObject* host = platform::GameObject::find("Main");
  if (!host) {
    host = platform::GameObject::create("Main").get();
    platform::GameObject::dontDestroyOnLoad(host);
    QFLog::logInfo(TAG, "QFHttp 创建Main");
  }
  state().inst = host->addComponent<QFHttp>();
}

QFHttp* QFHttp::Inst() { return state().inst.get(); }

void QFHttp::start() {
  // The component that starts last becomes the shared instance, even one that was put in a scene
  // without Init.
  state().inst = platform::Ptr<QFHttp>::from(this);
  if (gameObject() && gameObject()->parent() == nullptr) platform::GameObject::dontDestroyOnLoad(gameObject());
  QFLog::logInfo(TAG, "QFHttp 初始化完成");
}

void QFHttp::GetRequest(const std::string& baseUrl, const Dictionary& dic, Callback callback) {
  GetRequest(net::buildQueryUrl(baseUrl, dic), std::move(callback));
}

void QFHttp::GetRequest(const std::string& url, Callback callback) {
  net::getText(url, completing("_GetRequest Error:", std::move(callback)));
}

void QFHttp::PostRequest(const std::string& url, const Dictionary& form, Callback callback) {
  checkUri(url);
  net::postForm(url, form, completing("_PostRequest2 Error:", std::move(callback)), {{"content-type", kFormType}});
}

void QFHttp::PostRequest(const std::string& url, const std::string& text, Callback callback) {
  net::postRaw(url, text, {{"content-type", kFormType}}, completing("_PostRequest1 Error:", std::move(callback)));
}

void QFHttp::PostEncryption(const std::string& url, const std::string& content, Callback callback) {
  std::string body = scramble(content);
  checkUri(url);
  net::postRaw(url, std::move(body), {{"Content-Type", "application/octet-stream"}, {"isEncrypt", "1"}},
               completing("_PostEncryption Error:", std::move(callback)));
}

uint8_t QFHttp::scrambleKey(size_t byteCount) {
  auto m = static_cast<size_t>(state().modulus);
  size_t k = byteCount % m;
  // The key is never 0, which would leave the bytes unchanged. With M = 255, 300 bytes give 45 and
  // 510 bytes give 255.
  return static_cast<uint8_t>(k == 0 ? m : k);
}

// XOR undoes itself and the length stays the same, so a second call under the same modulus finds
// the same key and restores the input.
std::string QFHttp::scramble(const std::string& bytes) {
  uint8_t k = scrambleKey(bytes.size());
  std::string out = bytes;
  for (auto& c : out) c = static_cast<char>(static_cast<uint8_t>(c) ^ k);
  return out;
}

int QFHttp::scrambleModulus() { return state().modulus; }
// The upper bound lets the key fit in one byte; the lower bound keeps the modulo in scrambleKey
// from dividing by zero.
void QFHttp::setScrambleModulus(int modulus) { state().modulus = std::clamp(modulus, 2, 255); }

}  // namespace QFSDK::Tools
