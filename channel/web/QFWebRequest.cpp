/*
 * Runs text requests and picture downloads for the whole game through the platform's net calls.
 * Text requests wrap their handler in one logging step and pass it straight on. Picture requests
 * go through two static maps keyed by URL: a cached picture answers at once, a URL with a waiting
 * list joins its running download, and anything else starts one. finishPicture closes that path by
 * filling the cache and emptying the list. Init must have run before Inst can be used.
 */
#include "channel/web/QFWebRequest.h"

#include "platform/core/Frame.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"

namespace {
constexpr const char* kMainName = "Main";
constexpr const char* kAlreadyInit = "QFWebRequest 已初始化";
constexpr const char* kMadeMain = "QFWebRequest 创建Main";
constexpr const char* kInitDone = "QFWebRequest 初始化完成";
constexpr const char* kGetError = "_GetRequest Error:";
constexpr const char* kPostTextError = "_PostRequest1 Error:";
constexpr const char* kPostFormError = "_PostRequest2 Error:";

const int kResetHook = platform::registerResetHook("QFWebRequest", [] { QFWebRequest::resetForTests(); });

// Logs a failure under its own prefix and hands the result on.
platform::net::TextCallback completing(const char* errorPrefix, QFWebRequest::TextHandler callback) {
  // The prefix is captured as a bare pointer, so it must outlive the request; the constants above
  // do. An empty handler is allowed and the failure is still logged.
  return [errorPrefix, callback = std::move(callback)](bool ok, const std::string& text) {
    if (!ok) platform::log::error(errorPrefix + text);
    if (callback) callback(ok, text);
  };
}

const platform::net::Headers kFormHeaders{{"content-type", platform::net::kFormContentType}};
}  // namespace

void QFWebRequest::Init() {
  (void)kResetHook;
  // Inst is set in awake, not here, so this test holds once the component has woken.
  if (Inst) {
    platform::log::info(kAlreadyInit);
    return;
  }
  platform::GameObject* main = platform::GameObject::find(kMainName);
  platform::Ptr<platform::GameObject> made;
  if (!main) {
    made = platform::GameObject::create(kMainName);
    main = made.get();
    platform::GameObject::dontDestroyOnLoad(main);
    platform::log::info(kMadeMain);
  }
  main->addComponent<QFWebRequest>();
}

void QFWebRequest::awake() {
  Inst = platform::Ptr<QFWebRequest>::from(this);
  platform::GameObject::dontDestroyOnLoad(gameObject());
  platform::log::info(kInitDone);
}

void QFWebRequest::GetRequest(const std::string& url, TextHandler callback) {
  platform::net::getText(url, completing(kGetError, std::move(callback)));
}

void QFWebRequest::PostRequest(const std::string& url, const std::string& formFields, TextHandler callback) {
  // The text goes out as given under the form content type, so the caller must have encoded it
  // already.
  platform::net::postText(url, formFields, completing(kPostTextError, std::move(callback)), kFormHeaders);
}

void QFWebRequest::PostRequest(const std::string& url, const FormFields& formFields, TextHandler callback) {
  platform::net::postForm(url, formFields, completing(kPostFormError, std::move(callback)), kFormHeaders);
}

void QFWebRequest::GetImageRequest(const std::string& url, PictureHandler callback, bool isCache) {
  if (auto it = texture2dCache.find(url); it != texture2dCache.end()) {
    if (callback) callback(it->second);
    return;
  }
  // An entry in this map means a download is running, even if its handlers are empty.
  if (auto it = texture2dCallbacks.find(url); it != texture2dCallbacks.end()) {
    it->second.push_back(std::move(callback));
    return;
  }
  // The entry must exist before the download starts, because finishPicture finds its handlers
  // there.
  texture2dCallbacks[url].push_back(std::move(callback));
  platform::net::getPicture(url, [url, isCache](std::shared_ptr<platform::Texture2D> picture,
                                                const std::string& error) {
    if (!picture) platform::log::error(kGetError + error);
    finishPicture(url, std::move(picture), isCache);
  });
}

void QFWebRequest::finishPicture(const std::string& url, std::shared_ptr<platform::Texture2D> picture,
                                 bool isCache) {
  // A failure is not cached, so the next request for the URL tries again.
  if (isCache && picture) texture2dCache[url] = picture;
  std::vector<PictureHandler> handlers;
  if (auto it = texture2dCallbacks.find(url); it != texture2dCallbacks.end()) {
    // The list is taken out and its entry erased before any handler runs. A handler may then ask
    // for the same URL again without changing the list being walked.
    handlers = std::move(it->second);
    texture2dCallbacks.erase(it);
  }
  for (auto& handler : handlers) {
    if (!handler) continue;
    // One caller's fault must not keep the picture from the others.
    try {
      handler(picture);
    } catch (...) {
    }
  }
}

void QFWebRequest::ClearCache(const std::string& url) {
  auto it = texture2dCache.find(url);
  if (it == texture2dCache.end()) return;
  // Handlers may still share this picture; they keep the object, now marked destroyed.
  if (it->second) it->second->markDestroyed();
  texture2dCache.erase(it);
}

std::shared_ptr<platform::Texture2D> QFWebRequest::GetFromCache(const std::string& url) const {
  auto it = texture2dCache.find(url);
  return it == texture2dCache.end() ? nullptr : it->second;
}

void QFWebRequest::resetForTests() {
  Inst = nullptr;
  texture2dCache.clear();
  texture2dCallbacks.clear();
}
