// The asset objects that bundles and the loose asset folder hand out. Assets are shared objects:
// whoever holds one keeps it valid, also after its bundle was unloaded. Formats are described
// in platform/assets/README.md.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace platform {

// What a typed load asks for; Any takes an entry's main asset.
enum class AssetKind { Any, Text, Texture, Sprite, SpriteAtlas, Animation, Audio, Font, Material, Prefab, Scene, Manifest };

const char* assetKindName(AssetKind kind);

class Asset : public Object {
 public:
  static constexpr AssetKind kKind = AssetKind::Any;
  Asset(std::string name, AssetKind kind, std::string path)
      : Object(std::move(name)), kind_(kind), path_(std::move(path)) {}
  AssetKind kind() const { return kind_; }
  // Project path of the file it came from ("Assets/Game/...").
  const std::string& path() const { return path_; }

 private:
  AssetKind kind_;
  std::string path_;
};

// Text and byte files (.txt, .json, .bytes, ...): the bytes as they are.
class TextAsset : public Asset {
 public:
  static constexpr AssetKind kKind = AssetKind::Text;
  TextAsset(std::string name, std::string path, std::string bytes)
      : Asset(std::move(name), kKind, std::move(path)), bytes_(std::move(bytes)) {}
  const std::string& text() const { return bytes_; }
  const std::string& bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

// A picture (.png, .jpg, .webp): its size, and its pixels decoded on first request.
class Texture2D : public Asset {
 public:
  static constexpr AssetKind kKind = AssetKind::Texture;
  Texture2D(std::string name, std::string path, std::string encoded, int width, int height);
  // A blank picture made by code (render textures, screen captures).
  Texture2D(std::string name, int width, int height);
  // A picture made by code from RGBA pixels, rows from the top (a short buffer reads as blank).
  Texture2D(std::string name, int width, int height, std::vector<uint8_t> rgba);
  int width() const { return width_; }
  int height() const { return height_; }
  const std::string& encoded() const { return encoded_; }
  // RGBA, 4 bytes a pixel, rows from the top; empty when the picture does not decode.
  const std::vector<uint8_t>& pixels() const;

 private:
  std::string encoded_;
  int width_ = 0;
  int height_ = 0;
  mutable std::vector<uint8_t> pixels_;
  mutable bool decoded_ = false;
};

// A rectangle of a texture with a pivot; world size = pixel size / pixelsPerUnit.
class Sprite : public Asset {
 public:
  static constexpr AssetKind kKind = AssetKind::Sprite;
  Sprite(std::string name, std::string path, std::shared_ptr<Texture2D> texture, Rect rect,
         Vector2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100)
      : Asset(std::move(name), kKind, std::move(path)), texture_(std::move(texture)), rect_(rect),
        pivot_(pivot), pixelsPerUnit_(pixelsPerUnit) {}
  const std::shared_ptr<Texture2D>& texture() const { return texture_; }
  const Rect& rect() const { return rect_; }
  // Normalised: (0, 0) bottom left, (0.5, 0.5) centre.
  Vector2 pivot() const { return pivot_; }
  float pixelsPerUnit() const { return pixelsPerUnit_; }
  Vector2 worldSize() const { return {rect_.width / pixelsPerUnit_, rect_.height / pixelsPerUnit_}; }

 private:
  std::shared_ptr<Texture2D> texture_;
  Rect rect_;
  Vector2 pivot_;
  float pixelsPerUnit_;
};

// Named sprites cut from one texture (.spriteatlas).
class SpriteAtlas : public Asset {
 public:
  static constexpr AssetKind kKind = AssetKind::SpriteAtlas;
  SpriteAtlas(std::string name, std::string path) : Asset(std::move(name), kKind, std::move(path)) {}
  // Null when the atlas has no sprite of that name.
  std::shared_ptr<Sprite> getSprite(const std::string& name) const;
  int spriteCount() const { return static_cast<int>(sprites_.size()); }
  const std::vector<std::shared_ptr<Sprite>>& sprites() const { return sprites_; }
  void add(std::shared_ptr<Sprite> sprite) { sprites_.push_back(std::move(sprite)); }

 private:
  std::vector<std::shared_ptr<Sprite>> sprites_;
};

// A named sequence of sprites with its frame rate (.anim).
class SpriteSheetAnimation : public Asset {
 public:
  static constexpr AssetKind kKind = AssetKind::Animation;
  SpriteSheetAnimation(std::string name, std::string path)
      : Asset(std::move(name), kKind, std::move(path)) {}
  std::vector<std::shared_ptr<Sprite>> frames;  // a frame whose sprite is missing stays null
  int fps = 10;
  bool loop = true;
};

// A sound file (.ogg, .wav, .mp3); decoding is the audio backend's business.
class AudioClip : public Asset {
 public:
  static constexpr AssetKind kKind = AssetKind::Audio;
  AudioClip(std::string name, std::string path, std::string bytes)
      : Asset(std::move(name), kKind, std::move(path)), bytes_(std::move(bytes)) {}
  const std::string& bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

// A font file (.ttf, .otf).
class Font : public Asset {
 public:
  static constexpr AssetKind kKind = AssetKind::Font;
  Font(std::string name, std::string path, std::string bytes)
      : Asset(std::move(name), kKind, std::move(path)), bytes_(std::move(bytes)) {}
  const std::string& bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

// Named colours and floats for a shader (.mat).
class Material : public Asset {
 public:
  static constexpr AssetKind kKind = AssetKind::Material;
  Material(std::string name, std::string path) : Asset(std::move(name), kKind, std::move(path)) {}
  std::string shader;
  std::map<std::string, Color> colors;
  std::map<std::string, float> floats;
  bool hasColor(const std::string& n) const { return colors.count(n) > 0; }
  Color getColor(const std::string& n) const;  // white when absent
  float getFloat(const std::string& n) const;  // 0 when absent
};

// An object tree template (.prefab) or a scene (.scene): JSON kept in document order. Sprite and
// other asset references inside are project paths, resolved by whoever builds the objects.
class PrefabAsset : public Asset {
 public:
  static constexpr AssetKind kKind = AssetKind::Prefab;
  PrefabAsset(std::string name, std::string path, nlohmann::ordered_json tree);
  const nlohmann::ordered_json& tree() const { return *tree_; }

 private:
  std::shared_ptr<const nlohmann::ordered_json> tree_;
};

class SceneAsset : public Asset {
 public:
  static constexpr AssetKind kKind = AssetKind::Scene;
  SceneAsset(std::string name, std::string path, nlohmann::ordered_json tree);
  const nlohmann::ordered_json& tree() const { return *tree_; }

 private:
  std::shared_ptr<const nlohmann::ordered_json> tree_;
};

// The bundle list of a build: every bundle file name with its direct dependencies.
class AssetBundleManifest : public Asset {
 public:
  static constexpr AssetKind kKind = AssetKind::Manifest;
  explicit AssetBundleManifest(std::map<std::string, std::vector<std::string>> bundles)
      : Asset("AssetBundleManifest", kKind, "AssetBundleManifest"), bundles_(std::move(bundles)) {}
  // Parses {"bundles": {"name": {"dependencies": [...]}}}; null when malformed.
  static std::shared_ptr<AssetBundleManifest> parse(const std::string& text, std::string* error = nullptr);
  nlohmann::ordered_json toJson() const;

  std::vector<std::string> getAllAssetBundles() const;
  std::vector<std::string> getDirectDependencies(const std::string& bundle) const;
  // Direct and indirect dependencies, each once, nearest first.
  std::vector<std::string> getAllDependencies(const std::string& bundle) const;

 private:
  std::map<std::string, std::vector<std::string>> bundles_;
};

}  // namespace platform
