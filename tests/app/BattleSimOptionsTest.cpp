// The battle runner's options and its summary line.
#include "app/BattleSim.h"

#include <gtest/gtest.h>

namespace {

using app::parseBattleSimOptions;
using platform::input::Key;

// An empty argument list must succeed and give the defaults. The second list then sets each field
// to something other than its default, so an option that was accepted but ignored would show.
TEST(BattleSimOptions, DefaultsAndEveryOption) {
  std::string error;
  auto d = parseBattleSimOptions({}, error);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->cfg, "");
  EXPECT_EQ(d->map, "1");
  EXPECT_EQ(d->hero, "1");
  EXPECT_EQ(d->frames, 600);
  EXPECT_EQ(d->seed, 1u);
  EXPECT_EQ(d->fps, 60);
  EXPECT_TRUE(d->keys.empty());

  // One --keys value may hold several spans split by commas, and a repeated --keys adds to the
  // list instead of replacing it: D and w come from the first, A from the second, which makes
  // three.
  auto o = parseBattleSimOptions({"--cfg", "c.json", "--map", "2", "--hero", "7", "--frames", "30", "--seed", "9",
                                  "--fps", "25", "--keys", "D:1-120,w:5-5", "--keys", "A:3-4"},
                                 error);
  ASSERT_TRUE(o) << error;
  EXPECT_EQ(o->cfg, "c.json");
  EXPECT_EQ(o->map, "2");
  EXPECT_EQ(o->hero, "7");
  EXPECT_EQ(o->frames, 30);
  EXPECT_EQ(o->seed, 9u);
  EXPECT_EQ(o->fps, 25);
  ASSERT_EQ(o->keys.size(), 3u);
  EXPECT_EQ(o->keys[0].key, Key::D);
  EXPECT_EQ(o->keys[0].first, 1);
  EXPECT_EQ(o->keys[0].last, 120);
  // A lower-case w names the same key as W, and its span 5-5 shows that one frame is a valid span.
  EXPECT_EQ(o->keys[1].key, Key::W);
  EXPECT_EQ(o->keys[2].key, Key::A);
}

// Each bad list must give no options and a message holding the expected words, so a refusal for
// some other reason fails the test too.
TEST(BattleSimOptions, BadOptionsNameTheProblem) {
  struct Case {
    std::vector<std::string> args;
    const char* says;
  };
  // Key spans count frames from 1 and may not end before they start, so 0-3 and 9-3 are refused.
  // Shift has a valid span and fails on its key name alone.
  for (const Case& c : {Case{{"--frames"}, "needs a value"}, Case{{"--frames", "x"}, "--frames needs a whole number"},
                        Case{{"--fps", "-3"}, "--fps needs"}, Case{{"--keys", "D"}, "--keys needs KEY:FIRST-LAST"},
                        Case{{"--keys", "D:0-3"}, "--keys needs"}, Case{{"--keys", "D:9-3"}, "--keys needs"},
                        Case{{"--keys", "Shift:1-3"}, "--keys needs"}, Case{{"--nope"}, "unknown option '--nope'"}}) {
    std::string error;
    EXPECT_FALSE(parseBattleSimOptions(c.args, error)) << c.says;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
}

TEST(BattleSimOptions, PotionsAndKillsAtFramesRepeatInTheOrderGiven) {
  std::string error;
  // The frame follows the last colon, so a:b:2 is the id a:b at frame 2 and an id may itself hold
  // colons.
  auto o = parseBattleSimOptions({"--water", "3:1", "--kill", "b_102:600", "--water", "6:90", "--kill", "a:b:2"}, error);
  ASSERT_TRUE(o) << error;
  ASSERT_EQ(o->waters.size(), 2u);
  EXPECT_EQ(o->waters[0].id, "3");
  EXPECT_EQ(o->waters[0].frame, 1);
  EXPECT_EQ(o->waters[1].id, "6");
  EXPECT_EQ(o->waters[1].frame, 90);
  ASSERT_EQ(o->kills.size(), 2u);
  EXPECT_EQ(o->kills[0].id, "b_102");
  EXPECT_EQ(o->kills[0].frame, 600);
  EXPECT_EQ(o->kills[1].id, "a:b");
  // In order: no frame, no id, a frame below the first valid one (1), a frame that is no number,
  // and a negative frame.
  for (const char* bad : {"3", ":4", "3:0", "3:x", "3:-1"}) {
    EXPECT_FALSE(parseBattleSimOptions({"--water", bad}, error)) << bad;
    EXPECT_NE(error.find("--water needs ID:FRAME"), std::string::npos) << error;
  }
  EXPECT_FALSE(parseBattleSimOptions({"--kill"}, error));
  EXPECT_NE(error.find("needs a value"), std::string::npos) << error;
}

TEST(BattleSimOptions, TheSummaryLineHasFixedDecimalsAndNoNegativeZero) {
  app::BattleSimResult r;
  r.frames = 600;
  r.time = 10.0001f;
  // Rounded to two decimals this is zero, but plain float formatting would keep the sign and print
  // -0.00. The line must read 0.00, while 5.876 rounds up to 5.88.
  r.heroX = -0.001f;
  r.heroY = 5.876f;
  r.level = 1;
  EXPECT_EQ(r.text(), "frames=600 time=10.00 kills=0 level=1 wave=0 monsters=0 peak=0 hero=0.00,5.88 outcome=running end_frame=0");
  EXPECT_EQ(r.lines(), std::vector<std::string>{r.text()}) << "without chosen weapons the summary line alone";
}

// The ids keep the order and the duplicates of the command line, so 201 given twice stays in the
// list twice.
TEST(BattleSimOptions, WeaponsAreRepeatableOrCommaSeparatedAndReportedInOrder) {
  std::string error;
  auto o = parseBattleSimOptions({"--weapon", "201,204", "--weapon", "201"}, error);
  ASSERT_TRUE(o) << error;
  EXPECT_EQ(o->weapons, (std::vector<std::string>{"201", "204", "201"}));
  // One empty item refuses the whole value, whether it stands first, last, between two ids or
  // alone.
  for (const char* bad : {"", ",", "201,", ",201", "201,,204"}) {
    EXPECT_FALSE(parseBattleSimOptions({"--weapon", bad}, error)) << bad;
    EXPECT_NE(error.find("--weapon needs weapon ids"), std::string::npos) << error;
  }
  EXPECT_FALSE(parseBattleSimOptions({"--weapon"}, error));

  app::BattleSimResult r;
  // The values are id, class, shots, damage and kills. Damage is cut, not rounded, so 40.9 prints
  // as 40, and a weapon without a shot still gets its line.
  r.weapons = {{"201", 1, 22, 40.9, 3}, {"204", 4, 0, 0, 0}};
  const auto lines = r.lines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], r.text());
  EXPECT_EQ(lines[1], "weapon=201 class=1 shots=22 damage=40 kills=3");
  EXPECT_EQ(lines[2], "weapon=204 class=4 shots=0 damage=0 kills=0");
}

TEST(BattleSimOptions, BuildsUnderTheHeroOrAtAPlaceAndTheBuildingsLineComesLast) {
  std::string error;
  auto o = parseBattleSimOptions({"--build", "3101:30", "--build", "921@1.5,-2:4"}, error);
  ASSERT_TRUE(o) << error;
  ASSERT_EQ(o->builds.size(), 2u);
  EXPECT_EQ(o->builds[0].id, "3101");
  EXPECT_EQ(o->builds[0].frame, 30);
  EXPECT_FALSE(o->builds[0].at);
  EXPECT_EQ(o->builds[1].id, "921");
  EXPECT_EQ(o->builds[1].frame, 4);
  ASSERT_TRUE(o->builds[1].at);
  EXPECT_FLOAT_EQ(o->builds[1].at->first, 1.5f);
  EXPECT_FLOAT_EQ(o->builds[1].at->second, -2);
  EXPECT_TRUE(o->buildings) << "--build reports the buildings";
  auto plain = parseBattleSimOptions({"--buildings"}, error);
  ASSERT_TRUE(plain);
  EXPECT_TRUE(plain->buildings);
  EXPECT_TRUE(plain->builds.empty());
  EXPECT_FALSE(parseBattleSimOptions({}, error)->buildings);
  // A place needs an id before it and two numbers: 3101@1 has no y, 1,y has a letter for it, @1,2
  // lacks the id and 3101@, has neither number.
  for (const char* bad : {"3101", ":4", "3101:0", "3101@1:4", "3101@1,y:4", "@1,2:4", "3101@,:4"}) {
    EXPECT_FALSE(parseBattleSimOptions({"--build", bad}, error)) << bad;
    EXPECT_NE(error.find("--build needs ID:FRAME or ID@X,Y:FRAME"), std::string::npos) << error;
  }

  app::BattleSimResult r;
  r.weapons = {{"201", 1, 2, 3, 0}};
  r.buildings = {{"3401", "Normal", 2.6f, 5}, {"921", "Dead", 0, 10}};
  // The two lines are the summary and the one weapon; a filled buildings list adds nothing until
  // reportBuildings is set.
  EXPECT_EQ(r.lines().size(), 2u) << "not asked: no buildings line";
  r.reportBuildings = true;
  const auto lines = r.lines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], r.text());
  EXPECT_EQ(lines[1], "weapon=201 class=1 shots=2 damage=3 kills=0");
  // All buildings share one line, in list order. The 2.6 is cut to 2, and a Dead building is still
  // listed.
  EXPECT_EQ(lines[2], "buildings 3401:Normal:2/5 921:Dead:0/10");
  r.buildings.clear();
  // When the report is asked for but the list is empty, the line remains as the bare word, so a
  // reader can still count on it being last.
  EXPECT_EQ(r.lines().back(), "buildings");
}

}  // namespace
