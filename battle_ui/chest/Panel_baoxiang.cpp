/*
 * Runs the chest from draw to grant through the counter state: 0 waits for the open tap, 1 plays
 * the opening, 2 reveals the cards and 3 waits for the closing tap. Preloading splits the context
 * into skills and superSkills and settles the coins before onLoaded checks the count. The open tap
 * leads through openBox to playAnim, whose timers fill the icons and end in finishAnim;
 * showSkillInfo then re-arms itself until the cards run out. The jump button shortens states 1 and
 * 2. The pause taken in the constructor lasts until Dispose, which also hands over the cards.
 */
#include "battle_ui/chest/Panel_baoxiang.h"

#include <algorithm>
#include <any>
#include <cmath>

#include "battle/actors/Hero.h"
#include "battle/controller/GameManager.h"
#include "battle/controller/PauseFlag.h"
#include "battle_ui/chest/ChestCards.h"
#include "battle_ui/chest/CustomSkillItem2.h"
#include "battle_ui/chest/Panel_super_select.h"
#include "channel/ads/ComNativeAd.h"
#include "channel/ads/mgrAdv.h"
#include "framework/core/MSG.h"
#include "framework/core/QFEventDispatcher.h"
#include "framework/core/SkillStruct.h"
#include "framework/core/Timer.h"
#include "framework/ui/Director.h"
#include "framework/ui/ExportViewTool.h"
#include "framework/ui/ObjExtentions.h"
#include "framework/ui/ScaleButton.h"
#include "platform/core/Log.h"
#include "platform/render/Animator.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Controller.h"
#include "platform/ui/GBasic.h"
#include "platform/ui/GButton.h"
#include "platform/ui/GTween.h"
#include "platform/ui/Transition.h"

using namespace platform::ui;

namespace {
bool validCount(size_t n) { return n == 1 || n == 3 || n == 5; }
}  // namespace

// The pause starts with construction, before loading, and is released in Dispose; both must name
// the same flag.
Panel_baoxiang::Panel_baoxiang() {
  bOpenAndCloseAnim = false;
  GameManager::pause(PauseFlag::OpenBox);
}

Panel_baoxiang::~Panel_baoxiang() = default;

void Panel_baoxiang::getExportNodeNames() {
  using E = ExportViewTool;
  com1 = E::bindRequired<GComponent>(*this, "com1");
  com2 = E::bindRequired<GComponent>(*this, "com2");
  com3 = E::bindRequired<GComponent>(*this, "com3");
  com4 = E::bindRequired<GComponent>(*this, "com4");
  com5 = E::bindRequired<GComponent>(*this, "com5");
  buttonOpen = E::bindButton(*this, "buttonOpen", [this] { on_click_buttonOpen(); });
  skillInfo = E::bindRequired<CustomSkillItem2>(*this, "skillInfo");
  comNativeAd = E::bindRequired<GComponent>(*this, "comNativeAd");
  advIcon = E::bindRequired<GLoader>(*this, "advIcon");
  advTitle = E::bindRequired<GTextField>(*this, "advTitle");
  advDesc = E::bindRequired<GTextField>(*this, "advDesc");
  buttonNativePanel = E::bindButton(*this, "buttonNativePanel", [this] { on_click_buttonNativePanel(); });
  buttonNativeDownload = E::bindButton(*this, "buttonNativeDownload", [this] { on_click_buttonNativeDownload(); });
  buttonNativeClose = E::bindButton(*this, "buttonNativeClose", [this] { on_click_buttonNativeClose(); });
  buttonJump = E::bindButton(*this, "buttonJump", [this] { on_click_buttonJump(); });
  jumpScale_ = ScaleButton::attach(buttonJump);
  boxIdleAnim = E::bindRequired<GMovieClip>(*this, "boxIdleAnim");
  boxOpenAnim = E::bindRequired<GMovieClip>(*this, "boxOpenAnim");
  effectNode = E::bindRequired<GGraph>(*this, "effectNode");
  textCoinCount = E::bindRequired<GTextField>(*this, "textCoinCount");
}

// The coins are granted here and not at the end, so the on-screen counter is display only. A
// context of another type counts as an empty draw.
void Panel_baoxiang::onAddPreLoadRes(const std::shared_ptr<TaskManager>& /*task*/) {
  std::vector<SkillPtr> drawn;
  if (const auto* list = std::any_cast<std::vector<SkillPtr>>(&context)) drawn = *list;
  auto chest = ChestCards::arrange(drawn);
  skills = std::move(chest.cards);
  superSkills = std::move(chest.supers);
  effectName = chest.effect.empty() ? "" : std::string(kEffectRoot) + chest.effect + ".prefab";
  awardCoinCount = ChestCards::drawCoins(chest.coinBase);
  ChestCards::grantCoins(awardCoinCount);
}

// Slot n sits at index n - 1; a missing child stays as null instead of being skipped, so the later
// slots keep their index.
std::vector<GLoader*> Panel_baoxiang::icons() const {
  std::vector<GLoader*> out;
  auto* root = const_cast<Panel_baoxiang*>(this)->resTransform();
  for (int i = 1; i <= 5; ++i)
    out.push_back(root ? dynamic_cast<GLoader*>(root->getChild("icon" + std::to_string(i))) : nullptr);
  return out;
}

void Panel_baoxiang::onLoaded() {
  boxOpenAnim->setVisible(false);
  if (auto* c = GetResControllerAt(0)) c->setSelectedIndex(kClosedPage);
  for (auto* icon : icons())
    if (icon) icon->setVisible(false);
  // Refused before the ad and the event are set up; the pause still ends through Dispose.
  if (!validCount(skills.size())) {
    platform::log::error(kBadCountLog + std::to_string(skills.size()));
    close(true);
    return;
  }
  boxIdleAnim->setPlaySettings(0, -1, 1, -1);
  textCoinCount->setText("0");
  skillInfo->setVisible(false);
  tryShowNativeAdv();
  QFEventDispatcher::RegisterEvent(MSG::CLOSE_LVUP_PANEL, this, [this](const std::any&) { onMsgClose(); });
}

void Panel_baoxiang::tryShowNativeAdv() {
  if (comAd) return;
  if (!mgrAdv::checkActive(kNativeAdPoint, false)) {
    comNativeAd->setVisible(false);
    return;
  }
  comAd = std::make_shared<ComNativeAd>(kNativeAdPoint, comNativeAd, advIcon, advTitle, advDesc, buttonNativePanel,
                                        buttonNativeDownload);
}

void Panel_baoxiang::on_click_buttonNativePanel() { platform::log::info("---> on_click_buttonNativePanel"); }
void Panel_baoxiang::on_click_buttonNativeDownload() { platform::log::info("---> on_click_buttonNativeDownload"); }
void Panel_baoxiang::on_click_buttonNativeClose() {
  if (comAd) comAd->close(true);
  comAd.reset();
}

void Panel_baoxiang::on_click_buttonOpen() {
  // state stays 0 for the 0.2 s until playAnim runs, so openDelay_ is what stops a second tap from
  // opening twice. In states 1 and 2 the tap does nothing.
  if (state == 0 && !openDelay_) {
    openBox();
  } else if (state == 3 && !isClosing()) {
    close(false);
  }
}

void Panel_baoxiang::openBox() {
  buttonOpen->setVisible(false);
  boxIdleAnim->setVisible(false);
  boxOpenAnim->setVisible(true);
  boxOpenAnim->setPlaySettings(0, -1, 1, -1);
  boxOpenAnim->setPlaying(true);
  openDelay_ = Timer::callLater(0.2f, [this] { playAnim(); }, TimerOwner(this));
}

void Panel_baoxiang::startTimer(float time, std::function<void()> callback) {
  timerList.push_back(Timer::callLater(time, std::move(callback), TimerOwner(this)));
}

void Panel_baoxiang::playAnim() {
  state = 1;
  if (!effectName.empty())
    addEffect(effectName, effectNode, 0, 1, [this](platform::Ptr<platform::GameObject> inst) { effect = inst; });
  Controller* layout = GetResControllerAt(0);
  auto* root = resTransform();
  // card counts from 0 and icon from 1: slot(com3, 1, 0, 3) puts the first card in icon3 and sets
  // com3 to page 1.
  auto slot = [this](GComponent* com, int look, int card, int icon) {
    return [this, com, look, card, icon] { fillIcon(com, look, card, icon); };
  };
  std::string transition;
  switch (skills.size()) {
    case 1:
      if (layout) layout->setSelectedIndex(0);
      transition = "in0";
      // The last icon and finishAnim share one timer, so the reveal can't start before that icon
      // is filled.
      startTimer(7, [this, a = slot(com3, 1, 0, 3)] {
        a();
        finishAnim();
      });
      startCoinTimer(7);
      break;
    case 3:
      if (layout) layout->setSelectedIndex(1);
      transition = "in1";
      startTimer(10, slot(com2, 2, 0, 2));
      startTimer(10.125f, slot(com3, 1, 1, 3));
      startTimer(10.25f, [this, a = slot(com4, 2, 2, 4)] {
        a();
        finishAnim();
      });
      startCoinTimer(10.25f);
      break;
    case 5:
      if (layout) layout->setSelectedIndex(2);
      transition = "in2";
      // Pairs fill first: cards 0 and 1 go to icon1 and icon5, then 2 and 3 to icon2 and icon4;
      // card 4 takes icon3 last.
      startTimer(12, [a = slot(com1, 2, 0, 1), b = slot(com5, 2, 1, 5)] {
        a();
        b();
      });
      startTimer(12.458f, [a = slot(com2, 2, 2, 2), b = slot(com4, 2, 3, 4)] {
        a();
        b();
      });
      startTimer(12.917f, [this, a = slot(com3, 2, 4, 3)] {
        a();
        finishAnim();
      });
      startCoinTimer(12.9f);
      break;
    default:
      platform::log::error(kBadCountLog + std::to_string(skills.size()));
      close(true);
      return;
  }
  openAnim = root ? root->getTransition(transition) : nullptr;
  if (openAnim) openAnim->play();
}

void Panel_baoxiang::startCoinTimer(float time) {
  if (awardCoinCount <= 0) return;
  // The small addend keeps a quotient that rounding left just under a whole number from losing a
  // tick: 12.9 s gives 129 ticks and 10.25 s gives 102.
  const int ticks = static_cast<int>(std::floor(time / 0.1f + 1e-4f));
  if (ticks <= 0) return;
  auto tick = std::make_shared<int>(0);
  timerList.push_back(Timer::callLoop(
      0.1f, ticks,
      [this, tick, ticks] {
        *tick = std::min(*tick + 1, ticks);
        // Rounded up, so the first tick already shows at least 1 and the last shows the exact
        // total: 50 coins over 70 ticks show 1, then 2, then 25 at tick 35 and 50 at tick 70.
        const int shown = static_cast<int>(std::ceil(static_cast<double>(awardCoinCount) * *tick / ticks));
        textCoinCount->setText(std::to_string(shown));
      },
      TimerOwner(this)));
}

void Panel_baoxiang::fillIcon(GComponent* com, int look, int card, int icon) {
  if (com)
    if (auto* c = com->getControllerAt(0)) c->setSelectedIndex(look);
  const auto loaders = icons();
  GLoader* loader = icon >= 1 && icon <= 5 ? loaders[static_cast<size_t>(icon - 1)] : nullptr;
  if (!loader) return;
  loader->setVisible(true);
  if (card >= 0 && static_cast<size_t>(card) < skills.size() && skills[static_cast<size_t>(card)] &&
      !skills[static_cast<size_t>(card)]->icon.empty())
    loader->setURL(skills[static_cast<size_t>(card)]->icon);
}

void Panel_baoxiang::finishAnim() {
  state = 2;
  // Null without an effect name, or while addEffect's callback has handed over no instance.
  if (auto* fx = effect.get())
    for (auto* animator : fx->getComponentsInChildren<platform::render::Animator>(true)) animator->setEnabled(false);
  showSkillInfo();
}

void Panel_baoxiang::showSkillInfo() {
  if (isDisposed()) return;
  skillInfo->setVisible(true);
  // A jump tap can come while the 2 s timer is pending; stopping it keeps one tap from advancing
  // two cards in a row.
  if (showTimer) showTimer->stop();
  // With three cards the calls show indexes 0, 1 and 2, and the fourth ends the reveal.
  if (static_cast<size_t>(curIdx) >= skills.size()) {
    state = 3;
    skillInfo->setVisible(false);
    buttonOpen->setTitle(ObjExtentions::Lang(kDoneTextId));
    buttonOpen->setVisible(true);
    // Zeroed by hand because the tween starts 0.5 s later and the button would show at full size
    // until then.
    buttonOpen->setScale(0, 0);
    GTween::to(platform::Vector2{0, 0}, platform::Vector2{1, 1}, 0.2f)
        .setTarget(buttonOpen, TweenProp::Scale)
        .setDelay(0.5f)
        .setEase(EaseType::BackOut);
    return;
  }
  const auto& card = skills[static_cast<size_t>(curIdx)];
  const std::string id = card ? card->id.value_or("") : "";
  skillInfo->setData(id);
  ++curIdx;
  showTimer = Timer::callLater(2, [this] { showSkillInfo(); }, TimerOwner(this));
  if (id == kSuperSelectId) Director::openPanel<Panel_super_select>(std::any(superSkills), nullptr);
}

void Panel_baoxiang::on_click_buttonJump() {
  if (state == 2) {
    showSkillInfo();
  } else if (state == 1) {
    // Set before the timers are finished, so a repeated tap goes to the reveal branch and not
    // through the skip again.
    state = 2;
    // The copy keeps the loop valid should a finishing timer change timerList.
    const auto timers = timerList;
    for (const auto& t : timers)
      if (t) t->finish();
    timerList.clear();
    if (openAnim) openAnim->stop();
    // Written last, so the total stands whatever the coin ticks left behind.
    textCoinCount->setText(std::to_string(awardCoinCount));
  }
}

void Panel_baoxiang::onMsgClose() {
  if (!isClosing()) close(false);
}

void Panel_baoxiang::Dispose() {
  // Timers go first, since their callbacks use widgets that the base Dispose takes down.
  for (const auto& t : timerList)
    if (t) t->stop();
  if (showTimer) showTimer->stop();
  if (openDelay_) openDelay_->stop();
  PanelBase::Dispose();
  GameManager::resume(PauseFlag::OpenBox);
  if (comAd) comAd->close(false);
  comAd.reset();
  // A battle gone under the chest takes nothing; its coins were granted when it was built.
  ChestCards::grantSkills(skills);
}
