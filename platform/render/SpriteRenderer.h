// A sprite drawn at its object's placement: colour (tint and alpha), flips, and the drawn size,
// which is the sprite's own world size in the simple mode and `size` in the sliced and tiled
// modes. No sprite draws nothing.
#pragma once

#include <memory>
#include <vector>

#include "platform/assets/Asset.h"
#include "platform/render/Renderer.h"

namespace platform::render {

enum class SpriteDrawMode { Simple, Sliced, Tiled };

class SpriteRenderer : public Renderer {
 public:
  // The colour of the shared material that the painter adds over the sprite with its own alpha
  // (black adds nothing).
  static constexpr const char* kTintColor = "_Color";

  SpriteRenderer() = default;
  RendererKind kind() const override { return RendererKind::Sprite; }

  const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
  void setSprite(std::shared_ptr<Sprite> sprite) { sprite_ = std::move(sprite); }
  const Color& color() const { return color_; }
  void setColor(const Color& c) { color_ = c; }
  bool flipX() const { return flipX_; }
  void setFlipX(bool f) { flipX_ = f; }
  bool flipY() const { return flipY_; }
  void setFlipY(bool f) { flipY_ = f; }
  SpriteDrawMode drawMode() const { return drawMode_; }
  void setDrawMode(SpriteDrawMode m) { drawMode_ = m; }
  // Drawn size in local units before the object's scale: the sprite's size in the simple mode.
  Vector2 size() const;
  // Used by the sliced and tiled modes (the simple mode ignores it, as the sprite decides).
  void setSize(Vector2 size) { size_ = size; }

  // A material that copies of this renderer share (instantiate copies the handle), so changing
  // its colour changes every copy; null: none. Its kTintColor is drawn as an additive tint.
  const std::shared_ptr<Material>& sharedMaterial() const { return sharedMaterial_; }
  void setSharedMaterial(std::shared_ptr<Material> m) { sharedMaterial_ = std::move(m); }
  // The additive tint of the shared material; black without one.
  Color tint() const;

  Rect bounds() const override;
  // "sprite" (a sprite reference), "color", "flipX", "flipY", "drawMode" ("Simple", "Sliced",
  // "Tiled"), "size", "tint" (a colour: a new shared material with that tint), plus the
  // renderer's fields.
  void setFields(const nlohmann::ordered_json& fields) override;
  // Nothing per frame, as a PassiveComponent (a renderer cannot derive from it): the frame passes
  // skip it.
  bool framePasses() const final { return false; }
  void start() final {}
  void update(float) final {}
  void lateUpdate(float) final {}

 private:
  std::shared_ptr<Sprite> sprite_;
  Color color_ = Color::white();
  bool flipX_ = false, flipY_ = false;
  SpriteDrawMode drawMode_ = SpriteDrawMode::Simple;
  Vector2 size_{1, 1};
  std::shared_ptr<Material> sharedMaterial_;
  // The last world box, kept while neither the local rectangle nor a placement on the way up
  // changed (culling asks every frame; most sprites did not move).
  struct BoundsCache {
    bool valid = false;
    Vector2 lo, hi;
    uint64_t stamp = 0;
    Rect box;
  };
  mutable NotCopied<BoundsCache> boundsCache_;
};

// A sprite by reference: a picture's project path, or an atlas path with "#" and the sprite's
// name, from the bundles open now. Null (logged) when it is not loaded.
std::shared_ptr<Sprite> findSprite(const std::string& reference);
// A sprite-sheet sequence as view assets write it: a list of sprite references, or the project
// path of a ".anim" asset. Frames that are not loaded stay null (logged); anything else gives none.
std::vector<std::shared_ptr<Sprite>> findSpriteSequence(const nlohmann::ordered_json& sequence);

}  // namespace platform::render
