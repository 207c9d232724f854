/*
 * Raises short-lived feedback through mgrAlert (toasts, flying coins, item tips, a dialog, a
 * restarted icon) and checks what appears and when it goes. Results are read from the toast list,
 * the children of a Director layer or the Pool, since the alert calls hand nothing back to the
 * tests. Time moves only through runSeconds and runFrames, so the steps between two alerts are
 * part of each case. Item and language rows must be added before the alert that looks them up.
 */
#include <gtest/gtest.h>

#include "framework/core/Pool.h"
#include "framework/data/db.h"
#include "framework/ui/IconAnim.h"
#include "framework/ui/PanelDialog.h"
#include "framework/ui/ViewTipIcon.h"
#include "framework/ui/ViewTipItem.h"
#include "framework/ui/mgrAlert.h"
#include "platform/ui/GRoot.h"
#include "tests/support/ScreensFixture.h"

using testing_support::UiDriver;

namespace {

class FeedbackTest : public ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    ViewTipItem::init();
  }
  void loadBase() {
    UiDriver::addShippedPackage("base");
  }
  void addItem(const std::string& id, const std::string& name, const std::string& icon) {
    // The tables are created by whichever helper runs first, so addItem and addText can be called
    // in any order and fill the same set.
    if (!db::allDbs) db::allDbs = std::make_shared<db::AllDbType>();
    auto row = std::make_shared<db_d::item_db>();
    row->id = id;
    row->name = name;
    row->icon = icon;
    db::allDbs->item_db.set(id, row);
  }
  void addText(const std::string& id, const std::string& text) {
    if (!db::allDbs) db::allDbs = std::make_shared<db::AllDbType>();
    auto row = std::make_shared<db_d::language_db>();
    row->id = id;
    // All three languages get the same text, so the expected strings do not depend on the language
    // in use.
    row->chinese = row->english = row->fanti = text;
    db::allDbs->language_db.set(id, row);
  }
  void TearDown() override {
    // The tables are global; without the reset, rows of one test would be found by the next, and
    // the case without a coin row would depend on test order.
    db::allDbs.reset();
    ScreensTest::TearDown();
  }
  // Positions come in list order, newest toast first. Finished toasts stay in the list for reuse,
  // so they have to be filtered out by isDone.
  static std::vector<float> shownYs() {
    std::vector<float> ys;
    for (auto& t : ViewTipItem::items())
      if (!t->isDone) ys.push_back(t->y());
    return ys;
  }
};

TEST_F(FeedbackTest, FiveToastsStackFourAndReuseTheOldest) {
  loadBase();
  for (const char* t : {"one", "two", "three", "four"}) mgrAlert::alertText(t);
  // The newest toast is at -50 and each older one is 70 further up: -120, -190, -260.
  EXPECT_EQ(shownYs(), (std::vector<float>{-50, -120, -190, -260}));
  auto* oldest = ViewTipItem::items().back().get();
  EXPECT_EQ(oldest->m_text, "one");
  mgrAlert::alertText("five");
  ASSERT_EQ(ViewTipItem::items().size(), 4u);
  // The fifth text goes into the oldest toast object, which moves to the front; "two" becomes the
  // oldest and the list stays at four.
  EXPECT_EQ(ViewTipItem::items().front().get(), oldest);
  EXPECT_EQ(oldest->textLabel->text(), "five");
  EXPECT_EQ(ViewTipItem::items().back()->m_text, "two");
  EXPECT_EQ(shownYs(), (std::vector<float>{-50, -120, -190, -260}));
  EXPECT_EQ(ViewTipItem::center()->numChildren(), 4);
  runSeconds(2.6f);
  EXPECT_TRUE(shownYs().empty());
  EXPECT_FALSE(oldest->visible());
}

TEST_F(FeedbackTest, SameTextTwicePulsesOneToastAgain) {
  loadBase();
  mgrAlert::alertText("hello");
  runSeconds(1.5f);
  mgrAlert::alertText("hello");
  ASSERT_EQ(ViewTipItem::items().size(), 1u);
  auto* t = ViewTipItem::items().front().get();
  // A scale of 0 right after the second call shows that the pop-in animation has started over on
  // the same toast.
  EXPECT_FLOAT_EQ(t->animNode->scaleX(), 0.0f);
  runSeconds(1.5f);  // past the first toast's end: still shown
  EXPECT_FALSE(t->isDone);
  EXPECT_FLOAT_EQ(t->animNode->scaleX(), 1.0f);
  // This makes 2.5 s since the second call, so the restarted lifetime has run out as well.
  runSeconds(1.0f);
  EXPECT_TRUE(t->isDone);
}

TEST_F(FeedbackTest, WideTextIsScaledToTheScreenWidth) {
  loadBase();
  mgrAlert::alertText(std::string(200, 'w'));  // 200 x 12 = 2400 wide at font size 24
  auto* t = ViewTipItem::items().front().get();
  auto* label = dynamic_cast<platform::ui::GTextField*>(t->textLabel);
  ASSERT_NE(label, nullptr);
  // textWidth is the unscaled width, so it has to be multiplied by the scale to get the width on
  // screen.
  EXPECT_NEAR(label->textWidth() * label->scaleX(), platform::ui::GRoot::inst()->width(), 0.01);
}

TEST_F(FeedbackTest, ToastBeforeTheBasePackageShowsOnceItIsLoaded) {
  mgrAlert::alertText("early");
  auto* t = ViewTipItem::items().front().get();
  // loadBase is left out here, so the toast is already listed but has no nodes yet; its text has
  // to be kept until the build.
  EXPECT_FALSE(t->isLoaded());
  runFrames(2);  // the package arrives
  ASSERT_TRUE(t->isLoaded());
  EXPECT_EQ(t->textLabel->text(), "early");
  EXPECT_FALSE(t->isDone);
}

TEST_F(FeedbackTest, CoinsFlyOnlyForAPositiveCountAndReturnToThePool) {
  addItem("2", "coin", "ui://main/white");
  mgrAlert::currencyWorldPos = {900, 40};
  auto* layer = Director::getLayer(PANEL_LAYER::UI_TOP);
  int before = layer->numChildren();
  mgrAlert::alertCoinToCurrency(0.5f, 100, 100, 0);
  mgrAlert::alertCoinToCurrency(0.5f, 100, 100, -3);
  EXPECT_EQ(layer->numChildren(), before);
  mgrAlert::alertCoinToCurrency(0.5f, 100, 100, 3);
  EXPECT_EQ(layer->numChildren(), before + 3);
  runSeconds(1.2f);
  EXPECT_EQ(layer->numChildren(), before);
  // The three icons that left the layer are kept under the pool key for the next flight.
  EXPECT_EQ(Pool::Inst().countOf(IconAnim::kPoolKey), 3u);
}

TEST_F(FeedbackTest, NoCoinRowMeansNoFlight) {
  auto* layer = Director::getLayer(PANEL_LAYER::UI_TOP);
  int before = layer->numChildren();
  mgrAlert::alertCoinToCurrency(0.5f, 100, 100, 3);
  EXPECT_EQ(layer->numChildren(), before);
}

TEST_F(FeedbackTest, NotEnoughAndItemTextsUseTheirLanguageRows) {
  loadBase();
  // The item name is itself a key into the language table, so the toast shows "Gem" and not
  // "i_gem".
  addItem("5", "i_gem", "");
  addText("i_gem", "Gem");
  addText("47", "Not enough {0}");
  addText("48", "Got {0} x{1}");
  mgrAlert::alertNoEnough("5");
  // An item id without a row yields no toast, so this call adds nothing to the expected list.
  mgrAlert::alertNoEnough("missing");
  // The same id appears twice to show that amounts are not added up: there is one toast for 3 and
  // one for 4.
  std::vector<ItemInfo> items{{"5", 3, ""}, {"5", 4, ""}};
  mgrAlert::alertItemsByText(&items);
  mgrAlert::alertItemsByText(nullptr);
  std::vector<std::string> texts;
  for (auto& t : ViewTipItem::items()) texts.push_back(t->m_text);
  // The list is newest first, so the texts appear in the reverse order of the calls.
  EXPECT_EQ(texts, (std::vector<std::string>{"Got Gem x4", "Got Gem x3", "Not enough Gem"}));
}

TEST_F(FeedbackTest, DialogOpensWithTheGivenActions) {
  int yes = 0;
  mgrAlert::alertDialog("Sure?", [&] { ++yes; }, nullptr);
  runFrames(40);
  auto d = Director::findPanel<PanelDialog>();
  ASSERT_TRUE(d);
  EXPECT_EQ(d->text_desc->text(), "Sure?");
  EXPECT_FALSE(d->button_no->visible());
  UiDriver::click(d->button_yes);
  EXPECT_EQ(yes, 1);
}

TEST_F(FeedbackTest, DownTextRestartsOneIconAndRemovesIt1_3sAfterTheLastCall) {
  mgrAlert::alertDownText(1);
  IconAnim* icon = mgrAlert::downTextIcon();
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->loader()->url(), "ui://main/mark_01");
  runSeconds(0.5f);
  mgrAlert::alertDownText(2);
  EXPECT_EQ(mgrAlert::downTextIcon(), icon);
  // The second call was 1.0 s ago, so the icon is still attached; 0.4 s later it is past the 1.3 s
  // limit.
  runSeconds(1.0f);  // 1.5 s after the first call
  EXPECT_NE(icon->parent(), nullptr);
  runSeconds(0.4f);
  EXPECT_EQ(icon->parent(), nullptr);
}

TEST_F(FeedbackTest, ItemTipIconShowsASignedAmountAtTheCentreAndGoes) {
  loadBase();
  addItem("5", "i_gem", "ui://main/white");
  // With 0, 0 as the last two arguments the tip's x is half the root width.
  mgrAlert::alertItemTipIcon("5", -5, 0, 0);
  auto* layer = Director::getLayer(PANEL_LAYER::TOP);
  ViewTipIcon* tip = nullptr;
  for (auto& c : layer->children())
    if (auto* v = dynamic_cast<ViewTipIcon*>(c.get())) tip = v;
  ASSERT_NE(tip, nullptr);
  EXPECT_FLOAT_EQ(tip->x(), platform::ui::GRoot::inst()->width() / 2);
  EXPECT_EQ(tip->labelAmount->text(), "-5");
  tip->fillData("5", 0);
  // Zero is given a plus sign; the minus in "-5" comes from the number itself.
  EXPECT_EQ(tip->labelAmount->text(), "+0");
  // The tip is destroyed while time runs, so a handle is taken first; the raw pointer must not be
  // used after that.
  auto weak = tip->handle<ViewTipIcon>();
  runSeconds(1.5f);
  EXPECT_FALSE(weak);
}

TEST_F(FeedbackTest, WaitPrefabAlwaysHidesTheWaitAndCallsBack) {
  bool called = false;
  mgrAlert::alertWaitPrefab("Assets/Game/prefab/none.prefab", [&] { called = true; });
  // The wait reason is already set when the call returns, before a frame has run.
  EXPECT_TRUE(Director::waitRouters().count("load_res"));
  runFrames(3);
  EXPECT_TRUE(called);
  EXPECT_FALSE(Director::waitRouters().count("load_res"));
}

}  // namespace
