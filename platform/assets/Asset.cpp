#include "platform/assets/Asset.h"
#include "platform/assets/AssetReader.h"

#include <set>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop
#include <webp/decode.h>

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
  pixels_.assign(static_cast<size_t>(width) * height * 4, 0);
  decoded_ = true;
}

const std::vector<uint8_t>& Texture2D::pixels() const {
  if (decoded_) return pixels_;
  decoded_ = true;
  const auto* data = reinterpret_cast<const unsigned char*>(encoded_.data());
  int w = 0, h = 0, n = 0;
  if (unsigned char* px = stbi_load_from_memory(data, static_cast<int>(encoded_.size()), &w, &h, &n, 4)) {
    pixels_.assign(px, px + static_cast<size_t>(w) * h * 4);
    stbi_image_free(px);
  } else if (uint8_t* wp = WebPDecodeRGBA(data, encoded_.size(), &w, &h)) {
    pixels_.assign(wp, wp + static_cast<size_t>(w) * h * 4);
    WebPFree(wp);
  }
  return pixels_;
}

bool pictureSize(const std::string& encoded, int& width, int& height) {
  const auto* data = reinterpret_cast<const unsigned char*>(encoded.data());
  int n = 0;
  if (stbi_info_from_memory(data, static_cast<int>(encoded.size()), &width, &height, &n)) return true;
  return WebPGetInfo(data, encoded.size(), &width, &height) != 0;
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
  auto doc = nlohmann::ordered_json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object() || !doc.contains("bundles") || !doc["bundles"].is_object()) {
    if (error) *error = "manifest is not {\"bundles\": {...}}";
    return nullptr;
  }
  std::map<std::string, std::vector<std::string>> bundles;
  for (auto& [name, entry] : doc["bundles"].items()) {
    auto& deps = bundles[name];
    if (entry.is_object() && entry.contains("dependencies") && entry["dependencies"].is_array())
      for (auto& d : entry["dependencies"])
        if (d.is_string()) deps.push_back(d.get<std::string>());
  }
  return std::make_shared<AssetBundleManifest>(std::move(bundles));
}

nlohmann::ordered_json AssetBundleManifest::toJson() const {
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
  std::set<std::string> seen{bundle};
  std::vector<std::string> frontier{bundle};
  // Breadth first, so direct dependencies come before what they need; cycles stop at `seen`.
  for (size_t i = 0; i < frontier.size(); ++i) {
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
