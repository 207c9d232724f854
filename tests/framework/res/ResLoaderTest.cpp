/*
 * Loads assets by project path and checks what callers receive, when their callbacks run and what
 * stays cached. A request is answered from ResLoader's object cache, joins a load already under
 * way for the same key, or queues a new one with AssetBundleManager, which needs frames to finish.
 * Each cached object counts its requests, and unloadRes drops it and closes its bundle. The tests
 * read the static cache and callback list directly. A second suite loads the same assets from
 * built bundles and from loose files and expects equal results.
 */
#include <stdexcept>

#include <gtest/gtest.h>

#include "platform/assets/AssetBundle.h"
#include "platform/assets/PrefabBuilder.h"
#include "platform/core/Time.h"
#include "platform/scene/Scene.h"
#include "platform/ui/PackageDescription.h"
#include "tests/framework/res/ResTestFixture.h"

using namespace platform;
using namespace res_test;
using testing_support::runFramesUntil;

namespace {

// Starts each test with shipped bundles and an initialized manager, so loads finish by running
// frames, without the server.
class Loader : public ResTest {
 protected:
  void SetUp() override {
    // The base set-up comes first because it sets the paths that build() and startManager() use.
    ResTest::SetUp();
    build(true);
    startManager();
  }
};

TEST_F(Loader, KeysMapToFolderBundleWhenTheManifestKnowsItElseToFolderAndFile) {
  // Just names are computed from this key and nothing is loaded, so it does not matter whether
  // such a file exists.
  const std::string key = "Assets/Game/res/sprite/bg1.jpg";
  EXPECT_EQ(ResLoader::getAssetNameByKey(key), "bg1");
  // An empty asset name is replaced by the one taken from the key, so both ways of asking share
  // one cache entry.
  EXPECT_EQ(ResLoader::getObjectCacheKey(key, ""), "Assets/Game/res/sprite/bg1.jpg|bg1");
  EXPECT_EQ(ResLoader::getObjectCacheKey(key, "other"), "Assets/Game/res/sprite/bg1.jpg|other");
  // The folder path is lower-cased and its slashes become underscores; the file name drops out
  // because the manifest has a bundle for the whole folder.
  EXPECT_EQ(ResLoader::getAssetBundleNameByKey(key), "assets_game_res_sprite");  // the test build has that folder

  // Clears the first manifest so that the one written below is the one in use.
  AssetBundleManager::resetForTests();
  build(true);
  std::filesystem::remove_all(built / "StreamingAssets");
  AssetBundleManager::create();
  // This manifest knows a cfg folder but no sprite folder, which forces the fallback name. The
  // build record that Initialize needs is still there from build().
  auto bytes = makeBundleBytes({{"AssetBundleManifest", R"({"bundles": {"assets_game_cfg_0f": {}}})"}});
  std::ofstream(built / "Resources/StreamingAssets.bytes", std::ios::binary) << bytes;
  AssetBundleManager::Initialize("StreamingAssets", nullptr);
  EXPECT_EQ(ResLoader::getAssetBundleNameByKey(key), "assets_game_res_sprite_bg1_jpg");
  // In the fallback the folder is lower-cased but the file name keeps its case, and each dot in it
  // becomes an underscore: "Big.Hero.png" gives "Big_Hero_png".
  EXPECT_EQ(ResLoader::getAssetBundleNameByKey("Assets/Game/res/sprite/Big.Hero.png"),
            "assets_game_res_sprite_Big_Hero_png");
}

TEST_F(Loader, RequestsBeforeCompletionShareOneLoadAndAnswerInCallOrder) {
  const std::string key = "Assets/Game/res/sprite/bg1.png";
  std::vector<std::string> order;
  std::shared_ptr<Texture2D> tex;
  // Starts non-null so that the later null check proves the second callback ran and assigned null.
  std::shared_ptr<TextAsset> asText = std::make_shared<TextAsset>("x", "x", "");
  ResLoader::loadRes<Texture2D>(key, [&](std::shared_ptr<Texture2D> t) {
    order.push_back("first");
    tex = t;
  });
  ResLoader::loadRes<TextAsset>(key, [&](std::shared_ptr<TextAsset> t) {
    order.push_back("second");
    asText = t;
  });
  // One entry for two requests: the second was added to the callback list of the first.
  EXPECT_EQ(AssetBundleManager::Inst->queuedCount(), 1u);
  EXPECT_TRUE(order.empty());
  ASSERT_TRUE(runFramesUntil([&] { return order.size() == 2; }));
  EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
  ASSERT_TRUE(tex);
  EXPECT_FALSE(asText);  // the shared object is not a text asset
  // The request that got null for its type is counted too, so the count is 2 and not 1.
  EXPECT_EQ(ResLoader::OBJECT_CACHE.at(key + "|bg1").referencedCount, 2);
  EXPECT_TRUE(ResLoader::loadingRequestCallbackList.empty());
}

TEST_F(Loader, CacheHitAnswersAtOnceAndAMissNoEarlierThanTheNextFrame) {
  const std::string key = "Assets/Game/cfg/skill_data.json";
  // Asking for an absent asset must not leave an empty entry behind, as the next check shows.
  EXPECT_FALSE(ResLoader::getCache<TextAsset>(key));
  EXPECT_TRUE(ResLoader::OBJECT_CACHE.empty());
  int64_t asked = Time::frameCount();
  int64_t answeredAt = -1;
  ResLoader::loadRes<TextAsset>(key, [&](std::shared_ptr<TextAsset>) { answeredAt = Time::frameCount(); });
  // Nothing may be answered inside the call on a miss; callers can rely on their own code after
  // loadRes running first.
  EXPECT_EQ(answeredAt, -1);
  ASSERT_TRUE(runFramesUntil([&] { return answeredAt >= 0; }));
  EXPECT_GT(answeredAt, asked);

  bool hit = false;
  // On a hit the callback runs before loadRes returns, so no frame is needed.
  ResLoader::loadRes<TextAsset>(key, [&](std::shared_ptr<TextAsset> t) { hit = t != nullptr; });
  EXPECT_TRUE(hit);
  EXPECT_TRUE(ResLoader::isCached<TextAsset>(key));
  // The load counted one and the hit another. getCache below raises it to 3, while isCached just
  // looks and leaves it at 3.
  EXPECT_EQ(ResLoader::OBJECT_CACHE.at(key + "|skill_data").referencedCount, 2);
  EXPECT_TRUE(ResLoader::getCache<TextAsset>(key));
  EXPECT_EQ(ResLoader::OBJECT_CACHE.at(key + "|skill_data").referencedCount, 3);
  EXPECT_TRUE(ResLoader::isCached<TextAsset>(key));
  EXPECT_EQ(ResLoader::OBJECT_CACHE.at(key + "|skill_data").referencedCount, 3);
}

TEST_F(Loader, FailedLoadAnswersNullAndStaysNullUntilUnloaded) {
  const std::string key = "Assets/Game/res/sprite/missing.png";
  EXPECT_FALSE(load<Texture2D>(key));
  // The null result is kept as an entry, so isCached is true for an asset that failed to load.
  ASSERT_TRUE(ResLoader::isCached<Texture2D>(key));
  bool answered = false;
  ResLoader::loadRes<Texture2D>(key, [&](std::shared_ptr<Texture2D> t) {
    answered = true;
    EXPECT_FALSE(t);
  });
  EXPECT_TRUE(answered);  // from the cache, at once
  // One unload removes the entry although two requests were made, and the next request would try
  // the load again.
  ResLoader::unloadRes(key);
  EXPECT_FALSE(ResLoader::isCached<Texture2D>(key));
  // A whole missing bundle fails the same way.
  EXPECT_FALSE(load<TextAsset>("Assets/Game/nowhere/a.txt"));
  EXPECT_TRUE(logs.contains(LogLevel::Error, "is not a valid asset bundle."));
}

TEST_F(Loader, UnloadWhileLoadingIsRefused) {
  const std::string key = "Assets/Game/cfg/skill_data.json";
  bool done = false;
  ResLoader::loadRes<TextAsset>(key, [&](std::shared_ptr<TextAsset>) { done = true; });
  // No frame has run yet, so the load is still pending. The unload is refused with an error and
  // the load goes on to finish normally.
  ResLoader::unloadRes(key);
  EXPECT_TRUE(logs.contains(LogLevel::Error, "unloadRes 资源正在加载中:Assets/Game/cfg/skill_data.json 无法卸载"));
  ASSERT_TRUE(runFramesUntil([&] { return done; }));
  EXPECT_TRUE(ResLoader::isCached<TextAsset>(key));
  ResLoader::unloadRes(key);
  EXPECT_FALSE(ResLoader::isCached<TextAsset>(key));
  // Removing the last asset in use also closes its bundle.
  EXPECT_TRUE(AssetBundleManager::loadedBundles().empty());
}

TEST_F(Loader, ThrowingCallbackIsLoggedAndTheOthersStillRun) {
  const std::string key = "Assets/Game/cfg/skill_data.json";
  int after = 0;
  // The throwing callback is registered first, so the second can run just if the exception is
  // caught per callback.
  ResLoader::loadRes<TextAsset>(key, [&](std::shared_ptr<TextAsset>) { throw std::runtime_error("boom in callback"); });
  ResLoader::loadRes<TextAsset>(key, [&](std::shared_ptr<TextAsset> t) { after += t ? 1 : 0; });
  ASSERT_TRUE(runFramesUntil([&] { return after == 1; }));
  EXPECT_TRUE(logs.contains(LogLevel::Exception, "boom in callback"));
  // The key must leave the list despite the throw, because unloadRes refuses a key that is still
  // loading.
  EXPECT_TRUE(ResLoader::loadingRequestCallbackList.empty());
  // A single unload is enough here as well, although two callbacks asked for the asset.
  ResLoader::unloadRes(key);
  EXPECT_FALSE(ResLoader::isCached<TextAsset>(key));
}

TEST_F(Loader, AssetHeldAcrossUnloadStaysValid) {
  auto walk = load<SpriteSheetAnimation>("Assets/Game/res/anim/walk.anim");
  ASSERT_TRUE(walk);
  // From here the local pointer keeps the animation alive, and the animation keeps its frames and
  // their texture.
  ResLoader::unloadRes("Assets/Game/res/anim/walk.anim");
  EXPECT_TRUE(AssetBundleManager::loadedBundles().empty());  // the animation and its atlas closed
  EXPECT_TRUE(Ptr<SpriteSheetAnimation>(walk));
  ASSERT_EQ(walk->frames.size(), 2u);
  ASSERT_TRUE(walk->frames[0]);
  // Reads through frame and texture to show that the atlas data outlives the closed bundle too.
  EXPECT_EQ(walk->frames[0]->texture()->width(), 8);
}

TEST_F(Loader, UiPackagesRegisterOnceWithTheirAssets) {
  // An optional tells "not answered yet" apart from an answer of false.
  std::optional<bool> missing;
  ResLoader::loadFuiPackageAsync("Assets/Game/fgui/none/none", [&](bool ok) { missing = ok; });
  ASSERT_TRUE(runFramesUntil([&] { return missing.has_value(); }));
  EXPECT_FALSE(*missing);

  int ok = 0;
  // The second round asks for a package that is already registered; it must succeed too, without
  // adding a second entry.
  for (int i = 0; i < 2; ++i) {
    std::optional<bool> r;
    ResLoader::loadFuiPackageAsync("Assets/Game/fgui/main/main", [&](bool b) { r = b; });
    ASSERT_TRUE(runFramesUntil([&] { return r.has_value(); }));
    ok += *r ? 1 : 0;
  }
  EXPECT_EQ(ok, 2);
  EXPECT_EQ(ui::PackageRegistry::packageCount(), 1);
  auto pkg = ui::PackageRegistry::getByName("main");
  ASSERT_TRUE(pkg);
  EXPECT_TRUE(pkg->assetsLoaded);
  auto atlas = std::dynamic_pointer_cast<Texture2D>(pkg->assets["a0"]);
  ASSERT_TRUE(atlas);
  EXPECT_EQ(atlas->path(), "Assets/Game/fgui/main/main_atlas0.png");
  const auto* item = ui::PackageRegistry::getItemByURL("ui://main/Panel_main");
  ASSERT_TRUE(item);
  EXPECT_EQ(item->type, "component");
  // The same item is reachable by names and by this short form without a slash. Comparing pointers
  // shows that both lead to one object.
  EXPECT_EQ(ui::PackageRegistry::getItemByURL("ui://m41nc1"), item);
  EXPECT_FALSE(ui::PackageRegistry::getItemByURL("ui://main/Nothing"));
  EXPECT_FALSE(ui::PackageRegistry::getItemByURL("main/Panel_main"));

  std::shared_ptr<Asset> other = std::make_shared<TextAsset>("x", "x", "");
  // The Text kind is not accepted here, so the callback gets null inside the call and no frame is
  // run.
  ResLoader::loadFguiResTask("Assets/Game/fgui/main/main_x", ".bytes", AssetKind::Text,
                             [&](std::shared_ptr<Asset> a) { other = a; });
  EXPECT_FALSE(other);
  EXPECT_TRUE(logs.contains(LogLevel::Error, "loadFguiResAsync: 未知资源类型TextAsset"));
}

TEST_F(Loader, SceneLoadReplacesTheSceneAndPreloadDoesNot) {
  // Marks the current scene: it must survive the preload and be gone after the real load.
  GameObject::create("OldRoot");
  bool preloaded = false;
  ResLoader::preLoadSceneAsync("Assets/Game/scenes/Battle.scene", [&] { preloaded = true; });
  ASSERT_TRUE(runFramesUntil([&] { return preloaded; }));
  EXPECT_TRUE(GameObject::find("OldRoot"));
  EXPECT_FALSE(GameObject::find("Camera"));

  bool loaded = false;
  // Loads the scene that was just preloaded, so a preload must not stand in for switching to it.
  ResLoader::loadSceneAsync("Assets/Game/scenes/Battle.scene", [&] { loaded = true; });
  ASSERT_TRUE(runFramesUntil([&] { return loaded; }));
  EXPECT_EQ(SceneManager::activeSceneName(), "Battle");
  EXPECT_TRUE(GameObject::find("Camera"));
  EXPECT_FALSE(GameObject::find("OldRoot"));
}

TEST_F(Loader, PreDownloadOnlyLogs) {
  bool called = false;
  ResLoader::preDownload("Assets/Game/cfg/skill_data.json", [&] { called = true; });
  // Gives a delayed callback the chance to show itself before checking that none came.
  runFrames(3);
  EXPECT_FALSE(called);
  EXPECT_TRUE(logs.contains(LogLevel::Error, "----preDownload"));
}

// The same loads from built bundles and from the loose asset tree.
class LoaderModes : public ResTest, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    ResTest::SetUp();
    if (GetParam()) {
      // Set before startManager because this branch builds nothing: there is no manifest to find,
      // and Initialize has to succeed through this setting.
      AssetBundleManager::settings().looseAssetsRoot = fixtureRoot();
    } else {
      build(true);
    }
    startManager();
  }
};

TEST_P(LoaderModes, EveryFormatLoadsByProjectPath) {
  auto text = load<TextAsset>("Assets/Game/cfg/skill_data.json");
  ASSERT_TRUE(text);
  EXPECT_NE(text->text().find("火球"), std::string::npos);
  auto sprite = load<Sprite>("Assets/Game/res/sprite/bg2.png");
  ASSERT_TRUE(sprite);
  EXPECT_EQ(sprite->rect(), Rect(0, 0, 2, 2));
  auto walk = load<SpriteSheetAnimation>("Assets/Game/res/anim/walk.anim");
  ASSERT_TRUE(walk);
  ASSERT_EQ(walk->frames.size(), 2u);
  EXPECT_TRUE(walk->frames[0] && walk->frames[1]);
  auto atlas = load<SpriteAtlas>("Assets/Game/res/atlas/ui.spriteatlas");
  ASSERT_TRUE(atlas);
  // Compares pointers, so the atlas and the animation must share one sprite object and not hold
  // equal copies.
  EXPECT_EQ(atlas->getSprite("walk_0"), walk->frames[0]);
  auto mat = load<Material>("Assets/Game/res/mat/glow.mat");
  ASSERT_TRUE(mat);
  EXPECT_EQ(mat->shader, "Sprites/Glow");
  EXPECT_TRUE(load<AudioClip>("Assets/Game/sound/btn.ogg"));
  EXPECT_TRUE(load<Font>("Assets/Game/fgui/font/arial_btg.ttf"));
  auto prefab = load<PrefabAsset>("Assets/Game/res/prefab/Hero.prefab");
  ASSERT_TRUE(prefab);
  auto hero = instantiate(*prefab);
  ASSERT_TRUE(hero);
  EXPECT_EQ(hero->name(), "Hero");
  EXPECT_TRUE(hero->findChild("Shadow"));
  EXPECT_FALSE(load<Texture2D>("Assets/Game/res/sprite/none.png"));
  // Holds in both modes, since assets come from the shipped folder or the loose tree.
  EXPECT_EQ(server.requestCount(), 0);
}

// The parameter is true for loose files, and the lambda turns it into a readable ending for the
// test name.
INSTANTIATE_TEST_SUITE_P(BuiltAndLoose, LoaderModes, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "LooseFolder" : "BuiltBundles"; });

}  // namespace
