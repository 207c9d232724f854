/*
 * Turns the raw bytes of one bundle entry into a typed asset object. The entry's name decides its
 * main kind, the caller may ask for a different one, and decodeAsset switches on the result after
 * parsing the JSON kinds up front. Atlases and animations point at other assets, which resolve
 * looks up through the owning bundle first, so one decode can trigger further loads. Bytes that do
 * not read end as a log line and null, while a bad member or a missing reference still gives an
 * asset, with a default value or a null slot in that place.
 */
#include "platform/assets/AssetReader.h"

#include <set>

#include "platform/assets/AssetBundle.h"
#include "platform/assets/BundleLayout.h"
#include "platform/assets/Picture.h"
#include "platform/codec/Fields.h"
#include "platform/core/Log.h"

namespace platform {

using Json = nlohmann::ordered_json;
using bundles::extensionOf;
using bundles::fileStem;

AssetKind mainKindOf(const std::string& entry) {
  static const std::set<std::string> pictures{".png", ".jpg", ".jpeg", ".webp", ".bmp", ".tga"};
  static const std::set<std::string> sounds{".ogg", ".wav", ".mp3"};
  // The extension comes back lower-cased, so "Bg.PNG" matches ".png" and the lists here need only
  // lower-case spellings.
  std::string ext = extensionOf(entry);
  // This name has no extension and would otherwise end as Text at the bottom, so it is compared
  // whole.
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

// Text is not a universal answer here: asking for Text on a .prefab entry gives false, because the
// main kind is Prefab and only pictures have a second kind.
bool canProduce(const std::string& entry, AssetKind kind) {
  AssetKind main = mainKindOf(entry);
  return kind == AssetKind::Any || kind == main || (kind == AssetKind::Sprite && main == AssetKind::Texture);
}

namespace {

// A reference is either a plain path or "path#sprite": "Assets/ui/icons.spriteatlas#coin" splits
// into the atlas path and the sprite name "coin". With a '#' the requested kind plays no part and
// the result is a sprite or null. Callers cast the result themselves and must expect null.
std::shared_ptr<Asset> resolve(AssetBundle& owner, const std::string& reference, AssetKind kind) {
  size_t hash = reference.find('#');
  // Without a '#', hash is npos and substr takes the whole reference.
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

// A member of an asset document: missing or null gives the fallback quietly; a value of the
// wrong kind or out of the member's range gives the fallback with one line.
template <class T>
T field(const std::string& entry, const Json& j, const char* name, T fallback) {
  // Covers list elements that are not objects: a sprite written as a bare number gets the default
  // for each of its members instead of an exception.
  if (!j.is_object()) return fallback;
  auto it = j.find(name);
  if (it == j.end() || it->is_null()) return fallback;
  T out = fallback;
  if (std::string why = codec::readValueChecked(*it, out); !why.empty()) {
    log::errorf("{}: member \"{}\": {}; using {}", entry, name, why, fallback);
    return fallback;
  }
  return out;
}

// [r, g, b(, a)] in 0..1 or "#rrggbb(aa)"; white with one line for anything else.
Color parseColor(const std::string& entry, const std::string& name, const Json& j) {
  auto bad = [&] {
    log::errorf("{}: colour \"{}\" is not [r, g, b(, a)] or \"#rrggbb(aa)\"; using white", entry, name);
    return Color::white();
  };
  // Three-part colours never write the fourth slot, so their alpha stays as Color::white() set it.
  Color c = Color::white();
  if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
    float* parts[] = {&c.r, &c.g, &c.b, &c.a};
    for (size_t i = 0; i < j.size(); ++i)
      if (!codec::readValueChecked(j[i], *parts[i]).empty() || !j[i].is_number()) return bad();
    return c;
  }
  if (!j.is_string()) return bad();
  std::string s = j.get<std::string>();
  if (!s.empty() && s[0] == '#') s.erase(0, 1);
  // Digits are checked before std::stoi sees them, because stoi throws on "zz" and quietly reads
  // "1g" as 1.
  if ((s.size() != 6 && s.size() != 8) || s.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
    return bad();
  // Two hex digits become 0..1: "#ff8000" loses its '#', then gives 255/255 = 1, 128/255 = about
  // 0.502 and 0, with alpha 1 as there are only six digits.
  auto byte = [&](size_t i) { return static_cast<float>(std::stoi(s.substr(i, 2), nullptr, 16)) / 255.0f; };
  return {byte(0), byte(2), byte(4), s.size() == 8 ? byte(6) : 1.0f};
}

}  // namespace

std::shared_ptr<Asset> decodeAsset(AssetBundle& owner, const std::string& entry, const std::string& bytes,
                                   AssetKind kind) {
  AssetKind main = mainKindOf(entry);
  // From here on kind is concrete, so the switch below does not meet Any.
  if (kind == AssetKind::Any) kind = main;
  std::string name = fileStem(entry);
  // Stays null for kinds that are not JSON; contains() on a null value is false, so the lookups
  // below then find nothing.
  Json doc;
  // Depends on what the entry is, not on what was asked for. The manifest is left out because its
  // own parser takes the raw bytes and supplies the error text.
  bool isJson = main == AssetKind::SpriteAtlas || main == AssetKind::Animation || main == AssetKind::Material ||
                main == AssetKind::Prefab || main == AssetKind::Scene;
  if (isJson) {
    auto parsed = codec::tryParseJson(bytes);
    if (parsed) doc = std::move(*parsed);
    if (!parsed) {
      log::errorf("{} is not valid JSON; the asset reads as missing", entry);
      return nullptr;
    }
  }
  // Whatever derives from std::exception and is thrown while building, also out of a nested load,
  // becomes a log line and a null result instead of reaching the caller.
  try {
    switch (kind) {
      case AssetKind::Text:
        return std::make_shared<TextAsset>(name, entry, bytes);
      case AssetKind::Texture: {
        int w = 0, h = 0;
        // The format is read from the bytes, not the extension, so a JPEG stored under a .png name
        // is accepted.
        if (pictureFormatOf(bytes) == PictureFormat::Unknown) {
          log::errorf("{} is not a PNG, JPEG or WebP picture; it reads as missing", entry);
          return nullptr;
        }
        if (!pictureSize(bytes, w, h)) {
          log::errorf("{}: the picture header does not read; it reads as missing", entry);
          return nullptr;
        }
        // Checked from the header, so a forged size never reaches the decoder.
        if (std::string why = pictureSizeProblem(w, h); !why.empty()) {
          log::errorf("{}: {}; it reads as missing", entry, why);
          return nullptr;
        }
        // The texture receives the still encoded bytes; up to here only the header has been read
        // for the size.
        return std::make_shared<Texture2D>(name, entry, bytes, w, h);
      }
      case AssetKind::Sprite: {
        // The sprite uses the texture loaded from the same entry and covers all of it: a 64 x 32
        // picture gives Rect(0, 0, 64, 32).
        auto tex = owner.loadAsset<Texture2D>(entry);
        if (!tex) return nullptr;
        return std::make_shared<Sprite>(name, entry, tex,
                                        Rect(0, 0, static_cast<float>(tex->width()), static_cast<float>(tex->height())));
      }
      case AssetKind::SpriteAtlas: {
        std::string texRef = field<std::string>(entry, doc, "texture", "");
        // A short name is relative to the atlas's folder: "icons.png" in
        // "Assets/ui/icons.spriteatlas" becomes "Assets/ui/icons.png". bundles::referencedPaths
        // applies the same rule when dependencies are planned, so the two must change together.
        if (!texRef.empty() && texRef.rfind("Assets/", 0) != 0) texRef = entry.substr(0, entry.rfind('/') + 1) + texRef;
        auto tex = std::dynamic_pointer_cast<Texture2D>(resolve(owner, texRef, AssetKind::Texture));
        // The atlas is still built without its texture; its sprites then hold a null one.
        if (!tex) log::warningf("atlas {}: texture {} is missing", entry, texRef);
        float ppu = field<float>(entry, doc, "pixelsPerUnit", 100.0f);
        auto atlas = std::make_shared<SpriteAtlas>(name, entry);
        // contains() has to come first, since operator[] on a non-const JSON object would insert
        // the missing member.
        if (doc.contains("sprites") && doc["sprites"].is_array()) {
          for (const auto& s : doc["sprites"]) {
            Rect r(field<float>(entry, s, "x", 0), field<float>(entry, s, "y", 0), field<float>(entry, s, "width", 0),
                   field<float>(entry, s, "height", 0));
            // The default pivot of 0.5, 0.5 is the middle of the rectangle.
            Vector2 pivot{field<float>(entry, s, "pivotX", 0.5f), field<float>(entry, s, "pivotY", 0.5f)};
            atlas->add(std::make_shared<Sprite>(field<std::string>(entry, s, "name", ""), entry, tex, r, pivot, ppu));
          }
        }
        return atlas;
      }
      case AssetKind::Animation: {
        auto anim = std::make_shared<SpriteSheetAnimation>(name, entry);
        anim->fps = field<int>(entry, doc, "fps", 10);
        anim->loop = field<bool>(entry, doc, "loop", true);
        if (doc.contains("frames") && doc["frames"].is_array()) {
          for (const auto& f : doc["frames"]) {
            std::string ref = f.is_string() ? f.get<std::string>() : "";
            auto sprite = std::dynamic_pointer_cast<Sprite>(resolve(owner, ref, AssetKind::Sprite));
            if (!sprite) log::warningf("animation {}: frame {} is missing", entry, ref);
            // A missing frame is stored as null rather than skipped, so later frames keep their
            // index and readers of the list must check for null.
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
        mat->shader = field<std::string>(entry, doc, "shader", "");
        if (doc.contains("colors") && doc["colors"].is_object())
          for (const auto& [k, v] : doc["colors"].items()) mat->colors[k] = parseColor(entry, k, v);
        if (doc.contains("floats") && doc["floats"].is_object())
          for (const auto& [k, v] : doc["floats"].items())
            mat->floats[k] = field<float>(entry, doc["floats"], k.c_str(), 0.0f);
        return mat;
      }
      case AssetKind::Prefab:
        // The document is moved out, which is fine only because nothing reads doc after this
        // switch.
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
