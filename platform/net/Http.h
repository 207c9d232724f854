// Web requests over the shared curl worker: GET, GET with a query map, form, text and raw POST,
// and picture downloads.
// Each answers exactly once on the main thread (never inside the call) with (true, body) or
// (false, error text); a URL that is not absolute http(s) fails without touching the network.
// Defaults: 15 s to connect, 30 s in total, replies up to 8 MiB (pictures 32 MiB), certificates
// verified.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/assets/Asset.h"
#include "platform/net/CurlWorker.h"
#include "platform/net/Download.h"

namespace platform::net {

// Keys and values in insertion order (the order they are sent in).
using QueryMap = std::vector<std::pair<std::string, std::string>>;
using TextCallback = std::function<void(bool ok, const std::string& bodyOrError)>;

// RFC 3986: letters, digits and "-._~" stay, every other byte becomes %XX (upper-case hex).
std::string percentEncode(std::string_view text);
// base + "?" + k=v pairs joined by "&", each side encoded; the base alone for an empty map.
std::string buildQueryUrl(const std::string& baseUrl, const QueryMap& query);
// k=v pairs joined by "&", each side encoded (application/x-www-form-urlencoded body).
std::string formEncode(const QueryMap& fields);

// The content type of the game's own form and text POSTs.
inline constexpr const char* kFormContentType = "application/x-www-form-urlencoded;charset=utf-8";

TransferLimits textLimits();
// As texts, with replies up to 32 MiB.
TransferLimits pictureLimits();

std::shared_ptr<Transfer> getText(const std::string& url, TextCallback onDone, const Headers& headers = {},
                                  const TransferLimits& limits = textLimits());
std::shared_ptr<Transfer> getQuery(const std::string& baseUrl, const QueryMap& query, TextCallback onDone,
                                   const Headers& headers = {}, const TransferLimits& limits = textLimits());
// Sends content type kFormContentType unless `headers` names one.
std::shared_ptr<Transfer> postForm(const std::string& url, const QueryMap& fields, TextCallback onDone,
                                   const Headers& headers = {}, const TransferLimits& limits = textLimits());
// The text as the body; content type kFormContentType unless `headers` names one.
std::shared_ptr<Transfer> postText(const std::string& url, std::string text, TextCallback onDone,
                                   const Headers& headers = {}, const TransferLimits& limits = textLimits());
// The body goes as is, with exactly the given headers (no content type or "Expect" of curl's own).
std::shared_ptr<Transfer> postRaw(const std::string& url, std::string body, const Headers& headers,
                                  TextCallback onDone, const TransferLimits& limits = textLimits());

// PNG, JPEG or WebP bytes as a texture named `name`, decoded at once; null for anything else, a
// broken body or a picture over the pixel cap of pictureSettings() (a tiny file may claim a huge
// size: it is checked from the header).
std::shared_ptr<Texture2D> decodePicture(const std::string& bytes, const std::string& name);

// picture is null when the download failed (error says why) or the body is no picture. The
// texture is named after the URL.
using PictureCallback = std::function<void(std::shared_ptr<Texture2D> picture, const std::string& error)>;
std::shared_ptr<Transfer> getPicture(const std::string& url, PictureCallback onDone,
                                     const TransferLimits& limits = pictureLimits());

}  // namespace platform::net
