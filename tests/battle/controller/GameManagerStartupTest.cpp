/*
 * Checks static state of GameManager that is used without a battle: the sky box index, the
 * switches kept in the record, and the tables of creator functions. Stored values go into the
 * sdk's file map first, initRecord loads them, and initSetting then reads the switches and builds
 * the tables. Creators may be registered on either side of initSetting and must end up in the same
 * slots.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "battle/controller/GameManager.h"
#include "platform/codec/Json.h"
#include "tests/support/ManagerFixture.h"

namespace {

class GameManagerStartup : public testing_support::ManagerTest {};

TEST_F(GameManagerStartup, TheSkyBoxChoiceNeverRepeatsAndNamesItsMaterial) {
  // Whatever index is already there counts as the previous choice, so even the first draw must
  // differ from it.
  int last = GameManager::skyBoxIndex;
  for (int i = 0; i < 200; ++i) {
    GameManager::randomSkyBox();
    EXPECT_NE(GameManager::skyBoxIndex, last);
    EXPECT_GE(GameManager::skyBoxIndex, 0);
    EXPECT_LT(GameManager::skyBoxIndex, 4);
    last = GameManager::skyBoxIndex;
  }
  // The file number is the index plus one in two digits: index 2 gives skybox03.
  GameManager::skyBoxIndex = 2;
  EXPECT_EQ(GameManager::skyBoxRes(), "Assets/Artist/model/skybox/skybox03.mat");
}

TEST_F(GameManagerStartup, SwitchesReadAsOnUnlessStoredAsZero) {
  sdk->files["record_proj38"] = platform::codec::dumpJson(platform::Json{
      {"__age__", "1"}, {"__version__", "2"}, {"__files__", ""}, {"joystick", "0"}, {"firstgame", "1"},
      {"damagenumber", "yes"}});
  initRecord();
  GameManager::initSetting();
  EXPECT_TRUE(GameManager::bEffect());  // missing
  EXPECT_FALSE(GameManager::bJoyStick());
  EXPECT_TRUE(GameManager::bDamageNumber());
  EXPECT_TRUE(GameManager::isFirstGame());

  GameManager::setIsFirstGame(false);
  EXPECT_EQ(saved("firstgame"), "0");
  // Reading the record again proves the setter stored "0" and did not only change the value in
  // memory.
  GameManager::initSetting();
  EXPECT_FALSE(GameManager::isFirstGame());
}

TEST_F(GameManagerStartup, CreatorTablesHaveTheirSlotsAndTheRegisteredFactories) {
  initRecord();
  int made = 0;
  GameManager::registerBulletCreator(22, [&](const std::string&) {
    ++made;
    return std::shared_ptr<EntityBullet>();
  });
  // The table has 64 slots, 0 to 63, so 64 is the first number refused.
  GameManager::registerMonsterCreator(64, [](const std::string&) { return std::shared_ptr<Monster>(); });
  EXPECT_TRUE(logs.contains(platform::LogLevel::Error, "no monster creator slot 64"));
  GameManager::initSetting();
  EXPECT_EQ(GameManager::bltCreateFuns.size(), 30u);
  EXPECT_EQ(GameManager::monCreateFuns.size(), 64u);
  EXPECT_EQ(GameManager::weaponCreateFuns.size(), 24u);
  EXPECT_EQ(GameManager::towerCreateFuns.size(), 64u);
  ASSERT_TRUE(GameManager::bltCreateFuns[22]);
  GameManager::bltCreateFuns[22]("b1");
  EXPECT_EQ(made, 1);
  // A slot without a creator holds an empty function, so it must be tested before it is called.
  EXPECT_FALSE(GameManager::bltCreateFuns[23]);

  // Registered after the tables were built: filled in at once.
  GameManager::registerTowerCreator(9, [](const std::string&) { return std::shared_ptr<EntityTower>(); });
  EXPECT_TRUE(GameManager::towerCreateFuns[9]);
}

}  // namespace
