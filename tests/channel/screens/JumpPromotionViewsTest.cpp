// The cross-promotion views: the shaking single icon (hidden until a list of its type arrives, a
// tap opens the first game), the reward list and its tiles, the empty views; and the main menu's
// icon against the in-process SDK's demo channel.
#include "channel/promotion/ViewJumpGameSingle.h"

#include <gtest/gtest.h>

#include "channel/promotion/CustomTryPlayWechat.h"
#include "channel/promotion/PanelFriendHutui.h"
#include "channel/promotion/PanelMoreGameOppo.h"
#include "channel/promotion/PanelMoreGameOppoDown.h"
#include "channel/promotion/PanelTryToPlay.h"
#include "channel/promotion/ViewIconHutuiWechat.h"
#include "framework/app/GameEntry.h"
#include "framework/app/StartupSeams.h"
#include "framework/data/vex_db.h"
#include "framework/res/AssetBundleManager.h"
#include "lobby/main/Panel_zhuejiemian.h"
#include "platform/core/Application.h"
#include "platform/ui/GBasic.h"
#include "platform/ui/GButton.h"
#include "platform/ui/GList.h"
#include "tests/channel/screens/ChannelScreensFixture.h"

namespace {

using platform::Json;
using testing_support::UiDriver;

// Plays promotion lists to the views as SDK answers. The answer's type, "single" or "reward",
// decides which view takes it.
class JumpPromotionViews : public channel_test::ChannelScreensTest {
 protected:
  // The view is not a panel, so it is put on the root and created by hand. It is returned even if
  // loading did not finish, which is why a test checks isLoaded itself.
  std::shared_ptr<ViewJumpGameSingle> makeView() {
    auto view = std::make_shared<ViewJumpGameSingle>();
    platform::ui::GRoot::inst()->addChild(view);
    view->setXY(200, 200);
    view->create(nullptr);
    runUntil([view] { return view->isLoaded(); });
    return view;
  }
  // The SDK's list for a type: games "g0", "g1", ... with icons "/icon0", ..., the second one's
  // reward already received.
  void jumpAnswer(const std::string& type, int games, Json rewards = Json::array({Json::array({2, 50})})) {
    Json list = Json::array();
    // Only index 1 is marked as received, so a list of two or more games has tiles in both states.
    // The default reward [2, 50] is item "2", which the fixture's configuration defines, in an
    // amount of 50.
    for (int i = 0; i < games; ++i)
      list.push_back({{"index", "g" + std::to_string(i)},
                      {"url", server.url("/icon" + std::to_string(i))},
                      {"bReceived", i == 1},
                      {"rewards", rewards}});
    answer("/c/openJumpResult", {{"code", 1}, {"type", type}, {"jumpInfo", list}});
  }
  // Gives null when the screen did not load, so callers must check it before use.
  std::shared_ptr<PanelTryToPlay> openRewardList() {
    auto screen = open<PanelTryToPlay>();
    return screen->isLoaded() ? screen : nullptr;
  }
  // Null when the child is not a CustomTryPlayWechat.
  static CustomTryPlayWechat* tile(PanelTryToPlay& screen, int i) {
    return dynamic_cast<CustomTryPlayWechat*>(screen.list->getChildAt(i));
  }
};

TEST_F(JumpPromotionViews, TheIconStaysHiddenUntilAListOfItsTypeWithGamesArrives) {
  auto view = makeView();
  ASSERT_TRUE(view->isLoaded());
  EXPECT_FALSE(view->visible());
  auto asks = sent("/c/openJump");
  ASSERT_EQ(asks.size(), 1u);
  EXPECT_EQ(asks[0].dump(), R"({"gameIndex":"proj71","type":"single","count":0})");

  // The event is sent straight to the view because tap works only on objects that are shown, and
  // the icon is still hidden.
  view->dispatchSimple(platform::ui::kEventClick);  // a tap before any list does nothing
  EXPECT_FALSE(logs.contains("jumpOtherGame:"));
  // Neither a success with an empty list nor a failure may show the icon; it needs at least one
  // game.
  answer("/c/openJumpResult", {{"code", 1}, {"type", "single"}, {"jumpInfo", Json::array()}});
  answer("/c/openJumpResult", {{"code", 0}, {"type", "single"}, {"msg", "none"}});
  EXPECT_FALSE(view->visible());
  jumpAnswer("single", 2);
  EXPECT_TRUE(view->visible());
  // The icon shows the first game of the list, and the tap below opens the same one, g0.
  EXPECT_EQ(view->loaderIcon->url(), server.url("/icon0"));
  ASSERT_TRUE(tap(view->loaderIcon));
  EXPECT_TRUE(logs.contains("jumpOtherGame:g0"));
}

// One answer reaches both views, so neither uses it up for the other. An answer of the other type
// leaves them hidden and without data.
TEST_F(JumpPromotionViews, TwoIconsTakeOneSingleAnswerAndARewardAnswerLeavesThem) {
  auto first = makeView();
  auto second = makeView();
  jumpAnswer("reward", 1);
  EXPECT_FALSE(first->visible());
  EXPECT_FALSE(first->datas);
  jumpAnswer("single", 1);
  for (const auto& view : {first, second}) {
    EXPECT_TRUE(view->visible());
    EXPECT_EQ(view->loaderIcon->url(), server.url("/icon0"));
  }
  // Each later answer replaces the list.
  jumpAnswer("single", 3);
  // The size is 3 and not 4, so the new list took the place of the old one instead of being added
  // to it.
  EXPECT_EQ(first->datas->size(), 3u);
}

TEST_F(JumpPromotionViews, TheIconShakesForSixTenthsOfASecondEveryTwoPointSixSeconds) {
  auto view = makeView();
  struct Sample {
    double at;
    float rotation;
  } samples[] = {{0.5, 0}, {1.0, 0}, {1.1, 5}, {1.3, -5}, {1.5, 5}, {1.6, 0}, {2.6, 0}, {3.7, 5}, {3.9, -5}};
  // Sampling follows the tween's own clock, not a frame count. The small allowance in the loop
  // keeps a rounding error from costing one more frame.
  auto& shake = view->rotationTween;
  for (const auto& s : samples) {
    while (shake.elapsed() < s.at - 1e-4) runFrames(1);
    EXPECT_NEAR(view->loaderIcon->rotation(), s.rotation, 0.05f) << s.at;
  }
  // Disposing the view must also stop its endless tween. The view object is still held here, so
  // the reference to its tween stays valid.
  view->dispose();
  EXPECT_FALSE(shake.isActive());
}

// Unlike the icon, which takes each new list, this screen keeps the first list with games until it
// closes.
TEST_F(JumpPromotionViews, TheRewardListShowsTheFirstListOfItsTypeAndATapOpensThatGame) {
  auto screen = openRewardList();
  ASSERT_NE(screen, nullptr);
  auto asks = sent("/c/openJump");
  ASSERT_EQ(asks.size(), 1u);
  EXPECT_EQ(asks[0]["type"], "reward");
  EXPECT_EQ(screen->list->numItems(), 0);

  jumpAnswer("single", 4);  // not its type
  EXPECT_EQ(screen->list->numItems(), 0);
  jumpAnswer("reward", 2);
  ASSERT_EQ(screen->list->numItems(), 2);
  jumpAnswer("reward", 3);  // ignored while it shows games
  ASSERT_EQ(screen->list->numItems(), 2);

  CustomTryPlayWechat* shown = tile(*screen, 0);
  CustomTryPlayWechat* received = tile(*screen, 1);
  ASSERT_NE(shown, nullptr);
  ASSERT_NE(received, nullptr);
  // dataIndex ties a tile to its game in the list, and the tap below opens g1 accordingly.
  EXPECT_EQ(received->dataIndex, 1);
  EXPECT_EQ(shown->loaderIcon->url(), server.url("/icon0"));
  // The amount is the second number of the reward pair [2, 50].
  EXPECT_EQ(shown->labelItemAmount->text(), "50");
  EXPECT_TRUE(shown->groupReward->visible());
  EXPECT_FALSE(received->groupReward->visible());  // its reward was received

  // A received reward hides only the reward group. The tile can still be tapped, and the tap opens
  // the game and closes the list.
  ASSERT_TRUE(tap(received));
  EXPECT_TRUE(logs.contains("jumpOtherGame:g1"));
  runFrames(30);
  EXPECT_TRUE(screen->isDisposed());
}

// Covers two kinds of nothing: a game whose reward list is empty still gets a tile with a blank
// amount, and a success without jumpInfo gives no tiles.
TEST_F(JumpPromotionViews, ATileWithoutRewardsShowsNoAmount) {
  auto screen = openRewardList();
  ASSERT_NE(screen, nullptr);
  jumpAnswer("reward", 1, Json::array());
  ASSERT_EQ(screen->list->numItems(), 1);
  EXPECT_EQ(tile(*screen, 0)->labelItemAmount->text(), "");

  auto again = openRewardList();
  ASSERT_NE(again, nullptr);
  answer("/c/openJumpResult", {{"code", 1}, {"type", "reward"}});  // no list at all
  EXPECT_EQ(again->list->numItems(), 0);
  ASSERT_TRUE(tap(again->button_close));
  runFrames(30);
  EXPECT_TRUE(again->isDisposed());
}

TEST_F(JumpPromotionViews, TheEmptyViewsBuild) {
  auto icon = std::make_shared<ViewIconHutuiWechat>();
  // Created without being added to the root; it loads all the same.
  icon->create(nullptr);
  ASSERT_TRUE(runUntil([icon] { return icon->isLoaded(); }));
  EXPECT_TRUE(open<PanelFriendHutui>()->isLoaded());
  auto oppo = open<PanelMoreGameOppo>();
  ASSERT_TRUE(oppo->isLoaded());
  EXPECT_NE(oppo->button_close, nullptr);
  EXPECT_NE(oppo->list, nullptr);
  EXPECT_TRUE(open<PanelMoreGameOppoDown>()->isLoaded());
  EXPECT_EQ(oppo->PANEL_NAME(), "无效界面");
}

// The main menu's icon on a whole start against the in-process SDK, whose demo channel offers
// no promotion list.
class JumpPromotionViewsOnDemoChannel : public testing_support::GameTest {
 protected:
  // Prepares a whole game start, with assets read from the source tree and hooks on the start
  // stages instead of the screen fixture's setup.
  void SetUp() override {
    GameTest::SetUp();
    AssetBundleManager::settings().looseAssetsRoot = (testing_support::sourceDir() / "assets").string();
    platform::Screen::setOrientation(platform::ScreenOrientation::LandscapeLeft);
    compose::installGame();
    // The channel result is in when the main scene is entered: its promotion switch turns the
    // main menu's icon on.
    StartupSeams::stageStart = [](const std::string& stage, const std::string&) {
      if (stage == "102") db::vex_db::jump_single_switchs = {1};
    };
    // Marks the end of stage "102", so the test can wait for the main menu instead of guessing a
    // number of frames.
    StartupSeams::stageEnd = [this](const std::string& stage, bool, const std::string&) {
      if (stage == "102") mainMenuBuilt = true;
    };
  }
  // The game is shut down before the base fixture takes down what it runs on.
  void TearDown() override {
    GameEntry::shutdown();
    GameTest::TearDown();
  }
  bool mainMenuBuilt = false;
};

TEST_F(JumpPromotionViewsOnDemoChannel, TheMainMenusIconAsksAndStaysHiddenOnTheDemosRefusal) {
  GameEntry::createEntryObject();
  // Also stops on a failed start, so the failure is reported by the next check at once and not
  // after the full wait.
  ASSERT_TRUE(testing_support::runFramesUntil([this] { return mainMenuBuilt || GameEntry::failure(); }, 60));
  ASSERT_FALSE(GameEntry::failure()) << *GameEntry::failure();
  // The refusal arrives some frames after the menu is built. Checking visibility before this log
  // line would prove nothing, since the icon starts hidden.
  ASSERT_TRUE(testing_support::runFramesUntil([this] { return logs.contains("互推列表获取失败："); }));
  auto menu = Director::findPanel<Panel_zhuejiemian>();
  ASSERT_NE(menu, nullptr);
  auto* slot = UiDriver::findAs<platform::ui::GComponent>("CC_LLT_comJumpSingle", menu.get());
  ASSERT_NE(slot, nullptr);
  // The menu puts one promotion view in the slot, and the lookup below relies on it being child 0.
  ASSERT_EQ(slot->numChildren(), 1);
  auto* view = dynamic_cast<ViewJumpGameSingle*>(slot->getChildAt(0));
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->isLoaded());
  // Loaded but hidden: the view was built and its request was sent, and the refusal kept it from
  // being shown.
  EXPECT_FALSE(view->visible());
  EXPECT_TRUE(logs.contains("cmd = /c/openJump"));
}

}  // namespace
