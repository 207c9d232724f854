/*
 * Drives a reusable path marker: create builds a paused blink, show places the marker and
 * schedules the blink, hide parks it for another show, and dispose ends it.
 */
#include "battle/world/WayPoint.h"

#include <fmt/format.h>

#include "framework/core/Timer.h"
#include "framework/res/ResLoader.h"
#include "platform/assets/Asset.h"
#include "platform/assets/PrefabBuilder.h"
#include "platform/core/Log.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/RenderTweens.h"

namespace {
constexpr float kFadeTime = 0.3f;
constexpr float kHoldTime = 0.5f;
}  // namespace

// The pending callback captures this, so it must not outlive the marker. The object itself is
// destroyed by dispose, not here.
WayPoint::~WayPoint() { stopDelay(); }

void WayPoint::create() {
  auto prefab = ResLoader::getCache<platform::PrefabAsset>(kPrefab);
  if (!prefab) {
    platform::log::error(fmt::format("WayPoint: {} is not loaded; the marker shows nothing", kPrefab));
    return;
  }
  obj = platform::instantiate(*prefab);
  auto* go = obj.get();
  auto* sprite = go ? go->getComponentInChildren<platform::render::SpriteRenderer>() : nullptr;
  spriteRender = platform::Ptr<platform::render::SpriteRenderer>::from(sprite);
  if (!sprite) return;
  tween = platform::tween::sequence();
  // One pass lasts 0.8 s and the next runs backwards, so the two holds meet and the marker stays
  // dim for 1 s.
  tween.append(platform::tween::color(sprite, endColor, kFadeTime))
      .appendInterval(kHoldTime)
      .setLoops(-1, platform::tween::LoopType::Yoyo)
      .setAutoKill(false);
  tween.pause();
}

void WayPoint::show(platform::Vector3 pos, float time) {
  auto* go = obj.get();
  if (!go) return;
  go->setActive(true);
  go->transform()->setPosition(pos);
  tween.pause();
  // Drops the timer of an earlier show, which would otherwise restart the blink at the wrong time.
  stopDelay();
  delay_ = Timer::callLater(
      time,
      [this] {
        if (auto* sprite = spriteRender.get()) sprite->setColor(startColor);
        tween.restart();
      },
      obj);
}

void WayPoint::hide() {
  stopDelay();
  if (auto* go = obj.get()) go->setActive(false);
  tween.pause();
}

void WayPoint::dispose() {
  stopDelay();
  // The tween is ended before the sprite it colours is destroyed.
  tween.pause();
  tween.kill();
  if (auto* go = obj.get()) platform::destroyImmediate(go);
  obj = {};
}

void WayPoint::stopDelay() {
  if (delay_) delay_->stop();
  delay_.reset();
}
