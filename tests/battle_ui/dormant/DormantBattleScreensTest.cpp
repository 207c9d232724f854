// The battle screens and widgets that no play path reaches: the item offer and its alert, the
// not-enough screen, the hit-number screen and the rising number of alertNumber; the timing bar,
// the drawing pad, the experience counter and the property row.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "battle/actors/Hero.h"
#include "battle/controller/GameManager.h"
#include "battle/world/PropReader.h"
#include "battle_ui/dormant/CustomDrawPanel.h"
#include "battle_ui/dormant/CustomExpBar.h"
#include "battle_ui/dormant/CustomPropItem.h"
#include "battle_ui/dormant/CustomRaidBar.h"
#include "battle_ui/dormant/CustomScoreBar.h"
#include "battle_ui/dormant/PanelItemGet.h"
#include "battle_ui/dormant/PanelNoGold.h"
#include "battle_ui/dormant/PanelNumber.h"
#include "framework/core/Pool.h"
#include "framework/data/db.h"
#include "framework/ui/mgrAlert.h"
#include "platform/core/Log.h"
#include "platform/ui/GBasic.h"
#include "platform/ui/GButton.h"
#include "platform/ui/LineMesh.h"
#include "platform/ui/UIPackage.h"
#include "tests/battle_ui/HudFixture.h"
#include "tests/support/UiDriver.h"

namespace {

using platform::Vector2;

// Both suite names share this fixture: the alias below only groups the widget tests under a name
// of their own. Each test gets a battle and the "main" package, from which make() builds widgets.
class DormantBattleScreens : public hud_test::HudTest {
 protected:
  void SetUp() override {
    HudTest::SetUp();
    setUpBattle();
    testing_support::UiDriver::addShippedPackage("main");
    // The count is static and outlives a test. APlayDuringAPlayOnlyWarns ends with a bar still
    // playing and the count at 1, which would otherwise carry over into the next test.
    CustomScoreBar::scoreCount = 0;
  }
  void TearDown() override {
    // The pool is shared by the whole process; a bar left in it would break the check for exactly
    // one pooled bar.
    Pool::Inst().clearByKey<CustomScoreBar>(CustomScoreBar::kPoolKey);
    HudTest::TearDown();
  }
  // Gives null when the package lacks the item or builds it as another class. The expectation
  // reports this but does not stop the test, so a caller that needs to stop asserts the result
  // itself.
  template <class T>
  static std::shared_ptr<T> make(const char* url) {
    auto obj = std::dynamic_pointer_cast<T>(platform::ui::UIPackage::createObjectFromURL(url));
    EXPECT_NE(obj, nullptr) << url;
    return obj;
  }
};
using DormantBattleWidgets = DormantBattleScreens;

TEST_F(DormantBattleScreens, TheItemOfferShowsFiveHundredAndTheItemsIconAndGivingUpCloses) {
  // Needed by the two tests that go through mgrAlert; the others open their panel or build their
  // widget directly.
  compose::installSeams();
  // Whichever item comes first will do, since its icon is compared with its own row. The table
  // must not be empty.
  const std::string itemId = db::get_item_db_map().begin()->first;
  mgrAlert::alertSuit(itemId);
  runFrames(60);
  auto offer = Director::findPanel<PanelItemGet>();
  ASSERT_NE(offer, nullptr);
  EXPECT_EQ(offer->panelLayer, PANEL_LAYER::UI_TOP);
  EXPECT_EQ(offer->PANEL_NAME(), "无效界面");
  EXPECT_EQ(offer->moreCoinCount->text(), "500");
  EXPECT_EQ(offer->icon_item->url(), db::get_item_db(itemId)->icon);
  // The ad button does nothing; give up closes.
  ASSERT_TRUE(testing_support::UiDriver::click(offer->btn_ad));
  // Time for a close to take effect, so that finding the panel afterwards means the button really
  // left it open.
  runFrames(30);
  EXPECT_NE(Director::findPanel<PanelItemGet>(), nullptr);
  ASSERT_TRUE(testing_support::UiDriver::click(offer->btn_giveup));
  runFrames(60);
  EXPECT_EQ(Director::findPanel<PanelItemGet>(), nullptr);
}

TEST_F(DormantBattleScreens, TheNotEnoughScreenOnlyCloses) {
  auto screen = Director::openPanel<PanelNoGold>();
  runFrames(60);
  ASSERT_TRUE(screen->isLoaded());
  ASSERT_TRUE(testing_support::UiDriver::click(screen->btn_receive));
  runFrames(30);
  EXPECT_NE(Director::findPanel<PanelNoGold>(), nullptr);
  ASSERT_TRUE(testing_support::UiDriver::click(screen->button_close));
  runFrames(60);
  EXPECT_EQ(Director::findPanel<PanelNoGold>(), nullptr);
}

TEST_F(DormantBattleScreens, AHitTakesABarFromThePoolAndLeavesIt) {
  auto screen = Director::openPanel<PanelNumber>();
  runFrames(10);
  ASSERT_TRUE(screen->isLoaded());
  // Dispatched at once, so the bar can be checked without running a frame.
  QFEventDispatcher::DispatchEventImm(PanelNumber::kHitMessage);
  ASSERT_NE(screen->lastBar, nullptr);
  EXPECT_FALSE(screen->lastBar->isPlaying);
  EXPECT_EQ(screen->lastBar->parent(), nullptr);
}

TEST_F(DormantBattleScreens, AlertNumberPlaysAPlusValueOnTheTopLayerThenPoolsTheBar) {
  compose::installSeams();
  mgrAlert::alertNumber({300, 200});
  auto* layer = Director::getLayer(PANEL_LAYER::TOP);
  ASSERT_NE(layer, nullptr);
  CustomScoreBar* bar = nullptr;
  // The bar is searched for among the top layer's children, as other objects may share that layer.
  for (int i = 0; i < layer->numChildren() && !bar; ++i) bar = dynamic_cast<CustomScoreBar*>(layer->getChildAt(i));
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(bar->isPlaying);
  EXPECT_EQ(CustomScoreBar::scoreCount, 1);
  const std::string text = bar->score->text();
  // A plus sign and four digits. Fatal, because the lines below index and parse the text.
  ASSERT_EQ(text.size(), 5u);
  EXPECT_EQ(text[0], '+');
  const int value = std::stoi(text.substr(1));
  EXPECT_GE(value, 1000);
  EXPECT_LE(value, 9999);
  // Grown in 0.2 s, back at the top from 0.4 s to 0.7 s, then pooled.
  runFrames(15);
  EXPECT_NEAR(bar->scaleX(), 1.0f, 0.02f);
  runFrames(30);
  EXPECT_FALSE(bar->isPlaying);
  EXPECT_FLOAT_EQ(bar->y(), 0);
  EXPECT_EQ(CustomScoreBar::scoreCount, 0);
  EXPECT_EQ(Pool::Inst().countOf(CustomScoreBar::kPoolKey), 1u);
}

TEST_F(DormantBattleWidgets, APlayDuringAPlayOnlyWarns) {
  auto bar = make<CustomScoreBar>(CustomScoreBar::URL);
  bar->play(10, 20, 1234);
  runFrames(5);
  // Taken in mid-flight. No frame runs between here and the checks, so any difference in y would
  // come from the second call.
  const float y = bar->y();
  platform::LogCapture log;
  bar->play(50, 60, 4321);
  EXPECT_TRUE(log.contains(CustomScoreBar::kBusyWarning));
  EXPECT_EQ(bar->score->text(), "+1234");
  EXPECT_FLOAT_EQ(bar->startX, 10);
  EXPECT_FLOAT_EQ(bar->y(), y);
  // The refused call is not counted either; otherwise the count would be 2 with one bar playing.
  EXPECT_EQ(CustomScoreBar::scoreCount, 1);
}

TEST_F(DormantBattleWidgets, TheTimingBarStopsInTheZoneOfItsCursor) {
  struct Case {
    float x;
    int zone;
  };
  // A limit belongs to the zone above it: 54.9 is still zone 0 and 55 is already zone 1.
  for (const Case& c : {Case{125, 2}, Case{400, 4}, Case{10, 0}, Case{54.9f, 0}, Case{55, 1}, Case{334, 4}})
    EXPECT_EQ(CustomRaidBar::zoneOf(c.x), c.zone) << c.x;
  // Not registered by the game: the test builds its class for the item itself.
  platform::ui::UIObjectFactory::setPackageItemExtension(CustomRaidBar::URL,
                                                          [] { return std::make_shared<CustomRaidBar>(); });
  // The class has to be registered before this call, or the cast in make() gives null.
  auto bar = make<CustomRaidBar>(CustomRaidBar::URL);
  ASSERT_NE(bar, nullptr);
  EXPECT_FALSE(bar->isStoped());
  runFrames(30);
  const float swung = bar->spriteCuser->x();
  EXPECT_LT(swung, 390);  // the cursor is on its way to 0
  const int zone = bar->stop();
  EXPECT_TRUE(bar->isStoped());
  EXPECT_EQ(zone, CustomRaidBar::zoneOf(bar->spriteCuser->x()));
  runFrames(30);
  // Compared with the place read before stop(), so stopping neither moves the cursor on nor lets
  // it drift later.
  EXPECT_FLOAT_EQ(bar->spriteCuser->x(), swung);
}

TEST_F(DormantBattleWidgets, TheDrawingPadAddsPointsTwoDistancesApartAndRefusesNearOnes) {
  auto pad = make<CustomDrawPanel>(CustomDrawPanel::URL);
  ASSERT_FLOAT_EQ(pad->distance, 16);
  // The first point has nothing to be joined to: it is stored alone and the line mesh is created
  // with it.
  EXPECT_TRUE(pad->draw({100, 100}));
  ASSERT_NE(pad->lineMesh, nullptr);
  EXPECT_FLOAT_EQ(pad->lineMesh->lineWidth, 16);
  EXPECT_TRUE(pad->lineMesh->roundEnds);
  // 100 away: 100 / 32 rounds to 3 steps.
  EXPECT_TRUE(pad->draw({200, 100}));
  // The first point plus three, at x 133.3, 166.7 and 200.
  EXPECT_EQ(pad->pointList.size(), 4u);
  EXPECT_EQ(pad->lineMesh->points.size(), 4u);
  EXPECT_TRUE(pad->lineMesh->needsRedraw);
  // Back over the first stretch: every step lies within 16 of a point already there.
  EXPECT_FALSE(pad->draw({110, 100}));
  EXPECT_EQ(pad->pointList.size(), 4u);
  // 5 across and 10 down from (200, 100) is about 11.2 away, less than 16.
  EXPECT_FALSE(pad->addPoint({205, 110}));
  // World points: mirrored x about the middle, 0.3 / distance per unit.
  pad->clear();
  EXPECT_TRUE(pad->pointList.empty());
  // One unit is 0.3 / 16 = 0.01875, so 16 right of the middle gives -0.3 and 32 below it gives
  // 0.6: only x changes sign.
  pad->addPoint({pad->touchNode->width() / 2 + 16, pad->touchNode->height() / 2 + 32});
  auto world = pad->getWorldPointList();
  ASSERT_EQ(world.size(), 1u);
  EXPECT_NEAR(world[0].x, -0.3f, 1e-5);
  EXPECT_NEAR(world[0].y, 0.6f, 1e-5);
}

TEST_F(DormantBattleWidgets, TheDrawingPadDrawsATouchAndIgnoresMovesOutsideItsNode) {
  auto pad = make<CustomDrawPanel>(CustomDrawPanel::URL);
  platform::ui::GRoot::inst()->addChild(pad);
  // Moved off the origin so that local and root coordinates differ and the pad has to convert the
  // touch.
  pad->setXY(100, 100);
  watch(CustomDrawPanel::kDrawStart);
  watch(CustomDrawPanel::kDrawStop);
  auto* root = platform::ui::GRoot::inst();
  auto at = [&](float x, float y) { return pad->touchNode->localToRoot({x, y}); };
  root->touchBegin(at(50, 50));
  EXPECT_EQ(seenCount(CustomDrawPanel::kDrawStart), 1);
  ASSERT_EQ(pad->pointList.size(), 1u);
  root->touchMove(at(150, 50));
  // The move is 100 long, so it adds three points to the first, as in the test above.
  EXPECT_EQ(pad->pointList.size(), 4u);
  // Outside the node (its width is 400): nothing more.
  root->touchMove(at(450, 50));
  EXPECT_EQ(pad->pointList.size(), 4u);
  // The finger is lifted outside the node, and the stop message is still sent.
  root->touchEnd(at(450, 50));
  EXPECT_EQ(seenCount(CustomDrawPanel::kDrawStop), 1);
}

TEST_F(DormantBattleWidgets, TheExperienceCounterShowsTheWholeExperienceEveryFrame) {
  auto bar = make<CustomExpBar>(CustomExpBar::URL);
  // The fraction is cut off, not rounded: 41.9 shows as 41.
  GameManager::curExp = 41.9f;
  bar->onUpdate();
  EXPECT_EQ(bar->textValue->text(), "41");
}

TEST_F(DormantBattleWidgets, ThePropertyRowShowsTheDeclaredNameTheHerosValueAndTheIcon) {
  auto hero = HeroData::create("1");
  auto row = make<CustomPropItem>(CustomPropItem::URL);
  // Index 3 is the movement speed property, and the row shows the enumerator's own name as its
  // label.
  row->setData(3, *hero);
  EXPECT_EQ(row->textName->text(), "移动速度");
  EXPECT_EQ(row->textValue->text(), PropReader::getFromHero(PropIndex::移动速度, *hero));
  EXPECT_EQ(row->spriteIcon->url(), PropReader::getIcon(PropIndex::移动速度));
  // This hero belongs to the test and not to the battle, so the test disposes it.
  hero->dispose();
}

}  // namespace
