// Chests: the kind a monster drops by the hero's luck, and the offer each kind opens.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/entity/EntityDropItem.h"
#include "framework/data/game_cnf.h"
#include "tests/combat/skill/SkillFixture.h"

namespace {

using ChestDraw = skill_test::SkillTest;

// EntityDropType is cast here because dropBox() and alertBox() work with plain ints, and the log
// test below subtracts kBox1 from the drawn kind.
constexpr int kBox1 = static_cast<int>(EntityDropType::Box1);
constexpr int kBox2 = static_cast<int>(EntityDropType::Box2);
constexpr int kBox3 = static_cast<int>(EntityDropType::Box3);

// Six ordinary skills, each in its own group, so even the five-skill chest can be filled without
// "sA", the one super.
const char* kDoc = R"([
  {"id": "a", "group": 1}, {"id": "b", "group": 2}, {"id": "c", "group": 3}, {"id": "d", "group": 4},
  {"id": "e", "group": 5}, {"id": "f", "group": 6},
  {"id": "sA", "group": 70, "bSuper": true}
])";

TEST_F(ChestDraw, LuckWeighsTheThreeChests) {
  start(kDoc);
  struct Case {
    float luck;
    int plain, middle, best;
  };
  // The first two rows sum to 1000, but luck 2 sums to 0 + 600 + 520 = 1120. Expected shares must
  // therefore divide by the actual sum: the middle chest gets 10000 * 600 / 1120, about 5357
  // draws.
  for (const Case& c : {Case{1, 881, 100, 19}, Case{1.5f, 214, 433, 353}, Case{2, 0, 600, 520}}) {
    const auto w = db::game_cnf::chestWeights(c.luck);
    EXPECT_EQ(w.plain, c.plain) << c.luck;
    EXPECT_EQ(w.middle, c.middle) << c.luck;
    EXPECT_EQ(w.best, c.best) << c.luck;

    hero->luckValue = c.luck;
    // Indexing a missing key yields 0, so a chest that is never drawn, like the plain one at luck
    // 2, still compares as a number.
    std::map<int, int> drawn;
    const int n = 10000;
    for (int i = 0; i < n; ++i) ++drawn[mgrSkill::dropBox()];
    const double sum = c.plain + c.middle + c.best;
    // For 10000 independent draws the standard deviation of a count is at most 50, so a margin of
    // 200 is at least four deviations.
    EXPECT_NEAR(drawn[kBox1], n * c.plain / sum, 200) << c.luck;
    EXPECT_NEAR(drawn[kBox2], n * c.middle / sum, 200) << c.luck;
    EXPECT_NEAR(drawn[kBox3], n * c.best / sum, 200) << c.luck;
    // Fails if any draw returned something other than the three chests, which the margins above
    // could hide.
    EXPECT_EQ(drawn[kBox1] + drawn[kBox2] + drawn[kBox3], n);
  }
}

TEST_F(ChestDraw, TheLuckLineAndTooLittleLuck) {
  start(kDoc);
  // Whatever start() logged must go, since the draw is expected to add exactly one line.
  logs.clear();
  const int box = mgrSkill::dropBox();
  const auto texts = logs.texts();
  ASSERT_EQ(texts.size(), 1u);
  // The line ends with the chest's offset from Box1, so a plain chest prints 0.
  EXPECT_EQ(texts[0], "幸运值:1.00 " + std::to_string(box - kBox1));
  // The weights sum to nothing (or luck is none): the plain chest, not the pickup below it.
  for (float luck : {0.6f, 0.0f, -1.0f}) {
    hero->luckValue = luck;
    for (int i = 0; i < 50; ++i) EXPECT_EQ(mgrSkill::dropBox(), kBox1) << luck;
  }
}

TEST_F(ChestDraw, EachChestOffersItsCountAndASuperOnceTheMapAllowsIt) {
  start(kDoc);
  std::vector<std::vector<std::string>> opened;
  mgrSkill::screens.openChest = [&](const mgrSkill::SkillList& skills) { opened.push_back(ids(skills)); };
  mgrSkill::alertBox(kBox1);
  mgrSkill::alertBox(kBox2);
  mgrSkill::alertBox(kBox3);
  ASSERT_EQ(opened.size(), 3u);
  EXPECT_EQ(opened[0].size(), 1u);
  EXPECT_EQ(opened[1].size(), 3u);
  EXPECT_EQ(opened[2].size(), 5u);
  for (const auto& o : opened) EXPECT_EQ(std::count(o.begin(), o.end(), "sA"), 0) << "before supMin minutes";

  // Moves the battle clock to five minutes, in seconds, past the point where supers are held back.
  GameManager::gameTime = 5 * 60;
  opened.clear();
  mgrSkill::alertBox(kBox2);
  // at(0) throws if no chest opened, where plain indexing would be undefined; the size check then
  // covers opened[0][0].
  ASSERT_EQ(opened.at(0).size(), 3u);
  EXPECT_EQ(opened[0][0], "sA");

  // A chest with nothing to offer still opens, empty.
  own({"a", "b", "c", "d", "e", "f", "sA"});
  opened.clear();
  mgrSkill::alertBox(kBox3);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_TRUE(opened[0].empty());
}

}  // namespace
