// Fixture of the progression managers: the manager fixture, plus the battle, the screens and the
// statistics as these managers see them (FakeProgressionSide), installed for every test.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/scene/GameObject.h"
#include "progression/seams/ProgressionSeams.h"
#include "tests/support/ManagerFixture.h"

namespace testing_support {

// Plain values a test sets, and everything the managers asked for, recorded in order. install()
// points every hook of ProgressionSeams at this object, which must outlive the calls (the test
// reset clears the hooks).
struct FakeProgressionSide {
  // ---- the battle
  std::string mapId;
  std::string heroId;
  std::string weaponId;
  std::vector<std::string> heroSkills;
  int revives = 0;
  int wave = 0;
  float gameTime = 0;
  bool deadBaseFullHp = false;
  std::optional<int> shopTowerSkillCount;

  // ---- what was asked for
  std::vector<BattleStartInfo> started;
  std::vector<ItemInfo> rewardPopups;
  std::vector<std::string> unlockNotices;
  int roleShops = 0;
  // "add|sub <item> <amount> <reason>", "common <id> <param1> <param2>" and
  // "buy <id> <goods> <step>".
  std::vector<std::string> statistics;

  void install() {
    auto& b = ProgressionSeams::battle;
    b.mapId = [this] { return mapId; };
    b.heroId = [this] { return heroId; };
    b.weaponId = [this] { return weaponId; };
    b.heroSkillIds = [this] { return heroSkills; };
    b.heroReviveCount = [this] { return revives; };
    b.heroContainsSkill = [this](const std::string& id) {
      for (const auto& s : heroSkills)
        if (s == id) return true;
      return false;
    };
    b.waveIndex = [this] { return wave; };
    b.gameTime = [this] { return gameTime; };
    b.deadBaseFullHp = [this] { return deadBaseFullHp; };
    b.shopTowerSkillCount = [this] { return shopTowerSkillCount; };
    b.start = [this](const BattleStartInfo& info) { started.push_back(info); };

    auto& s = ProgressionSeams::screens;
    s.rewardPopup = [this](const ItemInfo& item) { rewardPopups.push_back(item); };
    s.unlockNotice = [this](const std::string& skillId) { unlockNotices.push_back(skillId); };
    s.roleShop = [this] { ++roleShops; };

    auto& st = ProgressionSeams::statistics;
    st.addItemAmount = [this](const std::string& id, int amount, const std::string& reason) {
      statistics.push_back("add " + id + " " + std::to_string(amount) + " " + reason);
    };
    st.subItemAmount = [this](const std::string& id, int amount, const std::string& reason) {
      statistics.push_back("sub " + id + " " + std::to_string(amount) + " " + reason);
    };
    st.commonEvent = [this](const std::string& id, const std::string& p1, const std::string& p2) {
      statistics.push_back("common " + id + " " + p1 + " " + p2);
    };
    st.buyAction = [this](const std::string& id, const std::string& goods, const std::string& step) {
      statistics.push_back("buy " + id + " " + goods + " " + step);
    };
  }
};

class ProgressionTest : public ManagerTest {
 protected:
  void SetUp() override {
    ManagerTest::SetUp();
    side.install();
  }

  // Reads the save record and the configuration, adds the managers in this order to a new entry
  // object and runs their first frame.
  template <class... Managers>
  void startManagers(const std::string& cfg) {
    initRecord();
    loadCfg(cfg);
    auto main = platform::GameObject::create("Main");
    (main->template addComponent<Managers>(), ...);
    runFrames(1);
  }

  FakeProgressionSide side;
};

}  // namespace testing_support
