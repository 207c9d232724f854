#include "platform/assets/AssetReader.h"

#include <set>

#include "platform/assets/AssetBundle.h"
#include "platform/assets/BundleLayout.h"
#include "platform/core/Log.h"

namespace platform {

using Json = nlohmann::ordered_json;
using bundles::extensionOf;
using bundles::fileStem;

AssetKind mainKindOf(const std::string& entry) {
  static const std::set<std::string> pictures{".png", ".jpg", ".jpeg", ".webp", ".bmp", ".tga"};
  static const std::set<std::string> sounds{".ogg", ".wav", ".mp3"};
  std::string ext = extensionOf(entry);
  if (entry == "AssetBundleManifest") return AssetKind::Manifest;
  if (pictures.count(ext)) return AssetKind::Texture;
  if (sounds.count(ext)) return AssetKind::Audio;
  if (ext == ".ttf" || ext == ".otf") return AssetKind::Font;
  if (ext == ".spriteatlas") return AssetKind::SpriteAtlas;
  if (ext == ".anim") return AssetKind::Animation;
  if (ext == ".mat") return AssetKind::Material;
  if (ext == ".prefab") return AssetKind::Prefab;
  if (ext == ".scene" || ext == ".vessel" || ext == ".unity") return AssetKind::Scene;
  return AssetKind::Text;  // .txt, .json, .bytes and anything else: the bytes as they are
}

bool canProduce(const std::string& entry, AssetKind kind) {
  AssetKind main = mainKindOf(entry);
  return kind == AssetKind::Any || kind == main || (kind == AssetKind::Sprite && main == AssetKind::Texture);
}

namespace {

std::shared_ptr<Asset> resolve(AssetBundle& owner, const std::string& reference, AssetKind kind) {
  size_t hash = reference.find('#');
  std::string path = reference.substr(0, hash);
  if (hash != std::string::npos) {
    std::shared_ptr<SpriteAtlas> atlas;
    if (owner.contains(path))
      atlas = owner.loadAsset<SpriteAtlas>(path);
    else
      atlas = std::dynamic_pointer_cast<SpriteAtlas>(AssetBundle::findLoadedAsset(path, AssetKind::SpriteAtlas));
    return atlas ? atlas->getSprite(reference.substr(hash + 1)) : nullptr;
  }
  if (owner.contains(path)) return owner.loadAsset(path, kind);
  return AssetBundle::findLoadedAsset(path, kind);
}

Color parseColor(const Json& j) {
  Color c;
  if (j.is_array() && j.size() >= 3) {
    c.r = j[0].get<float>();
    c.g = j[1].get<float>();
    c.b = j[2].get<float>();
    c.a = j.size() > 3 ? j[3].get<float>() : 1.0f;
  } else if (j.is_string()) {
    std::string s = j.get<std::string>();
    if (!s.empty() && s[0] == '#') s.erase(0, 1);
    auto byte = [&](size_t i) { return i + 2 <= s.size() ? std::stoi(s.substr(i, 2), nullptr, 16) / 255.0f : 1.0f; };
    c = {byte(0), byte(2), byte(4), s.size() >= 8 ? byte(6) : 1.0f};
  }
  return c;
}

template <class T>
T field(const Json& j, const char* name, T fallback) {
  if (!j.is_object() || !j.contains(name)) return fallback;
  const auto& v = j[name];
  if constexpr (std::is_same_v<T, std::string>) {
    return v.is_string() ? v.get<std::string>() : fallback;
  } else if constexpr (std::is_same_v<T, bool>) {
    return v.is_boolean() ? v.get<bool>() : fallback;
  } else {
    return v.is_number() ? v.get<T>() : fallback;
  }
}

}  // namespace

std::shared_ptr<Asset> decodeAsset(AssetBundle& owner, const std::string& entry, const std::string& bytes,
                                   AssetKind kind) {
  AssetKind main = mainKindOf(entry);
  if (kind == AssetKind::Any) kind = main;
  std::string name = fileStem(entry);
  Json doc;
  bool isJson = main == AssetKind::SpriteAtlas || main == AssetKind::Animation || main == AssetKind::Material ||
                main == AssetKind::Prefab || main == AssetKind::Scene;
  if (isJson) {
    doc = Json::parse(bytes, nullptr, false);
    if (doc.is_discarded()) {
      log::errorf("{} is not valid JSON; the asset reads as missing", entry);
      return nullptr;
    }
  }
  try {
    switch (kind) {
      case AssetKind::Text:
        return std::make_shared<TextAsset>(name, entry, bytes);
      case AssetKind::Texture: {
        int w = 0, h = 0;
        if (!pictureSize(bytes, w, h)) {
          log::errorf("{} is not a picture we can read", entry);
          return nullptr;
        }
        return std::make_shared<Texture2D>(name, entry, bytes, w, h);
      }
      case AssetKind::Sprite: {
        auto tex = owner.loadAsset<Texture2D>(entry);
        if (!tex) return nullptr;
        return std::make_shared<Sprite>(name, entry, tex,
                                        Rect(0, 0, static_cast<float>(tex->width()), static_cast<float>(tex->height())));
      }
      case AssetKind::SpriteAtlas: {
        std::string texRef = field<std::string>(doc, "texture", "");
        if (!texRef.empty() && texRef.rfind("Assets/", 0) != 0) texRef = entry.substr(0, entry.rfind('/') + 1) + texRef;
        auto tex = std::dynamic_pointer_cast<Texture2D>(resolve(owner, texRef, AssetKind::Texture));
        if (!tex) log::warningf("atlas {}: texture {} is missing", entry, texRef);
        float ppu = field<float>(doc, "pixelsPerUnit", 100.0f);
        auto atlas = std::make_shared<SpriteAtlas>(name, entry);
        if (doc.contains("sprites") && doc["sprites"].is_array()) {
          for (const auto& s : doc["sprites"]) {
            Rect r(field<float>(s, "x", 0), field<float>(s, "y", 0), field<float>(s, "width", 0),
                   field<float>(s, "height", 0));
            Vector2 pivot{field<float>(s, "pivotX", 0.5f), field<float>(s, "pivotY", 0.5f)};
            atlas->add(std::make_shared<Sprite>(field<std::string>(s, "name", ""), entry, tex, r, pivot, ppu));
          }
        }
        return atlas;
      }
      case AssetKind::Animation: {
        auto anim = std::make_shared<SpriteSheetAnimation>(name, entry);
        anim->fps = field<int>(doc, "fps", 10);
        anim->loop = field<bool>(doc, "loop", true);
        if (doc.contains("frames") && doc["frames"].is_array()) {
          for (const auto& f : doc["frames"]) {
            std::string ref = f.is_string() ? f.get<std::string>() : "";
            auto sprite = std::dynamic_pointer_cast<Sprite>(resolve(owner, ref, AssetKind::Sprite));
            if (!sprite) log::warningf("animation {}: frame {} is missing", entry, ref);
            anim->frames.push_back(sprite);
          }
        }
        return anim;
      }
      case AssetKind::Audio:
        return std::make_shared<AudioClip>(name, entry, bytes);
      case AssetKind::Font:
        return std::make_shared<Font>(name, entry, bytes);
      case AssetKind::Material: {
        auto mat = std::make_shared<Material>(name, entry);
        mat->shader = field<std::string>(doc, "shader", "");
        if (doc.contains("colors") && doc["colors"].is_object())
          for (const auto& [k, v] : doc["colors"].items()) mat->colors[k] = parseColor(v);
        if (doc.contains("floats") && doc["floats"].is_object())
          for (const auto& [k, v] : doc["floats"].items())
            if (v.is_number()) mat->floats[k] = v.get<float>();
        return mat;
      }
      case AssetKind::Prefab:
        return std::make_shared<PrefabAsset>(name, entry, std::move(doc));
      case AssetKind::Scene:
        return std::make_shared<SceneAsset>(name, entry, std::move(doc));
      case AssetKind::Manifest: {
        std::string error;
        auto m = AssetBundleManifest::parse(bytes, &error);
        if (!m) log::errorf("{}: {}", entry, error);
        return m;
      }
      case AssetKind::Any:
        break;
    }
  } catch (const std::exception& e) {
    // A field of the wrong JSON kind (a colour given as an object, ...).
    log::errorf("{} could not be read: {}", entry, e.what());
  }
  return nullptr;
}

}  // namespace platform
