// The layout a player sees in the window, at 1280 x 720 and at 1024 x 576: the main menu's texts
// inside their buttons and clear of the title, the map list starting with its first real card
// while the ad cell has nothing to show and opening without the menu showing through it, the
// HUD's buttons inside the window and the level-up title clear of the HUD's timer.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/controller/GameManager.h"
#include "battle_ui/hud/PanelGame.h"
#include "battle_ui/levelup/Panel_shengji.h"
#include "channel/screens/PanelAdDialog.h"
#include "framework/data/vex_db.h"
#include "framework/ui/ViewTipItem.h"
#include "framework/ui/mgrAlert.h"
#include "framework/ui/Director.h"
#include "lobby/common/LobbyBattle.h"
#include "lobby/main/Panel_zhuejiemian.h"
#include "lobby/maplist/CustomMapItem.h"
#include "lobby/maplist/Panel_guanqia.h"
#include "platform/core/Frame.h"
#include "platform/ui/GBasic.h"
#include "platform/ui/GButton.h"
#include "platform/ui/GComponent.h"
#include "platform/ui/GList.h"
#include "platform/ui/GRoot.h"
#include "platform/ui/GTween.h"
#include "platform/codec/Json.h"
#include "sdk/modules/QFModuleDemo/QFDemoAdvSetting.h"
#include "tests/platform/desktop/DesktopFixture.h"
#include "tests/support/UiDriver.h"

namespace {

using namespace platform;
using namespace testing_support;
using ui::GObject;

bool whiteInk(Pixel p) { return p.r > 200 && p.g > 200 && p.b > 200; }

bool overlap(const SDL_Rect& a, const SDL_Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

std::string rectText(const SDL_Rect& r) {
  return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.w) + "x" + std::to_string(r.h);
}

// Every shown button below `root`, depth first.
void shownButtons(GObject* root, std::vector<ui::GButton*>& out) {
  auto* com = dynamic_cast<ui::GComponent*>(root);
  if (!com) return;
  for (int i = 0; i < com->numChildren(); ++i) {
    GObject* c = com->getChildAt(i);
    if (!c->isShown()) continue;
    if (auto* b = dynamic_cast<ui::GButton*>(c)) out.push_back(b);
    else shownButtons(c, out);
  }
}

struct WindowSize {
  int width, height;
};

class DesktopDrawLayout : public DesktopStartTest, public testing::WithParamInterface<WindowSize> {
 protected:
  void SetUp() override {
    DesktopStartTest::SetUp();
    // Simplified Chinese, the default language, without a notice over the menu.
    StartupSeams::channelLanguage = [] { return std::optional<std::string>("zh-cn"); };
    StartupSeams::stageStart = [](const std::string& stage, const std::string&) {
      if (stage == "102") db::vex_db::game_notice.clear();
    };
    window->resize(GetParam().width, GetParam().height);
    ASSERT_NO_FATAL_FAILURE(runToMainMenu());
    runFrames(30);
    ASSERT_EQ(shot().width(), GetParam().width);
  }
  // Inside the window, whole.
  bool inWindow(const SDL_Rect& r) const {
    return r.x >= 0 && r.y >= 0 && r.x + r.w <= GetParam().width && r.y + r.h <= GetParam().height;
  }
  // Starts map 1 with hero 1 as the lobby does; the HUD is built and the battle runs.
  std::shared_ptr<PanelGame> startBattle() {
    BattleStartInfo info;
    info.mapId = "1";
    info.heroId = "1";
    lobby::startBattle(info);
    EXPECT_TRUE(Frame::runUntil(
        [] {
          auto hud = Director::findPanel<PanelGame>();
          return hud && hud->isLoaded() && GameManager::Inst && GameManager::isStart;
        },
        1200));
    runFrames(60);
    return Director::findPanel<PanelGame>();
  }
};

TEST_P(DesktopDrawLayout, EveryMenuButtonsTextFitsItsButtonAndTheTopButtonsClearTheTitle) {
  auto menu = Director::findPanel<Panel_zhuejiemian>();
  ASSERT_TRUE(menu && menu->isLoaded());
  // The channel buttons of the top row, shown as a channel that offers them all would.
  for (const char* name : {"cc_buttonPrivacy", "cc_buttonAddToDesk", "cc_buttonLeisure", "cc_buttonShare",
                           "cc_buttonAgeTip", "cc_buttonStartPaTa", "cc_buttonStartSiShen", "cc_buttonQuest"})
    if (GObject* b = UiDriver::find(name)) b->setVisible(true);
  runFrames(2);
  std::vector<ui::GButton*> buttons;
  shownButtons(menu.get(), buttons);
  ASSERT_GE(buttons.size(), 15u);
  const Shot s = shot();
  const float scale = ui::GRoot::inst()->contentScaleFactor();
  const int margin = static_cast<int>(8 * scale);
  for (ui::GButton* b : buttons) {
    ASSERT_FALSE(b->title().empty()) << b->name();
    EXPECT_EQ(b->title().find("menu_"), std::string::npos) << b->name() << " shows its text id";
    const SDL_Rect r = screenRect(b);
    // The title's ink reaches no further than the button on either side.
    SDL_Rect ink = s.inkBox(std::max(0, r.x - margin), r.y, r.x + r.w + margin, r.y + r.h, whiteInk);
    if (ink.w <= 0) continue;  // a picture button without a written title
    EXPECT_GE(ink.x, r.x) << b->name() << " \"" << b->title() << "\" ink " << rectText(ink) << " button " << rectText(r);
    EXPECT_LE(ink.x + ink.w, r.x + r.w) << b->name() << " \"" << b->title() << "\" ink " << rectText(ink)
                                       << " button " << rectText(r);
  }
  // The title's ink is clear of every button.
  GObject* logo = nullptr;
  for (const char* name : {"logo0", "logo1", "logo2"})
    if (GObject* l = menu->resTransform()->getChild(name); l && l->isShown()) logo = l;
  ASSERT_TRUE(logo);
  const SDL_Rect field = screenRect(logo);
  SDL_Rect ink = s.inkBox(field.x, field.y, field.x + field.w, field.y + field.h,
                          [](Pixel p) { return p.r > 200 && p.g > 180 && p.b > 120 && p.b < 200; });
  ASSERT_GT(ink.w, 0) << "the title is not drawn";
  for (ui::GButton* b : buttons) EXPECT_FALSE(overlap(ink, screenRect(b))) << b->name() << " over the title";
}

TEST_P(DesktopDrawLayout, AnAdCellWithNothingToShowTakesNoPlaceInTheMapList) {
  GObject* normal = UiDriver::find("cc_buttonStartNormal");
  ASSERT_TRUE(normal);
  ASSERT_TRUE(UiDriver::click(normal));
  ASSERT_TRUE(Frame::runUntil(
      [] {
        auto list = Director::findPanel<Panel_guanqia>();
        return list && list->isLoaded();
      },
      600));
  runFrames(60);
  auto list = Director::findPanel<Panel_guanqia>();
  ASSERT_TRUE(list->bAdv) << "the shipped map list offers its ad cell";
  ui::GList* rows = list->listMap;
  auto* ad = dynamic_cast<CustomMapItem*>(rows->getChildAt(0));
  auto* first = dynamic_cast<CustomMapItem*>(rows->getChildAt(1));
  ASSERT_TRUE(ad && first);
  EXPECT_FALSE(ad->isShown());
  EXPECT_EQ(first->mapId, "1");
  // The first map's card starts where the list does, drawn as a card.
  const SDL_Rect listRect = screenRect(rows), card = screenRect(first);
  EXPECT_NEAR(card.x, listRect.x, 1);
  const SDL_Rect name = screenRect(first->textMapName);
  SDL_Rect ink = shot().inkBox(name.x, name.y, name.x + name.w, name.y + name.h, whiteInk);
  EXPECT_GT(ink.w, 0) << "the first card's map name is not drawn at the list's start";
}

TEST_P(DesktopDrawLayout, NoMenuButtonShowsThroughTheMapListWhileItOpens) {
  auto menu = Director::findPanel<Panel_zhuejiemian>();
  ASSERT_TRUE(menu);
  std::vector<ui::GButton*> buttons;
  shownButtons(menu.get(), buttons);
  std::vector<SDL_Rect> under;
  for (ui::GButton* b : buttons) under.push_back(screenRect(b));
  ASSERT_TRUE(UiDriver::click(UiDriver::find("cc_buttonStartNormal")));
  // The list's plain background: its margins left, right, above and below the cards (local pixels of
  // the 1000 x 540 screen), sampled while the screen grows.
  const Pixel bg = pixelOf("#2a3448");
  int openingFrames = 0, overButton = 0;
  for (int frame = 0; frame < 600 && openingFrames < 12; ++frame) {
    runFrames(1);
    auto list = Director::findPanel<Panel_guanqia>();
    if (!list || !list->isLoaded()) continue;
    ui::GComponent* body = list->resTransform();
    if (body->scaleX() < 0.4f) continue;
    if (body->scaleX() > 0.999f && openingFrames > 0 && !ui::GTween::isTweening(body)) break;
    ++openingFrames;
    const Shot s = shot();
    auto check = [&](float x0, float y0, float x1, float y1) {
      for (float y = y0; y <= y1; y += 9)
        for (float x = x0; x <= x1; x += 3) {
          const platform::Vector2 g = body->localToGlobal({x, y});
          const int px = static_cast<int>(g.x), py = static_cast<int>(g.y);
          if (px < 0 || py < 0 || px >= s.width() || py >= s.height()) continue;  // grown past the edge
          for (const SDL_Rect& r : under)
            if (px >= r.x && px < r.x + r.w && py >= r.y && py < r.y + r.h) ++overButton;
          ASSERT_TRUE(near(s.at(px, py), bg, 6))
              << "frame " << frame << " scale " << body->scaleX() << " at " << px << "," << py;
        }
    };
    ASSERT_NO_FATAL_FAILURE(check(5, 80, 15, 510));
    ASSERT_NO_FATAL_FAILURE(check(985, 60, 995, 510));
    ASSERT_NO_FATAL_FAILURE(check(30, 525, 970, 535));
    ASSERT_NO_FATAL_FAILURE(check(200, 57, 920, 66));
  }
  EXPECT_GE(openingFrames, 3) << "the list never showed while opening";
  EXPECT_GT(overButton, 0) << "no sampled point lies over a menu button";
}

TEST_P(DesktopDrawLayout, TheMapListsAdCellShowsTheDemoNetworksTitleDescriptionAndPicture) {
  ASSERT_TRUE(UiDriver::click(UiDriver::find("cc_buttonStartNormal")));
  ASSERT_TRUE(Frame::runUntil(
      [] {
        auto list = Director::findPanel<Panel_guanqia>();
        return list && list->isLoaded();
      },
      600));
  runFrames(60);
  auto list = Director::findPanel<Panel_guanqia>();
  auto* cell = dynamic_cast<CustomMapItem*>(list->listMap->getChildAt(0));
  ASSERT_TRUE(cell && !cell->isShown());
  // The cell's request, answered as the SDK does with the demo network's native content.
  auto opens = sdk->requestsOf("/c/openAdv");
  ASSERT_FALSE(opens.empty());
  const auto& request = opens.back()["data"];
  const std::string advId = request["advId"];
  const auto demo = QFSDK::Modules::QFModuleDemo::QFDemoPlacement::from(nullptr, advId).nativeData;
  platform::Json answer{{"cmd", "/c/openNativeAdvResult"},
                        {"data",
                         {{"code", 1},
                          {"userData", request["userData"]},
                          {"nativeData", {{"title", *demo.title}, {"desc", *demo.desc}, {"url", *demo.url}}}}}};
  sdk->sendToGame(platform::codec::dumpJson(answer));
  ASSERT_TRUE(Frame::runUntil([cell] { return cell->isShown(); }, 120)) << "the cell never showed its content";
  runFrames(30);
  EXPECT_EQ(cell->ad.advTitle->text(), "demo " + advId);
  EXPECT_EQ(cell->ad.advDesc->text(), QFSDK::Modules::QFModuleDemo::QFDemoPlacement::kNativeDesc);
  EXPECT_EQ(cell->ad.advIcon->url(), "ui://channel/demo_ad_icon");
  EXPECT_FALSE(cell->ad.advIcon->loadFailed());
  // Drawn: the texts' ink and the picture's teal inside their boxes, the cell at the list's start.
  const Shot s = shot();
  EXPECT_NEAR(screenRect(cell).x, screenRect(list->listMap).x, 1);
  for (GObject* text : std::initializer_list<GObject*>{cell->ad.advTitle, cell->ad.advDesc}) {
    const SDL_Rect r = screenRect(text);
    // White and light grey letters.
    EXPECT_GT(s.inkBox(r.x, r.y, r.x + r.w, r.y + r.h, [](Pixel p) { return std::min({p.r, p.g, p.b}) > 150; }).w, 0)
        << text->name() << " at " << rectText(r);
  }
  const SDL_Rect icon = screenRect(cell->ad.advIcon);
  SDL_Rect teal = s.inkBox(icon.x, icon.y, icon.x + icon.w, icon.y + icon.h,
                           [](Pixel p) { return near(p, pixelOf("#1f8a8a"), 12); });
  EXPECT_GT(teal.w, icon.w / 3) << "the demo picture is not drawn in " << rectText(icon);
}

TEST_P(DesktopDrawLayout, NoHudButtonCrossesTheWindowsEdge) {
  auto hud = startBattle();
  ASSERT_TRUE(hud);
  // The four ad buttons of the top right, shown as with every ad point active.
  for (const char* name : {"cc_buttonAdx2", "cc_buttonAdLvup", "cc_buttonAdBox", "cc_buttonAdAutoPickup"})
    if (GObject* b = UiDriver::find(name)) b->setVisible(true);
  runFrames(2);
  std::vector<ui::GButton*> buttons;
  shownButtons(hud.get(), buttons);
  ASSERT_GE(buttons.size(), 5u);
  for (ui::GButton* b : buttons) {
    const SDL_Rect r = screenRect(b);
    EXPECT_TRUE(inWindow(r)) << b->name() << " at " << rectText(r);
  }
}

TEST_P(DesktopDrawLayout, TheLevelUpTitleIsClearOfTheHudsTimerAndEnemyBox) {
  auto hud = startBattle();
  ASSERT_TRUE(hud);
  GameManager::Inst->addExp(100000);
  ASSERT_TRUE(Frame::runUntil(
      [] {
        auto up = Director::findPanel<Panel_shengji>();
        return up && up->isLoaded();
      },
      600));
  runFrames(30);
  auto up = Director::findPanel<Panel_shengji>();
  GObject* title = up->resTransform()->getChild("title");
  ASSERT_TRUE(title && title->isShown());
  const SDL_Rect t = screenRect(title);
  for (const char* name : {"cc_textGameTime", "cc_comEnemyCount"}) {
    GObject* o = hud->resTransform()->getChild(name);
    ASSERT_TRUE(o) << name;
    EXPECT_FALSE(overlap(t, screenRect(o))) << "title " << rectText(t) << " over " << name << " "
                                            << rectText(screenRect(o));
  }
  EXPECT_TRUE(inWindow(screenRect(up->listSkill)));
}

TEST_P(DesktopDrawLayout, TheLevelUpScreenDimsTheHudBehindIt) {
  auto hud = startBattle();
  ASSERT_TRUE(hud);
  for (const char* name : {"cc_buttonAdx2", "cc_buttonAdLvup", "cc_buttonAdBox", "cc_buttonAdAutoPickup"})
    if (GObject* b = UiDriver::find(name)) b->setVisible(true);
  GameManager::Inst->addExp(100000);
  ASSERT_TRUE(Frame::runUntil(
      [] {
        auto up = Director::findPanel<Panel_shengji>();
        return up && up->isLoaded();
      },
      600));
  runFrames(30);  // the mask has faded in
  // The battle's start offer may have opened over it meanwhile: it is not what is checked here.
  if (auto offer = Director::findPanel<PanelAdDialog>()) {
    offer->close(true);
    runFrames(2);
  }
  auto up = Director::findPanel<Panel_shengji>();
  // What the level-up screen draws itself: everything but its backdrop, and of the cards' list
  // the cards only (the gaps between them are backdrop).
  std::vector<SDL_Rect> own;
  ui::GComponent* content = up->resTransform();
  for (int i = 0; i < content->numChildren(); ++i) {
    GObject* c = content->getChildAt(i);
    if (!c->isShown() || c->name() == "bg") continue;
    if (c != up->listSkill) own.push_back(screenRect(c));
    else
      for (int k = 0; k < up->listSkill->numChildren(); ++k)
        if (GObject* card = up->listSkill->getChildAt(k); card->isShown()) own.push_back(screenRect(card));
  }
  // Between two cards, the HUD does not show either.
  ASSERT_GE(up->listSkill->numChildren(), 2);
  const SDL_Rect a = screenRect(up->listSkill->getChildAt(0)), b2 = screenRect(up->listSkill->getChildAt(1));
  const SDL_Rect gap{a.x + a.w + 1, a.y, b2.x - a.x - a.w - 2, a.h};
  std::vector<ui::GButton*> buttons;
  shownButtons(hud.get(), buttons);
  const Shot s = shot();
  int checked = 0;
  for (ui::GButton* b : buttons) {
    const SDL_Rect r = screenRect(b);
    if (std::any_of(own.begin(), own.end(), [&r](const SDL_Rect& o) { return overlap(r, o); })) continue;
    ++checked;
    // The HUD button's white title and blue face no longer show through.
    SDL_Rect ink = s.inkBox(std::max(0, r.x), std::max(0, r.y), std::min(s.width(), r.x + r.w),
                            std::min(s.height(), r.y + r.h), [](Pixel p) { return std::max({p.r, p.g, p.b}) > 40; });
    EXPECT_LE(ink.w, 0) << b->name() << " shows at " << rectText(ink) << " behind the level-up screen";
  }
  EXPECT_GE(checked, 4);
  if (gap.w > 0) {
    SDL_Rect ink = s.inkBox(gap.x, gap.y, gap.x + gap.w, gap.y + gap.h, [](Pixel p) { return std::max({p.r, p.g, p.b}) > 40; });
    EXPECT_LE(ink.w, 0) << "between the cards at " << rectText(ink);
  }
}

TEST_P(DesktopDrawLayout, AToastsTextIsCentredOnTheScreen) {
  mgrAlert::alertText("在洞窟中升到3级");
  runFrames(20);
  ASSERT_FALSE(ViewTipItem::items().empty());
  GObject* label = ViewTipItem::items().front()->textLabel;
  ASSERT_TRUE(label);
  GObject* backdrop = label->parent()->getChild("bg");
  ASSERT_TRUE(backdrop);
  const SDL_Rect r = screenRect(label), bg = screenRect(backdrop);
  const int w = GetParam().width;
  SDL_Rect ink = shot().inkBox(bg.x, r.y, bg.x + bg.w, r.y + r.h, whiteInk);
  ASSERT_GT(ink.w, 0) << "the toast's text is not drawn";
  EXPECT_NEAR(ink.x + ink.w / 2.0, w / 2.0, 4) << "ink " << rectText(ink);
}

INSTANTIATE_TEST_SUITE_P(Sizes, DesktopDrawLayout, testing::Values(WindowSize{1280, 720}, WindowSize{1024, 576}),
                         [](const testing::TestParamInfo<WindowSize>& i) {
                           return std::to_string(i.param.width) + "x" + std::to_string(i.param.height);
                         });

}  // namespace
