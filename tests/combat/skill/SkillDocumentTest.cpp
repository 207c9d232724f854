// The skill document: record defaults, what a battle's map keeps of it, the declared names the
// operations' log lines print, and the shipped document's own records.
#include <cctype>
#include <fstream>
#include <functional>
#include <sstream>

#include <gtest/gtest.h>

#include "framework/core/SkillStruct.h"
#include "platform/codec/Json.h"
#include "tests/combat/skill/SkillFixture.h"

namespace {

using namespace SkillStruct;
using SkillDocument = skill_test::SkillTest;

TEST_F(SkillDocument, AbsentKeysKeepTheirDefaultsAndUnknownKeysAreIgnored) {
  auto skills = readSkillDocument(R"([
    {"id": "bare"},
    {"id": "op", "weight": 4, "colour": "red", "operateList": [{"targetType": 1, "roleProp": 32, "note": 1}]},
    {"name": "no id"}
  ])", "test");
  // The record without an id is kept as well; its id simply stays empty.
  ASSERT_EQ(skills.size(), 3u);
  const sSkill& bare = *skills[0];
  EXPECT_EQ(bare.weight, 1);
  EXPECT_EQ(bare.group, 0);
  EXPECT_EQ(bare.type, SkillType::技能);
  EXPECT_FALSE(bare.bSuper || bare.bRepeat || bare.isInclude || bare.isIncludeAllSkill);
  EXPECT_TRUE(bare.operateList.empty());
  EXPECT_TRUE(bare.includeMap.empty() && bare.excludeMap.empty() && bare.includeTower.empty());

  ASSERT_EQ(skills[1]->operateList.size(), 1u);
  const sSkillOperate& op = skills[1]->operateList[0];
  // A known key is still read when unknown ones such as "colour" stand beside it.
  EXPECT_EQ(skills[1]->weight, 4);
  EXPECT_EQ(op.roleProp, HeroProp::修改移动速度);
  // No param: the number 0 with the function add.
  EXPECT_EQ(op.param.type, ParamType::数值);
  EXPECT_EQ(op.param.paramFun, ParamFun::加);
  EXPECT_EQ(op.param.floatValue, 0);
  EXPECT_FALSE(op.condition.has_value());
  EXPECT_FALSE(skills[2]->id.has_value());
  // Unknown keys and a missing id are accepted silently.
  EXPECT_TRUE(logs.texts().empty());
}

TEST_F(SkillDocument, ABadSkillIsLeftOutAndANonArrayGivesNone) {
  auto skills = readSkillDocument(R"([{"id": "a"}, {"id": "b", "operateList": [{"param": {"floatValue": "x"}}]}, 7])",
                                  "test");
  // A wrong type deep inside one record, the text "x" for a number, drops that whole skill but not
  // its neighbours. The bare 7 is not an object and is dropped as well, hence two log lines.
  ASSERT_EQ(skills.size(), 1u);
  EXPECT_EQ(skills[0]->id, "a");
  EXPECT_EQ(logs.count("is left out"), 2);
  // Empty text, an object, an unfinished array and null all give an empty list rather than an
  // exception.
  for (const char* text : {"", "{}", "[", "null"}) EXPECT_TRUE(readSkillDocument(text, "test").empty()) << text;
}

TEST_F(SkillDocument, TheMapDecidesWhichSkillsABattleHas) {
  const char* doc = R"([{"id": "only3", "includeMap": [3]}, {"id": "not3", "excludeMap": [3]}, {"id": "any"}])";
  struct Case {
    const char* map;
    std::set<std::string> present;
  };
  start(doc);
  // On map 3 the skill that includes it appears and the one that excludes it goes; on maps 4 and 1
  // it is the other way round. A skill with neither list is present on all three.
  for (const Case& c : {Case{"4", {"not3", "any"}}, Case{"3", {"only3", "any"}}, Case{"1", {"not3", "any"}}}) {
    // The map is set first because resetGameState() rebuilds the in-game list for the current map.
    GameManager::setMapId(c.map);
    mgrSkill::resetGameState();
    auto inGame = ids(mgrSkill::skillListInGame);
    // Compared as sets, so the order of the list does not matter.
    EXPECT_EQ(std::set<std::string>(inGame.begin(), inGame.end()), c.present) << "map " << c.map;
  }
}

TEST_F(SkillDocument, EachEnumeratorPrintsItsDeclaredName) {
  EXPECT_EQ(nameOf(RoleProp::修改标签), "修改标签");
  EXPECT_EQ(nameOf(ParamFun::乘), "乘");
  EXPECT_EQ(nameOf(ParamType::数值), "数值");
  EXPECT_EQ(nameOf(HeroProp::R_重新选择), "R_重新选择");
  EXPECT_EQ(nameOf(WeaponProp::修改穿刺伤害), "修改穿刺伤害");
  EXPECT_EQ(nameOf(TargetType::武器子弹), "武器子弹");
  EXPECT_EQ(nameOf(SkillType::非随机), "非随机");
  EXPECT_EQ(nameOf(DamageType::所有伤害), "所有伤害");
  EXPECT_EQ(nameOf(BulletType::分裂小球), "分裂小球");
  EXPECT_EQ(nameOf(MonsterMoveType::RandLine), "RandLine");
  EXPECT_EQ(nameOf(SearchType::仅搜索组), "仅搜索组");
  // A number the game does not know prints as the number.
  EXPECT_EQ(nameOf(static_cast<HeroProp>(1)), "1");
  // 29 lies inside the range scanned below but has no declared name.
  EXPECT_EQ(nameOf(static_cast<WeaponProp>(29)), "29");

  // Every declared value has its own name: 40 hero, 29 weapon and 14 role values.
  auto named = [](auto enumType, int from, int to) {
    // A set collapses equal names, so two enumerators sharing one name would make the count too
    // small.
    std::set<std::string> names;
    for (int v = from; v <= to; ++v) {
      // The first argument is passed only for its type, which decltype turns back into the enum
      // for the cast.
      auto name = nameOf(static_cast<decltype(enumType)>(v));
      // A value that prints as its own number is undeclared and not counted. From 0 to 60, for
      // example, 40 of the 61 hero values have names.
      if (name != std::to_string(v)) names.insert(name);
    }
    return names.size();
  };
  EXPECT_EQ(named(HeroProp{}, 0, 60), 40u);
  EXPECT_EQ(named(WeaponProp{}, 0, 30), 29u);
  EXPECT_EQ(named(RoleProp{}, 0, 20), 14u);
}

TEST_F(SkillDocument, TheShippedDocumentHoldsTheRecordsTheProgramNames) {
  start("", "1", "");
  for (const char* id : {mgrSkill::kSuperSelectId, mgrSkill::kAdItemId}) {
    auto s = mgrSkill::getSkill(id);
    ASSERT_NE(s, nullptr) << id;
    EXPECT_EQ(s->type, SkillType::非随机) << id << " is never drawn";
  }
  // A super pair of one group, a weight change and a skill limited to a map.
  int supers = 0;
  bool weightChange = false, mapLimited = false;
  for (const auto& s : mgrSkill::skillList) {
    if (s->bSuper && s->group == 50) ++supers;
    // The weight change counts only if it also lists the skills it applies to.
    for (const auto& op : s->operateList) weightChange |= op.roleProp == HeroProp::修改技能加成 && !op.skillList.empty();
    mapLimited |= !s->includeMap.empty();
  }
  EXPECT_EQ(supers, 2);
  EXPECT_TRUE(weightChange);
  EXPECT_TRUE(mapLimited);

  // Every skill id the shipped tables and skills name is in the document.
  std::vector<std::pair<std::string, std::string>> refs;  // (where, id)
  auto add = [&](const std::string& where, const std::string& id) {
    // An empty text means that no skill is named, so it is not looked up.
    if (!id.empty()) refs.emplace_back(where, id);
  };
  // Table members whose name holds "skill" and whose value is a text or a list of texts name skills.
  std::function<void(const platform::Json&, const std::string&)> walk = [&](const platform::Json& node,
                                                                             const std::string& where) {
    if (node.is_array()) {
      // The path grows on the way down, as in cfg.weapon_db.w1.skillId, so that a failure can say
      // where the bad id stands.
      for (size_t i = 0; i < node.size(); ++i) walk(node[i], where + "[" + std::to_string(i) + "]");
      return;
    }
    if (!node.is_object()) return;
    for (const auto& [key, value] : node.items()) {
      std::string lower = key;
      // tolower() is undefined for negative values, hence the cast through unsigned char. Only the
      // copy is lowered; the reported path keeps the key's own spelling.
      for (auto& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
      if (lower.find("skill") == std::string::npos) {
        walk(value, where + "." + key);
      } else if (value.is_string()) {
        add(where + "." + key, value.get<std::string>());
      } else if (value.is_array()) {
        // Elements that are not texts are passed over.
        for (const auto& id : value)
          if (id.is_string()) add(where + "." + key, id.get<std::string>());
      }
    }
  };
  // Built from the source directory, so the test does not depend on where it is run.
  std::ifstream cfg(testing_support::sourceDir() / "assets/Game/cfg/allCfgDb.json");
  std::stringstream text;
  text << cfg.rdbuf();
  walk(platform::codec::parseJson(text.str()), "cfg");
  // Skills also name each other, through their include and exclude lists and the lists inside
  // their operations.
  for (const auto& skill : mgrSkill::skillList) {
    for (const auto& s : skill->includeSkill) add("includeSkill of " + skill->id.value_or(""), s);
    for (const auto& s : skill->excludeSkill) add("excludeSkill of " + skill->id.value_or(""), s);
    for (const auto& op : skill->operateList)
      for (const auto& s : op.skillList) add("operation of " + skill->id.value_or(""), s);
  }
  // The loop below would pass on an empty list, so this catches a walk that found next to nothing.
  EXPECT_GT(refs.size(), 5u);
  for (const auto& [where, id] : refs) EXPECT_NE(mgrSkill::getSkill(id), nullptr) << where << " names " << id;
}

}  // namespace
