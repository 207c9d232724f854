/*
 * Wraps zlib and OpenSSL calls into functions that take bytes or text and return a finished
 * buffer, throwing CodecError when the library reports failure. Compression and Base64 size their
 * output up front and trim it to what was written, while decompression grows its result chunk by
 * chunk up to a limit.
 */
#include "platform/codec/Bytes.h"

#include <array>
#include <memory>

#include <fmt/format.h>
#include <openssl/evp.h>
#include <zlib.h>

namespace platform::codec {

Bytes gzip(std::span<const uint8_t> data) {
  z_stream zs{};
  // 15 + 16: a gzip header and trailer around the deflate data.
  if (deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
    throw CodecError("gzip: cannot start the compressor");
  // A single deflate call with Z_FINISH must fit everything, so the buffer starts at zlib's
  // worst-case bound and is cut back afterwards.
  Bytes out(deflateBound(&zs, static_cast<uLong>(data.size())) + 32);
  zs.next_in = const_cast<Bytef*>(data.data());
  zs.avail_in = static_cast<uInt>(data.size());
  zs.next_out = out.data();
  zs.avail_out = static_cast<uInt>(out.size());
  int rc = deflate(&zs, Z_FINISH);
  size_t written = zs.total_out;
  deflateEnd(&zs);
  if (rc != Z_STREAM_END) throw CodecError("gzip: compression did not finish");
  out.resize(written);
  return out;
}

Bytes gunzip(std::span<const uint8_t> data, size_t maxOutput) {
  z_stream zs{};
  if (inflateInit2(&zs, 15 + 16) != Z_OK) throw CodecError("gunzip: cannot start the decompressor");
  // Frees the inflate state on every way out, including the throws below.
  std::unique_ptr<z_stream, int (*)(z_stream*)> guard(&zs, inflateEnd);
  zs.next_in = const_cast<Bytef*>(data.data());
  zs.avail_in = static_cast<uInt>(data.size());
  Bytes out;
  std::array<uint8_t, 16384> chunk;
  for (;;) {
    zs.next_out = chunk.data();
    zs.avail_out = static_cast<uInt>(chunk.size());
    int rc = inflate(&zs, Z_NO_FLUSH);
    size_t got = chunk.size() - zs.avail_out;
    // Checked before the chunk is appended, so the result never grows past the limit; at most one
    // chunk is unpacked beyond it.
    if (out.size() + got > maxOutput)
      throw CodecError(fmt::format("gunzip: the stream holds more than {} bytes", maxOutput));
    out.insert(out.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(got));
    if (rc == Z_STREAM_END) return out;
    // No progress with no input left means the data ended before the gzip trailer; empty input
    // ends here too.
    if (rc == Z_BUF_ERROR && zs.avail_in == 0) throw CodecError("gunzip: the stream is truncated");
    if (rc != Z_OK && rc != Z_BUF_ERROR)
      throw CodecError(std::string("gunzip: damaged stream: ") + (zs.msg ? zs.msg : "not gzip data"));
  }
}

std::string base64Encode(std::span<const uint8_t> data) {
  // Four characters for each started group of three bytes: 5 bytes give 4 * (7 / 3) = 8.
  std::string out(4 * ((data.size() + 2) / 3), '\0');
  int n = data.empty() ? 0
                       : EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), data.data(),
                                         static_cast<int>(data.size()));
  out.resize(static_cast<size_t>(n));
  return out;
}

namespace {
bool isBase64Char(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}
}  // namespace

Bytes base64Decode(std::string_view text) {
  std::string clean;
  clean.reserve(text.size());
  for (char c : text)
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') clean.push_back(c);
  if (clean.size() % 4 != 0) throw CodecError("base64: the length is not a multiple of 4");
  size_t padding = 0;
  if (!clean.empty() && clean.back() == '=') ++padding;
  if (clean.size() > 1 && clean[clean.size() - 2] == '=') ++padding;
  // Only the last one or two places may hold "=", so one further forward is caught here; the
  // reported position counts without blanks.
  for (size_t i = 0; i < clean.size() - padding; ++i)
    if (!isBase64Char(clean[i])) throw CodecError(fmt::format("base64: invalid character at {}", i));
  Bytes out(clean.size() / 4 * 3);
  if (clean.empty()) return out;
  int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(clean.data()),
                          static_cast<int>(clean.size()));
  if (n < 0) throw CodecError("base64: malformed text");
  // The decoder counts padding as zero bytes: QQ== gives 3, less 2 for the padding, leaving 1.
  out.resize(static_cast<size_t>(n) - padding);
  return out;
}

std::string md5Hex(std::span<const uint8_t> data) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  if (EVP_Digest(data.data(), data.size(), digest, &len, EVP_md5(), nullptr) != 1)
    throw CodecError("md5: digest failed");
  std::string out;
  out.reserve(len * 2);
  // Two digits a byte keep leading zeros, so 10 becomes 0a.
  for (unsigned int i = 0; i < len; ++i) out += fmt::format("{:02x}", digest[i]);
  return out;
}

}  // namespace platform::codec
