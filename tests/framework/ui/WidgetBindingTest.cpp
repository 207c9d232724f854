/*
 * Builds small widgets from an in-memory UI package and drives them with simulated touches, to pin
 * down how widget classes are tied to package items. The fixture loads the package, maps two item
 * URLs to test classes and records the click sounds asked for; build() then creates a widget by
 * URL and puts it on the root. While being created, the widget looks up its nodes by name,
 * attaches the button handler and, if that succeeds, reaches onCreate. The tests then read its
 * counters. The package and the mappings must be in place before the first build.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/audio/mgrLanguage.h"
#include "framework/ui/CustomButton.h"
#include "framework/ui/CustomComponent.h"
#include "framework/ui/ExportViewTool.h"
#include "framework/ui/RegisterFui.h"
#include "framework/ui/ScaleButton.h"
#include "platform/core/Time.h"
#include "platform/ui/Controller.h"
#include "platform/ui/GButton.h"
#include "platform/ui/GRoot.h"
#include "platform/ui/GTween.h"
#include "platform/ui/UIPackage.h"
#include "tests/support/GameTest.h"
#include "tests/support/UiDriver.h"

using namespace platform::ui;
using testing_support::UiDriver;

namespace {

// Child order matters here: CustomGo lists "box", whose own cc_label says "deep", before its
// direct cc_label, so a depth-first search and a search of direct children first give different
// answers. CustomNoGo has no cc_btnGo, and i18n has just the pages 0 and 1, which leaves index 2
// without a page.
const char* kPackage = R"({
  "name": "wtest",
  "items": [
    {"name": "Button", "type": "component", "extension": "button", "width": 100, "height": 40,
     "controllers": [{"name": "button", "pages": ["up", "down"]}],
     "children": [{"kind": "text", "name": "title", "width": 100, "height": 40}]},
    {"name": "Box", "type": "component", "width": 200, "height": 100,
     "children": [{"kind": "text", "name": "cc_label", "text": "deep"}]},
    {"name": "CustomGo", "type": "component", "width": 300, "height": 200,
     "controllers": [{"name": "i18n", "pages": ["cn", "en"]}],
     "children": [
       {"kind": "component", "name": "box", "url": "ui://wtest/Box"},
       {"kind": "text", "name": "cc_label", "text": "direct", "y": 120},
       {"kind": "button", "name": "cc_btnGo", "url": "ui://wtest/Button", "x": 10, "y": 150}
     ]},
    {"name": "CustomNoGo", "type": "component", "width": 300, "height": 200,
     "children": [{"kind": "text", "name": "cc_label"}]},
    {"name": "Holder", "type": "component", "width": 600, "height": 400,
     "children": [{"kind": "component", "name": "inner", "url": "ui://wtest/CustomGo", "x": 50, "y": 50}]}
  ]
})";

// A widget as a generated binding would read: one text, one button with its handler.
class CustomGo : public CustomComponent {
 public:
  GObject* label = nullptr;
  GButton* btnGo = nullptr;
  int clicks = 0;
  // Stays 0 when binding fails, which is how a test sees that onCreate was not reached.
  int created = 0;
  std::string getSourceName() override { return "ui://wtest/CustomGo"; }
  void getExportNodeNames() override {
    // Names are given without the "cc_" that the package nodes carry: "label" finds cc_label.
    label = ExportViewTool::bind<GObject>(*this, "label");
    btnGo = ExportViewTool::bindButton(*this, "btnGo", [this] { on_click_btnGo(); });
  }
  void onCreate() override { ++created; }
  void on_click_btnGo() { ++clicks; }
};

// Inherits the lookups of CustomGo, so it asks for btnGo on an item that has none.
class CustomNoGo : public CustomGo {
 public:
  std::string getSourceName() override { return "ui://wtest/CustomNoGo"; }
};

class WidgetBinding : public testing_support::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    GRoot::inst()->setContentScaleFactor(1024, 576);
    ASSERT_NE(UiDriver::addPackage(kPackage, "Assets/Game/fgui/wtest/wtest"), nullptr);
    UIObjectFactory::setPackageItemExtension("ui://wtest/CustomGo", [] { return std::make_shared<CustomGo>(); });
    UIObjectFactory::setPackageItemExtension("ui://wtest/CustomNoGo", [] { return std::make_shared<CustomNoGo>(); });
    RegisterFui::registerClass();
    ExportViewTool::playSound = [this](const std::string& s) { sounds.push_back(s); };
  }
  // Returns null if the item was not built as a CustomGo; CustomNoGo passes the cast because it
  // derives from it.
  std::shared_ptr<CustomGo> build(const std::string& url = "ui://wtest/CustomGo") {
    auto w = std::dynamic_pointer_cast<CustomGo>(UIPackage::createObjectFromURL(url));
    if (w) GRoot::inst()->addChild(w);
    return w;
  }
  // Takes an absolute time and turns it into the frame's delta, so successive calls need times
  // that do not go backwards.
  void clickAt(float t, GObject* o) {
    platform::Time::beginFrame(t - platform::Time::time());
    UiDriver::click(o);
  }
  std::vector<std::string> sounds;
};

TEST_F(WidgetBinding, FindsDepthFirstSoADeepMatchInAnEarlierChildWins) {
  auto w = build();
  ASSERT_TRUE(w);
  ASSERT_NE(w->label, nullptr);
  EXPECT_EQ(w->label->text(), "deep");
  EXPECT_EQ(ExportViewTool::findExport(*w, "nothing"), nullptr);
}

TEST_F(WidgetBinding, MissingRequiredButtonFailsTheBuildWithItsName) {
  auto w = build("ui://wtest/CustomNoGo");
  ASSERT_TRUE(w);
  EXPECT_FALSE(w->exportsBound());
  EXPECT_EQ(w->created, 0);
  EXPECT_TRUE(logs.contains(platform::LogLevel::Error, "cc_btnGo"));

  auto ok = build();
  EXPECT_TRUE(ok->exportsBound());
  EXPECT_EQ(ok->created, 1);
}

// The interval runs from the last accepted click. The click at 10.3 comes 0.3 after 10.0 and is
// dropped; the one at 10.5 counts because it is 0.5 after 10.0, though just 0.2 after the dropped
// one. A gap equal to the interval is enough.
TEST_F(WidgetBinding, DebounceAcceptsOnlyClicksAfterTheInterval) {
  auto w = build();
  w->btnGo->clickDeltaTime = 0.5f;
  clickAt(10.0f, w->btnGo);
  EXPECT_EQ(w->clicks, 1);
  clickAt(10.3f, w->btnGo);
  EXPECT_EQ(w->clicks, 1);
  clickAt(10.5f, w->btnGo);
  EXPECT_EQ(w->clicks, 2);
}

TEST_F(WidgetBinding, WithoutDebounceEveryClickCounts) {
  auto w = build();
  for (int i = 0; i < 3; ++i) UiDriver::click(w->btnGo);
  EXPECT_EQ(w->clicks, 3);
}

// The button's own clickSound beats the default, and a default set after the widget was built
// still applies. Four clicks give three sounds, since NO_CLICK_SOUND mutes the last one while its
// handler still runs.
TEST_F(WidgetBinding, ClickSoundDefaultsAndSilence) {
  auto w = build();
  UiDriver::click(w->btnGo);
  ExportViewTool::setDefaultClickSound("btn.ogg");
  UiDriver::click(w->btnGo);
  w->btnGo->clickSound = "coin.ogg";
  UiDriver::click(w->btnGo);
  w->btnGo->clickSound = ExportViewTool::NO_CLICK_SOUND;
  UiDriver::click(w->btnGo);
  EXPECT_EQ(sounds, (std::vector<std::string>{"click", "btn.ogg", "coin.ogg"}));
  EXPECT_EQ(w->clicks, 4);
}

TEST_F(WidgetBinding, BoundClickDoesNotReachTheParent) {
  auto w = build();
  int parentClicks = 0;
  w->onClick().add([&] { ++parentClicks; });
  UiDriver::click(w->btnGo);
  EXPECT_EQ(w->clicks, 1);
  EXPECT_EQ(parentClicks, 0);
}

TEST_F(WidgetBinding, LanguagePageFollowsTheIndexWhenThePageExists) {
  struct Case {
    int lang;
    int page;
  };
  // The page is chosen during the build, so each language needs a new widget. Indexes 2 and -1
  // have no page and end on page 0.
  for (Case c : {Case{0, 0}, Case{1, 1}, Case{2, 0}, Case{-1, 0}}) {
    mgrLanguage::language = static_cast<Language>(c.lang);
    auto w = build();
    EXPECT_EQ(w->getController("i18n")->selectedIndex(), c.page) << "language " << c.lang;
    w->dispose();
  }
  mgrLanguage::language = Language::English;
  auto w = build();
  w->getController("i18n")->setSelectedIndex(0);
  mgrLanguage::language = Language::FanTi;
  // Applies the language to a widget that is already built, where the loop above relied on the
  // build to do it.
  ExportViewTool::checkLanguage(w.get());
  EXPECT_EQ(w->getController("i18n")->selectedIndex(), 0);
}

// The mapping also holds for nested items: creating the plain Holder makes its "inner" child a
// fully bound CustomGo, with onCreate run once.
TEST_F(WidgetBinding, RegisteredUrlBuildsItsClassInsideAnotherItem) {
  auto holder = std::dynamic_pointer_cast<GComponent>(UIPackage::createObjectFromURL("ui://wtest/Holder"));
  ASSERT_TRUE(holder);
  GRoot::inst()->addChild(holder);
  auto* inner = dynamic_cast<CustomGo*>(holder->getChild("inner"));
  ASSERT_NE(inner, nullptr);
  EXPECT_TRUE(inner->exportsBound());
  EXPECT_EQ(inner->created, 1);
  UiDriver::click(inner->btnGo);
  EXPECT_EQ(inner->clicks, 1);
}

TEST_F(WidgetBinding, BasesWithoutTheirOwnBindingRaiseNotImplemented) {
  auto b = std::make_shared<CustomButton>();
  EXPECT_THROW(b->getSourceName(), NotImplementedError);
  EXPECT_THROW(b->getExportNodeNames(), NotImplementedError);
  EXPECT_TRUE(b->isListenerValid());
  b->dispose();
  EXPECT_FALSE(b->isListenerValid());
}

TEST_F(WidgetBinding, PressFeedbackGrowsAndSpringsBackOnce) {
  auto w = build();
  // Put on the node that btnGo is already bound to, so both refer to the same object.
  auto sb = ExportViewTool::bindScaleButton(*w, "btnGo", [] {});
  GObject* node = w->btnGo;
  ASSERT_EQ(sb->guiNode(), node);
  auto c = UiDriver::centerOf(node);
  UiDriver::touchBegin(c.x, c.y);
  runFrames(10);
  EXPECT_FLOAT_EQ(node->scaleX(), 1.1f);
  EXPECT_FLOAT_EQ(node->scaleY(), 1.1f);
  UiDriver::touchMove(900, 500);  // slides off: springs back
  EXPECT_TRUE(GTween::isTweening(node, TweenProp::Scale));
  runFrames(10);
  EXPECT_FLOAT_EQ(node->scaleX(), 1.0f);
  UiDriver::touchMove(c.x, c.y);
  UiDriver::touchEnd(c.x, c.y);  // the release after the slide-off tweens no more
  EXPECT_FALSE(GTween::isTweening(node, TweenProp::Scale));
  EXPECT_FALSE(sb->bTouchBegin);
}

// A null node still yields a usable object: setters are ignored, getters answer 0 or false, and
// the press handlers must return without touching a node.
TEST_F(WidgetBinding, ScaleButtonWithoutNodeForwardsNothing) {
  auto sb = ScaleButton::attach(nullptr);
  sb->setX(5);
  EXPECT_EQ(sb->x(), 0);
  EXPECT_FALSE(sb->visible());
  EXPECT_EQ(sb->alpha(), 0);
  sb->_OnMouseDown();
  sb->_OnMouseUp();
}

}  // namespace
