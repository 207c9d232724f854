/*
 * Turns float samples into Ogg Vorbis bytes held in a string, and such bytes back into samples and
 * tags. Encoding pushes fixed-size chunks through libvorbis, whose packets go to libogg and come
 * out as pages that append copies to the result. Decoding lets vorbisfile pull the bytes through
 * the read, seek and tell callbacks, which share one Memory cursor. The two directions share no
 * state.
 */
#include "Vorbis.h"

#include <vorbis/codec.h>
#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>

namespace snd {

namespace {

// The page only points into buffers owned by the stream state, so its bytes are copied before the
// next libogg call can reuse them.
void append(std::string& out, const ogg_page& page) {
  out.append(reinterpret_cast<const char*>(page.header), static_cast<size_t>(page.header_len));
  out.append(reinterpret_cast<const char*>(page.body), static_cast<size_t>(page.body_len));
}

// The cursor vorbisfile reads through. It borrows the string, which must outlive it, and pos stays
// within 0 .. size, so the subtraction in readMemory cannot wrap.
struct Memory {
  const std::string* bytes;
  size_t pos = 0;
};

// Follows fread: the result counts whole items, and 0 means the end of the data.
size_t readMemory(void* ptr, size_t size, size_t count, void* source) {
  auto* m = static_cast<Memory*>(source);
  size_t want = size * count, left = m->bytes->size() - m->pos, n = std::min(want, left);
  std::memcpy(ptr, m->bytes->data() + m->pos, n);
  m->pos += n;
  return size ? n / size : 0;
}

// A target outside the data is refused and leaves the cursor where it was. The position just past
// the last byte is allowed, because vorbisfile seeks there to learn the length.
int seekMemory(void* source, ogg_int64_t offset, int whence) {
  auto* m = static_cast<Memory*>(source);
  long long base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<long long>(m->pos) : static_cast<long long>(m->bytes->size());
  long long to = base + offset;
  if (to < 0 || to > static_cast<long long>(m->bytes->size())) return -1;
  m->pos = static_cast<size_t>(to);
  return 0;
}

long tellMemory(void* source) { return static_cast<long>(static_cast<Memory*>(source)->pos); }

}  // namespace

std::string encodeVorbis(const std::vector<float>& samples, int rate, float quality, int serial,
                         const std::map<std::string, std::string>& tags) {
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, 1, rate, quality) != 0) {
    vorbis_info_clear(&vi);
    return {};
  }
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  // The map iterates in key order, so equal tags give equal header bytes.
  for (const auto& [key, value] : tags) vorbis_comment_add_tag(&vc, key.c_str(), value.c_str());
  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, serial);

  std::string out;
  ogg_packet header, comments, codebooks;
  // A Vorbis stream starts with these three packets in this order. Flushing them below, even if a
  // page is not full, makes the audio start on a fresh page.
  vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
  ogg_stream_packetin(&os, &header);
  ogg_stream_packetin(&os, &comments);
  ogg_stream_packetin(&os, &codebooks);
  ogg_page page;
  while (ogg_stream_flush(&os, &page)) append(out, page);

  const size_t chunk = 1024;
  // 2500 samples go in as 1024, 1024 and 452, then a round with n = 0 ends the stream and drains
  // the blocks still held back. Empty input goes straight to that last round.
  for (size_t at = 0;; at += chunk) {
    size_t n = at < samples.size() ? std::min(chunk, samples.size() - at) : 0;
    if (n) {
      float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
      std::copy(samples.begin() + static_cast<long>(at), samples.begin() + static_cast<long>(at + n), buffer[0]);
    }
    vorbis_analysis_wrote(&vd, static_cast<int>(n));  // 0: the end of the stream
    // A chunk may complete no block or several, so each stage is drained before more samples are
    // fed in.
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&vd, &packet)) {
        ogg_stream_packetin(&os, &packet);
        while (ogg_stream_pageout(&os, &page)) append(out, page);
      }
    }
    if (!n) break;
  }
  while (ogg_stream_flush(&os, &page)) append(out, page);

  // The block goes before the dsp state it belongs to, and vi goes last because the dsp state
  // refers to it.
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return out;
}

bool decodeVorbis(const std::string& bytes, Decoded& out, std::string& error) {
  Memory m{&bytes};
  // There is no close callback: the bytes belong to the caller and the cursor lives on this stack
  // frame.
  ov_callbacks callbacks{readMemory, seekMemory, nullptr, tellMemory};
  OggVorbis_File vf;
  if (ov_open_callbacks(&m, &vf, nullptr, 0, callbacks) != 0) {
    error = "not an Ogg Vorbis stream";
    return false;
  }
  vorbis_info* vi = ov_info(&vf, -1);
  out.channels = vi ? vi->channels : 0;
  out.rate = vi ? vi->rate : 0;
  if (vorbis_comment* vc = ov_comment(&vf, -1))
    for (int i = 0; i < vc->comments; ++i) {
      // The stored length is used rather than a terminator. The split is at the first '=', so
      // "A=b=c" gives A the value "b=c"; a repeated key keeps its last value.
      std::string entry(vc->user_comments[i], static_cast<size_t>(vc->comment_lengths[i]));
      size_t eq = entry.find('=');
      if (eq != std::string::npos) out.tags[entry.substr(0, eq)] = entry.substr(eq + 1);
    }
  bool ok = out.channels > 0;
  for (;;) {
    float** pcm = nullptr;
    int section = 0;
    long n = ov_read_float(&vf, &pcm, 4096, &section);
    if (n == 0) break;
    if (n < 0) {
      error = "damaged audio data";
      ok = false;
      break;
    }
    // Checked before the insert, so the limit also bounds memory use. On this or a damaged stream,
    // what was decoded so far stays in out.
    if (out.samples.size() + static_cast<size_t>(n) > kMaxDecodedSamples) {
      error = "longer than any sample sound";
      ok = false;
      break;
    }
    out.samples.insert(out.samples.end(), pcm[0], pcm[0] + n);
  }
  ov_clear(&vf);
  if (!ok && error.empty()) error = "no audio channel";
  return ok;
}

}  // namespace snd
