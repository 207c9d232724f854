// What the window shows: the main menu with its notice as a player sees it, and small fixtures
// for the world's sprites and the UI's pictures, clipping and bars. Rectangles follow the object
// tree at the 1.25 scale of 1280 x 720; colours hold within 2.
#include <algorithm>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "framework/data/vex_db.h"
#include "framework/ui/Director.h"
#include "platform/assets/Picture.h"
#include "platform/core/Frame.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/GBasic.h"
#include "platform/ui/GComponent.h"
#include "platform/ui/GProgressBar.h"
#include "platform/ui/GRoot.h"
#include "platform/ui/UIPackage.h"
#include "tests/platform/desktop/DesktopFixture.h"
#include "tests/support/UiDriver.h"

namespace {

using namespace platform;
using namespace testing_support;
using ui::GObject;
using ui::GRoot;

const Pixel kMenu = pixelOf("#14202e");
const Pixel kMenuUnderMask = pixelOf("#060a0e");

bool whiteInk(Pixel p) { return p.r > 200 && p.g > 200 && p.b > 200; }

// ---- The main menu after a whole start

class DesktopDrawMenu : public DesktopStartTest {
 protected:
  void SetUp() override {
    DesktopStartTest::SetUp();
    // A simplified-Chinese channel with a notice text: the notice opens over the menu.
    StartupSeams::channelLanguage = [] { return std::optional<std::string>("zh-cn"); };
    StartupSeams::stageStart = [](const std::string& stage, const std::string&) {
      if (stage == "102") db::vex_db::game_notice = "本周更新：新增塔防模式";
    };
    ASSERT_NO_FATAL_FAILURE(runToMainMenu());
    // The notice's package may arrive late on a loaded machine: wait until it stands in full,
    // its open animation and its mask's fade done, then let it be drawn.
    ASSERT_TRUE(platform::Frame::runUntil(noticeSettled, 60 * 60));
    runFrames(1);
  }
  static bool noticeSettled() {
    auto notice = Director::findPanelByName("Panel_gonggao");
    if (!notice || !notice->isLoaded() || !notice->resNode) return false;
    const auto* root = notice->resNode.get();
    if (root->alpha() < 1 || root->scaleX() < 1 || root->scaleY() < 1) return false;
    return !notice->panelMask || notice->panelMask->alpha() >= notice->panelMaskAlpha;
  }
  // Confirms the notice through the window and waits until it is gone and the menu drawn.
  void closeNotice() {
    GObject* confirm = UiDriver::find("cc_buttonBack");
    ASSERT_TRUE(confirm);
    EXPECT_EQ(confirm->text(), "确定");
    clickThroughWindow(confirm);
    ASSERT_TRUE(platform::Frame::runUntil([] { return !noticeShown(); }, 60 * 60));
    runFrames(30);  // the menu, focused again, settles
  }
  // Clicks through the window at the object's centre.
  void clickThroughWindow(const GObject* o) {
    SDL_Rect r = screenRect(o);
    pushMouseMove(r.x + r.w / 2, r.y + r.h / 2);
    pushMouse(true, r.x + r.w / 2, r.y + r.h / 2);
    runFrames(2);
    pushMouse(false, r.x + r.w / 2, r.y + r.h / 2);
    runFrames(2);
  }
  static bool noticeShown() {
    auto shown = UiDriver::shownScreens(1);
    return std::find(shown.begin(), shown.end(), "ui://main/Panel_gonggao") != shown.end();
  }
  // A spot of the menu that only its background covers: below the start buttons.
  static constexpr int kBareX = 700, kBareY = 700;
};

TEST_F(DesktopDrawMenu, WithTheNoticeOpenTheMenuShowsUnderTheBlackMask) {
  ASSERT_TRUE(noticeShown());
  Pixel p = shot().at(kBareX, kBareY);
  EXPECT_TRUE(near(p, kMenuUnderMask)) << p;
}

TEST_F(DesktopDrawMenu, TheNoticeTitleInksOnlyItsMeasuredCentredExtent) {
  auto* head = UiDriver::findAs<ui::GTextField>("head");
  ASSERT_TRUE(head);
  ASSERT_EQ(head->text(), "公告");
  SDL_Rect field = screenRect(head);
  float scale = GRoot::inst()->contentScaleFactor();
  float measured = ui::measureTextWidth("公告", head->fontSize()) * scale;
  float left = field.x + (field.w - measured) / 2, right = left + measured;
  SDL_Rect ink = shot().inkBox(field.x, field.y, field.x + field.w, field.y + field.h, whiteInk);
  ASSERT_GT(ink.w, 0) << "the title is not drawn";
  EXPECT_GE(ink.x, left - 1);
  EXPECT_LE(ink.x + ink.w, right + 1);
  // It is the whole text: ink reaches near both ends of the extent.
  EXPECT_LE(ink.x, left + measured * 0.15f);
  EXPECT_GE(ink.x + ink.w, right - measured * 0.15f);
}

TEST_F(DesktopDrawMenu, ClickingConfirmClosesTheNoticeAndTheMenuShowsPlain) {
  ASSERT_NO_FATAL_FAILURE(closeNotice());
  Pixel p = shot().at(kBareX, kBareY);
  EXPECT_TRUE(near(p, kMenu)) << p;
}

TEST_F(DesktopDrawMenu, TheNormalButtonShowsItsPictureAndItsWhiteTitleCentred) {
  ASSERT_NO_FATAL_FAILURE(closeNotice());
  GObject* normal = UiDriver::find("cc_buttonStartNormal");
  ASSERT_TRUE(normal && normal->isShown());
  std::ifstream in(sourceDir() / "assets/Game/fgui/main/main_button_up.png", std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  PictureData pic;
  ASSERT_TRUE(decodePicture(bytes.str(), pic));
  auto picAt = [&](int x, int y) {
    size_t i = (static_cast<size_t>(y) * pic.width + x) * 4;
    return Pixel{pic.rgba[i], pic.rgba[i + 1], pic.rgba[i + 2]};
  };
  SDL_Rect r = screenRect(normal);
  Shot s = shot();
  // A corner keeps the picture's own pixels (at the 1.25 scale); the middle is its centre.
  Pixel corner = s.at(r.x + 10, r.y + 2);
  EXPECT_TRUE(near(corner, picAt(8, 2))) << corner << " vs " << picAt(8, 2);
  Pixel middle = s.at(r.x + r.w / 2, r.y + r.h - 12);
  EXPECT_TRUE(near(middle, picAt(24, 24))) << middle << " vs " << picAt(24, 24);
  SDL_Rect ink = s.inkBox(r.x, r.y, r.x + r.w, r.y + r.h, whiteInk);
  ASSERT_GT(ink.w, 0) << "no title ink";
  EXPECT_NEAR(ink.x + ink.w / 2.0, r.x + r.w / 2.0, 2.0);
  EXPECT_NEAR(ink.y + ink.h / 2.0, r.y + r.h / 2.0, 4.0);
}

TEST_F(DesktopDrawMenu, AHiddenButtonsRectangleIsBackground) {
  ASSERT_NO_FATAL_FAILURE(closeNotice());
  GObject* tower = UiDriver::find("cc_buttonStartPaTa");
  ASSERT_TRUE(tower);
  ASSERT_FALSE(tower->isShown());
  SDL_Rect r = screenRect(tower);
  Shot s = shot();
  int off = 0;
  for (int y = r.y; y < r.y + r.h; y += 3)
    for (int x = r.x; x < r.x + r.w; x += 3) off += near(s.at(x, y), kMenu) ? 0 : 1;
  EXPECT_EQ(off, 0);
}

// ---- World fixtures

class DesktopDrawWorld : public DesktopTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    GameObject* cam = GameObject::create("Camera").get();
    cam->transform()->setPosition({0, 0, -10});
    camera = cam->addComponent<render::Camera>().get();
    camera->setOrthographicSize(5);
    camera->setBackgroundColor(Color::black());
  }
  // A one-unit square sprite of one colour (100 pixels at 100 a unit).
  render::SpriteRenderer* square(Color c, int order, Vector3 at = {}) {
    std::vector<uint8_t> px(100 * 100 * 4, 255);
    auto tex = std::make_shared<Texture2D>("square", 100, 100, std::move(px));
    pictures.push_back(tex);
    GameObject* go = GameObject::create("square").get();
    go->transform()->setPosition(at);
    auto r = go->addComponent<render::SpriteRenderer>();
    r->setSprite(std::make_shared<Sprite>("square", "", tex, Rect{0, 0, 100, 100}));
    r->setColor(c);
    r->setSortingOrder(order);
    return r.get();
  }
  render::Camera* camera = nullptr;
  std::vector<std::shared_ptr<Texture2D>> pictures;
};

TEST_F(DesktopDrawWorld, AOneUnitSpriteAtCameraSize5Is72PixelsWideAndCentred) {
  square(Color{1, 0, 0, 1}, 0);
  runFrames(1);
  SDL_Rect ink = shot().inkBox(0, 0, 1280, 720, [](Pixel p) { return p.r > 128; });
  EXPECT_NEAR(ink.w, 72, 1);
  EXPECT_NEAR(ink.h, 72, 1);
  EXPECT_NEAR(ink.x + ink.w / 2.0, 640, 1);
  EXPECT_NEAR(ink.y + ink.h / 2.0, 360, 1);
}

TEST_F(DesktopDrawWorld, TheHigherOrderIsInFrontAndSwappingOrdersSwapsThem) {
  auto* red = square(Color{1, 0, 0, 1}, 1);
  auto* blue = square(Color{0, 0, 1, 1}, 0);
  runFrames(1);
  EXPECT_TRUE(near(shot().at(640, 360), pixelOf("#ff0000"))) << shot().at(640, 360);
  red->setSortingOrder(0);
  blue->setSortingOrder(1);
  runFrames(1);
  EXPECT_TRUE(near(shot().at(640, 360), pixelOf("#0000ff"))) << shot().at(640, 360);
}

TEST_F(DesktopDrawWorld, HalfTransparentWhiteOverBlackIs127) {
  square(Color{1, 1, 1, 0.5f}, 0);
  runFrames(1);
  EXPECT_TRUE(near(shot().at(640, 360), {127, 127, 127})) << shot().at(640, 360);
}

TEST_F(DesktopDrawWorld, ASpriteOfALowerSortingLayerIsBehindWhateverItsOrder) {
  auto* red = square(Color{1, 0, 0, 1}, 100);
  square(Color{0, 0, 1, 1}, 0)->setSortingLayer(1);
  runFrames(1);
  EXPECT_TRUE(near(shot().at(640, 360), pixelOf("#0000ff"))) << shot().at(640, 360);
  (void)red;
}

// ---- UI fixtures

class DesktopDrawUi : public DesktopTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    GRoot::inst()->setContentScaleFactor(1024, 576);
    // Pictures: a 16 x 16 frame (a 4 px red border around green) and a white square.
    std::vector<uint8_t> frame(16 * 16 * 4, 255);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) {
        bool border = x < 4 || y < 4 || x >= 12 || y >= 12;
        uint8_t* p = &frame[(y * 16 + x) * 4];
        p[0] = border ? 255 : 0;
        p[1] = border ? 0 : 255;
        p[2] = 0;
      }
    ui::UIPackage* pkg = ui::UIPackage::addPackage(R"({"name": "t", "items": [
      {"name": "frame", "type": "image", "width": 16, "height": 16, "file": "frame.png", "nineSlice": [4, 4, 8, 8]},
      {"name": "white", "type": "image", "width": 4, "height": 4, "file": "white.png"},
      {"name": "Clip", "type": "component", "width": 100, "height": 100, "overflow": "hidden", "children": [
        {"kind": "graph", "name": "big", "x": -100, "y": -100, "width": 300, "height": 300, "shape": "rect", "fillColor": "#ff0000"}]},
      {"name": "Bar", "type": "component", "extension": "progressBar", "width": 200, "height": 20, "children": [
        {"kind": "image", "name": "bar", "url": "white", "width": 200, "height": 20, "color": "#00ff00"}]},
      {"name": "Panel", "type": "component", "width": 200, "height": 100, "children": [
        {"kind": "image", "name": "bg", "url": "frame", "width": 200, "height": 100}]},
      {"name": "Stack", "type": "component", "width": 160, "height": 80, "children": [
        {"kind": "graph", "name": "back", "x": 0, "y": 0, "width": 100, "height": 80, "shape": "rect", "fillColor": "#ff0000"},
        {"kind": "graph", "name": "front", "x": 60, "y": 0, "width": 100, "height": 80, "shape": "rect", "fillColor": "#0000ff"}]}
    ]})", "Assets/Game/fgui/t/t");
    ASSERT_TRUE(pkg);
    pkg->getItem("frame")->asset = std::make_shared<Texture2D>("frame", 16, 16, std::move(frame));
    pkg->getItem("white")->asset = std::make_shared<Texture2D>("white", 4, 4, std::vector<uint8_t>(64, 255));
  }
  GObject* add(const std::string& item, float x, float y) {
    auto obj = ui::UIPackage::createObject("t", item);
    obj->setXY(x, y);
    GRoot::inst()->addChild(obj);
    return obj.get();
  }
};

TEST_F(DesktopDrawUi, NothingShowsOutsideAHiddenOverflowRectangle) {
  add("Clip", 100, 100);
  runFrames(1);
  Shot s = shot();
  // The component covers 125..250 on both axes.
  EXPECT_TRUE(near(s.at(130, 130), pixelOf("#ff0000"))) << s.at(130, 130);
  EXPECT_TRUE(near(s.at(245, 245), pixelOf("#ff0000"))) << s.at(245, 245);
  SDL_Rect ink = s.inkBox(0, 0, 600, 600, [](Pixel p) { return p.r > 128; });
  EXPECT_EQ(ink.x, 125);
  EXPECT_EQ(ink.y, 125);
  EXPECT_EQ(ink.w, 125);
  EXPECT_EQ(ink.h, 125);
}

TEST_F(DesktopDrawUi, FourPixelNineSliceCornersStayFivePixelsAtScale1_25) {
  add("Panel", 100, 100);
  runFrames(1);
  Shot s = shot();
  // The panel covers x 125..375, y 125..250: a 5 px red frame around green, however stretched.
  const Pixel red = pixelOf("#ff0000"), green = pixelOf("#00ff00");
  for (int d : {0, 2, 4}) {
    EXPECT_TRUE(near(s.at(125 + d, 180), red)) << "left edge at " << d;
    EXPECT_TRUE(near(s.at(374 - d, 180), red)) << "right edge at " << d;
    EXPECT_TRUE(near(s.at(250, 125 + d), red)) << "top edge at " << d;
    EXPECT_TRUE(near(s.at(127, 127 + d), red)) << "corner at " << d;
  }
  EXPECT_TRUE(near(s.at(125 + 6, 180), green)) << s.at(131, 180);
  EXPECT_TRUE(near(s.at(250, 125 + 6), green)) << s.at(250, 131);
  EXPECT_TRUE(near(s.at(250, 190), green));
}

TEST_F(DesktopDrawUi, ABarAtFiftyPercentFillsHalf) {
  auto* bar = dynamic_cast<ui::GProgressBar*>(add("Bar", 0, 0));
  ASSERT_TRUE(bar);
  bar->setMax(100);
  bar->setValue(50);
  runFrames(1);
  SDL_Rect ink = shot().inkBox(0, 0, 400, 40, [](Pixel p) { return p.g > 128; });
  EXPECT_EQ(ink.x, 0);
  EXPECT_NEAR(ink.w, 125, 1);  // half of 200 at 1.25
  EXPECT_NEAR(ink.h, 25, 1);
}

TEST_F(DesktopDrawUi, AlphaAndScaleComposeDownTheTree) {
  GObject* panel = add("Panel", 0, 0);
  panel->setAlpha(0.5f);
  panel->setScale(0.5f, 0.5f);
  runFrames(1);
  Shot s = shot();
  // 200 x 100 at half scale and 1.25: 125 x 62.5 pixels of half-bright picture.
  Pixel middle = s.at(60, 30);
  EXPECT_TRUE(near(middle, {0, 127, 0})) << middle;
  EXPECT_TRUE(near(s.at(130, 30), {0, 0, 0})) << s.at(130, 30);
}

TEST_F(DesktopDrawUi, AFadedComponentDrawsAsOnePictureWhosePartsHideEachOther) {
  GObject* stack = add("Stack", 0, 0);
  stack->setAlpha(0.5f);
  runFrames(1);
  Shot s = shot();
  // At 1.25: red x 0..125, blue in front x 75..200. Where they overlap only the blue shows, at
  // half strength over the black behind, as on either side each colour does.
  EXPECT_TRUE(near(s.at(100, 50), {0, 0, 127})) << "the red shows through the blue: " << s.at(100, 50);
  EXPECT_TRUE(near(s.at(40, 50), {127, 0, 0})) << s.at(40, 50);
  EXPECT_TRUE(near(s.at(170, 50), {0, 0, 127})) << s.at(170, 50);
  EXPECT_TRUE(near(s.at(220, 50), {0, 0, 0})) << s.at(220, 50);
  // Nested inside a faded parent, the whole still fades once.
  stack->setVisible(false);
  auto parent = std::make_shared<ui::GComponent>();
  GRoot::inst()->addChild(parent);
  parent->setAlpha(0.5f);
  parent->addChild(ui::UIPackage::createObject("t", "Stack"));
  runFrames(1);
  EXPECT_TRUE(near(shot().at(100, 50), {0, 0, 127})) << shot().at(100, 50);
  // Opaque again: drawn as before.
  parent->setAlpha(1);
  runFrames(1);
  EXPECT_TRUE(near(shot().at(100, 50), {0, 0, 255})) << shot().at(100, 50);
}

TEST_F(DesktopDrawUi, AGrayedObjectDrawsAsAGreyCopy) {
  GObject* panel = add("Panel", 0, 0);
  panel->setGrayed(true);
  runFrames(1);
  Pixel middle = shot().at(120, 60);
  EXPECT_EQ(middle.r, middle.g);
  EXPECT_EQ(middle.g, middle.b);
  EXPECT_NEAR(middle.g, 150, 3);  // green's luminance
}

TEST_F(DesktopDrawUi, AStruckThroughTextHasALineAcrossItsInk) {
  // "oooo" is hollow in its middle rows: only the line fills one from end to end.
  auto ink = [](Pixel p) { return p.r > 128; };
  auto solidRows = [&](bool struck) {
    auto field = std::make_shared<ui::GTextField>();
    field->setFontSize(40);
    field->setColor(Color::white());
    field->setText("oooo");
    field->strikethrough = struck;
    GRoot::inst()->addChild(field);
    runFrames(1);
    Shot s = shot();
    SDL_Rect box = s.inkBox(0, 0, 400, 120, ink);
    int rows = 0;
    for (int y = box.y; y < box.y + box.h; ++y) {
      int run = 0;
      for (int x = box.x; x < box.x + box.w; ++x) run += ink(s.at(x, y)) ? 1 : 0;
      rows += run >= box.w - 2 ? 1 : 0;
    }
    field->removeFromParent();
    return rows;
  };
  EXPECT_EQ(solidRows(false), 0);
  EXPECT_GE(solidRows(true), 1);
}

}  // namespace
