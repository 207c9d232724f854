/*
 * Carries out audio calls on SDL_mixer channels. open() starts the device and installs the
 * backend; submit() then decodes a clip at first use, picks a channel and starts, stops or adjusts
 * it. In State, clips holds the decoded sounds by id, sourceChannel the channel a source keeps for
 * its own clip, and owner the source that last started each channel, so that Stop reaches
 * one-shots too. The destructor closes what open() opened.
 */
#include "platform/desktop/MixerAudio.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include <SDL.h>
#include <SDL_mixer.h>

#include "platform/core/Log.h"

namespace platform::desktop {

namespace {
constexpr int kChannels = 32;
// Channels 0..kSourceChannels-1 belong to sources (their play/stop); one-shots take the others.
constexpr int kSourceChannels = 12;

// 0.5 gives 64 of SDL_mixer's 128; values outside 0..1 are clamped first.
int mixVolume(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }
}  // namespace

struct MixerAudio::State {
  struct Clip {
    std::weak_ptr<const Object> asset;
    Mix_Chunk* chunk = nullptr;
  };
  std::unordered_map<int64_t, Clip> clips;  // by the clip's id (never reused)
  std::unordered_map<int64_t, int> sourceChannel;
  std::vector<int64_t> owner = std::vector<int64_t>(kChannels, 0);  // the source of each channel's sound
  int submits = 0;
};

MixerAudio::MixerAudio() : state_(std::make_unique<State>()) {}

std::shared_ptr<MixerAudio> MixerAudio::open() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    log::warningf("desktop: no sound device ({}); the game runs silent", SDL_GetError());
    return nullptr;
  }
  Mix_Init(MIX_INIT_OGG);
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    log::warningf("desktop: no sound device ({}); the game runs silent", Mix_GetError());
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  Mix_AllocateChannels(kChannels);
  Mix_ReserveChannels(kSourceChannels);
  // Built only once the device is open, so the destructor can close everything without asking what
  // succeeded.
  std::shared_ptr<MixerAudio> m(new MixerAudio());
  audio::setBackend(m);
  const char* driver = SDL_GetCurrentAudioDriver();
  log::infof("desktop: sound on {}", driver ? driver : "?");
  return m;
}

void MixerAudio::uninstall() {
  // A backend installed after this one stays in place.
  if (&audio::backend() == this) audio::setBackend(nullptr);
}

MixerAudio::~MixerAudio() {
  // Sounds stop before their chunks are freed, and the chunks go before the device closes.
  Mix_HaltChannel(-1);
  for (auto& [id, c] : state_->clips)
    if (c.chunk) Mix_FreeChunk(c.chunk);
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int MixerAudio::playingChannels() const { return Mix_Playing(-1); }

int MixerAudio::decodedClips() const {
  int n = 0;
  for (auto& [id, c] : state_->clips) n += c.chunk ? 1 : 0;
  return n;
}

void MixerAudio::submit(const audio::Call& call) {
  State& s = *state_;
  // Clips nobody holds any more are freed now and then (freeing one stops its sound).
  if (++s.submits % 64 == 0)
    for (auto it = s.clips.begin(); it != s.clips.end();) {
      if (it->second.asset.expired()) {
        if (it->second.chunk) Mix_FreeChunk(it->second.chunk);
        it = s.clips.erase(it);
      } else {
        ++it;
      }
    }
  auto chunkOf = [&](const std::shared_ptr<AudioClip>& clip) -> Mix_Chunk* {
    if (!clip) return nullptr;
    auto& c = s.clips[clip->instanceId()];
    if (c.asset.expired()) {
      // Set before decoding, so a clip that fails is logged once and keeps its null chunk while it
      // lives.
      c.asset = clip->weak_from_this();
      const std::string& bytes = clip->bytes();
      SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
      c.chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
      if (!c.chunk) log::errorf("desktop: sound {} cannot be decoded: {}", clip->path().empty() ? clip->name() : clip->path(), Mix_GetError());
    }
    return c.chunk;
  };
  // A source keeps its channel after its sound ends. A new source takes an unassigned channel,
  // then a quiet one, and with all twelve sounding channel 0, whose sound the following
  // Mix_PlayChannel replaces.
  auto channelOf = [&](int64_t source, bool add) -> int {
    if (auto it = s.sourceChannel.find(source); it != s.sourceChannel.end()) return it->second;
    if (!add) return -1;
    // A free source channel, else one that has gone quiet.
    std::vector<bool> used(kSourceChannels, false);
    for (auto& [src, ch] : s.sourceChannel) used[ch] = true;
    int pick = -1;
    for (int ch = 0; ch < kSourceChannels && pick < 0; ++ch)
      if (!used[ch]) pick = ch;
    for (int ch = 0; ch < kSourceChannels && pick < 0; ++ch)
      if (!Mix_Playing(ch)) pick = ch;
    if (pick < 0) pick = 0;
    // The previous holder loses the channel, so its later volume calls cannot change the new
    // source's sound.
    std::erase_if(s.sourceChannel, [pick](const auto& p) { return p.second == pick; });
    s.sourceChannel[source] = pick;
    return pick;
  };
  switch (call.kind) {
    case audio::CallKind::Play: {
      Mix_Chunk* chunk = chunkOf(call.clipAsset);
      if (!chunk) return;
      int ch = channelOf(call.sourceId, true);
      Mix_Volume(ch, mixVolume(call.volume));
      Mix_PlayChannel(ch, chunk, call.loop ? -1 : 0);
      s.owner[ch] = call.sourceId;
      break;
    }
    case audio::CallKind::PlayOneShot: {
      Mix_Chunk* chunk = chunkOf(call.clipAsset);
      if (!chunk) return;
      // Started and set under the device lock, so no sample plays at the channel's old volume.
      SDL_LockAudio();
      // -1 picks a free channel outside the twelve reserved ones, so at most 20 one-shots sound at
      // once.
      int ch = Mix_PlayChannel(-1, chunk, 0);
      if (ch >= 0) Mix_Volume(ch, mixVolume(call.volume));
      SDL_UnlockAudio();
      if (ch < 0) return;  // every channel busy: this one is not heard
      s.owner[ch] = call.sourceId;
      break;
    }
    case audio::CallKind::Stop:
      // Scans all channels because a source can own several one-shots besides its own channel. An
      // owner stays set when a sound ends by itself, until the next sound on that channel
      // overwrites it.
      for (int ch = 0; ch < kChannels; ++ch)
        if (s.owner[ch] == call.sourceId) {
          Mix_HaltChannel(ch);
          s.owner[ch] = 0;
        }
      break;
    case audio::CallKind::Volume: {
      int ch = channelOf(call.sourceId, false);
      if (ch >= 0) Mix_Volume(ch, mixVolume(call.volume));
      break;
    }
  }
}

}  // namespace platform::desktop
