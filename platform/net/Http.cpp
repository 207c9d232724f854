/*
 * Turns GET, form, text, raw and picture requests into a TransferRequest and starts them on the
 * shared curl worker. Text requests meet in send(), which wraps the caller's callback so that it
 * sees one string, the body or the error. Form and text POSTs settle their content type first and
 * then go through postRaw, which suppresses the headers curl would add. Pictures start directly on
 * the worker and are decoded inside the completion callback.
 */
#include "platform/net/Http.h"

#include "platform/assets/Picture.h"

#include <algorithm>
#include <cctype>

#include "platform/assets/AssetReader.h"

namespace platform::net {

namespace {
// Takes an unsigned char because std::isalnum is undefined for negative values, which bytes above
// 127 would be as a signed char.
bool unreserved(unsigned char c) {
  return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~';
}

// Compares in lower case because HTTP header names ignore case: "content-type" and "CONTENT-TYPE"
// both count. An entry with an empty value counts too.
bool namesContentType(const Headers& headers) {
  return std::any_of(headers.begin(), headers.end(), [](const auto& h) {
    std::string k = h.first;
    std::transform(k.begin(), k.end(), k.begin(), [](unsigned char c) { return std::tolower(c); });
    return k == "content-type";
  });
}

// On failure the text is r.error, so the body of a non-2xx reply does not reach the caller. An
// empty callback is accepted and ignored.
CurlWorker::Callback toText(TextCallback onDone) {
  return [onDone = std::move(onDone)](const TransferResult& r) {
    if (onDone) onDone(r.ok, r.ok ? r.body : r.error);
  };
}

std::shared_ptr<Transfer> send(TransferRequest req, TextCallback onDone) {
  return CurlWorker::shared().start(std::move(req), toText(std::move(onDone)));
}
}  // namespace

std::string percentEncode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  // The unsigned loop variable keeps c >> 4 within 0..15, so it can index kHex. A space (0x20)
  // becomes "%20" and the byte 0xE9 becomes "%E9".
  for (unsigned char c : text) {
    if (unreserved(c)) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

std::string formEncode(const QueryMap& fields) {
  std::string out;
  for (const auto& [k, v] : fields) {
    // Even a pair with an empty key and value leaves "=" in out, so the separator is missing only
    // before the first pair. {a: "1 2", b: "&"} gives "a=1%202&b=%26".
    if (!out.empty()) out += '&';
    out += percentEncode(k) + "=" + percentEncode(v);
  }
  return out;
}

std::string buildQueryUrl(const std::string& baseUrl, const QueryMap& query) {
  if (query.empty()) return baseUrl;
  return baseUrl + "?" + formEncode(query);
}

TransferLimits textLimits() {
  TransferLimits l;
  l.connectTimeoutSeconds = 15;
  l.timeoutSeconds = 30;
  l.maxBytes = size_t{8} << 20;
  return l;
}

std::shared_ptr<Transfer> getText(const std::string& url, TextCallback onDone, const Headers& headers,
                                  const TransferLimits& limits) {
  TransferRequest req;
  req.url = url;
  req.headers = headers;
  req.limits = limits;
  return send(std::move(req), std::move(onDone));
}

std::shared_ptr<Transfer> getQuery(const std::string& baseUrl, const QueryMap& query, TextCallback onDone,
                                   const Headers& headers, const TransferLimits& limits) {
  return getText(buildQueryUrl(baseUrl, query), std::move(onDone), headers, limits);
}

std::shared_ptr<Transfer> postForm(const std::string& url, const QueryMap& fields, TextCallback onDone,
                                   const Headers& headers, const TransferLimits& limits) {
  Headers h = headers;
  // Must happen before postRaw, which would otherwise find no content type and add an empty one.
  if (!namesContentType(h)) h.emplace_back("Content-Type", kFormContentType);
  return postRaw(url, formEncode(fields), h, std::move(onDone), limits);
}

TransferLimits pictureLimits() {
  TransferLimits l = textLimits();
  // 32 << 20 is 33,554,432 bytes; both time limits stay those of textLimits().
  l.maxBytes = size_t{32} << 20;
  return l;
}

std::shared_ptr<Transfer> postText(const std::string& url, std::string text, TextCallback onDone,
                                   const Headers& headers, const TransferLimits& limits) {
  Headers h = headers;
  if (!namesContentType(h)) h.emplace_back("Content-Type", kFormContentType);
  return postRaw(url, std::move(text), h, std::move(onDone), limits);
}

std::shared_ptr<Transfer> postRaw(const std::string& url, std::string body, const Headers& headers,
                                  TextCallback onDone, const TransferLimits& limits) {
  TransferRequest req;
  req.url = url;
  req.method = "POST";
  req.headers = headers;
  // An empty value removes the header curl would add by itself: a form content type for any POST
  // body, and the "Expect: 100-continue" round trip for larger ones.
  if (!namesContentType(headers)) req.headers.emplace_back("Content-Type", "");
  req.headers.emplace_back("Expect", "");
  req.body = std::move(body);
  req.limits = limits;
  return send(std::move(req), std::move(onDone));
}

std::shared_ptr<Texture2D> decodePicture(const std::string& bytes, const std::string& name) {
  int w = 0, h = 0;
  // Size first, so a forged header cannot make us allocate gigabytes.
  if (!pictureSize(bytes, w, h) || !pictureSizeProblem(w, h).empty()) return nullptr;
  auto texture = std::make_shared<Texture2D>(name, "", bytes, w, h);
  // Four bytes per pixel, so a 2 x 3 picture needs 24. Any other size means the body did not
  // decode to what its header announced. The cast comes first so that the product is computed in
  // size_t, not int.
  if (texture->pixels().size() != static_cast<size_t>(w) * h * 4) return nullptr;
  return texture;
}

std::shared_ptr<Transfer> getPicture(const std::string& url, PictureCallback onDone, const TransferLimits& limits) {
  TransferRequest req;
  req.url = url;
  req.limits = limits;
  // The callback runs in a later frame, when the caller's url may be gone, so the lambda keeps its
  // own copy for the texture name.
  return CurlWorker::shared().start(std::move(req), [url, onDone = std::move(onDone)](const TransferResult& r) {
    // Without a receiver the bytes are not even decoded.
    if (!onDone) return;
    if (!r.ok) {
      onDone(nullptr, r.error);
      return;
    }
    auto picture = decodePicture(r.body, url);
    onDone(picture, picture ? std::string() : std::string("not a PNG, JPEG or WebP picture"));
  });
}

}  // namespace platform::net
