// The SDK's HTTP client on the platform's text requests: GET with a query map, form POST, text
// POST and the scrambled raw POST of the statistics upload. Every request calls back exactly once,
// on the main thread, with (true, body) or (false, error text), also for a URL that is not
// absolute (then nothing is sent).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/net/Http.h"
#include "platform/scene/Component.h"

namespace QFSDK::Tools {

class QFHttp : public platform::Component {
 public:
  static constexpr const char* TAG = "Tools/QFHttp";
  using Callback = std::function<void(bool ok, const std::string& text)>;
  using Dictionary = platform::net::QueryMap;  // insertion order

  // Installs the component on the scene object "Main" (made and kept across scenes when missing).
  static void Init();
  // Null until Init.
  static QFHttp* Inst();

  static void GetRequest(const std::string& baseUrl, const Dictionary& dic, Callback callback);
  static void GetRequest(const std::string& url, Callback callback);
  static void PostRequest(const std::string& url, const Dictionary& form, Callback callback);
  static void PostRequest(const std::string& url, const std::string& text, Callback callback);
  // The UTF-8 bytes XOR one key byte that depends only on their count (see scramble).
  static void PostEncryption(const std::string& url, const std::string& content, Callback callback);

  // Key k = count mod M, or M when that is 0; every byte b becomes b XOR k. M is shared with the
  // statistics service (2..255).
  static std::string scramble(const std::string& bytes);
  static uint8_t scrambleKey(size_t byteCount);
  static int scrambleModulus();
  static void setScrambleModulus(int modulus);

  void start() override;
};

}  // namespace QFSDK::Tools
