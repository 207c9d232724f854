// The frame-by-frame sprite animator of battle views: named sequences of sprites shown on a
// sprite renderer at a fixed frame rate, looping or reporting their end, with a queue that chains
// a second animation after a first. Sequences, frame rate, loop flag, renderer and play-on-awake
// name come from the view asset; the rest of the battle plays, stops and queries by name.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/assets/Asset.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Component.h"

// One named sequence.
struct SpriteSheetData {
  std::string name;
  std::vector<std::shared_ptr<platform::Sprite>> sprites;
};

class SpriteSheetPlayer : public platform::Component {
 public:
  using CompleteCallback = std::function<void(const std::string& name)>;

  SpriteSheetPlayer();
  SpriteSheetPlayer(const SpriteSheetPlayer& other);

  // While true no player advances (the battle's pause).
  static inline bool isPause = false;

  bool loop = false;
  int fps = 10;
  std::string currentAnimName;
  int currentAnimIndex = -1;
  float leftTime = 0;
  // Frames of the current sequence; null when stopped or finished.
  const std::vector<std::shared_ptr<platform::Sprite>>* currentSprites = nullptr;
  int currentSpriteIdx = 0;
  // Where the frames are shown; the object's own renderer unless the asset names another.
  platform::Ptr<platform::render::SpriteRenderer> render;
  std::vector<SpriteSheetData> anims;
  std::string playOnAwakeAnim;
  // Told, with the name of the sequence now current, when a non-looping sequence ends.
  CompleteCallback onComplateCallback;
  std::vector<std::string> playAnimList;
  bool loopLastAnim = true;
  float _animSpeed = 1;

  // A different name starts that sequence (the queue is emptied); the current name does nothing,
  // also once it has finished.
  void play(const std::string& name, bool loop);
  void play(int index, bool loop);
  // name1 once, then name2 with `loop`; the callback hears name2 when name1 ends.
  void play(const std::string& name1, const std::string& name2, bool loop);
  // The renderer keeps the last frame.
  void stop();
  // Stops and shows one random frame of that sequence (nothing for an unknown or empty one).
  void stopOnRandomFrame(const std::string& name);
  // Seconds of the current sequence at `fps`; 0 without one.
  float duration() const;
  float getAnimDuration(const std::string& name) const;
  bool containsAnim(const std::string& name) const;
  // The first sequence of that name, or -1.
  int getAnimIndex(const std::string& name) const;
  float animSpeed() const { return _animSpeed; }
  void setAnimSpeed(float speed) { _animSpeed = speed; }
  void setComplateCallback(CompleteCallback callback) { onComplateCallback = std::move(callback); }

  void awake() override;
  void update(float dt) override;
  // "loop", "fps", "playOnAwakeAnim", "loopLastAnim", "animSpeed", "render" (path of the child
  // that holds the renderer), "anims": [{"name", "sprites": [sprite references] or ".anim" path}].
  void setFields(const nlohmann::ordered_json& fields) override;

 private:
  void resetCurrentAnim(int index);
  void showFrame();
  void complete();

  std::string renderPath_;
};
