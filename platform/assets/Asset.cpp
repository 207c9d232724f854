/*
 * Implements the parts of the asset types that do more than hold data: lazy picture decoding,
 * lookups by name, JSON trees and the bundle dependency list. A texture from a file has only its
 * encoded bytes until pixels() is first called, while one made by code has its buffer from the
 * start. The manifest turns JSON into a map from bundle names to dependencies, and its queries
 * walk that map.
 */
#include "platform/assets/Asset.h"

#include <set>

#include "platform/assets/Picture.h"
#include "platform/codec/Json.h"
#include "platform/core/Log.h"

namespace platform {

const char* assetKindName(AssetKind kind) {
  switch (kind) {
    case AssetKind::Any: return "Object";
    case AssetKind::Text: return "TextAsset";
    case AssetKind::Texture: return "Texture2D";
    case AssetKind::Sprite: return "Sprite";
    case AssetKind::SpriteAtlas: return "SpriteAtlas";
    case AssetKind::Animation: return "SpriteSheetAnimation";
    case AssetKind::Audio: return "AudioClip";
    case AssetKind::Font: return "Font";
    case AssetKind::Material: return "Material";
    case AssetKind::Prefab: return "GameObject";
    case AssetKind::Scene: return "Scene";
    case AssetKind::Manifest: return "AssetBundleManifest";
  }
  return "Object";
}

Texture2D::Texture2D(std::string name, std::string path, std::string encoded, int width, int height)
    : Asset(std::move(name), kKind, std::move(path)), encoded_(std::move(encoded)), width_(width),
      height_(height) {}

Texture2D::Texture2D(std::string name, int width, int height)
    : Asset(std::move(name), kKind, ""), width_(width), height_(height) {
  // The cast makes the product a size_t, so large sizes do not overflow int; 2 x 3 gives 24 zero
  // bytes.
  pixels_.assign(static_cast<size_t>(width) * height * 4, 0);
  decoded_ = true;
}

Texture2D::Texture2D(std::string name, int width, int height, std::vector<uint8_t> rgba)
    : Texture2D(std::move(name), width, height) {
  // The size must match exactly: a 2 x 2 picture takes 16 bytes, and 15 or 17 leave it blank.
  if (rgba.size() == pixels_.size()) pixels_ = std::move(rgba);
}

const std::vector<uint8_t>& Texture2D::pixels() const {
  if (decoded_) return pixels_;
  // Set before decoding, so a picture that fails logs once and later calls return the empty buffer
  // without a new attempt.
  decoded_ = true;
  PictureData picture;
  std::string error;
  if (!decodePicture(encoded_, picture, &error)) {
    log::errorf("Texture2D {}: {}; it reads as blank", path().empty() ? name() : path(), error);
  } else if (picture.width != width_ || picture.height != height_) {
    // A size mismatch is refused, so a filled buffer agrees with the width() and height() that
    // callers index by.
    log::errorf("Texture2D {}: decoded {} x {}, not the {} x {} its header gave; it reads as blank",
                path().empty() ? name() : path(), picture.width, picture.height, width_, height_);
  } else {
    pixels_ = std::move(picture.rgba);
  }
  return pixels_;
}

std::shared_ptr<Sprite> SpriteAtlas::getSprite(const std::string& name) const {
  for (const auto& s : sprites_)
    if (s->name() == name) return s;
  return nullptr;
}

Color Material::getColor(const std::string& n) const {
  auto it = colors.find(n);
  return it == colors.end() ? Color::white() : it->second;
}

float Material::getFloat(const std::string& n) const {
  auto it = floats.find(n);
  return it == floats.end() ? 0.0f : it->second;
}

std::shared_ptr<AssetBundleManifest> AssetBundleManifest::parse(const std::string& text, std::string* error) {
  auto parsed = codec::tryParseJson(text);
  // A parse failure becomes a null value here, so bad syntax and a wrong shape fail the same check
  // below.
  const nlohmann::ordered_json doc = parsed ? std::move(*parsed) : nlohmann::ordered_json();
  if (!doc.is_object() || !doc.contains("bundles") || !doc["bundles"].is_object()) {
    if (error) *error = "manifest is not {\"bundles\": {...}}";
    return nullptr;
  }
  std::map<std::string, std::vector<std::string>> bundles;
  for (auto& [name, entry] : doc["bundles"].items()) {
    // Creates the entry before the checks, so a bundle without a dependency list is still known,
    // with no dependencies.
    auto& deps = bundles[name];
    if (entry.is_object() && entry.contains("dependencies") && entry["dependencies"].is_array())
      for (auto& d : entry["dependencies"])
        if (d.is_string()) deps.push_back(d.get<std::string>());
  }
  return std::make_shared<AssetBundleManifest>(std::move(bundles));
}

PrefabAsset::PrefabAsset(std::string name, std::string path, nlohmann::ordered_json tree)
    : Asset(std::move(name), kKind, std::move(path)),
      tree_(std::make_shared<const nlohmann::ordered_json>(std::move(tree))) {}

SceneAsset::SceneAsset(std::string name, std::string path, nlohmann::ordered_json tree)
    : Asset(std::move(name), kKind, std::move(path)),
      tree_(std::make_shared<const nlohmann::ordered_json>(std::move(tree))) {}

nlohmann::ordered_json AssetBundleManifest::toJson() const {
  // Starts as an empty object, not null, so that an empty manifest gives JSON that parse accepts.
  nlohmann::ordered_json bundles = nlohmann::ordered_json::object();
  for (const auto& [name, deps] : bundles_) bundles[name] = {{"dependencies", deps}};
  return {{"bundles", bundles}};
}

std::vector<std::string> AssetBundleManifest::getAllAssetBundles() const {
  std::vector<std::string> out;
  for (const auto& [name, deps] : bundles_) out.push_back(name);
  return out;
}

std::vector<std::string> AssetBundleManifest::getDirectDependencies(const std::string& bundle) const {
  auto it = bundles_.find(bundle);
  return it == bundles_.end() ? std::vector<std::string>{} : it->second;
}

std::vector<std::string> AssetBundleManifest::getAllDependencies(const std::string& bundle) const {
  std::vector<std::string> out;
  // Starting with the bundle itself keeps it out of its own result when a cycle leads back: if a
  // needs b and c, b needs d, and c needs d and a, the answer for a is b, c, d.
  std::set<std::string> seen{bundle};
  std::vector<std::string> frontier{bundle};
  // Breadth first, so direct dependencies come before what they need; cycles stop at `seen`.
  for (size_t i = 0; i < frontier.size(); ++i) {
    // Indexed access, as push_back below may move the frontier; an unknown bundle yields no
    // dependencies and ends its branch.
    for (const auto& d : getDirectDependencies(frontier[i])) {
      if (seen.insert(d).second) {
        out.push_back(d);
        frontier.push_back(d);
      }
    }
  }
  return out;
}

}  // namespace platform
