// Text requests over the shared curl worker: GET, GET with a query map, form POST and raw POST.
// Each answers exactly once on the main thread (never inside the call) with (true, body) or
// (false, error text); a URL that is not absolute http(s) fails without touching the network.
// Defaults: 15 s to connect, 30 s in total, replies up to 8 MiB, certificates verified.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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

TransferLimits textLimits();

std::shared_ptr<Transfer> getText(const std::string& url, TextCallback onDone, const Headers& headers = {},
                                  const TransferLimits& limits = textLimits());
std::shared_ptr<Transfer> getQuery(const std::string& baseUrl, const QueryMap& query, TextCallback onDone,
                                   const Headers& headers = {}, const TransferLimits& limits = textLimits());
// Sends "Content-Type: application/x-www-form-urlencoded" unless `headers` names a content type.
std::shared_ptr<Transfer> postForm(const std::string& url, const QueryMap& fields, TextCallback onDone,
                                   const Headers& headers = {}, const TransferLimits& limits = textLimits());
// The body goes as is, with exactly the given headers.
std::shared_ptr<Transfer> postRaw(const std::string& url, std::string body, const Headers& headers,
                                  TextCallback onDone, const TransferLimits& limits = textLimits());

}  // namespace platform::net
