// Extension operations used all over the screens and battle objects: anchoring interface nodes to
// the screen edges on screens wider or taller than the 1024 x 576 design, positions, removal and
// destruction, translated texts, textures into loaders, and copies of keys, values and lists.
#pragma once

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"
#include "platform/ui/GObject.h"

namespace platform {
class GameObject;
namespace render {
class Camera;
class SpriteRenderer;
}  // namespace render
}  // namespace platform
namespace platform::ui {
class GLoader;
}

class ObjExtentions {
 public:
  static constexpr float kDesignWidth = 1024;
  static constexpr float kDesignHeight = 576;
  // Taller screens grow the vertical offset only up to this height.
  static constexpr float kMaxUiHeight = 648;

  // --- Edge anchoring: each moves the node from its remembered origin (captured on first use).
  static float uiOffsetX();
  static float uiOffsetY();
  static void initOriginPos(platform::ui::GObject* node);
  static void WidgetLeftTop(platform::ui::GObject* node, bool bDisableH = false, bool bDisableV = false);
  static void WidgetRightTop(platform::ui::GObject* node, bool bDisableH = false, bool bDisableV = false);
  static void WidgetLeftBottom(platform::ui::GObject* node, bool bDisableH = false, bool bDisableV = false);
  static void WidgetRightBottom(platform::ui::GObject* node, bool bDisableH = false, bool bDisableV = false);
  static void WidgetLeft(platform::ui::GObject* node) { WidgetLeftTop(node, false, true); }
  static void WidgetRight(platform::ui::GObject* node) { WidgetRightTop(node, false, true); }
  static void WidgetTop(platform::ui::GObject* node) { WidgetLeftTop(node, true, false); }
  static void WidgetBottom(platform::ui::GObject* node) { WidgetLeftBottom(node, true, false); }

  // --- Objects.
  // Global (screen pixel) position of the object's local origin.
  static platform::Vector2 GetGlobalPosition(const platform::ui::GObject* obj);
  static void RemoveSelf(platform::ui::GObject* obj);
  static void DestorySelfImm(platform::GameObject* go);
  // At the end of the frame.
  static void DestorySelf(platform::GameObject* go);
  // First descendant named `name`: each child, then its subtree, in order; null when none.
  static platform::GameObject* FindChild(platform::GameObject* go, const std::string& name);

  // --- Texts: the language row of `id` in the current language; an id without a row reads as itself.
  static std::string Lang(const std::string& id);

  // Loads a texture by project path and shows it in the loader unless the loader is gone by then.
  static void loadFromAA(platform::ui::GLoader* loader, const std::string& path);

  // Sets the renderer's sprite from an atlas (project path), loading the atlas when it is not
  // cached; the sprite is set on arrival unless the renderer is gone by then. Misses are logged.
  static void LoadSprite(platform::render::SpriteRenderer* renderer, const std::string& atlas, const std::string& sprite);
  // The same from the cache only.
  static void LoadSpriteSync(platform::render::SpriteRenderer* renderer, const std::string& atlas,
                             const std::string& sprite);
  // The camera's world point under the pointer (the camera's own depth); (0, 0, 0) without a camera.
  static platform::Vector3 getMouseWorldPoint(const platform::render::Camera* camera);

  // --- Collection copies, in the source's order.
  template <class K, class T, class C>
  static std::vector<K> GetKeys(const std::map<K, T, C>& m) {
    std::vector<K> out;
    out.reserve(m.size());
    for (const auto& kv : m) out.push_back(kv.first);
    return out;
  }
  template <class K, class T>
  static std::vector<K> GetKeys(const std::unordered_map<K, T>& m) {
    std::vector<K> out;
    out.reserve(m.size());
    for (const auto& kv : m) out.push_back(kv.first);
    return out;
  }
  template <class T>
  static std::vector<T> GetKeys(const std::set<T>& s) {
    return std::vector<T>(s.begin(), s.end());
  }
  template <class K, class T, class C>
  static std::vector<T> GetValues(const std::map<K, T, C>& m) {
    std::vector<T> out;
    out.reserve(m.size());
    for (const auto& kv : m) out.push_back(kv.second);
    return out;
  }
  template <class K, class T>
  static std::vector<T> GetValues(const std::unordered_map<K, T>& m) {
    std::vector<T> out;
    out.reserve(m.size());
    for (const auto& kv : m) out.push_back(kv.second);
    return out;
  }
  template <class T>
  static std::vector<T> Clone(const std::vector<T>& list) {
    return list;
  }
  template <class T>
  static int IndexOf(const std::vector<T>& arr, const T& item) {
    auto it = std::find(arr.begin(), arr.end(), item);
    return it == arr.end() ? -1 : static_cast<int>(it - arr.begin());
  }
  template <class T>
  static bool Contains(const std::vector<T>& arr, const T& item) {
    return IndexOf(arr, item) >= 0;
  }

 private:
  static void anchor(platform::ui::GObject* node, float dx, float dy, bool bDisableH, bool bDisableV);
};
