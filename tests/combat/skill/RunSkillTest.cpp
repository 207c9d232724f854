// Run-time skills: the operations a skill applies to the hero, the role's weapons and the role, the
// value appliers and their errors, the weapon condition, and the mended nesting and float reset.
#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/compose/Compose.h"
#include "battle/actors/Hero.h"
#include "battle/controller/BattleSeams.h"
#include "battle/controller/GameManager.h"
#include "battle/entity/EntityBuff.h"
#include "battle/entity/EntityRole.h"
#include "battle/entity/EntityWeapon.h"
#include "combat/skill/RunSkill.h"
#include "combat/trap/TrapFloat.h"
#include "framework/core/SkillStruct.h"
#include "framework/core/IEventListener.h"
#include "framework/core/MSG.h"
#include "framework/core/QFEventDispatcher.h"
#include "platform/core/Frame.h"
#include "progression/inventory/mItem.h"
#include "tests/support/BattleFixture.h"

namespace {

// Weapons "w1", "w2", "w3" (plain), "wic" (ignores the cool-down), "ws" (its skill "sws" adds "ws"
// again); the coin item "2".
const char* kCfg = R"({
  "map_db": {"1": {"id": "1", "mode": 0, "expKey": "value0", "priceKey": "price0"}},
  "exp_db": {"1": {"level": "1", "value0": 5}, "2": {"level": "2", "value0": 10}},
  "item_db": {"2": {"id": "2"}},
  "bullet_db": {"b": {"id": "b", "atk": 10, "lifeTime": 1, "lifeCount": 1}},
  "weapon_db": {
    "w1": {"id": "w1", "bulletId": "b", "shotDelta": 1},
    "w2": {"id": "w2", "bulletId": "b", "shotDelta": 1},
    "w3": {"id": "w3", "bulletId": "b", "shotDelta": 1},
    "wic": {"id": "wic", "bulletId": "b", "shotDelta": 1, "bIgnoreCd": true},
    "ws": {"id": "ws", "bulletId": "b", "shotDelta": 1, "skillId": "sws"}
  }
})";

// Gives each test a running battle on map "1" with a hero at 100 of 100 HP. Skills come from the
// map below instead of a shipped document, so a test defines a record and then has a role gain it
// by id.
class RunSkillTest : public testing_support::BattleTest {
 protected:
  // The order matters: the tables are installed before the managers start, the skill lookup is
  // replaced after that, and the map is chosen before the battle is created. The hero comes last
  // because it is stored in GameManager::Inst.
  void SetUp() override {
    BattleTest::SetUp();
    install(kCfg);
    startManagers();
    // The test's own skills by id, read as the skill document reads them.
    BattleSeams::skills.getSkill = [this](const std::string& id) -> std::shared_ptr<SkillStruct::sSkill> {
      // The lookup runs at call time on the fixture's own map, so skills defined after SetUp are
      // found too. An unknown id gives null.
      auto it = skills.find(id);
      return it == skills.end() ? nullptr : it->second;
    };
    // Defined up front because weapon "ws" names it: target 1 with property 30 adds a weapon, here
    // "ws" itself.
    define(R"({"id": "sws", "operateList": [{"targetType": 1, "roleProp": 30, "param": {"type": 2, "strValue": "ws"}}]})");
    GameManager::setMapId("1");
    GameManager::create();
    ASSERT_NE(GameManager::Inst, nullptr);
    hero = std::make_shared<Hero>();
    hero->roleData = std::make_shared<DataRole>();
    hero->roleData->maxHp = 100;
    // The maximum is set first because the HP setter stops at it, as the "35 add 80" case shows.
    hero->setCurHp(100);
    // Operations aimed at the hero reach it through this pointer, even when another role gained
    // the skill, so each replaced hero must be stored here as well.
    GameManager::Inst->hero = hero;
  }

  // A skill record from its document text.
  void define(const std::string& json) {
    // The reader takes an array, so the single record is wrapped in one. A record it rejects is
    // left out, which makes the size check catch a mistyped test skill.
    auto read = SkillStruct::readSkillDocument("[" + json + "]", "test");
    ASSERT_EQ(read.size(), 1u) << json;
    skills[read[0]->id.value_or("")] = read[0];
  }
  // A skill "t" with these operations (a JSON array) and optional extra members.
  std::shared_ptr<EntitySkill> add(EntityRole& role, const std::string& ops, const std::string& extra = "") {
    // If the new text is rejected, define() returns without storing anything. With the old "t"
    // erased, the lookup then gives null, and the previous case's skill cannot be used by mistake.
    skills.erase("t");
    // Extra members go inside the same object after the list, so ops "[...]" and extra
    // "\"isInclude\": true" give {"id": "t", "operateList": [...], "isInclude": true}.
    define(R"({"id": "t", "operateList": )" + ops + (extra.empty() ? "" : ", " + extra) + "}");
    return role.addSkill("t");
  }

  std::map<std::string, std::shared_ptr<SkillStruct::sSkill>> skills;
  std::shared_ptr<Hero> hero;
};

// One hero operation: value, function, number.
std::string heroOp(int prop, int fun, float value, int type = 0) {
  // A hero operation has targetType 1 and keeps its property under "roleProp", while a role
  // operation has targetType 3 and uses "towerProp". std::to_string writes a float with six
  // decimals, so 1.5 becomes 1.500000, which is valid JSON.
  return "{\"targetType\": 1, \"roleProp\": " + std::to_string(prop) + ", \"param\": {\"type\": " +
         std::to_string(type) + ", \"paramFun\": " + std::to_string(fun) + ", \"floatValue\": " + std::to_string(value) + "}}";
}
std::string roleOp(int prop, int fun, float value) {
  return "{\"targetType\": 3, \"towerProp\": " + std::to_string(prop) + ", \"param\": {\"type\": 0, \"paramFun\": " +
         std::to_string(fun) + ", \"floatValue\": " + std::to_string(value) + "}}";
}
// The paramFun numbers as the skill document writes them.
constexpr int kAdd = 0, kMul = 2, kDiv = 3, kReplace = 4;

using SkillOperations = RunSkillTest;

TEST_F(SkillOperations, TheTableOfHeroAndRoleOperations) {
  // One row is one skill gained by a new hero. Either callback may be null. kept tells whether the
  // role still holds the skill afterwards, and a null logLine means that no error may be logged.
  struct Case {
    const char* what;
    std::function<void(Hero&)> before;
    std::string ops;
    std::function<void(Hero&)> after;
    bool kept;
    const char* logLine;
  };
  int coins = 0;
  // Two rules are easy to miss in these rows. RoleProp 7 takes its value as a bit number: 3 stands
  // for 8, so replace turns 5 into 8, while add gives 5 | 8 = 13. Whole-number properties round
  // each operation by itself, half to even: 1.5 and 2.5 both become 2, so property 53 ends at 4.
  const Case cases[] = {
      {"35 add 20: HP through the setter, used up", [](Hero& h) { h.setCurHp(50); }, "[" + heroOp(35, kAdd, 20) + "]",
       [](Hero& h) { EXPECT_FLOAT_EQ(h.curHp(), 70); }, false, nullptr},
      {"35 add 80 stops at the maximum", [](Hero& h) { h.setCurHp(50); }, "[" + heroOp(35, kAdd, 80) + "]",
       [](Hero& h) { EXPECT_FLOAT_EQ(h.curHp(), 100); }, false, nullptr},
      {"35 next to a second operation is kept", [](Hero& h) { h.setCurHp(50); },
       "[" + heroOp(35, kAdd, 20) + ", " + heroOp(0, kAdd, 0) + "]", [](Hero& h) { EXPECT_FLOAT_EQ(h.curHp(), 70); },
       true, nullptr},
      {"34 x 2 at 30/100", [](Hero& h) { h.setCurHp(30); }, "[" + heroOp(34, kMul, 2) + "]",
       [](Hero& h) {
         // Raising the maximum keeps the filled share: 30 of 100 becomes 60 of 200.
         EXPECT_FLOAT_EQ(h.roleData->maxHp, 200);
         EXPECT_FLOAT_EQ(h.curHp(), 60);
       },
       true, nullptr},
      {"34 with maxHp 0", [](Hero& h) { h.roleData->maxHp = 0; }, "[" + heroOp(34, kAdd, 50) + "]",
       [](Hero& h) {
         // A maximum of 0 gives no share to keep. The maximum becomes 0 + 50, and current HP ends
         // at 0 although the loop had set it to 100.
         EXPECT_FLOAT_EQ(h.roleData->maxHp, 50);
         EXPECT_FLOAT_EQ(h.curHp(), 0);
       },
       true, nullptr},
      {"53 add 1.5 and add 2.5 each add 2", nullptr, "[" + heroOp(53, kAdd, 1.5f) + ", " + heroOp(53, kAdd, 2.5f) + "]",
       [](Hero& h) { EXPECT_EQ(h.reviveValue, 4); }, true, nullptr},
      {"44 with 2.5: two coins", [&](Hero&) { coins = mItem::Inst->getItemAmount("2"); }, "[" + heroOp(44, kAdd, 2.5f) + "]",
       [&](Hero&) {
         // 2.5 rounds to 2, and the coins go both to the inventory and to the battle's own total.
         // The item count is compared with the one taken in before, since the inventory is not
         // reset between rows.
         EXPECT_EQ(mItem::Inst->getItemAmount("2"), coins + 2);
         EXPECT_EQ(GameManager::totalCoin, 2);
       },
       false, nullptr},
      {"RoleProp 7 replace 3", [](Hero& h) { h.propertyTag = 5; }, "[" + roleOp(7, kReplace, 3) + "]",
       [](Hero& h) { EXPECT_EQ(h.propertyTag, 8); }, true, nullptr},
      {"RoleProp 7 add 3 keeps the other bits", [](Hero& h) { h.propertyTag = 5; }, "[" + roleOp(7, kAdd, 3) + "]",
       [](Hero& h) { EXPECT_EQ(h.propertyTag, 13); }, true, nullptr},
      {"RoleProp 7 replace -1", [](Hero& h) { h.propertyTag = 5; }, "[" + roleOp(7, kReplace, -1) + "]",
       [](Hero& h) { EXPECT_EQ(h.propertyTag, 5); }, true, "修改[修改标签]异常:位运算不负数:替换"},
      {"RoleProp 7 multiply", [](Hero& h) { h.propertyTag = 5; }, "[" + roleOp(7, kMul, 1) + "]",
       [](Hero& h) { EXPECT_EQ(h.propertyTag, 5); }, true, "修改[修改标签]异常:位运算不支持:乘"},
      {"divide luck by 0, the next operation still runs", [](Hero& h) { h.luckValue = 2; },
       "[" + heroOp(45, kDiv, 0) + ", " + heroOp(54, kAdd, 1) + "]",
       [](Hero& h) {
         // The refused division leaves luck at 2, and the reselect count of 1 proves that the
         // error ended only its own operation.
         EXPECT_FLOAT_EQ(h.luckValue, 2);
         EXPECT_EQ(h.reselectValue, 1);
       },
       true, "修改[R_幸运值]异常:被除数不能为0"},
      {"a switch given a number", nullptr, "[" + heroOp(5, kAdd, 1) + "]",
       [](Hero& h) { EXPECT_FALSE(h.roleData->bShield); }, true, "修改[激活护盾_B]异常:不能用数值赋值!"},
      {"a number given an unknown kind", nullptr, "[" + heroOp(45, kAdd, 1, 7) + "]",
       [](Hero& h) { EXPECT_FLOAT_EQ(h.luckValue, 1); }, true, "修改[R_幸运值]异常:未知值类型，请通知程序修改!"},
      {"HeroProp 3", nullptr, "[" + heroOp(3, kAdd, 1) + "]", nullptr, true, "程序尚未实现，请找程序麻烦:3"},
      {"38 with lists of different lengths", nullptr,
       R"([{"targetType": 1, "roleProp": 38, "skillList": ["a", "b"], "weightList": [1]}])", nullptr, true,
       "修改技能加成: 技能数量和权重数量不一致!"},
      {"56 is capped at the maximum oxygen", [](Hero& h) { h.o2Value = 25; }, "[" + heroOp(56, kAdd, 10) + "]",
       [](Hero& h) { EXPECT_FLOAT_EQ(h.o2Value, 30); }, true, nullptr},
      {"50 rounds half to even", nullptr, "[" + heroOp(50, kAdd, 0.5f) + ", " + heroOp(55, kReplace, 2.5f) + "]",
       [](Hero& h) {
         // 0.5 goes to 0 and 2.5 to 2; rounding halves up would give 1 and 3.
         EXPECT_EQ(h.countValue, 0);
         EXPECT_EQ(h.jumpValue, 2);
       },
       true, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new hero for each row keeps one row's HP, luck or tag from reaching the next.
    hero = std::make_shared<Hero>();
    hero->roleData = std::make_shared<DataRole>();
    hero->roleData->maxHp = 100;
    hero->setCurHp(100);
    GameManager::Inst->hero = hero;
    // The coin total is static and outlives the hero, so it needs its own reset.
    GameManager::totalCoin = 0;
    // Each expected line must occur exactly once, so lines from earlier rows have to go.
    logs.clear();
    if (c.before) c.before(*hero);
    auto skill = add(*hero, c.ops);
    ASSERT_NE(skill, nullptr);
    // A lone operation 35 or 44 is spent as soon as it is applied and the skill is not held. With
    // a second operation beside it the skill stays.
    EXPECT_EQ(hero->containsSkill("t"), c.kept);
    if (c.after) c.after(*hero);
    if (c.logLine)
      EXPECT_EQ(logs.count(c.logLine), 1) << c.logLine;
    else
      EXPECT_FALSE(logs.contains(platform::LogLevel::Error, "")) << "no error";
  }
}

TEST_F(SkillOperations, RoleOperationThreeGrantsExperienceAtOnceAndFliesGemsFromTheRole) {
  struct Listener : IEventListener {
    bool isListenerValid() override { return true; }
  } listener;
  std::vector<std::any> flights;
  // Registered before the skill is added, because the event is sent during addSkill().
  QFEventDispatcher::RegisterEvent(MSG::FLY_EXP_TO_UI, &listener, [&](const std::any& p) { flights.push_back(p); });
  // Starting at 1 with a limit of 100, a gain of 4 stays far from the next level, so the sum can
  // be read directly.
  GameManager::curExp = 1;
  GameManager::maxExp = 100;
  // A position away from the origin shows that the gems start at the role and not at a default
  // point.
  hero->setBornPosition({2, -1});
  add(*hero, "[" + roleOp(3, kAdd, 4) + "]");
  EXPECT_FLOAT_EQ(GameManager::curExp, 5);
  ASSERT_EQ(flights.size(), 1u) << "sent at once";
  // The pointer form of any_cast gives null on a wrong payload type instead of throwing.
  const auto* at = std::any_cast<platform::Vector3>(&flights[0]);
  ASSERT_NE(at, nullptr);
  EXPECT_EQ(*at, (platform::Vector3{2, -1, 0}));
  EXPECT_FALSE(logs.contains(platform::LogLevel::Error, ""));
  // The dispatcher was given the address of a local object, so it must be unregistered before that
  // object goes out of scope.
  QFEventDispatcher::RemoveEvent(&listener);
}

TEST_F(SkillOperations, WeaponOperationsChangeTheWeaponThenRefreshIt) {
  auto plain = hero->addWeapon("w1");
  auto ignoring = hero->addWeapon("wic");
  ASSERT_TRUE(plain && ignoring);
  // Taken after both weapons are added, so the checks below measure only what the skills change.
  const float delta = plain->shooterData->shotDelta;
  const float ignoringDelta = ignoring->shooterData->shotDelta;
  const int flag = plain->currentUpFlag, ignoringFlag = ignoring->currentUpFlag;
  add(*hero, R"([{"targetType": 2, "weaponProp": 7, "param": {"type": 0, "paramFun": 2, "floatValue": 0.5}}])");
  EXPECT_FLOAT_EQ(plain->shooterData->shotDelta, delta * 0.5f);
  EXPECT_FLOAT_EQ(ignoring->shooterData->shotDelta, ignoringDelta) << "bIgnoreCd: only refreshed";
  // The flag rises by one per operation on both weapons, including the one whose cool-down was
  // left alone.
  EXPECT_EQ(plain->currentUpFlag, flag + 1);
  EXPECT_EQ(ignoring->currentUpFlag, ignoringFlag + 1);

  // Base attack of every bullet kind (cached damage recomputed first), the pierce bit, the bullet id;
  // a wrong value kind is logged and the weapon still refreshed.
  add(*hero, R"([{"targetType": 2, "weaponProp": 14, "param": {"type": 0, "paramFun": 0, "floatValue": 5}},
                 {"targetType": 2, "weaponProp": 28, "param": {"boolValue": true}},
                 {"targetType": 2, "weaponProp": 26, "param": {"type": 2, "strValue": "b2"}},
                 {"targetType": 2, "weaponProp": 8, "param": {"type": 0}}])");
  // The table's 10 plus 5.
  EXPECT_FLOAT_EQ(plain->bulletBaseAtk["b"], 15);
  EXPECT_EQ(plain->damageTag & 1, 1);
  EXPECT_EQ(plain->bulletTemplateData.bulletId, "b2");
  // One from the first skill and four from the second; the refused operation counts too.
  EXPECT_EQ(plain->currentUpFlag, flag + 5);
  EXPECT_EQ(logs.count("修改[修改穿透]异常:不能用数值赋值!"), 2) << "once per weapon";
}

TEST_F(SkillOperations, ABuildingsHeroOperationChangesTheBattlesHero) {
  auto building = std::make_shared<EntityRole>();
  building->roleData = std::make_shared<DataRole>();
  // The diamond cap is static and shared by the battle, so the check is relative to its present
  // value.
  const float cap = GameManager::curMaxDiamond;
  add(*building, "[" + heroOp(45, kAdd, 1) + ", " + roleOp(6, kAdd, 2) + "]");
  // Luck starts at 1, and the building's skill raises the battle hero's luck to 2.
  EXPECT_FLOAT_EQ(hero->luckValue, 2);
  EXPECT_FLOAT_EQ(GameManager::curMaxDiamond, cap + 2) << "battle-wide role values";
  // The effect lands on the hero, but the skill stays with the role that gained it.
  EXPECT_TRUE(building->containsSkill("t"));
  EXPECT_FALSE(hero->containsSkill("t"));
}

using SkillConditions = RunSkillTest;

TEST_F(SkillConditions, TheWeaponConditionHoldsForWeaponsHeldAndGainedLater) {
  const std::string scaleUp = R"([{"targetType": 2, "weaponProp": 2, "param": {"type": 0, "paramFun": 2, "floatValue": 2}}])";
  // With "w1" in conditionWeapon, isInclude true scales only "w1", and false scales every weapon
  // here except "w1".
  for (bool isInclude : {false, true}) {
    SCOPED_TRACE(isInclude ? "isInclude" : "exclude");
    hero = std::make_shared<Hero>();
    hero->roleData = std::make_shared<DataRole>();
    GameManager::Inst->hero = hero;
    auto w1 = hero->addWeapon("w1");
    auto w3 = hero->addWeapon("w3");
    const float base = w1->bulletTemplateData.bulletScale;
    add(*hero, scaleUp, std::string("\"conditionWeapon\": [\"w1\"], \"isInclude\": ") + (isInclude ? "true" : "false"));
    // These two arrive after the skill, so a changed scale shows that held skills are applied to a
    // weapon as it is gained.
    auto laterW1 = hero->addWeapon("w1");
    auto laterW2 = hero->addWeapon("w2");
    const float up = base * 2;
    EXPECT_FLOAT_EQ(w1->bulletTemplateData.bulletScale, isInclude ? up : base);
    EXPECT_FLOAT_EQ(w3->bulletTemplateData.bulletScale, isInclude ? base : up);
    EXPECT_FLOAT_EQ(laterW1->bulletTemplateData.bulletScale, isInclude ? up : base);
    EXPECT_FLOAT_EQ(laterW2->bulletTemplateData.bulletScale, isInclude ? base : up);
  }
  // An empty condition list lets any weapon through in both modes.
  EXPECT_TRUE(RunSkill::canModify({}, false, "any"));
  EXPECT_TRUE(RunSkill::canModify({}, true, "any"));
}

using SkillMends = RunSkillTest;

TEST_F(SkillMends, AWeaponWhoseSkillAddsItAgainStopsWithOneErrorLine) {
  // Adding "ws" gains "sws", which adds "ws" again, and so on until the depth limit refuses the
  // next addition.
  hero->addWeapon("ws");
  EXPECT_EQ(logs.count("weapon additions nested"), 1);
  // The weapon added by the test plus one for each permitted nested level.
  EXPECT_EQ(hero->weaponList.size(), static_cast<size_t>(RunSkill::kMaxWeaponAddDepth + 1));
}

TEST_F(SkillMends, AnEmptyWeaponIdOnlyLogs) {
  // Neither operation has a strValue. The two cover both ways to add a weapon, hero property 30
  // and role property 1, so two log lines are expected.
  add(*hero, R"([{"targetType": 1, "roleProp": 30, "param": {"type": 2}}, {"targetType": 3, "towerProp": 1, "param": {"type": 2}}])");
  EXPECT_EQ(logs.count(RunSkill::kAddWeaponError), 2);
  EXPECT_TRUE(hero->weaponList.empty());
}

TEST_F(SkillMends, BattleWideValuesStartOverInTheNextBattle) {
  add(*hero, "[" + roleOp(12, kReplace, 3) + ", " + roleOp(8, kReplace, 0.2f) + "]");
  // These values are static, so they would outlive the battle unless something restores them.
  EXPECT_FLOAT_EQ(TrapFloat::floatTime, 3);
  EXPECT_FLOAT_EQ(BattleSeams::floatTime(), 3) << "the battle reads the trap's value";
  EXPECT_FLOAT_EQ(EntityBuffOil::oilSpeedScale, 0.2f);
  // Ending the battle and creating another must bring both back to 0.5, or one battle's skills
  // would change the next.
  GameManager::destroy();
  GameManager::create();
  EXPECT_FLOAT_EQ(TrapFloat::floatTime, 0.5f);
  EXPECT_FLOAT_EQ(EntityBuffOil::oilSpeedScale, 0.5f);
}

}  // namespace
