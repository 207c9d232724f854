/*
 * Works out a sprite's drawn size, world box and tint, and resolves sprite references from data to
 * loaded assets. Culling asks bounds() for each camera, so the box is cached and rebuilt only when
 * the local rectangle or the placement changes. A reference that is not loaded gives a null sprite
 * and a warning, and the renderer then has an empty box.
 */
#include "platform/render/SpriteRenderer.h"

#include <algorithm>
#include <cstring>

#include "platform/assets/AssetBundle.h"
#include "platform/core/Log.h"
#include "platform/render/RenderGeometry.h"
#include "platform/scene/ComponentFields.h"
#include "platform/scene/GameObject.h"

namespace platform::render {

Vector2 SpriteRenderer::size() const {
  if (drawMode_ == SpriteDrawMode::Simple) return sprite_ ? sprite_->worldSize() : Vector2{};
  return size_;
}

Rect SpriteRenderer::bounds() const {
  if (!sprite_ || !transform()) return {};
  Vector2 s = size();
  Vector2 pivot = sprite_->pivot();
  // The pivot is a fraction of the size: size 2 by 4 with pivot (0.5, 0.25) gives lo (-1, -1) and
  // hi (1, 3).
  Vector2 lo{-pivot.x * s.x, -pivot.y * s.y};
  Vector2 hi = lo + s;
  const Transform& t = *transform();
  BoundsCache& cache = boundsCache_.value;
  // Compares bits, not values: an unchanged NaN still matches, and 0 against -0 merely costs a
  // rebuild.
  auto same = [](const Vector2& a, const Vector2& b) { return std::memcmp(&a, &b, sizeof(Vector2)) == 0; };
  if (cache.valid && same(cache.lo, lo) && same(cache.hi, hi) && !t.placedSince(cache.stamp)) return cache.box;
  cache = {true, lo, hi, Transform::placements(), worldBox(t, lo, hi)};
  return cache.box;
}

void SpriteRenderer::setFields(const nlohmann::ordered_json& f) {
  Renderer::setFields(f);
  std::string ref;
  // An empty reference clears the sprite silently; one that is not loaded clears it too, with a
  // warning.
  if (fields::read(f, "sprite", ref)) sprite_ = ref.empty() ? nullptr : findSprite(ref);
  fields::read(f, "color", color_);
  fields::read(f, "flipX", flipX_);
  fields::read(f, "flipY", flipY_);
  std::string mode;
  if (fields::read(f, "drawMode", mode))
    drawMode_ = mode == "Sliced" ? SpriteDrawMode::Sliced : mode == "Tiled" ? SpriteDrawMode::Tiled : SpriteDrawMode::Simple;
  fields::read(f, "size", size_);
  Color tintColor;
  if (fields::read(f, "tint", tintColor)) {
    // A new material, since copies of this renderer may share the old one and would change colour
    // with it.
    sharedMaterial_ = std::make_shared<Material>("tint", "");
    sharedMaterial_->colors[kTintColor] = tintColor;
  }
}

Color SpriteRenderer::tint() const {
  if (!sharedMaterial_ || !sharedMaterial_->hasColor(kTintColor)) return Color{0, 0, 0, 1};
  return sharedMaterial_->getColor(kTintColor);
}

std::shared_ptr<Sprite> findSprite(const std::string& reference) {
  auto sprite = std::dynamic_pointer_cast<Sprite>(AssetBundle::findLoadedAsset(reference, AssetKind::Sprite));
  if (!sprite) log::warningf("sprite {} is not loaded; the renderer shows none", reference);
  return sprite;
}

std::vector<std::shared_ptr<Sprite>> findSpriteSequence(const nlohmann::ordered_json& sequence) {
  std::vector<std::shared_ptr<Sprite>> frames;
  if (sequence.is_array()) {
    // Entries that are not strings become null frames, so the later frames keep their positions.
    for (const auto& ref : sequence)
      frames.push_back(ref.is_string() ? findSprite(ref.get<std::string>()) : nullptr);
  } else if (sequence.is_string()) {
    const std::string path = sequence.get<std::string>();
    if (auto anim = std::dynamic_pointer_cast<SpriteSheetAnimation>(AssetBundle::findLoadedAsset(path, AssetKind::Animation)))
      frames = anim->frames;
    else
      log::warningf("sprite-sheet animation {} is not loaded; the sequence has no frames", path);
  }
  return frames;
}

}  // namespace platform::render
