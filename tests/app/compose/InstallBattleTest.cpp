// The battle's share of start-up without the SDK, as the battle runner, the benchmarks and the
// fixtures take it: shipped content from the source tree, the save record in a plain folder.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "app/compose/Compose.h"
#include "app/compose/RecordStorages.h"
#include "battle/controller/GameManager.h"
#include "battle/entity/PhyMask.h"
#include "battle/entity/SpriteSheetPlayer.h"
#include "channel/bridge/QFSdkMiddleware.h"
#include "framework/data/FileRecord.h"
#include "framework/data/db.h"
#include "framework/res/ResLoader.h"
#include "platform/assets/Asset.h"
#include "platform/assets/PrefabBuilder.h"
#include "platform/codec/Json.h"
#include "platform/core/Frame.h"
#include "platform/files/Files.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Layers.h"
#include "tests/support/GameTest.h"

namespace fs = std::filesystem;

namespace {

// Sets up the battle from the source tree's assets and a save folder under the test's data
// directory, then looks at what that leaves in shared state: configuration tables, creator tables,
// cached assets, layers and the save record. The tests call the set-up themselves, because two of
// them first spoil a part of it to see it refused. The record storage is also tried alone on the
// same folder, with no battle installed.
class InstallBattle : public testing_support::GameTest {
 protected:
  fs::path folder() const { return dataDir / "battle"; }
  // Makes a new value at each call, so a test can replace cfgText or layerText in its own copy;
  // left alone, both stand for the shipped documents.
  compose::BattleSetup setup() const {
    compose::BattleSetup s;
    s.dataDir = folder();
    s.assetsRoot = testing_support::sourceDir() / "assets";
    return s;
  }
  bool install() { return compose::installBattle(setup()); }
};

TEST_F(InstallBattle, WithoutTheSdkReadsTheShippedContentBuildsTheCreatorTablesAndSavesInTheFolder) {
  ASSERT_TRUE(install());

  auto map = db::get_map_db("1");
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->maxMonsCount, 150);
  EXPECT_EQ(GameManager::bltCreateFuns.size(), 30u);
  EXPECT_EQ(GameManager::monCreateFuns.size(), 64u);
  EXPECT_EQ(GameManager::weaponCreateFuns.size(), 24u);
  EXPECT_EQ(GameManager::towerCreateFuns.size(), 64u);
  EXPECT_TRUE(ResLoader::isCached<platform::TextAsset>("Assets/Game/cfg/skill_data.json"));

  // The periodic flush writes the fresh record into the folder itself.
  runSeconds(FileRecord::kFlushInterval + 0.1f);
  // No flush is asked for here: the 0.1 s beyond the interval lets the timer do the writing, and
  // the file is read straight from disk.
  auto record = platform::codec::parseJson(platform::files::readFile(folder() / FileRecord::kRecordFileName));
  EXPECT_EQ(record.value(FileRecord::RECORD_VERSION_KEY, ""), FileRecord::RECORD_VERSION);
  // Nothing of the SDK ran: no bridge was made, no SDK line was logged.
  EXPECT_FALSE(logs.contains("QFSDK"));
  EXPECT_FALSE(logs.contains("QFSdkMiddleware"));
  // The record belongs directly in the folder the set-up was given, with no "game" folder made
  // beside it.
  EXPECT_FALSE(fs::exists(dataDir / "game"));
}

TEST_F(InstallBattle, ASecondRunOnTheSameFolderReadsTheSavedSettingsBack) {
  ASSERT_TRUE(install());
  GameManager::setBJoyStick(false);
  // No frame runs in this test, so the periodic flush would not come before the reset; the file
  // has to carry the setting to the second set-up.
  FileRecord::flush();
  platform::resetAllForTests();

  ASSERT_TRUE(install());
  EXPECT_TRUE(logs.contains("---> 读取存档！"));
  EXPECT_FALSE(GameManager::bJoyStick());
  // The effects switch was not touched, so reading the record back changes the joystick setting
  // alone.
  EXPECT_TRUE(GameManager::bEffect());
}

// A broken document is reported by a false result and an error line, so a caller has to check the
// result before it starts a battle.
TEST_F(InstallBattle, AConfigurationThatDoesNotParseFailsTheSetUp) {
  auto s = setup();
  s.cfgText = "{not json";
  EXPECT_FALSE(compose::installBattle(s));
  EXPECT_TRUE(logs.contains(platform::LogLevel::Error, "installBattle: the configuration document did not load"));
}

TEST_F(InstallBattle, PrefabsNameThePhysicsAndDrawingTypesOnTheShippedLayers) {
  ASSERT_TRUE(install());
  // The tree names its components and its layer as text, so it can be built only after the set-up
  // has made those names known.
  auto view = platform::instantiateTree(platform::codec::parseJson(R"({
    "name": "monster", "layer": "Monster",
    "components": [{"type": "Rigidbody2D", "mass": 2, "freezeRotation": true},
                   {"type": "CircleCollider2D", "radius": 0.4},
                   {"type": "SpriteRenderer", "sortingOrder": 3},
                   {"type": "SpriteSheetPlayer", "fps": 12}]})"));
  ASSERT_TRUE(view);
  EXPECT_EQ(view->layer(), platform::Layers::nameToLayer("Monster"));
  auto* body = view->getComponent<platform::physics::Rigidbody2D>();
  ASSERT_NE(body, nullptr);
  EXPECT_FLOAT_EQ(body->mass(), 2);
  auto* circle = view->getComponent<platform::physics::CircleCollider2D>();
  ASSERT_NE(circle, nullptr);
  EXPECT_EQ(circle->attachedRigidbody(), body);
  EXPECT_EQ(view->getComponent<SpriteSheetPlayer>()->fps, 12);
  // The JSON does not mention this link: the player finds the sprite renderer on its own object.
  EXPECT_EQ(view->getComponent<SpriteSheetPlayer>()->render.get(), view->getComponent<platform::render::SpriteRenderer>());
  EXPECT_NE(PhyMask::Shop(), 0);
}

TEST_F(InstallBattle, AFaultyLayerFileFailsTheSetUp) {
  auto s = setup();
  // The text is valid JSON; what fails is the collision pair, which names "Nobody", a layer
  // missing from the table beside it.
  s.layerText = R"({"layers": {"Default": 0}, "collide": [["Default", "Nobody"]]})";
  EXPECT_FALSE(compose::installBattle(s));
  EXPECT_TRUE(logs.contains(platform::LogLevel::Error, "installBattle: the layer file did not load"));
}

TEST_F(InstallBattle, TheFolderStorageKeepsFilesInItsFolderAndRefusesNamesThatLeaveIt) {
  const fs::path root = folder();
  compose::FolderRecordStorage storage(root);
  EXPECT_TRUE(storage.writeFile("side/vesselVersion", "1.0"));
  EXPECT_EQ(platform::files::readFile(root / "side" / "vesselVersion"), "1.0");
  std::string got = "unset";
  // The answer arrives before readFile returns, which is why it can be checked on the next line
  // without running a frame.
  storage.readFile("side/vesselVersion", [&](const platform::files::ReadResult& r) { got = r.text; });
  EXPECT_EQ(got, "1.0");
  storage.deleteFile("side/vesselVersion");
  EXPECT_FALSE(fs::exists(root / "side" / "vesselVersion"));
  // One name climbs out with "..", one is absolute and one is empty. A refused write returns
  // false, while a refused read still calls back, with an unreadable result, so that a waiting
  // caller gets its answer.
  for (const char* bad : {"../escape", "/abs", ""}) {
    // Starts empty to tell a callback that was not called from one that brought an unreadable
    // result.
    std::optional<platform::files::ReadResult> read;
    EXPECT_FALSE(storage.writeFile(bad, "x")) << bad;
    storage.readFile(bad, [&](const platform::files::ReadResult& r) { read = r; });
    ASSERT_TRUE(read.has_value()) << bad;  // answered at once
    EXPECT_TRUE(read->unreadable()) << bad;
  }
  // The climbing name would have landed beside the folder, so this shows that the refusal came
  // before any writing.
  EXPECT_FALSE(fs::exists(root.parent_path() / "escape"));
}

}  // namespace
