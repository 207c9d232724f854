// Builds the bundles of an asset tree: one zip per bundle named <logical>_<content md5>, the
// manifest bundle, and the built-in resources the game reads at start ("StreamingAssets",
// "build_info"). Used by tools/bundle-builder and by tests.
#pragma once

#include <string>
#include <vector>

namespace platform::bundles {

struct BuildOptions {
  // Whether the game reads the bundles from its streaming folder instead of downloading them.
  bool copyResToStreamDir = true;
  // "yyyy-MM-dd HH:mm:ss"; empty means now.
  std::string buildTime;
};

struct BuildReport {
  std::vector<std::string> bundleFiles;  // file names written, sorted
  std::string error;                     // empty on success
};

// Writes <out>/StreamingAssets/<bundle files> (and the manifest bundle "StreamingAssets" there)
// and <out>/Resources/StreamingAssets.bytes and build_info.json. Bundle files no longer built are
// removed. An absent asset tree gives an empty manifest.
BuildReport buildBundles(const std::string& assetsRoot, const std::string& outDir, const BuildOptions& options);

// Name given to the manifest bundle and to the built-in resource that holds it.
inline constexpr const char* kManifestBundleName = "StreamingAssets";
inline constexpr const char* kManifestAssetName = "AssetBundleManifest";

}  // namespace platform::bundles
