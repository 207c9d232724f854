// The configuration-driven screen hooks: which focus changes request, keep or close the one
// native banner, when a screen's banner button shows, and the screen-time statistics stages.
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/app/StartupSeams.h"
#include "framework/data/CfgLoader.h"
#include "framework/data/vex_db.h"
#include "framework/ui/Director.h"
#include "framework/ui/PanelBase.h"
#include "framework/ui/ScreenAdHooks.h"
#include "platform/core/Application.h"
#include "platform/core/Frame.h"
#include "platform/ui/GRoot.h"
#include "tests/support/GameTest.h"
#include "tests/support/UiDriver.h"

using testing_support::UiDriver;

namespace {

// The first four panels are plain 300 x 200 boxes, and PanelBtn adds the banner button looked up
// by name below. PanelEdge is exactly the 1024 x 576 design size, so its children's x and y read
// directly as design coordinates.
const char* kPackage = R"({"name":"adt","items":[
  {"name":"PanelA","width":300,"height":200},
  {"name":"PanelB","width":300,"height":200},
  {"name":"PanelC","width":300,"height":200},
  {"name":"PanelBtn","width":300,"height":200,"children":[
    {"kind":"button","name":"buttonNativeBannerGo","url":"ui://adt/Btn","x":10,"y":10}]},
  {"name":"Btn","extension":"button","width":80,"height":30},
  {"name":"PanelEdge","width":1024,"height":576,"children":[
    {"kind":"component","name":"CC_LLT_comJumpSingle","url":"ui://adt/Slot","x":20,"y":30},
    {"kind":"button","name":"CC_LB_buttonNativeBannerGo","url":"ui://adt/Btn","x":400,"y":500}]},
  {"name":"Slot","width":60,"height":60}
]})";

// PanelA and PanelB have banner rows, PanelC has none; PanelA's focus time is stage 7.
const char* kCfg = R"({
  "ad_banner_int_ui_db": {
    "PanelA": {"viewName": "PanelA", "index": 1, "bannerEventId": "banner_a", "intEventId": "int_a"},
    "PanelB": {"viewName": "PanelB", "index": 2, "bannerEventId": "banner_b", "intEventId": "int_b"},
    "PanelBtn": {"viewName": "PanelBtn", "index": 3, "bannerEventId": "banner_btn", "intEventId": ""}
  },
  "ui_statis_duration_db": {"PanelA": {"viewName": "PanelA", "index": 7, "desc": "a"}},
  "jump_point_event_db": {"PanelEdge": {"viewName": "PanelEdge", "index": 4, "desc": "edge"}}
})";

// The layer is a template argument and the item a constructor argument, so each pairing below
// becomes its own default-constructible type. That is what Director::openPanel needs, since the
// tests pass it a type and no other data.
template <int Layer>
class Screen : public PanelBase {
 public:
  explicit Screen(std::string item) : url_("ui://adt/" + std::move(item)) { panelLayer = Layer; }
  std::string getSourceName() override { return url_; }
  std::string PANEL_NAME() override { return "test"; }
  void getExportNodeNames() override {}

 private:
  std::string url_;
};
// Types may share an item and differ in layer. A1 and A3 both show PanelA and so match the same
// banner row, which lets a case change the layer while the row stays the same.
struct A1 : Screen<PANEL_LAYER::UI> { A1() : Screen("PanelA") {} };
struct B1 : Screen<PANEL_LAYER::UI> { B1() : Screen("PanelB") {} };
struct C1 : Screen<PANEL_LAYER::UI> { C1() : Screen("PanelC") {} };
struct B2 : Screen<PANEL_LAYER::UI_TOP> { B2() : Screen("PanelB") {} };
struct A3 : Screen<PANEL_LAYER::FUNCTION> { A3() : Screen("PanelA") {} };
struct Edge : Screen<PANEL_LAYER::UI> { Edge() : Screen("PanelEdge") {} };
struct B5 : Screen<PANEL_LAYER::TOP> { B5() : Screen("PanelB") {} };
struct Btn1 : Screen<PANEL_LAYER::UI> { Btn1() : Screen("PanelBtn") {} };
// Stands in for the local banner screen.
struct LocalBanner : Screen<PANEL_LAYER::BOTTOM> { LocalBanner() : Screen("PanelC") {} };

class ScreenAdHooksTest : public testing_support::GameTest {
 protected:
  // Prepares the root, the configuration and the seams in that order. The seam lambdas are
  // assigned after ScreenAdHooks::install(), so the recording versions stand whatever install()
  // puts there. A failed ASSERT in here makes gtest skip the test body.
  void SetUp() override {
    GameTest::SetUp();
    platform::ui::GRoot::inst()->setContentScaleFactor(1024, 576);
    Director::init();
    // The answer is posted to the main thread instead of given inside the call, so a panel is not
    // loaded when openPanel returns. This is why open() has to run frames.
    ViewBase::packageLoader = [](const std::string&, std::function<void(bool)> done) {
      platform::Frame::postToMainThread([done] { done(UiDriver::addPackage(kPackage) != nullptr); });
    };
    ASSERT_TRUE(CfgLoader::loadText(kCfg));
    CfgLoader::loaded = true;  // as the start-up load leaves it
    // The banner cases wait 5 or 11 seconds to land on either side of this value of 10.
    db::vex_db::ad_banner_refresh_cd = 10;
    db::vex_db::b_banner_in_guide = 0;
    ScreenAdHooks::install();
    StartupSeams::isAllGuideFinished = [] { return true; };
    auto& ads = ScreenAdHooks::ads();
    // These lambdas read the fixture's fields at call time, so a test can change guiding or
    // inactive between two screens without installing the seams again.
    ads.isGuiding = [this] { return guiding; };
    // Ad points are active unless the test names them in the set, so an empty set means that all
    // are active.
    ads.checkActive = [this](const std::string& name, bool) { return !inactive.count(name); };
    // Each request is accepted, including the ones left out of the log, so the hook sees success
    // either way. Opening A1 therefore logs the single entry "open banner_a", although its row
    // also has an interstitial id.
    ads.dispatchAdv = [this](const std::string& name, const std::optional<std::string>&, bool ignoreCheck, bool) {
      // Interstitials (own check kept) are not what these tests follow.
      if (ignoreCheck) calls.push_back("open " + name);
      return true;
    };
    ads.closeAdv = [this](const std::string& name) { calls.push_back("close " + name); };
    // Stage events become one line each: stage 7 starting with reason 0 reads "start 7 0", and
    // ending without a pass reads "end 7 fail 0".
    StartupSeams::stageStart = [this](const std::string& stage, const std::string& reason) {
      stages.push_back("start " + stage + " " + reason);
    };
    StartupSeams::stageEnd = [this](const std::string& stage, bool pass, const std::string& reason) {
      stages.push_back("end " + stage + (pass ? " pass " : " fail ") + reason);
    };
  }


 public:
  // Opens a T and runs up to 120 frames until it is loaded, then one more so that work posted
  // during loading can run before the test looks. It uses EXPECT because gtest's ASSERT macros
  // cannot be used in a function that returns a value. It is public because openSecond calls it
  // from outside the class.
  template <class T>
  std::shared_ptr<T> open() {
    auto p = Director::openPanel<T>();
    platform::Frame::runUntil([&] { return p->isLoaded(); }, 120);
    EXPECT_TRUE(p->isLoaded());
    runFrames(1);
    return p;
  }

  bool guiding = false;
  std::set<std::string> inactive;
  std::vector<std::string> calls;
  std::vector<std::string> stages;
};

// One banner case: a first screen is focused, then after `wait` seconds a second one.
template <class T>
void openSecond(ScreenAdHooksTest& t) {
  // Gives each screen type the same plain function signature, so a table row can carry the type to
  // open as a function pointer.
  t.open<T>();
}

struct BannerCase {
  const char* name;
  void (*second)(ScreenAdHooksTest&);
  // Seconds between the two opens, measured against the refresh time of 10.
  float wait;
  std::set<std::string> inactive;  // ad points inactive when the second screen opens
  bool guidingThen;
  // The whole log since the start of the test, so each expected list begins with the first
  // screen's "open banner_a".
  std::vector<std::string> calls;
  // The id the hooks should have on record afterwards, empty once the banner has been closed
  // without a successor.
  std::string showing;
};

// gtest finds this by argument lookup and prints the case name in failures; without it the struct
// would be dumped as raw bytes.
void PrintTo(const BannerCase& c, std::ostream* os) { *os << c.name; }

class BannerHook : public ScreenAdHooksTest, public testing::WithParamInterface<BannerCase> {};

// The first screen opens with all ad points active and no guide, so banner_a is up in each case.
// The inactive set and the guide flag change only after the wait, so they act on the second focus
// change alone. The first check is an ASSERT because the rest means nothing without that banner.
TEST_P(BannerHook, FocusChangesKeepReplaceOrCloseTheOneBanner) {
  const auto& c = GetParam();
  open<A1>();
  ASSERT_EQ(calls, std::vector<std::string>{"open banner_a"});
  runSeconds(c.wait);
  inactive = c.inactive;
  guiding = c.guidingThen;
  c.second(*this);
  EXPECT_EQ(calls, c.calls);
  EXPECT_EQ(ScreenAdHooks::showingBannerAdvId, c.showing);
}

// With a wait of 5 the refresh time of 10 has not passed and banner_a stays; with 11 it is closed
// before banner_b is requested, and the order is checked. The inactive and guide cases wait just 1
// second, which shows that closing does not depend on the refresh time. The layer five and no-row
// cases also run with the guide on, which closes the banner for B1, and still expect no call. The
// lambda turns the names into test names, so they must stay unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Cases, BannerHook,
    testing::Values(
        BannerCase{"ScreenOnLayerThreeNeitherRequestsNorCloses", &openSecond<A3>, 11, {},
                   false, {"open banner_a"}, "banner_a"},
        BannerCase{"ScreenOnLayerFiveNeitherRequestsNorCloses", &openSecond<B5>, 11,
                   {"banner_a"}, true, {"open banner_a"}, "banner_a"},
        BannerCase{"SecondScreenWithinRefreshTimeKeepsTheFirstBanner", &openSecond<B1>, 5,
                   {}, false, {"open banner_a"}, "banner_a"},
        BannerCase{"SecondScreenAfterRefreshTimeReplacesIt", &openSecond<B1>, 11, {},
                   false, {"open banner_a", "close banner_a", "open banner_b"}, "banner_b"},
        BannerCase{"UpperUiLayerAlsoReplacesIt", &openSecond<B2>, 11, {}, false,
                   {"open banner_a", "close banner_a", "open banner_b"}, "banner_b"},
        BannerCase{"InactiveAdPointClosesTheShownBannerAtOnce", &openSecond<B1>, 1,
                   {"banner_b"}, false, {"open banner_a", "close banner_a"}, ""},
        BannerCase{"RunningGuideClosesTheShownBanner", &openSecond<B1>, 1, {}, true,
                   {"open banner_a", "close banner_a"}, ""},
        BannerCase{"ScreenWithoutARowKeepsTheBanner", &openSecond<C1>, 11, {"banner_a"},
                   true, {"open banner_a"}, "banner_a"}),
    [](const testing::TestParamInfo<BannerCase>& i) { return std::string(i.param.name); });

// The id may be recorded only when dispatchAdv returns true. This replacement refuses each
// request, so the record must still be empty after a screen with a banner row took the focus.
TEST_F(ScreenAdHooksTest, RefusedBannerRequestLeavesNoBannerRecorded) {
  ScreenAdHooks::ads().dispatchAdv = [this](const std::string& name, const std::optional<std::string>&, bool, bool) {
    calls.push_back("open " + name);
    return false;
  };
  open<A1>();
  EXPECT_EQ(ScreenAdHooks::showingBannerAdvId, "");
}

// The banner button of a screen follows the switch and ratio lists and the local banner screen.
struct ButtonCase {
  const char* name;
  // Banner row indices that are switched on; PanelBtn's row has index 3.
  std::vector<int> switches;
  // Matched to switches by position. With {1, 3} and {82, 50}, index 3 sits at position 1 and its
  // ratio is 50.
  std::vector<int> ratios;
  bool bannerOpen;
  bool shown;
};

void PrintTo(const ButtonCase& c, std::ostream* os) { *os << c.name; }

class BannerButton : public ScreenAdHooksTest, public testing::WithParamInterface<ButtonCase> {};

// The lists and the banner lookup are set before the screen opens, because the hooks act when it
// gets the focus. Without an open banner the shared pointer is empty and the lookup returns null.
// The button must exist in either outcome; just its visibility differs.
TEST_P(BannerButton, ShowsOnlyWhenEnabledAndTheLocalBannerIsUp) {
  const auto& c = GetParam();
  db::vex_db::ad_banner_switchs = c.switches;
  db::vex_db::ad_banner_ratios = c.ratios;
  std::shared_ptr<LocalBanner> banner;
  if (c.bannerOpen) banner = open<LocalBanner>();
  ScreenAdHooks::ads().findLocalBanner = [&banner]() -> PanelBase* { return banner.get(); };
  auto screen = open<Btn1>();
  runFrames(3);
  auto* button = UiDriver::find("buttonNativeBannerGo", screen->resTransform());
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->visible(), c.shown);
}

// Each hidden case breaks one condition. With ratios {82} there is no entry at position 1 for
// index 3, and with {82, 0} the entry is zero. With switches {1, 2} index 3 is missing. In the
// last case {3} and {50} would allow the button, so the absent banner alone hides it.
INSTANTIATE_TEST_SUITE_P(
    Cases, BannerButton,
    testing::Values(ButtonCase{"RatioListShorterThanSwitchListHidesIt", {1, 3}, {82}, true, false},
                    ButtonCase{"EnabledRowWithBannerShowsIt", {1, 3}, {82, 50}, true, true},
                    ButtonCase{"ZeroRatioHidesIt", {1, 3}, {82, 0}, true, false},
                    ButtonCase{"RowNotInSwitchListHidesIt", {1, 2}, {82, 50}, true, false},
                    ButtonCase{"NoLocalBannerHidesIt", {3}, {50}, false, false}),
    [](const testing::TestParamInfo<ButtonCase>& i) { return std::string(i.param.name); });

// PanelA's row gives stage 7. Losing the focus ends the stage as not passed, and regaining it when
// B closes starts it afresh. The log is not cleared in between, so each check repeats the earlier
// entries and would also catch an extra one.
TEST_F(ScreenAdHooksTest, FocusStartsAndEndsTheScreensStatisticsStage) {
  auto a = open<A1>();
  EXPECT_EQ(stages, std::vector<std::string>{"start 7 0"});
  auto b = open<B1>();  // takes the focus; B has no stage
  EXPECT_EQ(stages, (std::vector<std::string>{"start 7 0", "end 7 fail 0"}));
  Director::closePanel(b.get());
  // Closing hands the focus on over the following frames, so the log is read after a few of them.
  runFrames(5);
  EXPECT_EQ(stages, (std::vector<std::string>{"start 7 0", "end 7 fail 0", "start 7 0"}));
  Director::closePanel(a.get());
  runFrames(5);
  EXPECT_EQ(stages, (std::vector<std::string>{"start 7 0", "end 7 fail 0", "start 7 0", "end 7 fail 0"}));
}

// SetUp has already parsed the rows, so the flag alone holds the hooks back. PanelA would
// otherwise produce both a banner request and a stage start.
TEST_F(ScreenAdHooksTest, HooksDoNothingBeforeTheConfigurationIsLoaded) {
  CfgLoader::loaded = false;
  open<A1>();
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(stages.empty());
}

}  // namespace

namespace {

// The cross-promotion slot hugs the top-left edges and the banner button the bottom edge: on a
// wide screen by half the extra width, on a tall one by half the extra height (up to 648).
TEST_F(ScreenAdHooksTest, EdgeNodesMoveWithTheScreensExtraWidthAndHeight) {
  // For 2340 x 1080 the height decides the scale: 1080 / 576 = 1.875, and 2340 / 1.875 = 1248,
  // which leaves (1248 - 1024) / 2 = 112. For 1024 x 768 the scale is 1, and the height counts up
  // to 648, which gives (648 - 576) / 2 = 36.
  struct Case {
    int screenW, screenH;
    float slotX, slotY, buttonX, buttonY;
  } cases[] = {
      {1280, 720, 20, 30, 400, 500},          // the design's own shape: nothing moves
      {2340, 1080, 20 - 112, 30, 400, 500},   // 1248 x 576: 112 more on each side
      {1024, 768, 20, 30 - 36, 400, 500 + 36},  // 1024 x 768, counted up to 648: 36 more
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.screenW);
    // The screen size goes first, so the scale factor call works from the new size, and the panel
    // opens last so that its nodes are placed for that size.
    platform::Screen::setSize(c.screenW, c.screenH);
    platform::ui::GRoot::inst()->setContentScaleFactor(1024, 576);
    auto panel = open<Edge>();
    auto* root = panel->resTransform();
    ASSERT_TRUE(root);
    auto* slot = root->getChild("CC_LLT_comJumpSingle");
    auto* button = root->getChild("CC_LB_buttonNativeBannerGo");
    ASSERT_TRUE(slot && button);
    EXPECT_FLOAT_EQ(slot->x(), c.slotX);
    EXPECT_FLOAT_EQ(slot->y(), c.slotY);
    EXPECT_FLOAT_EQ(button->x(), c.buttonX);
    EXPECT_FLOAT_EQ(button->y(), c.buttonY);
    // Each round opens a fresh panel whose nodes start at the package's coordinates. The old one
    // is given two frames to go before the size changes again.
    panel->close(true);
    runFrames(2);
  }
}

}  // namespace
