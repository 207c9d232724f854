#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/assets/AssetBundle.h"
#include "platform/assets/BundleBuilder.h"
#include "platform/assets/BundleLayout.h"
#include "platform/assets/Resources.h"
#include "tests/support/GameTest.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

std::string fixtureRoot() { return (testing_support::sourceDir() / "tests/fixtures/assets").string(); }

std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class Bundles : public testing_support::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    out = dataDir / "built";
    auto report = bundles::buildBundles(fixtureRoot(), out.string(), {true, "2024-01-02 03:04:05"});
    ASSERT_EQ(report.error, "");
    files = report.bundleFiles;
  }
  // The built file of a logical bundle name.
  std::string fileOf(const std::string& logical) {
    for (const auto& f : files)
      if (f.rfind(logical + "_", 0) == 0 && f.size() == logical.size() + 33) return f;
    return "";
  }
  std::shared_ptr<AssetBundle> open(const std::string& logical) {
    return AssetBundle::loadFromFile((out / "StreamingAssets" / fileOf(logical)).string());
  }

  fs::path out;
  std::vector<std::string> files;
};

TEST(BundleNames, FolderAndFileNamesFollowThePathRule) {
  struct Case {
    const char* path;
    const char* folder;
    const char* file;
  } cases[] = {
      {"Assets/Game/res/sprite/bg1.jpg", "assets_game_res_sprite", "assets_game_res_sprite_bg1_jpg"},
      {"Assets/Game/My Res/v1.2/Hero.Big.png", "assets_game_my_res_v1_2", "assets_game_my_res_v1_2_Hero_Big_png"},
      {"Assets\\Game\\cfg\\a.json", "assets_game_cfg", "assets_game_cfg_a_json"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(bundles::folderBundleName(c.path), c.folder) << c.path;
    EXPECT_EQ(bundles::fileBundleName(c.path), c.file) << c.path;
  }
}

TEST(BundleNames, PlanGroupsFoldersAndRecordsDependencies) {
  auto plan = bundles::planBundles(fixtureRoot());
  ASSERT_TRUE(plan.bundles.count("assets_game_res_sprite"));
  EXPECT_EQ(plan.bundles["assets_game_res_sprite"],
            (std::vector<std::string>{"Assets/Game/res/sprite/bg1.png", "Assets/Game/res/sprite/bg2.png"}));
  // Per-file folders, lower-cased like every bundle name.
  EXPECT_TRUE(plan.bundles.count("assets_game_cfg_skill_data_json"));
  EXPECT_TRUE(plan.bundles.count("assets_game_res_prefab_hero_prefab"));
  EXPECT_FALSE(plan.bundles.count("bundles"));
  EXPECT_EQ(plan.dependencies["assets_game_res_prefab_hero_prefab"], (std::set<std::string>{"assets_game_res_sprite"}));
  EXPECT_EQ(plan.dependencies["assets_game_res_anim"], (std::set<std::string>{"assets_game_res_atlas"}));
  EXPECT_FALSE(plan.dependencies.count("assets_game_res_atlas"));  // its texture is in its own folder
}

TEST_F(Bundles, BuildWritesHashedBundlesManifestAndBuildInfo) {
  ASSERT_FALSE(fileOf("assets_game_res_sprite").empty());
  auto info = nlohmann::json::parse(readFile(out / "Resources/build_info.json"));
  EXPECT_EQ(info["buildResTime"], "2024-01-02 03:04:05");
  EXPECT_EQ(info["copyResToStreamDir"], true);

  auto manifestBundle = AssetBundle::loadFromMemory(readFile(out / "Resources/StreamingAssets.bytes"));
  ASSERT_TRUE(manifestBundle);
  auto manifest = manifestBundle->loadAsset<AssetBundleManifest>("AssetBundleManifest");
  ASSERT_TRUE(manifest);
  EXPECT_EQ(manifest->getAllAssetBundles(), files);
  EXPECT_EQ(manifest->getAllDependencies(fileOf("assets_game_res_prefab_hero_prefab")),
            std::vector<std::string>{fileOf("assets_game_res_sprite")});

  // Same content, same names; a changed file changes only its bundle's name.
  auto again = bundles::buildBundles(fixtureRoot(), out.string(), {true, ""});
  EXPECT_EQ(again.bundleFiles, files);
  fs::copy(fixtureRoot(), dataDir / "tree", fs::copy_options::recursive);
  std::ofstream(dataDir / "tree/Game/cfg/skill_data.json") << "{}";
  auto changed = bundles::buildBundles((dataDir / "tree").string(), (dataDir / "out2").string(), {});
  std::vector<std::string> diff;
  std::set_difference(changed.bundleFiles.begin(), changed.bundleFiles.end(), files.begin(), files.end(),
                      std::back_inserter(diff));
  ASSERT_EQ(diff.size(), 1u);
  EXPECT_EQ(diff[0].rfind("assets_game_cfg_skill_data_json_", 0), 0u);
}

TEST_F(Bundles, TypedLoadsGiveEachFormat) {
  auto sprites = open("assets_game_res_sprite");
  auto atlas = open("assets_game_res_atlas");
  auto anim = open("assets_game_res_anim");
  auto misc = open("assets_game_res_mat");
  auto cfg = open("assets_game_cfg_skill_data_json");
  auto prefab = open("assets_game_res_prefab_hero_prefab");
  auto sound = open("assets_game_sound");
  auto font = open("assets_game_fgui_font");
  ASSERT_TRUE(sprites && atlas && anim && misc && cfg && prefab && sound && font);

  auto tex = sprites->loadAsset<Texture2D>("bg1");
  ASSERT_TRUE(tex);
  EXPECT_EQ(tex->width(), 4);
  EXPECT_EQ(tex->height(), 2);
  ASSERT_EQ(tex->pixels().size(), 4u * 2 * 4);
  EXPECT_EQ(tex->pixels()[0], 200);
  auto sprite = sprites->loadAsset<Sprite>("BG1");  // names match in any case
  ASSERT_TRUE(sprite);
  EXPECT_EQ(sprite->texture(), tex);
  EXPECT_EQ(sprite->rect(), Rect(0, 0, 4, 2));
  EXPECT_EQ(sprites->loadAsset<Sprite>("Assets/Game/res/sprite/bg1.png"), sprite);

  auto a = atlas->loadAsset<SpriteAtlas>("ui");
  ASSERT_TRUE(a);
  EXPECT_EQ(a->spriteCount(), 2);
  ASSERT_TRUE(a->getSprite("walk_1"));
  EXPECT_EQ(a->getSprite("walk_1")->rect(), Rect(4, 0, 4, 4));
  EXPECT_FALSE(a->getSprite("run_0"));

  auto walk = anim->loadAsset<SpriteSheetAnimation>("walk");
  ASSERT_TRUE(walk);
  EXPECT_EQ(walk->fps, 12);
  ASSERT_EQ(walk->frames.size(), 2u);
  EXPECT_EQ(walk->frames[0], a->getSprite("walk_0"));

  auto mat = misc->loadAsset<Material>("glow");
  ASSERT_TRUE(mat);
  EXPECT_EQ(mat->getColor("_Color"), Color(1, 0.5f, 0, 1));
  EXPECT_NEAR(mat->getColor("_Tint").a, 128 / 255.0f, 1e-6);
  EXPECT_FLOAT_EQ(mat->getFloat("_Strength"), 2.5f);

  auto text = cfg->loadAsset<TextAsset>("skill_data");
  ASSERT_TRUE(text);
  EXPECT_NE(text->text().find("火球"), std::string::npos);
  auto hero = prefab->loadAsset<PrefabAsset>("Hero");
  ASSERT_TRUE(hero);
  EXPECT_EQ(hero->tree()["children"][0]["name"], "Shadow");
  EXPECT_TRUE(sound->loadAsset<AudioClip>("btn"));
  EXPECT_TRUE(font->loadAsset<Font>("arial_btg"));

  // Missing names and wrong kinds read as missing.
  EXPECT_FALSE(sprites->loadAsset<Texture2D>("bg3"));
  EXPECT_FALSE(sprites->loadAsset<TextAsset>("bg1"));
  EXPECT_FALSE(cfg->loadAsset<Sprite>("skill_data"));
}

TEST_F(Bundles, AsyncLoadAnswersOnALaterFrame) {
  auto b = open("assets_game_res_sprite");
  ASSERT_TRUE(b);
  auto req = b->loadAssetAsync("bg2", AssetKind::Texture);
  auto miss = b->loadAssetAsync("nothing", AssetKind::Texture);
  EXPECT_FALSE(req->isDone());
  runFrames(1);
  ASSERT_TRUE(req->isDone());
  ASSERT_TRUE(req->asset());
  EXPECT_EQ(req->asset()->name(), "bg2");
  EXPECT_TRUE(miss->isDone());
  EXPECT_FALSE(miss->asset());
}

TEST_F(Bundles, FromMemoryMatchesFromFile) {
  auto bytes = readFile(out / "StreamingAssets" / fileOf("assets_game_res_sprite"));
  auto b = AssetBundle::loadFromMemory(bytes);
  ASSERT_TRUE(b);
  EXPECT_EQ(b->getAllAssetNames(),
            (std::vector<std::string>{"Assets/Game/res/sprite/bg1.png", "Assets/Game/res/sprite/bg2.png"}));
  EXPECT_EQ(b->loadAsset<Texture2D>("bg1")->width(), 4);
}

TEST_F(Bundles, FilesThatAreNotBundlesOpenAsNull) {
  std::ofstream(dataDir / "junk") << "this is not a zip archive";
  std::ofstream(dataDir / "empty");
  EXPECT_FALSE(AssetBundle::loadFromFile((dataDir / "junk").string()));
  EXPECT_FALSE(AssetBundle::loadFromFile((dataDir / "empty").string()));
  EXPECT_FALSE(AssetBundle::loadFromFile((dataDir / "absent").string()));
  EXPECT_FALSE(AssetBundle::loadFromMemory("PK\x03\x04 truncated"));
  EXPECT_TRUE(logs.contains(LogLevel::Error, "could not be opened"));
}

TEST_F(Bundles, UnloadedBundleKeepsHeldAssetsButLoadsNothing) {
  auto b = open("assets_game_res_sprite");
  auto tex = b->loadAsset<Texture2D>("bg1");
  ASSERT_TRUE(AssetBundle::findLoadedAsset("Assets/Game/res/sprite/bg1.png", AssetKind::Texture));
  b->unload(true);
  EXPECT_FALSE(b->isLoaded());
  EXPECT_TRUE(Ptr<Texture2D>(tex));
  EXPECT_EQ(tex->width(), 4);
  EXPECT_FALSE(b->loadAsset<Texture2D>("bg2"));
  EXPECT_FALSE(AssetBundle::findLoadedAsset("Assets/Game/res/sprite/bg1.png", AssetKind::Texture));
}

TEST_F(Bundles, LooseFolderGivesTheSameAssets) {
  auto plan = bundles::planBundles(fixtureRoot());
  auto atlas = AssetBundle::loadFromFolder("assets_game_res_atlas", fixtureRoot(), plan.bundles["assets_game_res_atlas"]);
  auto anim = AssetBundle::loadFromFolder("assets_game_res_anim", fixtureRoot(), plan.bundles["assets_game_res_anim"]);
  auto walk = anim->loadAsset<SpriteSheetAnimation>("walk");
  ASSERT_TRUE(walk);
  ASSERT_EQ(walk->frames.size(), 2u);
  ASSERT_TRUE(walk->frames[1]);
  EXPECT_EQ(walk->frames[1]->rect(), Rect(4, 0, 4, 4));
  EXPECT_EQ(walk->frames[1]->texture()->width(), 8);
}

TEST_F(Bundles, BuiltInResourcesAreReadByName) {
  Resources::setRoot((out / "Resources").string());
  auto manifest = Resources::loadText("StreamingAssets");
  ASSERT_TRUE(manifest);
  EXPECT_TRUE(AssetBundle::loadFromMemory(manifest->bytes()));
  auto info = Resources::loadText("build_info");
  ASSERT_TRUE(info);
  EXPECT_NE(info->text().find("copyResToStreamDir"), std::string::npos);
  EXPECT_FALSE(Resources::loadText("missing"));
  EXPECT_FALSE(Resources::loadText("../Resources/build_info"));
}

}  // namespace
