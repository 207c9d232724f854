/*
 * Drives the game through its own interface, with at most one answer per frame. afterFrame()
 * counts the frame, asks topScreen() for the screen in front, waits until settled() agrees and
 * then picks the answer by the screen's name. Answers go through tap() or press(), which stamp the
 * current frame into seen_, and settled() reads that stamp to space out retries. printRoadLine()
 * has to fill roadLine_ on the result screen before the menu returns, because a filled line is
 * what tells the end of the run from its start. The waits for settling, retrying and sharing are
 * counted in calls of afterFrame(), not in seconds.
 */
#include "app/AutoPlay.h"

#include <cstdio>

#include <fmt/format.h>

#include "battle/actors/Hero.h"
#include "battle/controller/GameManager.h"
#include "battle_ui/chest/Panel_baoxiang.h"
#include "channel/recording/mgrVideoRecorder.h"
#include "framework/ui/Director.h"
#include "platform/core/Log.h"
#include "platform/ui/GComponent.h"
#include "progression/inventory/ITEM_ID.h"
#include "progression/inventory/mItem.h"

namespace app {

namespace {
using platform::ui::GComponent;

// The screens the road passes, by item name, and the nodes it taps on them.
constexpr const char* kMenu = "Panel_zhuejiemian";
constexpr const char* kNotice = "Panel_gonggao";
constexpr const char* kMapList = "Panel_guanqia";
constexpr const char* kRoles = "Panel_juesexuanze";
constexpr const char* kBattle = "PanelGame";
constexpr const char* kLevelUp = "Panel_shengji";
constexpr const char* kPause = "Panel_zanting";
constexpr const char* kUnlockNotice = "Panel_gongxijiesuo";
constexpr const char* kRecruit = "Panel_shop_juese";
constexpr const char* kShop = "Panel_shop";
constexpr const char* kChest = "Panel_baoxiang";
constexpr const char* kSuperChoice = "Panel_super_select";
constexpr const char* kRevive = "Panel_fuhuo";
constexpr const char* kGameOver = "Panel_gameover";
constexpr const char* kResult = "Panel_jieguo";
constexpr const char* kShare = "PanelShare";
constexpr const char* kAdOffer = "PanelAdDialog";
constexpr const char* kLoading = "PanelLoading";
constexpr const char* kWait = "PanelWait";
constexpr const char* kTowerSelect = "Panel_PaTaSelect";
constexpr const char* kTowerContinue = "Panel_PaTaStart";
// The screens the autoplay knows; others (tips, banners) are not in its way.
constexpr const char* kRoadScreens[] = {kMenu,    kNotice,   kMapList, kRoles,      kBattle,        kLevelUp,
                                        kAdOffer, kRevive,   kGameOver, kResult,    kShare,         kTowerSelect,
                                        kTowerContinue, kPause, kUnlockNotice, kRecruit, kShop, kChest, kSuperChoice};

constexpr const char* kNormalStart = "cc_buttonStartNormal";
constexpr const char* kTowerStart = "cc_buttonStartPaTa";
constexpr const char* kTowerStartGame = "cc_buttonStartGame";
constexpr const char* kTowerContinueButton = "cc_buttonContinue";
constexpr const char* kBack = "cc_buttonBack";
constexpr const char* kClose = "cc_buttonClose";
constexpr const char* kOk = "cc_buttonOk";
constexpr const char* kStart = "cc_buttonStart";
constexpr const char* kShareButton = "cc_btn_share";
constexpr const char* kShareClose = "cc_button_close";
constexpr const char* kDecline = "cc_button_no";
constexpr const char* kMapRows = "cc_listMap";
constexpr const char* kRoleRows = "cc_listRole";
constexpr const char* kSkillRows = "cc_listSkill";
constexpr const char* kSettingButton = "cc_buttonSetting";
constexpr const char* kContinue = "cc_buttonContinue";

bool shows(GComponent& row, const char* name) { return Clicker::findShown(name, &row) != nullptr; }
}  // namespace

// Keeps what follows the last slash of the source name, so "a/b/PanelGame" gives "PanelGame"; a
// name without a slash is returned whole. The branches of afterFrame() compare against this short
// form.
std::string AutoPlay::screenName(const PanelBase& screen) {
  const std::string url = const_cast<PanelBase&>(screen).getSourceName();
  const auto slash = url.rfind('/');
  return slash == std::string::npos ? url : url.substr(slash + 1);
}

PanelBase* AutoPlay::topScreen() {
  // A loading or wait screen over everything: nothing to tap yet.
  for (const char* busy : {kLoading, kWait})
    if (auto panel = Director::findPanelByName(busy); panel && panel->isLoaded()) return nullptr;
  // Layers are walked from the highest index down and each stack from its back, so the first match
  // is the one in front. The decrement inside the condition makes the first layer visited
  // kLayerCount - 1 and the last one 0.
  for (int layer = Director::kLayerCount; layer-- > 0;) {
    const auto& stack = Director::stack(layer);
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
      PanelBase* panel = it->get();
      if (!panel || panel->isDisposed() || panel->isClosing()) continue;
      const std::string name = screenName(*panel);
      bool known = false;
      // A screen missing from kRoadScreens is looked through as if it were not there. A new branch
      // in afterFrame() therefore needs its name in that list too, or it is never reached.
      for (const char* road : kRoadScreens) known = known || name == road;
      if (!known) continue;
      // The topmost screen of the road, once built; null while it builds.
      return panel->isLoaded() ? panel : nullptr;
    }
  }
  return nullptr;
}

bool AutoPlay::settled(PanelBase& screen) {
  // The first visit creates an empty entry whose weak pointer locks to null, so the next line
  // fills it in.
  Seen& s = seen_[&screen];
  // The map is keyed by address, and a new panel can get the address of a destroyed one. The weak
  // pointer tells the two apart: on a mismatch the whole entry starts afresh, including the last
  // tap and the counted flag.
  if (s.screen.lock().get() != &screen) s = Seen{screen.handle<PanelBase>().lock(), frame_};
  // A screen first seen at frame 100 is refused up to frame 129 and accepted at 130. If it is
  // tapped then, the line below refuses it until frame 250.
  if (frame_ - s.builtFrame < kSettleFrames) return false;
  return s.tapFrame < 0 || frame_ - s.tapFrame >= kRetryFrames;
}

void AutoPlay::tap(PanelBase& screen, platform::ui::GObject* node, const char* action) {
  // A click that does not land leaves lastAction_ and tapFrame as they were, so the screen is
  // tried again on the next frame instead of after kRetryFrames. Callers compare tapFrame with
  // frame_ afterwards to learn whether the click landed.
  if (!clicker_.click(node)) return;
  lastAction_ = action;
  seen_[&screen].tapFrame = frame_;
}

bool AutoPlay::press(PanelBase& screen, platform::ui::GObject* node, const char* action) {
  if (!node) return false;
  // The event is built by hand and sent straight to the node's click listeners. clicker_ is not
  // involved, so the tap count that report() takes from it does not include this press.
  platform::ui::EventContext ctx;
  ctx.type = platform::ui::kEventClick;
  ctx.sender = ctx.initiator = node;
  node->onClick().call(ctx);
  lastAction_ = action;
  seen_[&screen].tapFrame = frame_;
  return true;
}

void AutoPlay::afterFrame() {
  // Counted before any early return, so the waits keep running while a loading screen is up or
  // nothing can be tapped.
  ++frame_;
  if (finished_) return;
  PanelBase* top = topScreen();
  if (!top || !settled(*top)) return;
  const std::string name = screenName(*top);
  if (onShot) shoot(name);
  if (name == kShare) {
    // Shared once; a share screen still open after that is closed.
    tap(*top, Clicker::findShown(shareTapped_ ? kShareClose : kShareButton, top),
        shareTapped_ ? "closed the share screen" : "shared the recording");
    // Set whether or not the tap landed: a share screen whose share button cannot be tapped gets
    // the close button on the next pass. It also ends the wait on the result screen.
    shareTapped_ = true;
  } else if (name == kResult) {
    // Remembers the first frame on which the result screen was settled; -1 means not yet. Starting
    // at frame 1000, a recording that can be shared but has not been holds the OK button back
    // through frame 1299, and frame 1300 goes on without it.
    if (resultFrame_ < 0) resultFrame_ = frame_;
    // The result screen asks for the share screen when the recording can be shared: wait for it.
    if (!shareTapped_ && mgrVideoRecorder::canShareVideoRecord() && frame_ - resultFrame_ < kShareWaitFrames) return;
    // Printed before OK is tapped, while the battle's values are still there to read. The empty
    // check keeps it to one line even when OK has to be tapped again.
    if (roadLine_.empty()) printRoadLine();
    tap(*top, Clicker::findShown(kOk, top), "pressed OK on the result screen");
  } else if (name == kGameOver || name == kRevive) {
    tap(*top, Clicker::findShown(kClose, top), name == kGameOver ? "closed the game-over screen" : "closed the revive screen");
  } else if (name == kLevelUp) {
    auto* card = Clicker::firstRow(kSkillRows, top, [](GComponent& row) { return shows(row, "cc_groupBase"); });
    // References into a std::map stay valid, so this one sees the stamp that tap() writes below.
    Seen& s = seen_[top];
    tap(*top, card, "took a skill card");
    // A pick counts once per screen object, and only when the click landed. If a tap at frame 500
    // changes nothing and is repeated at 620, picks_ still goes up by one.
    if (s.tapFrame == frame_ && !s.counted) {
      s.counted = true;
      ++picks_;
    }
  } else if (name == kChest) {
    // Open, skip the opening, then the open button again once it is titled to close.
    auto* chest = dynamic_cast<Panel_baoxiang*>(top);
    // Any other state, or a panel that is not a Panel_baoxiang, gets no tap; no stamp is made
    // either, so the chest is looked at again on the next frame.
    if (chest && chest->state == 1)
      tap(*top, Clicker::findShown("cc_buttonJump", top), "skipped the chest opening");
    else if (chest && chest->state == 3)
      tap(*top, Clicker::findShown("cc_buttonOpen", top), "closed the chest");
    else if (chest && chest->state == 0)
      tap(*top, Clicker::findShown("cc_buttonOpen", top), "opened the chest");
  } else if (name == kSuperChoice) {
    auto* card = Clicker::firstRow("cc_skillList", top, [](GComponent& row) { return shows(row, "cc_buttonSelect"); });
    // The button is searched inside the chosen row, since other rows can hold one of the same
    // name. Without a row the null node makes tap() do nothing, and the search is repeated next
    // frame.
    tap(*top, card ? Clicker::findShown("cc_buttonSelect", card->asCom()) : nullptr, "picked the first super");
  } else if (name == kUnlockNotice) {
    tap(*top, Clicker::findShown("cc_buttonOk", top), "confirmed the unlock notice");
  } else if (name == kRecruit || name == kShop) {
    tap(*top, Clicker::findShown(kBack, top), name == kShop ? "left the skill shop" : "left the recruit screen");
  } else if (name == kPause) {
    tap(*top, Clicker::findShown(kContinue, top), "continued from the pause screen");
  } else if (name == kBattle) {
    // The pause screen once, after the first skill pick; otherwise the battle plays itself.
    if (picks_ < 1 || pauseOpened_) return;
    tap(*top, Clicker::findShown(kSettingButton, top), "opened the pause screen");
    // Becomes true only if the click landed in this frame; otherwise the flag stays clear and the
    // button is tried again.
    pauseOpened_ = seen_[top].tapFrame == frame_;
  } else if (name == kAdOffer) {
    // The road takes no ads: an ad offer (the battle's start offer) is declined.
    tap(*top, Clicker::findShown(kDecline, top), "declined an ad offer");
  } else if (name == kNotice) {
    tap(*top, Clicker::findShown(kBack, top), "closed the notice");
  } else if (name == kRoles) {
    // A row that shows its price group is passed over even when its start button is shown as well.
    auto* card = Clicker::firstRow(kRoleRows, top, [](GComponent& row) {
      return shows(row, "cc_groupBase") && shows(row, kStart) && !shows(row, "cc_groupPrice");
    });
    tap(*top, card ? Clicker::findShown(kStart, card->asCom()) : nullptr, "started with the first owned role");
  } else if (name == kMapList) {
    auto* card = Clicker::firstRow(kMapRows, top,
                                   [](GComponent& row) { return shows(row, "cc_groupMap") && shows(row, kStart); });
    tap(*top, card ? Clicker::findShown(kStart, card->asCom()) : nullptr, "started the first map");
  } else if (name == kTowerSelect) {
    // The first role and the first weapon are chosen when the screen opens.
    tap(*top, Clicker::findShown(kTowerStartGame, top), "started the climbing tower with the first role and weapon");
  } else if (name == kTowerContinue) {
    tap(*top, Clicker::findShown(kTowerContinueButton, top), "continued the saved climbing-tower run");
  } else if (name == kMenu) {
    // The menu is met at both ends of the run: with an empty road line it is the start, with a
    // filled one the end. Once finished_ is set, afterFrame() returns before looking at any
    // screen.
    if (!roadLine_.empty()) {
      finished_ = true;
      lastAction_ = "came back to the main menu";
      return;
    }
    // A battle still being set up: the menu closes when its screen is made.
    if (GameManager::Inst) return;
    if (road_ == Road::Climb)
      press(*top, top->findChild(kTowerStart), "pressed the climbing-tower button");
    else
      tap(*top, Clicker::findShown(kNormalStart, top), "took the normal start");
  }
}

void AutoPlay::shoot(const std::string& screen) {
  static const std::map<std::string, std::string> kShots = {{kMenu, "menu"},      {kMapList, "maplist"},
                                                            {kRoles, "roles"},    {kBattle, "battle"},
                                                            {kLevelUp, "levelup"}, {kResult, "result"}};
  auto it = kShots.find(screen);
  // Screens without a picture name are ignored, and shots_ keeps a picture from being asked for
  // twice.
  if (it == kShots.end() || shots_.count(it->second)) return;
  // Returns before the name is recorded, so an early battle frame does not use up the picture; a
  // later settled frame at 20 seconds or more takes it.
  if (screen == kBattle && GameManager::gameTime < kBattleShotSeconds) return;
  shots_.insert(it->second);
  onShot(it->second);
}

void AutoPlay::printRoadLine() {
  // Without an inventory the held coins are reported as 0.
  const int held = mItem::Inst ? mItem::Inst->getItemAmount(ITEM_ID::COIN) : 0;
  roadLine_ = fmt::format("road map={} hero={} won={} time={:.2f} level={} kills={} coins={} picks={} held={}",
                          GameManager::mapId(), GameManager::heroId,
                          GameManager::Inst && GameManager::Inst->isSuccess, GameManager::gameTime,
                          GameManager::curExpLevel, GameManager::killCount, GameManager::totalCoin, picks_, held);
  std::printf("%s\n", roadLine_.c_str());
  // Flushed at once, because output to a pipe is buffered and the line would be lost if the
  // process were stopped before a normal exit.
  std::fflush(stdout);
}

std::string AutoPlay::report() const {
  // Stays in the report when no battle exists, so the text can be asked for at any point of the
  // run. The wave index counts from 0 and is shown from 1.
  std::string battle = "no battle";
  if (GameManager::Inst)
    battle = fmt::format("battle time {:.2f}, wave {}, monsters {}, kills {}, level {} ({:.0f} of {:.0f}){}",
                         GameManager::gameTime, GameManager::Inst->waveIndex() + 1, GameManager::totalMonsterCount,
                         GameManager::killCount, GameManager::curExpLevel, GameManager::curExp, GameManager::maxExp,
                         GameManager::Inst->hero && GameManager::Inst->hero->isDead ? ", the hero dead" : "");
  return fmt::format("autoplay: {} after {} taps, {} skill picks; {}; the road line {}", lastAction_, clicker_.taps(),
                     picks_, battle, roadLine_.empty() ? "was not printed" : "was printed");
}

}  // namespace app
