// The content's own records, by the input's first byte: 'r' the bundle rules "bundles.json" at
// the asset tree's root, with which a small tree is planned into bundles as the bundle builder
// does; anything else the build record "build_info" as the start-up reads it.
#include <cstdint>
#include <filesystem>
#include <string>

#include "framework/res/AppConst.h"
#include "fuzz/support/FuzzSupport.h"
#include "platform/assets/BundleLayout.h"
#include "platform/assets/Resources.h"
#include "platform/core/Application.h"
#include "platform/core/Frame.h"
#include "platform/files/Files.h"

namespace fs = std::filesystem;

namespace {
fs::path base;
const char* const kTree[] = {"Game/cfg/allCfgDb.json", "Game/cfg/skill_data.json", "Game/res/sprite/bg1.png",
                             "Game/res/sprite/Sub Dir/a.b.png", "Game/fgui/main/main_fui.bytes"};
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::initOnce();
  base = fs::path(platform::Application::persistentDataPath());
  for (const char* file : kTree)
    if (!platform::files::writeFileAtomic(base / "tree" / file, std::string("{\"ref\":\"Assets/Game/res/sprite/bg1.png\"}")))
      fuzz::fail("cannot write the harness's asset tree");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  std::string text(fuzz::text(data + 1, size - 1));
  if (data[0] == 'r') {
    if (!platform::files::writeFileAtomic(base / "tree" / platform::bundles::kRulesFile, text)) return 0;
    auto rules = platform::bundles::BundleRules::load((base / "tree").string());
    for (const char* file : kTree) {
      std::string path = std::string("Assets/") + file;
      if (platform::bundles::bundleOf(path, rules).empty()) fuzz::fail("a file in no bundle: " + path);
    }
    auto plan = platform::bundles::planBundles((base / "tree").string());
    size_t files = 0;
    for (const auto& [name, paths] : plan.bundles) files += paths.size();
    if (files != std::size(kTree)) fuzz::fail("the plan lost or doubled a file");
    return 0;
  }
  if (!platform::files::writeFileAtomic(base / "res" / "build_info.json", text)) return 0;
  platform::Resources::setRoot((base / "res").string());
  AppConst::resetForTests();
  const BuildInfo& info = AppConst::GetBuildInfo();
  if (AppConst::buildInfoProblem() && (info.copyResToStreamDir || !info.buildResTime.empty()))
    fuzz::fail("a broken build record still gave values");
  return 0;
}
