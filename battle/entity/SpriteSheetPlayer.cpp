/*
 * Plays named sprite sequences on a sprite renderer, one frame at a time. The play calls pick a
 * sequence and resetCurrentAnim() shows its first frame; update() counts leftTime down, advances
 * the frame and, at the end of an unlooped sequence, calls complete(), which starts a queued
 * follower and then the callback. currentSprites points into anims, and null means that nothing is
 * running. The renderer is looked up in awake(); without one the timing still runs but no picture
 * changes.
 */
#include "battle/entity/SpriteSheetPlayer.h"

#include "framework/core/Tools.h"
#include "platform/core/Frame.h"
#include "platform/core/Log.h"
#include "platform/scene/ComponentFields.h"
#include "platform/scene/GameObject.h"

namespace {
constexpr size_t kQueueRoom = 4;
// isPause is static and stops every player at once, so a reset must clear it or the next run would
// begin frozen.
const int kResetHook = platform::registerResetHook("SpriteSheetPlayer", [] { SpriteSheetPlayer::isPause = false; });
}  // namespace

SpriteSheetPlayer::SpriteSheetPlayer() { playAnimList.reserve(kQueueRoom); }

SpriteSheetPlayer::SpriteSheetPlayer(const SpriteSheetPlayer& o)
    : Component(o),
      loop(o.loop),
      fps(o.fps),
      currentAnimName(o.currentAnimName),
      currentAnimIndex(o.currentAnimIndex),
      leftTime(o.leftTime),
      currentSpriteIdx(o.currentSpriteIdx),
      anims(o.anims),
      playOnAwakeAnim(o.playOnAwakeAnim),
      onComplateCallback(o.onComplateCallback),
      playAnimList(o.playAnimList),
      loopLastAnim(o.loopLastAnim),
      _animSpeed(o._animSpeed),
      renderPath_(o.renderPath_) {
  // The copy's frames are its own sequences; its renderer is found again when it wakes.
  if (o.currentSprites && currentAnimIndex >= 0 && currentAnimIndex < static_cast<int>(anims.size()))
    currentSprites = &anims[currentAnimIndex].sprites;
  // Copying a vector need not copy its spare capacity, so the room is reserved again.
  playAnimList.reserve(kQueueRoom);
}

int SpriteSheetPlayer::getAnimIndex(const std::string& name) const {
  for (size_t i = 0; i < anims.size(); ++i)
    if (anims[i].name == name) return static_cast<int>(i);
  return -1;
}

bool SpriteSheetPlayer::containsAnim(const std::string& name) const { return getAnimIndex(name) >= 0; }

// Length at normal speed, 12 frames at 24 fps being 0.5 seconds; _animSpeed is not counted in.
float SpriteSheetPlayer::duration() const {
  return currentSprites && fps > 0 ? static_cast<float>(currentSprites->size()) / static_cast<float>(fps) : 0;
}

float SpriteSheetPlayer::getAnimDuration(const std::string& name) const {
  int i = getAnimIndex(name);
  return i >= 0 && fps > 0 ? static_cast<float>(anims[i].sprites.size()) / static_cast<float>(fps) : 0;
}

void SpriteSheetPlayer::showFrame() {
  auto* r = render.get();
  if (!r || !currentSprites || currentSpriteIdx >= static_cast<int>(currentSprites->size())) return;
  r->setSprite((*currentSprites)[currentSpriteIdx]);
}

// Restarts a sequence from frame 0 without touching loop or the queue, which the callers set. A
// bad index changes nothing, so whatever was running goes on.
void SpriteSheetPlayer::resetCurrentAnim(int index) {
  if (index < 0 || index >= static_cast<int>(anims.size())) return;
  currentAnimIndex = index;
  currentAnimName = anims[index].name;
  currentSprites = &anims[index].sprites;
  currentSpriteIdx = 0;
  leftTime = fps > 0 ? 1.0f / static_cast<float>(fps) : 0;
  if (!currentSprites->empty()) showFrame();
}

void SpriteSheetPlayer::play(const std::string& name, bool loopIt) {
  // Asking for the current name neither restarts it nor changes loop or the queue, so this can be
  // called every frame. A sequence that ran out keeps its name and index, so the single plays
  // start it again only after stop() or another sequence.
  if (name != currentAnimName) play(getAnimIndex(name), loopIt);
}

void SpriteSheetPlayer::play(int index, bool loopIt) {
  if (index < 0 || index >= static_cast<int>(anims.size()) || index == currentAnimIndex) return;
  playAnimList.clear();
  loop = loopIt;
  resetCurrentAnim(index);
}

void SpriteSheetPlayer::play(const std::string& name1, const std::string& name2, bool loopIt) {
  playAnimList.clear();
  playAnimList.push_back(name2);
  loopLastAnim = loopIt;
  loop = false;
  // Goes past the check for the current sequence, so name1 restarts even when it is already
  // playing. With an unknown name1 a running sequence plays on, now unlooped, and leads into
  // name2.
  resetCurrentAnim(getAnimIndex(name1));
}

void SpriteSheetPlayer::stop() {
  currentSprites = nullptr;
  // Index and name are cleared so that the next play() of the same sequence is not taken for a
  // repeat. The renderer keeps its last sprite.
  currentAnimIndex = -1;
  currentAnimName.clear();
  playAnimList.clear();
}

void SpriteSheetPlayer::stopOnRandomFrame(const std::string& name) {
  int i = getAnimIndex(name);
  if (i < 0 || anims[i].sprites.empty()) return;
  // Stopped first so that update() cannot replace the chosen picture.
  stop();
  auto sprite = Tools::randomFromArr(anims[i].sprites);
  if (auto* r = render.get()) r->setSprite(sprite);
}

void SpriteSheetPlayer::complete() {
  if (!playAnimList.empty()) {
    // Only the last queued sequence takes the requested loop setting; one with others still
    // waiting must end to let them start.
    loop = playAnimList.size() == 1 ? loopLastAnim : false;
    int next = getAnimIndex(playAnimList.back());
    playAnimList.pop_back();
    resetCurrentAnim(next);  // an unknown name starts nothing
  }
  // Runs after the follower has started, so when "attack" hands over to "idle" the callback gets
  // "idle"; without a follower it gets the name of the finished sequence.
  if (onComplateCallback) onComplateCallback(currentAnimName);
}

void SpriteSheetPlayer::update(float dt) {
  if (isPause || !currentSprites || currentSprites->empty()) return;
  // Speed scales the elapsed time: at 10 fps a frame lasts 0.1 seconds, and at speed 2 it is used
  // up after 0.05.
  leftTime -= dt * _animSpeed;
  if (leftTime > 0) return;
  ++currentSpriteIdx;
  if (currentSpriteIdx >= static_cast<int>(currentSprites->size())) {
    if (!loop) {
      // Cleared before complete(), because the queue or the callback may set a new sequence there;
      // cleared afterwards, it would wipe that out. The return keeps this update from advancing
      // the new sequence as well.
      currentSprites = nullptr;
      complete();
      return;
    }
    currentSpriteIdx = 0;
  }
  // One frame at most per engine frame; the overshoot is dropped, as the game was tuned with it.
  showFrame();
  leftTime = fps > 0 ? 1.0f / static_cast<float>(fps) : 0;
}

void SpriteSheetPlayer::awake() {
  if (!renderPath_.empty())
    if (auto* t = transform()->find(renderPath_)) render = platform::Ptr<platform::render::SpriteRenderer>::from(t->getComponent<platform::render::SpriteRenderer>());
  if (!render) render = platform::Ptr<platform::render::SpriteRenderer>::from(getComponent<platform::render::SpriteRenderer>());
  if (!render) platform::log::error(fmt::format("SpriteSheetPlayer on '{}' has no sprite renderer", gameObject()->name()));
  // Comes after the renderer lookup, as the first frame is drawn at once and would otherwise be
  // skipped.
  if (!playOnAwakeAnim.empty()) play(playOnAwakeAnim, loop);
}

void SpriteSheetPlayer::setFields(const nlohmann::ordered_json& f) {
  using platform::fields::read;
  read(f, "loop", loop);
  read(f, "fps", fps);
  read(f, "playOnAwakeAnim", playOnAwakeAnim);
  read(f, "loopLastAnim", loopLastAnim);
  read(f, "animSpeed", _animSpeed);
  read(f, "render", renderPath_);
  // Without an "anims" array the present sequences stay; with one they are replaced as a whole.
  if (const auto* list = platform::fields::member(f, "anims"); list && list->is_array()) {
    anims.clear();
    for (const auto& a : *list) {
      SpriteSheetData d;
      read(a, "name", d.name);
      if (const auto* seq = platform::fields::member(a, "sprites")) d.sprites = platform::render::findSpriteSequence(*seq);
      anims.push_back(std::move(d));
    }
  }
}
