// The game's small HTTP client: a text GET, two kinds of POST and picture downloads that share
// one download among every caller of the same address and may keep the picture in a cache.
// A component of the persistent "Main" object; every request reports exactly once, on the main
// thread, never inside the call (except a cached picture, which is handed over at once).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/assets/Asset.h"
#include "platform/net/Http.h"
#include "platform/scene/Component.h"

class QFWebRequest : public platform::Component {
 public:
  // (success, response text or error text)
  using TextHandler = std::function<void(bool, const std::string&)>;
  // The picture, or null on failure.
  using PictureHandler = std::function<void(std::shared_ptr<platform::Texture2D>)>;
  using FormFields = platform::net::QueryMap;

  static inline platform::Ptr<QFWebRequest> Inst;
  // URL -> picture, filled by downloads asked with caching; kept until ClearCache.
  static inline std::map<std::string, std::shared_ptr<platform::Texture2D>> texture2dCache;
  // URL -> handlers waiting for that URL's running download, in request order.
  static inline std::map<std::string, std::vector<PictureHandler>> texture2dCallbacks;

  // Adds the component to the scene object "Main" (made, persistent, when missing). A second
  // call only logs.
  static void Init();

  // A URL that is not absolute sends nothing and answers (false, reason) like any failure.
  void GetRequest(const std::string& url, TextHandler callback);
  // The text as the body.
  void PostRequest(const std::string& url, const std::string& formFields, TextHandler callback);
  // The encoded form as the body.
  void PostRequest(const std::string& url, const FormFields& formFields, TextHandler callback);
  // A cached picture is handed over before returning; otherwise the handler joins the running
  // download of the URL or starts one. The first request's isCache decides for all who join it.
  void GetImageRequest(const std::string& url, PictureHandler callback, bool isCache);
  // Drops the cached picture and marks it destroyed.
  void ClearCache(const std::string& url);
  std::shared_ptr<platform::Texture2D> GetFromCache(const std::string& url) const;

  void awake() override;
  static void resetForTests();

 private:
  static void finishPicture(const std::string& url, std::shared_ptr<platform::Texture2D> picture, bool isCache);
};
