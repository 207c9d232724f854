#include "platform/net/Http.h"

#include <algorithm>
#include <cctype>

namespace platform::net {

namespace {
bool unreserved(unsigned char c) {
  return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~';
}

bool namesContentType(const Headers& headers) {
  return std::any_of(headers.begin(), headers.end(), [](const auto& h) {
    std::string k = h.first;
    std::transform(k.begin(), k.end(), k.begin(), [](unsigned char c) { return std::tolower(c); });
    return k == "content-type";
  });
}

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
  if (!namesContentType(h)) h.emplace_back("Content-Type", "application/x-www-form-urlencoded");
  return postRaw(url, formEncode(fields), h, std::move(onDone), limits);
}

std::shared_ptr<Transfer> postRaw(const std::string& url, std::string body, const Headers& headers,
                                  TextCallback onDone, const TransferLimits& limits) {
  TransferRequest req;
  req.url = url;
  req.method = "POST";
  req.headers = headers;
  req.body = std::move(body);
  req.limits = limits;
  return send(std::move(req), std::move(onDone));
}

}  // namespace platform::net
