// bundle-builder --assets DIR --out DIR [--local-bundles 0|1] [--build-time TEXT]
// Builds the asset bundles, their manifest and the built-in resources from the asset tree.
#include <cstdio>
#include <string>

#include "platform/assets/BundleBuilder.h"
#include "platform/core/Log.h"

int main(int argc, char** argv) {
  std::string assets, out;
  platform::bundles::BuildOptions options;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Takes the value after an option and moves i past it, so the loop does not read the value as
    // an option. At the end of the line it gives an empty text and leaves i alone.
    auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
    if (a == "--assets") assets = next();
    else if (a == "--out") out = next();
    else if (a == "--local-bundles") options.copyResToStreamDir = next() != "0";
    else if (a == "--build-time") options.buildTime = next();
    else {
      std::fprintf(stderr, "bundle-builder: unknown option '%s'\n", a.c_str());
      return 2;
    }
  }
  // Also catches --assets or --out given last without a value, since next() then yields an empty
  // text.
  if (assets.empty() || out.empty()) {
    std::fprintf(stderr, "usage: bundle-builder --assets DIR --out DIR [--local-bundles 0|1] [--build-time TEXT]\n");
    return 2;
  }
  auto report = platform::bundles::buildBundles(assets, out, options);
  // An empty error text is the sign of success; a failed build exits with 1, bad options with 2.
  if (!report.error.empty()) {
    std::fprintf(stderr, "bundle-builder: %s\n", report.error.c_str());
    return 1;
  }
  std::printf("bundle-builder: %zu bundles in %s/StreamingAssets\n", report.bundleFiles.size(), out.c_str());
  return 0;
}
