/*
 * Builds the bundle files, the manifest bundle and the build information for one asset tree.
 * buildBundles takes the grouping from planBundles, reads all contents, names each bundle by a
 * digest of them, and then writes bundles, manifest and info in that order. Names carry the
 * digest, so an unchanged bundle keeps its file and is not written again. Files that are no longer
 * wanted are deleted last, after everything else has succeeded.
 */
#include "platform/assets/BundleBuilder.h"

#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <openssl/evp.h>

#include "platform/assets/Asset.h"
#include "platform/assets/AssetBundle.h"
#include "platform/assets/BundleLayout.h"

namespace fs = std::filesystem;

namespace platform::bundles {

namespace {
// The digest covers names as well as bytes and depends on entry order. planBundles supplies paths
// in sorted order, so an unchanged tree gives the same digest on each run.
std::string md5Hex(const std::vector<std::pair<std::string, std::string>>& entries) {
  EVP_MD_CTX* ctx = EVP_MD_CTX_new();
  EVP_DigestInit_ex(ctx, EVP_md5(), nullptr);
  for (const auto& [name, bytes] : entries) {
    EVP_DigestUpdate(ctx, name.data(), name.size() + 1);  // with the terminating zero as separator
    EVP_DigestUpdate(ctx, bytes.data(), bytes.size());
  }
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  EVP_DigestFinal_ex(ctx, digest, &len);
  EVP_MD_CTX_free(ctx);
  std::string out;
  // Two digits per byte keep leading zeros: 10 is written "0a", and an MD5 digest is always 32
  // characters.
  for (unsigned int i = 0; i < len; ++i) out += fmt::format("{:02x}", digest[i]);
  return out;
}

std::string nowText() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  char buf[32];
  // The text has 19 characters plus the terminating zero, well within the buffer. The time is
  // local, not UTC.
  std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
  return buf;
}

// Writes beside the target and then renames over it, so readers of the target do not meet a partly
// written file.
bool writeFile(const fs::path& p, const std::string& bytes) {
  fs::path tmp = p;
  tmp += ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()))) return false;
  }
  std::error_code ec;
  fs::rename(tmp, p, ec);
  return !ec;
}
}  // namespace

BuildReport buildBundles(const std::string& assetsRoot, const std::string& outDir, const BuildOptions& options) {
  BuildReport report;
  fs::path stream = fs::path(outDir) / "StreamingAssets";
  fs::path resources = fs::path(outDir) / "Resources";
  std::error_code ec;
  fs::create_directories(stream, ec);
  fs::create_directories(resources, ec);

  BundlePlan plan = planBundles(assetsRoot);
  // Filled for all bundles before the first one is written, because a dependency may name a bundle
  // that comes later in the map.
  std::map<std::string, std::string> fileNameOf;  // logical -> file name
  std::map<std::string, std::vector<std::pair<std::string, std::string>>> contents;
  for (const auto& [logical, paths] : plan.bundles) {
    auto& entries = contents[logical];
    for (const auto& p : paths) {
      std::string bytes;
      // One unreadable file ends the build here, before a bundle has been written or removed.
      if (!readProjectFile(assetsRoot, p, bytes)) {
        report.error = "cannot read " + p;
        return report;
      }
      entries.emplace_back(p, std::move(bytes));
    }
    fileNameOf[logical] = logical + "_" + md5Hex(entries);
  }

  std::map<std::string, std::vector<std::string>> manifest;
  std::set<std::string> written;
  for (const auto& [logical, entries] : contents) {
    const std::string& file = fileNameOf[logical];
    std::vector<std::string> deps;
    // The plan speaks in logical names; the manifest needs file names with their digest. A bundle
    // without dependencies gets an empty list.
    for (const auto& d : plan.dependencies[logical]) deps.push_back(fileNameOf[d]);
    manifest[file] = deps;
    fs::path target = stream / file;
    // Same name means same content: an existing file is kept as it is.
    if (!fs::exists(target, ec)) {
      std::string error;
      // A partial file under the final name would pass the exists check above in the next build
      // and be kept, hence the .tmp name until writing is done.
      if (!writeBundleFile(target.string() + ".tmp", entries, &error)) {
        report.error = error;
        return report;
      }
      fs::rename(target.string() + ".tmp", target, ec);
    }
    written.insert(file);
    report.bundleFiles.push_back(file);
  }

  std::string manifestText = AssetBundleManifest(manifest).toJson().dump(1);
  std::string manifestBundle = makeBundleBytes({{kManifestAssetName, manifestText}});
  // Empty bytes mean that the bundle could not be made. The same bytes go to both places, so the
  // built-in manifest matches the one beside the bundles.
  if (manifestBundle.empty() || !writeFile(stream / kManifestBundleName, manifestBundle) ||
      !writeFile(resources / (std::string(kManifestBundleName) + ".bytes"), manifestBundle)) {
    report.error = "cannot write the manifest bundle";
    return report;
  }
  // Keeps the clean-up below from deleting the manifest bundle; it is not listed in
  // report.bundleFiles.
  written.insert(kManifestBundleName);

  // A caller that passes a fixed time gets the same build_info.json from each run.
  std::string time = options.buildTime.empty() ? nowText() : options.buildTime;
  nlohmann::ordered_json info = {
      {"buildProjectTime", time}, {"buildResTime", time}, {"copyResToStreamDir", options.copyResToStreamDir}};
  if (!writeFile(resources / "build_info.json", info.dump(1))) {
    report.error = "cannot write build_info";
    return report;
  }

  // Runs only after a complete build: an earlier error returns first and leaves the previous
  // bundles in place.
  for (const auto& e : fs::directory_iterator(stream, ec)) {
    std::string name = e.path().filename().string();
    if (!written.count(name)) fs::remove(e.path(), ec);
  }
  return report;
}

}  // namespace platform::bundles
