// Asset bundles (zip archives of project paths, local or downloaded): opened from bytes, every
// entry read and built as each kind it can give (pictures decoded, prefabs instantiated), the
// manifest read, unloaded.
// The caps are lowered so that a fuzzer's input stays cheap; the checks are the same.
#include <cstdint>
#include <string>

#include "fuzz/support/FuzzSupport.h"
#include "platform/assets/AssetBundle.h"
#include "platform/assets/Picture.h"
#include "platform/assets/PrefabBuilder.h"
#include "platform/scene/GameObject.h"

using namespace platform;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::initOnce();
  bundleSettings().maxEntryBytes = size_t{4} << 20;
  pictureSettings().maxPixels = 1 << 20;
  auto bundle = AssetBundle::loadFromMemory(std::string(fuzz::text(data, size)));
  if (!bundle) return 0;
  for (const auto& entry : bundle->getAllAssetNames()) {
    std::string bytes;
    bundle->readEntry(entry, bytes);
    for (AssetKind kind : {AssetKind::Any, AssetKind::Sprite}) {
      auto asset = bundle->loadAsset(entry, kind);
      if (auto texture = std::dynamic_pointer_cast<Texture2D>(asset)) texture->pixels();
      if (auto sprite = std::dynamic_pointer_cast<Sprite>(asset); sprite && sprite->texture()) sprite->texture()->pixels();
      if (auto prefab = std::dynamic_pointer_cast<PrefabAsset>(asset))
        if (auto root = instantiate(*prefab)) GameObject::destroyImmediate(root.get());
    }
  }
  bundle->unload(true);
  AssetBundle::resetForTests();
  return 0;
}
