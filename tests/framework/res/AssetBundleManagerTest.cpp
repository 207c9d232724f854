/*
 * Runs the bundle manager over bundles under dataDir and checks how it finds, downloads, opens,
 * shares and closes them. The first tests write a manifest by hand and call Initialize themselves;
 * the later ones call build() and then startManager(), in that order, because Initialize reads the
 * manifest from the resource root that build() sets. Requests enter through load() or
 * LoadAsyncPrefab, frames are run until the callbacks fire, and results are read from server
 * request counts, the log and the manager's static state. With build(true) bundles come from the
 * shipped folder; with build(false) they come from the persistent folder or the server.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/assets/AssetBundle.h"
#include "tests/framework/res/ResTestFixture.h"

using namespace platform;
using namespace res_test;
using testing_support::runFramesUntil;

namespace {

class BundleManager : public ResTest {};

// The manifest and the build record, as the bundle build leaves them.
void writeManifestResource(const fs::path& folder, const std::map<std::string, std::vector<std::string>>& bundles) {
  // An ofstream does not create parent folders, so without this both writes below would fail
  // silently.
  fs::create_directories(folder);
  // The manifest is itself a bundle, holding one text entry named AssetBundleManifest with the
  // JSON inside.
  auto bytes = makeBundleBytes({{"AssetBundleManifest", AssetBundleManifest(bundles).toJson().dump()}});
  std::ofstream(folder / "StreamingAssets.bytes", std::ios::binary) << bytes;
  // Initialize also needs this record beside the manifest and stops when it is absent.
  std::ofstream(folder / "build_info.json") << R"({"buildProjectTime":"t","buildResTime":"t","copyResToStreamDir":false})";
}

// The logical name is what stands before the last underscore: "assets_game_res_sprite_0a1b" gives
// "assets_game_res_sprite" and "a_b" gives "a". "_abc" has its underscore at index 0, which would
// leave an empty name, and "plain" has none, so neither gets an entry.
TEST_F(BundleManager, ManifestMapsLogicalNamesOnlyWhenAnUnderscoreFollowsTheFirstCharacter) {
  writeManifestResource(dataDir / "res", {{"assets_game_res_sprite_0a1b", {}}, {"_abc", {}}, {"plain", {}}, {"a_b", {}}});
  Resources::setRoot((dataDir / "res").string());
  AssetBundleManager::settings().remoteBaseUrl = "https://cdn.example/StreamingAssets";
  AssetBundleManager::create();
  bool ready = false;
  // The callback runs inside Initialize, so ready can be checked without running a frame.
  EXPECT_TRUE(AssetBundleManager::Initialize("StreamingAssets", [&] { ready = true; }));
  EXPECT_TRUE(ready);
  EXPECT_EQ(AssetBundleManager::hashMap(),
            (std::map<std::string, std::string>{{"a", "a_b"}, {"assets_game_res_sprite", "assets_game_res_sprite_0a1b"}}));
  EXPECT_TRUE(AssetBundleManager::Inst->IsAssetsBundleNameExists("assets_game_res_sprite"));
  // The manifest does list "plain", but existence is asked by logical name and it has no mapping.
  EXPECT_FALSE(AssetBundleManager::Inst->IsAssetsBundleNameExists("plain"));
  // The setting has no final slash; the manager adds one because file names are appended directly
  // to this base.
  EXPECT_EQ(AssetBundleManager::baseDownloadingURL(), "https://cdn.example/StreamingAssets/");
  EXPECT_TRUE(logs.contains("[AssetBundleManager] init AssetBundleManifestObject"));

  // A second manifest is taken, with a warning.
  AssetBundleManager::Initialize("StreamingAssets", nullptr);
  EXPECT_TRUE(logs.contains(LogLevel::Warning, "AssetBundleManifest is Exists."));
}

TEST_F(BundleManager, MissingManifestResourceStopsWithoutCallingBack) {
  // This folder is not created, so the manifest resource cannot be found.
  Resources::setRoot((dataDir / "nothing").string());
  AssetBundleManager::create();
  bool ready = false;
  std::string failure;
  // The third argument receives the reason for failure and is optional; other tests leave it out.
  EXPECT_FALSE(AssetBundleManager::Initialize("StreamingAssets", [&] { ready = true; }, &failure));
  EXPECT_FALSE(ready);
  EXPECT_EQ(failure, "the bundle manifest StreamingAssets is missing");
  EXPECT_TRUE(logs.contains(LogLevel::Error, "找不到StreamingAssets文件，请先编译资源."));
}

TEST_F(BundleManager, AManifestWithoutItsBuildRecordStopsWithoutCallingBack) {
  writeManifestResource(dataDir / "res", {{"plain", {}}});
  // Removing just the record leaves a readable manifest, so the failure below comes from the
  // record alone.
  fs::remove(dataDir / "res" / "build_info.json");
  Resources::setRoot((dataDir / "res").string());
  AssetBundleManager::create();
  bool ready = false;
  std::string failure;
  EXPECT_FALSE(AssetBundleManager::Initialize("StreamingAssets", [&] { ready = true; }, &failure));
  EXPECT_FALSE(ready);
  EXPECT_EQ(failure, "build_info is missing");
}

TEST_F(BundleManager, LoadingBeforeTheManifestLogsAndAnswersNull) {
  AssetBundleManager::create();
  bool called = false;
  // Starts non-null, so the null check below shows that the callback delivered null and not that
  // it left the variable untouched.
  std::shared_ptr<Asset> got = std::make_shared<TextAsset>("x", "x", "");
  AssetBundleManager::Inst->LoadAsyncPrefab("assets_game_cfg", "skill_data", AssetKind::Text,
                                            [&](std::shared_ptr<Asset> a) {
                                              called = true;
                                              got = a;
                                            });
  runFrames(3);
  EXPECT_TRUE(logs.contains(LogLevel::Error,
                            "Please initialize AssetBundleManifest by calling AssetBundleManager.Initialize()"));
  EXPECT_TRUE(called);
  EXPECT_FALSE(got);
  // A refused request must not stay behind as an operation that would be polled on later frames.
  EXPECT_EQ(AssetBundleManager::inProgressCount(), 0u);
}

TEST_F(BundleManager, ShippedBundlesAreNeverDownloaded) {
  build(true);
  startManager();
  auto text = load<TextAsset>("Assets/Game/cfg/skill_data.json");
  ASSERT_TRUE(text);
  EXPECT_TRUE(load<Sprite>("Assets/Game/res/prefab/Hero.prefab", "Hero") == nullptr);  // not a sprite
  // The cache key includes the asset name, so "hero" is a separate request from "Hero" above. The
  // prefab is found although the case differs.
  EXPECT_TRUE(load<PrefabAsset>("Assets/Game/res/prefab/Hero.prefab", "hero"));
  // The request count shows that nothing was fetched at any time; startCount goes down again when
  // downloads end, so zero there means just that none is in flight.
  EXPECT_EQ(server.requestCount(), 0);
  EXPECT_EQ(AssetBundleDownloadFromWebOperation::startCount, 0);
}

TEST_F(BundleManager, LocalFileIsUsedWhenAllowed) {
  build(false);
  startManager();
  // fileOf looks in the name map that Initialize fills, so it has to come after startManager; for
  // a name the map lacks it returns the logical name unchanged.
  std::string file = fileOf("assets_game_cfg_skill_data_json");
  // The persistent folder is also where downloads are written, so this copy looks like one left by
  // an earlier run.
  fs::copy_file(built / "StreamingAssets" / file, persistent / file);
  EXPECT_TRUE(load<TextAsset>("Assets/Game/cfg/skill_data.json"));
  EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(BundleManager, OtherwiseTheBundleIsDownloadedWrittenAndOpened) {
  build(false);
  AssetBundleManager::canReadFromLocal = false;
  startManager();
  std::string file = fileOf("assets_game_cfg_skill_data_json");
  fs::copy_file(built / "StreamingAssets" / file, persistent / file);  // not read: the version changed
  auto text = load<TextAsset>("Assets/Game/cfg/skill_data.json");
  ASSERT_TRUE(text);
  EXPECT_NE(text->text().find("火球"), std::string::npos);
  // One request proves that the intact local copy was passed over; in the test above the same copy
  // led to none.
  EXPECT_EQ(server.requestCount("/res/StreamingAssets/" + file), 1);
  EXPECT_EQ(server.lastHeaders("/res/StreamingAssets/" + file).find("Content-Type")->second,
            "application/x-www-form-urlencoded");
  // The file on disk must match the built one byte for byte, and no partial .download file may
  // remain next to it.
  EXPECT_EQ(readFile(persistent / file), readFile(built / "StreamingAssets" / file));
  EXPECT_FALSE(fs::exists(persistent / (file + ".download")));
  EXPECT_EQ(AssetBundleDownloadFromWebOperation::startCount, 0);
}

// Covers two kinds of failure: a request the server answers with 404, and one that succeeds but
// delivers bytes that are not a bundle.
TEST_F(BundleManager, FailedDownloadsAnswerNullAndAreReported) {
  build(false);
  startManager();
  std::string missing = fileOf("assets_game_cfg_skill_data_json");
  std::string junk = fileOf("assets_game_sound");
  // An empty override means 404, while the junk text on the next line is sent as a normal
  // successful body.
  override(missing, "");
  override(junk, "not a zip at all");

  EXPECT_FALSE(load<TextAsset>("Assets/Game/cfg/skill_data.json"));
  std::string url = server.url("/res/StreamingAssets/") + missing;
  EXPECT_TRUE(logs.contains(LogLevel::Error, "Failed downloading bundle " + missing + " from " + url + ": "));
  EXPECT_EQ(AssetBundleManager::inProgressCount(), 0u);  // the waiting operation did not stay behind

  EXPECT_FALSE(load<AudioClip>("Assets/Game/sound/btn.ogg"));
  EXPECT_TRUE(logs.contains(LogLevel::Error, junk + " is not a valid asset bundle."));
  // Rejected bytes must not reach the final name, where a later run could take them for a local
  // bundle.
  EXPECT_FALSE(fs::exists(persistent / junk));
  EXPECT_FALSE(fs::exists(persistent / (junk + ".download")));

  // The error stays: a later request fails at once without downloading again.
  ResLoader::unloadRes("Assets/Game/sound/btn.ogg");
  // The unload above drops the null kept in ResLoader's cache. Without it this load would be
  // answered there and would not reach the error the manager holds.
  EXPECT_FALSE(load<AudioClip>("Assets/Game/sound/btn.ogg"));
  EXPECT_EQ(server.requestCount("/res/StreamingAssets/" + junk), 1);
}

TEST_F(BundleManager, DamagedLocalFileIsDeletedAndDownloadedAgain) {
  build(false);
  startManager();
  std::string file = fileOf("assets_game_cfg_skill_data_json");
  // The broken file is tried first because local files may be read here; when it fails to open,
  // the manager falls back to the server.
  std::ofstream(persistent / file) << "broken";
  EXPECT_TRUE(load<TextAsset>("Assets/Game/cfg/skill_data.json"));
  EXPECT_EQ(server.requestCount("/res/StreamingAssets/" + file), 1);
  EXPECT_EQ(readFile(persistent / file), readFile(built / "StreamingAssets" / file));
}

TEST_F(BundleManager, DamagedShippedFileIsReportedAndKept) {
  build(true);
  startManager();
  std::string file = fileOf("assets_game_cfg_skill_data_json");
  // Overwritten after startManager but before the first load, so the manager meets the damage when
  // it opens the bundle.
  std::ofstream(built / "StreamingAssets" / file) << "broken";
  EXPECT_FALSE(load<TextAsset>("Assets/Game/cfg/skill_data.json"));
  EXPECT_TRUE(logs.contains(LogLevel::Error, file + " is not a valid asset bundle."));
  EXPECT_TRUE(fs::exists(built / "StreamingAssets" / file));
  // Shipped bundles have no download to fall back on, which is why the load ends in null and the
  // file is left in place.
  EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(BundleManager, QueuedLoadsStartOnePerFrame) {
  build(true);
  startManager();
  auto& m = *AssetBundleManager::Inst;
  int answered = 0;
  for (const char* name : {"bg1", "bg2", "glow"})
    m.LoadAsyncPrefab("assets_game_res_sprite", name, AssetKind::Any, [&](std::shared_ptr<Asset>) { ++answered; });
  // LoadAsyncPrefab just queues; no load begins until a frame runs. Each frame then takes one
  // entry, so the count goes 3, 2, 1, 0.
  EXPECT_EQ(m.queuedCount(), 3u);
  runFrames(1);
  EXPECT_EQ(m.queuedCount(), 2u);
  runFrames(1);
  EXPECT_EQ(m.queuedCount(), 1u);
  runFrames(1);
  EXPECT_EQ(m.queuedCount(), 0u);
  // The last load has left the queue but still needs frames to finish. The callback ignores its
  // asset, so a null answer would count as well.
  runFrames(3);
  EXPECT_EQ(answered, 3);
}

TEST_F(BundleManager, QueuedLoadWaitsWhileFiveDownloadsRun) {
  build(false);
  startManager();
  // While hold is set the server's handlers spin without answering, which keeps each started
  // download in flight.
  hold = true;
  auto& m = *AssetBundleManager::Inst;
  std::vector<std::pair<std::string, std::string>> loads = {
      {"assets_game_res_sprite", "bg1"}, {"assets_game_res_mat", "glow"},     {"assets_game_cfg_skill_data_json", "skill_data"},
      {"assets_game_sound", "btn"},      {"assets_game_fgui_font", "arial_btg"}, {"assets_game_scenes", "Battle"}};
  int answered = 0;
  for (auto& [bundle, asset] : loads)
    m.LoadAsyncPrefab(bundle, asset, AssetKind::Any, [&](std::shared_ptr<Asset> a) {
      EXPECT_TRUE(a);
      ++answered;
    });
  // One load leaves the queue per frame, so five frames start five downloads and the sixth load
  // meets the limit.
  runFrames(5);
  EXPECT_EQ(AssetBundleDownloadFromWebOperation::startCount, 5);
  runFrames(10);
  EXPECT_EQ(m.queuedCount(), 1u);  // still waiting: five downloads in flight
  hold = false;
  // startCount falls as downloads finish, so this waits for the first free slot.
  ASSERT_TRUE(runFramesUntil([&] { return AssetBundleDownloadFromWebOperation::startCount < 5; }));
  // Started on the first frame with fewer than five in flight.
  runFrames(1);
  EXPECT_EQ(m.queuedCount(), 0u);
  ASSERT_TRUE(runFramesUntil([&] { return answered == 6; }));
}

// Each load of the prefab counts one reference on its bundle and one on the sprite bundle it
// depends on, so two loads give 2 and 2. Each unload takes one from both, giving 1 and 1 and then
// closing both.
TEST_F(BundleManager, DependencyLoadedTwiceAndUnloadedTwiceClosesBoth) {
  build(false);
  AssetBundleManager::canReadFromLocal = false;
  startManager();
  auto& m = *AssetBundleManager::Inst;
  std::string prefab = fileOf("assets_game_res_prefab_hero_prefab");
  std::string sprites = fileOf("assets_game_res_sprite");
  int answered = 0;
  // These calls go straight to the manager, past ResLoader's cache, so both are counted. They
  // spell Hero with a capital, yet the bundle is found under its lower-case name.
  for (int i = 0; i < 2; ++i)
    m.LoadAsyncPrefab("assets_game_res_prefab_Hero_prefab", "Hero", AssetKind::Prefab, [&](std::shared_ptr<Asset> a) {
      EXPECT_TRUE(a);
      ++answered;
    });
  ASSERT_TRUE(runFramesUntil([&] { return answered == 2; }));
  // A reference to the live map, so the checks after each unload see the current entries.
  const auto& loaded = AssetBundleManager::loadedBundles();
  ASSERT_TRUE(loaded.count(prefab) && loaded.count(sprites));
  EXPECT_EQ(loaded.at(prefab)->m_ReferencedCount, 2);
  EXPECT_EQ(loaded.at(sprites)->m_ReferencedCount, 2);
  // The second load shares the sprite bundle fetched for the first instead of downloading it
  // again.
  EXPECT_EQ(server.requestCount("/res/StreamingAssets/" + sprites), 1);

  bool unloadedEvent = false;
  loaded.at(sprites)->unload.push_back([&] { unloadedEvent = true; });
  AssetBundleManager::UnloadAssetBundle("assets_game_res_prefab_hero_prefab");
  EXPECT_EQ(loaded.at(prefab)->m_ReferencedCount, 1);
  EXPECT_EQ(loaded.at(sprites)->m_ReferencedCount, 1);
  AssetBundleManager::UnloadAssetBundle("assets_game_res_prefab_hero_prefab");
  EXPECT_TRUE(loaded.empty());
  EXPECT_TRUE(unloadedEvent);
}

TEST_F(BundleManager, DirectLoadOfADependencyKeepsItOpenAfterTheDependentCloses) {
  build(true);
  startManager();
  ASSERT_TRUE(load<PrefabAsset>("Assets/Game/res/prefab/Hero.prefab"));
  // The sprite bundle is already open as a dependency with one reference; this direct load makes
  // it two. Unloading the prefab takes one back, leaving 1.
  ASSERT_TRUE(load<Texture2D>("Assets/Game/res/sprite/bg1.png"));
  ResLoader::unloadRes("Assets/Game/res/prefab/Hero.prefab");
  const auto& loaded = AssetBundleManager::loadedBundles();
  EXPECT_FALSE(loaded.count(fileOf("assets_game_res_prefab_hero_prefab")));
  ASSERT_TRUE(loaded.count(fileOf("assets_game_res_sprite")));
  EXPECT_EQ(loaded.at(fileOf("assets_game_res_sprite"))->m_ReferencedCount, 1);
}

}  // namespace
