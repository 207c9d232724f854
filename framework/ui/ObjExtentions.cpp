/*
 * Places interface nodes against the screen edges, finds and removes objects, and fills loaders
 * and sprite renderers with loaded pictures. The edge helpers share anchor(), which starts from an
 * origin stored on the node, so repeated calls do not add up. Asynchronous loads capture a handle
 * and look at it again on arrival. Both sprite loaders end in applySprite, which sets the sprite
 * or logs what was missing.
 */
#include "framework/ui/ObjExtentions.h"

#include "framework/audio/mgrLanguage.h"
#include "framework/res/ResLoader.h"
#include "platform/assets/Asset.h"
#include "platform/codec/Format.h"
#include "platform/core/Log.h"
#include "platform/input/Pointer.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/GBasic.h"
#include "platform/ui/GRoot.h"

using namespace platform::ui;

// Half of the width beyond the design: a root 1280 wide gives (1280 - 1024) x 0.5 = 128. A
// narrower root gives a negative offset, which moves edge nodes inwards.
float ObjExtentions::uiOffsetX() { return (GRoot::inst()->width() - kDesignWidth) * 0.5f; }

float ObjExtentions::uiOffsetY() {
  // A root 600 high gives 12; one 720 high is capped at 648 and gives 36.
  return (std::min(GRoot::inst()->height(), kMaxUiHeight) - kDesignHeight) * 0.5f;
}

void ObjExtentions::initOriginPos(GObject* node) {
  // Only the first call records the position. Later moves of the node do not change its origin, so
  // it must stand at its design position when first anchored.
  if (!node || node->hasOriginPos) return;
  node->hasOriginPos = true;
  node->originX = node->x();
  node->originY = node->y();
}

void ObjExtentions::anchor(GObject* node, float dx, float dy, bool bDisableH, bool bDisableV) {
  if (!node) return;
  initOriginPos(node);
  // A disabled axis keeps the node's current coordinate, not its origin. With origin x 20 and an
  // offset of 128, WidgetLeftTop gives x = -108, and gives -108 again when repeated.
  float x = bDisableH ? node->x() : node->originX + dx;
  float y = bDisableV ? node->y() : node->originY + dy;
  node->setXY(x, y);
}

void ObjExtentions::WidgetLeftTop(GObject* node, bool h, bool v) { anchor(node, -uiOffsetX(), -uiOffsetY(), h, v); }
void ObjExtentions::WidgetRightTop(GObject* node, bool h, bool v) { anchor(node, uiOffsetX(), -uiOffsetY(), h, v); }
void ObjExtentions::WidgetLeftBottom(GObject* node, bool h, bool v) { anchor(node, -uiOffsetX(), uiOffsetY(), h, v); }
void ObjExtentions::WidgetRightBottom(GObject* node, bool h, bool v) { anchor(node, uiOffsetX(), uiOffsetY(), h, v); }

platform::Vector2 ObjExtentions::GetGlobalPosition(const GObject* obj) {
  return obj ? obj->localToGlobal({0, 0}) : platform::Vector2{};
}

void ObjExtentions::RemoveSelf(GObject* obj) {
  if (obj && obj->parent()) obj->removeFromParent();
}

void ObjExtentions::DestorySelfImm(platform::GameObject* go) {
  if (go) platform::GameObject::destroyImmediate(go);
}

void ObjExtentions::DestorySelf(platform::GameObject* go) {
  if (go) platform::GameObject::destroy(go);
}

platform::GameObject* ObjExtentions::FindChild(platform::GameObject* go, const std::string& name) {
  if (!go) return nullptr;
  for (const auto& c : go->children()) {
    // A dead child is skipped together with its whole subtree. The starting object's own name is
    // not compared.
    if (!c || !c->alive()) continue;
    if (c->name() == name) return c.get();
    if (auto* hit = FindChild(c.get(), name)) return hit;
  }
  return nullptr;
}

std::string ObjExtentions::Lang(const std::string& id) { return mgrLanguage::get(id); }

void ObjExtentions::loadFromAA(GLoader* loader, const std::string& path) {
  if (path.empty() || !loader || loader->isDisposed()) return;
  auto handle = loader->handle<GLoader>();
  ResLoader::loadRes<platform::Texture2D>(path, [handle](std::shared_ptr<platform::Texture2D> tex) {
    auto l = handle.lock();
    // A failed load leaves the loader's present texture in place.
    if (!tex || !l || l->isDisposed()) return;
    l->setTexture(tex);
  });
}

namespace {
// {0} takes the atlas path and {1} the sprite name, in the order applySprite passes them. The
// prefix tells which of the two loading paths missed.
constexpr const char* kLoadSpriteNoAtlas = "LoadSprite:找不到图集[{0}]";
constexpr const char* kLoadSpriteNoSprite = "LoadSprite:在图集[{0}]中找不到[{1}]";
constexpr const char* kLoadSpriteSyncNoAtlas = "LoadSpriteSync:找不到图集[{0}]";
constexpr const char* kLoadSpriteSyncNoSprite = "LoadSpriteSync:在图集[{0}]中找不到[{1}]";

using RendererHandle = platform::Ptr<platform::render::SpriteRenderer>;

// Sets the sprite, or says what was missing with the caller's texts.
void applySprite(const RendererHandle& renderer, const std::shared_ptr<platform::SpriteAtlas>& atlas,
                 const std::string& atlasPath, const std::string& sprite, const char* noAtlas, const char* noSprite) {
  if (!atlas) {
    platform::log::warning(platform::codec::formatText(noAtlas, atlasPath));
    return;
  }
  auto s = atlas->getSprite(sprite);
  if (!s) {
    platform::log::warning(platform::codec::formatText(noSprite, atlasPath, sprite));
    return;
  }
  // The renderer is looked at last, so a missing atlas or sprite is logged even when the renderer
  // has gone in the meantime.
  if (auto* r = renderer.get()) r->setSprite(std::move(s));
}
}  // namespace

void ObjExtentions::LoadSprite(platform::render::SpriteRenderer* renderer, const std::string& atlas,
                               const std::string& sprite) {
  // A cached atlas is applied before this call returns, and a miss is then logged with the
  // LoadSpriteSync text. Otherwise the renderer keeps its old sprite until the atlas arrives.
  if (ResLoader::isCached<platform::SpriteAtlas>(atlas)) {
    LoadSpriteSync(renderer, atlas, sprite);
    return;
  }
  auto handle = RendererHandle::from(renderer);
  // Path and sprite name are captured by value because the caller's strings may be gone when the
  // load finishes.
  ResLoader::loadRes<platform::SpriteAtlas>(atlas, [handle, atlas, sprite](std::shared_ptr<platform::SpriteAtlas> a) {
    applySprite(handle, a, atlas, sprite, kLoadSpriteNoAtlas, kLoadSpriteNoSprite);
  });
}

void ObjExtentions::LoadSpriteSync(platform::render::SpriteRenderer* renderer, const std::string& atlas,
                                   const std::string& sprite) {
  // No load is started here: an atlas that is not in the cache only produces the warning.
  applySprite(RendererHandle::from(renderer), ResLoader::getCache<platform::SpriteAtlas>(atlas), atlas, sprite,
              kLoadSpriteSyncNoAtlas, kLoadSpriteSyncNoSprite);
}

platform::Vector3 ObjExtentions::getMouseWorldPoint(const platform::render::Camera* camera) {
  if (!camera) return {};
  platform::Vector2 p = platform::input::Pointer::position();
  return camera->screenToWorldPoint({p.x, p.y, 0});
}
