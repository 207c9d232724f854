// Built-in resources: files the build puts next to the game (the bundle manifest
// "StreamingAssets", the build record "build_info"), read by name.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "platform/assets/Asset.h"

namespace platform {

class Resources {
 public:
  // Folder holding the built-in resources; tests point it at their own.
  static const std::string& root();
  static void setRoot(std::string folder);
  // <root>/<name> or <root>/<name>.bytes, .txt, .json; null when none exists.
  static std::shared_ptr<TextAsset> loadText(const std::string& name);
  // Lets every open bundle forget the assets it built that nothing else holds (the memory a
  // loading screen gives back between steps); a later load builds them again. Returns how many.
  static size_t unloadUnusedAssets();
  static void resetForTests();
};

}  // namespace platform
