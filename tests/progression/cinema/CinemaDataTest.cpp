// Story tables read into steps and clips: readers by command, positions, colours, defaults and
// the rows that stop a load.
#include <gtest/gtest.h>

#include "tests/progression/cinema/CinemaFixture.h"

namespace {

using cinema_test::row;

class CinemaData : public cinema_test::CinemaTest {
 protected:
  // Loads story3 and answers its data; fails the test when nothing came back.
  std::shared_ptr<TCinemaData> load() {
    // Filled by the callback before loadCinemaData() returns, so no frame has to run between the
    // load and the checks.
    std::shared_ptr<TCinemaData> got;
    EXPECT_TRUE(cinema().loadCinemaData("story3", [&](const std::shared_ptr<TCinemaData>& d) { got = d; }));
    return got;
  }
  // Gives the clip's record as the type its command should have; a different type makes the cast
  // null and fails the test with the command's name. The reference points into data, so the caller
  // has to keep data alive while using it.
  template <class T>
  static const T& record(const TCinemaData& data, int step, size_t index) {
    const auto& clips = data.steps.at(step);
    EXPECT_LT(index, clips.size());
    auto* r = dynamic_cast<const T*>(clips.at(index).clipData.get());
    EXPECT_NE(r, nullptr) << clips.at(index).cmd;
    return *r;
  }
};

TEST_F(CinemaData, PositionsAreAnAnchorPlusOffsets) {
  // No story rows are needed: the call is there for the "left" anchor at (200, 300).
  loadStory({});
  // Offsets add to the anchor: "left;null;-20" keeps x at 200 and gives y 300 - 20 = 280. An
  // unknown anchor counts as (0, 0) and is logged, but its offset still applies, hence (5, 0).
  // With more than three fields the offsets are ignored and the bare anchor comes back.
  struct Case {
    const char* text;
    float x, y;
  } cases[] = {
      {"left", 200, 300},       {"left;10", 210, 300},    {"left;null;-20", 200, 280}, {"left;3;4", 203, 304},
      {"null", 0, 0},           {"", 0, 0},               {"nowhere;5", 5, 0},         {"left;1;2;3", 200, 300},
  };
  for (const auto& c : cases) {
    auto p = mgrCinema::_parsePos(c.text);
    EXPECT_FLOAT_EQ(p.x, c.x) << c.text;
    EXPECT_FLOAT_EQ(p.y, c.y) << c.text;
  }
  EXPECT_TRUE(logs.contains("can't find data in cinema_anchor_db by key [nowhere]"));
}

TEST_F(CinemaData, ColoursAreThreeBytesAndAbsentIsWhite) {
  auto c = mgrCinema::_parseColor("255;128;0");
  EXPECT_FLOAT_EQ(c.r, 1);
  // A channel is its byte divided by 255, so 128 becomes about 0.502.
  EXPECT_NEAR(c.g, 0.502, 0.0005);
  EXPECT_FLOAT_EQ(c.b, 0);
  EXPECT_FLOAT_EQ(c.a, 1);
  EXPECT_EQ(mgrCinema::_parseColor("null"), platform::Color::white());
  EXPECT_EQ(mgrCinema::_parseColor(""), platform::Color::white());
  // A colour that is present but incomplete is an error. It is neither padded nor replaced by
  // white, which stands for an absent colour.
  EXPECT_THROW(mgrCinema::_parseColor("255;128"), CinemaDataError);
}

TEST_F(CinemaData, TalksTypeAt200UnlessToldAndMirrorUnlessArgumentSixIsNull) {
  // The three rows share step 0, so they become clips 0, 1 and 2 of that step.
  loadStory({
      row(1, 0, "0", "talk", {"hero", "ui://icon/role_1", "hello", "", "left;10", ""}),
      row(2, 0, "1.5", "talk", {"null", "", "quiet", "40", "", "null"}),
      row(3, 0, "2", "talk", {"hero", "", "x", "7", "", "1"}),
  });
  auto data = load();
  ASSERT_TRUE(data);
  const auto& first = record<T_CINEMA_CMD_TALK>(*data, 0, 0);
  EXPECT_EQ(first.name, "hero");
  EXPECT_EQ(first.icon, "ui://icon/role_1");
  EXPECT_EQ(first.content, "hello");
  EXPECT_EQ(first.speed, 200);
  EXPECT_FLOAT_EQ(first.iconPos.x, 210);
  EXPECT_TRUE(first.overturn);  // an empty argument 6 mirrors
  const auto& second = record<T_CINEMA_CMD_TALK>(*data, 0, 1);
  // The word "null" is kept as the name here; it is the talk box that later takes it to mean no
  // speaker.
  EXPECT_EQ(second.name, "null");
  EXPECT_EQ(second.speed, 40);
  EXPECT_FALSE(second.overturn);
  EXPECT_TRUE(record<T_CINEMA_CMD_TALK>(*data, 0, 2).overturn);
  EXPECT_FLOAT_EQ(data->steps.at(0)[1].beginTime, 1.5f);
}

TEST_F(CinemaData, CommandsWithoutTheirRequiredArgumentsLeaveAnEmptyStep) {
  // Row 3 has "null" for its resource kind, row 4 has an empty id and row 5 stops before the kind,
  // so none of them makes a clip. The "skipAll" row makes none either.
  loadStory({
      row(1, 0, "0", "loadRes", {"hero", "1", "Assets/Game/role/hero_1.prefab", "left", "", "1", "run", "1"}),
      row(2, 0, "0", "loadRes", {"pic", "2", "ui://main/cinema_picture"}),
      row(3, 1, "0", "loadRes", {"pic", "null", "ui://main/cinema_picture"}),
      row(4, 1, "0", "moveRes", {"", "2", "1", "left"}),
      row(5, 1, "0", "unloadRes", {"pic"}),
      row(6, 2, "0", "skipAll"),
  });
  auto data = load();
  ASSERT_TRUE(data);
  const auto& hero = record<T_CINEMA_CMD_LOAD_RES>(*data, 0, 0);
  EXPECT_EQ(hero.resType, CinemaLoadResT::ACTOR);
  // Argument 5 is empty in this row, and an empty scale reads as 1.
  EXPECT_EQ(hero.scale, 1);
  EXPECT_FLOAT_EQ(hero.startPos.y, 300);
  EXPECT_TRUE(hero.bFaceRight);
  EXPECT_EQ(hero.action, "run");
  EXPECT_TRUE(hero.isLoop);
  const auto& pic = record<T_CINEMA_CMD_LOAD_RES>(*data, 0, 1);
  // Row 2 ends after its address; the missing arguments read as not facing right, no action and no
  // loop.
  EXPECT_FALSE(pic.bFaceRight);
  EXPECT_EQ(pic.action, "");
  EXPECT_FALSE(pic.isLoop);
  // Steps 1 and 2 exist although no clip is left in them. This matters to the player, which ends a
  // story at the first step number it cannot find.
  ASSERT_EQ(data->steps.size(), 3u);
  EXPECT_TRUE(data->steps.at(1).empty());
  EXPECT_TRUE(data->steps.at(2).empty());
}

TEST_F(CinemaData, EveryCommandGetsItsRecord) {
  loadStory({
      row(1, 0, "0", "endTalk"),
      row(2, 0, "0", "unloadRes", {"all", "2"}),
      row(3, 0, "0", "moveRes", {"pic", "2", "1.5", "left;0;-100"}),
      row(4, 0, "0", "scaleRes", {"pic", "2", "0.5", "1.2"}),
      row(5, 0, "0", "rotateRes", {"pic", "1", "2", "90"}),
      row(6, 0, "0", "colorRes", {"pic", "2", "1", "255;0;0"}),
      row(7, 0, "0", "alphaRes", {"pic", "2", "1", "0.25"}),
      row(8, 0, "0", "orderComp", {"pic", "3"}),
      row(9, 0, "0", "nextStep", {"4"}),
      row(10, 0, "0", "changeBg", {"ui://main/cinema_bg1"}),
      row(11, 0, "0", "skipWaitClick"),
  });
  auto data = load();
  ASSERT_TRUE(data);
  const auto& clips = data->steps.at(0);
  std::vector<std::string> cmds;
  // Clips keep the numeric order of the rows. Ids 10 and 11 must come after 9, whereas sorting the
  // ids as text would put them right after 1.
  for (const auto& c : clips) cmds.push_back(c.cmd);
  EXPECT_EQ(cmds, (std::vector<std::string>{"endTalk", "unloadRes", "moveRes", "scaleRes", "rotateRes", "colorRes",
                                            "alphaRes", "orderComp", "nextStep", "changeBg", "skipWaitClick"}));
  EXPECT_EQ(record<T_CINEMA_CMD_UNLOAD_RES>(*data, 0, 1).resId, "all");
  const auto& move = record<T_CINEMA_CMD_MOVE_RES>(*data, 0, 2);
  EXPECT_FLOAT_EQ(move.duration, 1.5f);
  // The anchor's 300 plus the offset of -100.
  EXPECT_FLOAT_EQ(move.targetPos.y, 200);
  EXPECT_FLOAT_EQ(record<T_CINEMA_CMD_SCALE_RES>(*data, 0, 3).targetScale, 1.2f);
  EXPECT_FLOAT_EQ(record<T_CINEMA_CMD_ROTATE_RES>(*data, 0, 4).targetRotation, 90);
  EXPECT_EQ(record<T_CINEMA_CMD_COLOR_RES>(*data, 0, 5).targetColor, (platform::Color{1, 0, 0, 1}));
  EXPECT_FLOAT_EQ(record<T_CINEMA_CMD_ALPHA_RES>(*data, 0, 6).alpha, 0.25f);
  EXPECT_EQ(record<T_CINEMA_CMD_ORDER_COMP>(*data, 0, 7).order, 3);
  EXPECT_EQ(record<T_CINEMA_CMD_SET_NEXT_STEP>(*data, 0, 8).step, 4);
  EXPECT_EQ(record<T_CINEMA_CMD_CHANGE_BG>(*data, 0, 9).bgUrl, "ui://main/cinema_bg1");
}

TEST_F(CinemaData, ARowWithoutAReaderIsSkippedWithTheWarning) {
  loadStory({row(1, 0, "0", "sendMsg", {"x"}), row(2, 0, "0", "endTalk")});
  auto data = load();
  ASSERT_TRUE(data);
  EXPECT_TRUE(logs.contains("未找到函数；_loadCmdData_sendMsg"));
  // The unknown command costs its own row alone; the load succeeds and the next row is still read.
  EXPECT_EQ(data->steps.at(0).size(), 1u);
}

TEST_F(CinemaData, NoTableOrAnUnreadableNumberGivesNoData) {
  loadStory({row(1, 0, "0", "endTalk")});
  auto data = load();
  ASSERT_TRUE(data);
  EXPECT_EQ(data->cinemaId, "story3");
  int calls = 0;
  // Counts the answers given to failed loads. It has to stay at 0, because a failure is told by
  // the return value and not by calling back with a null pointer.
  auto count = [&](const std::shared_ptr<TCinemaData>&) { ++calls; };
  EXPECT_FALSE(cinema().loadCinemaData("story4", count));

  // Each row breaks a different reader, and a single bad value is enough to refuse the whole
  // story. The log entry names the table and the id of the row, here [1].
  struct Case {
    const char* what;
    platform::Json bad;
  } cases[] = {
      {"time", row(1, 0, "abc", "endTalk")},
      {"talk speed", row(1, 0, "0", "talk", {"a", "", "t", "fast"})},
      {"duration", row(1, 0, "0", "moveRes", {"pic", "2", "soon", "left"})},
      {"resource kind", row(1, 0, "0", "unloadRes", {"pic", "two"})},
      {"colour", row(1, 0, "0", "colorRes", {"pic", "2", "1", "red"})},
  };
  for (const auto& c : cases) {
    loadStory({c.bad});
    EXPECT_FALSE(cinema().loadCinemaData("story3", count)) << c.what;
    EXPECT_TRUE(logs.contains("mgrCinema.loadCinemaData story3_db [1]")) << c.what;
  }
  EXPECT_EQ(calls, 0);
  // The last good story stays loaded.
  EXPECT_EQ(cinema().cinemaData->steps.at(0).size(), 1u);
  // The same object as before, not an equal copy: a failed load leaves the current data alone,
  // including its steps.
  EXPECT_EQ(cinema().cinemaData, data);
}

}  // namespace
