// Builds asset objects from entry bytes by file kind (internal to the assets module).
#pragma once

#include <memory>
#include <string>

#include "platform/assets/Asset.h"

namespace platform {

class AssetBundle;

// The kind an entry gives when no kind is asked for.
AssetKind mainKindOf(const std::string& entry);
// True when the entry can give an asset of that kind (a picture also gives a sprite).
bool canProduce(const std::string& entry, AssetKind kind);

// Null with one log line when the bytes do not make that kind. References to other assets are
// looked up in `owner` first, then in every open bundle.
std::shared_ptr<Asset> decodeAsset(AssetBundle& owner, const std::string& entry, const std::string& bytes,
                                   AssetKind kind);

}  // namespace platform
