/*
 * Runs the level-up choice while the battle is paused: the offered skill ids arrive as the
 * context, and a click adds one to the hero and closes the screen. The offer can also be redrawn,
 * skipped or taken whole, by the hero's counters or by a rewarded video. skillIdList and bAdv
 * together decide what the cells show, so a change to either must be followed by refillOffer.
 * Video results come back as messages told apart by their point name. Dispose ends the pause and
 * then announces the close.
 */
#include "battle_ui/levelup/Panel_shengji.h"

#include <algorithm>

#include "battle/actors/Hero.h"
#include "battle/controller/GameManager.h"
#include "battle/controller/PauseFlag.h"
#include "battle/entity/EntitySkill.h"
#include "battle/entity/EntityWeapon.h"
#include "battle_ui/levelup/CustomSKillDetailItem.h"
#include "battle_ui/levelup/CustomSkillItem.h"
#include "battle_ui/levelup/Panel_miji.h"
#include "channel/ads/mgrAdv.h"
#include "channel/records/AdvUserData.h"
#include "channel/screens/Panel_guanxingdianji.h"
#include "combat/skill/mgrSkill.h"
#include "framework/audio/mgrSound.h"
#include "framework/core/MSG.h"
#include "framework/core/QFEventDispatcher.h"
#include "framework/core/SkillStruct.h"
#include "framework/data/RoleTables.h"
#include "framework/ui/Director.h"
#include "framework/ui/ExportViewTool.h"
#include "framework/ui/ObjExtentions.h"
#include "framework/ui/ScreenAdHooks.h"
#include "platform/codec/Format.h"
#include "platform/ui/Controller.h"
#include "platform/ui/GBasic.h"
#include "platform/ui/GButton.h"
#include "platform/ui/GList.h"
#include "progression/maps/mgrMap.h"

using namespace platform::ui;

namespace {
// Adds `value` unless the list holds it or is full.
void addDistinct(std::vector<int>& list, int value, size_t cap) {
  if (list.size() < cap && std::find(list.begin(), list.end(), value) == list.end()) list.push_back(value);
}
}  // namespace

// Held until Dispose, so each path that ends the choice has to close the screen.
Panel_shengji::Panel_shengji() { GameManager::pause(PauseFlag::sheng_ji); }


void Panel_shengji::getExportNodeNames() {
  using E = ExportViewTool;
  spriteListBg = E::bindRequired<GImage>(*this, "spriteListBg");
  listSkill = E::bindRequired<GList>(*this, "listSkill");
  listWeapon = E::bindRequired<GList>(*this, "listWeapon");
  listItem = E::bindRequired<GList>(*this, "listItem");
  textJumpCount = E::bindRequired<GTextField>(*this, "textJumpCount");
  textRetryCount = E::bindRequired<GTextField>(*this, "textRetryCount");
  buttonJump = E::bindButton(*this, "buttonJump", [this] { on_click_buttonJump(); });
  buttonRetry = E::bindButton(*this, "buttonRetry", [this] { on_click_buttonRetry(); });
  buttonGetAll = E::bindButton(*this, "buttonGetAll", [this] { on_click_buttonGetAll(); });
  buttonRndAgain = E::bindButton(*this, "buttonRndAgain", [this] { on_click_buttonRndAgain(); });
  buttonSuper = E::bindButton(*this, "buttonSuper", [this] { on_click_buttonSuper(); });
}

void Panel_shengji::onLoaded() {
  // A context of another type leaves the offer list unchanged.
  if (const auto* ids = std::any_cast<std::vector<std::string>>(&context)) skillIdList = *ids;
  bAdv = mgrAdv::checkActive(kNativeAdPoint, false);
  Controller* layout = GetResControllerAt(0);
  const bool four = skillIdList.size() > 3;
  // Four skills fill all four cells, so the ad gives way. This has to be settled before the layout
  // is chosen and the cells are counted.
  if (four) bAdv = false;
  // Three cards behind the ad cell take the four-cell layout too.
  if (layout) layout->setSelectedIndex(four || bAdv ? 1 : 0);

  listSkill->itemRenderer = [this](int i, GObject* obj) {
    auto* card = dynamic_cast<CustomSkillItem*>(obj);
    if (!card) return;
    if (bAdv && i == 0) {
      card->setAdv(kNativeAdPoint);
      return;
    }
    // The ad takes cell 0 and moves the skills up by one: with an ad, cell 1 shows skill 0 and
    // cell 3 shows skill 2.
    const size_t index = static_cast<size_t>(bAdv ? i - 1 : i);
    if (index < skillIdList.size()) card->setData(skillIdList[index]);
  };
  listSkill->onClickItem().add([this](EventContext& ctx) {
    auto* obj = std::any_cast<GObject*>(&ctx.data);
    // The click takes the id from the card, not from the cell's position, so it needs no
    // correction for the ad cell.
    if (auto* card = obj ? dynamic_cast<CustomSkillItem*>(*obj) : nullptr) onClickSkill(card->skillId.value_or(""));
  });
  // Comes after the renderer is set, since setting the count is what fills the cells.
  refillOffer();

  // The PaTa mode never offers all skills at once, so the ad check is not even asked.
  if (GameManager::isPaTaMode)
    buttonGetAll->setVisible(false);
  else
    ScreenAdHooks::checkAdvUi(kGetAllAdPoint, buttonGetAll);
  ScreenAdHooks::checkAdvUi(kRndAdPoint, buttonRndAgain);

  updateButtonState();
  fillSkill();
  // Without recipes on this map the recipe screen would be empty.
  if (mgrMap::getMiJiIds().empty()) buttonSuper->setVisible(false);

  QFEventDispatcher::RegisterEvent(MSG::ADV_SHOW_SUC, this, [this](const std::any& p) {
    if (const auto* data = std::any_cast<AdvUserData>(&p)) onMsgAdvShowSuc(*data);
  });
  QFEventDispatcher::RegisterEvent(MSG::ADV_SHOW_FAIL, this, [this](const std::any& p) {
    if (const auto* data = std::any_cast<AdvUserData>(&p)) onMsgAdvShowFail(*data);
  });
  QFEventDispatcher::RegisterEvent(MSG::ADV_CLOSE_NATIVE, this, [this](const std::any& p) {
    if (const auto* name = std::any_cast<std::string>(&p)) onMsgCloseNativeAdv(*name);
  });
  // A level-up that opened as the battle ended would outlive it under the menu.
  QFEventDispatcher::RegisterEvent(MSG::GAME_FINISH, this, [this](const std::any&) { onMsgGameFinish(); });
  mgrSound::playSound(kSound);
  Panel_guanxingdianji::tryAlert();
}

void Panel_shengji::refillOffer() {
  // Three skills with an ad give 4 cells, and 3 once the ad has gone.
  listSkill->setNumItems(static_cast<int>(skillIdList.size()) + (bAdv ? 1 : 0));
}

void Panel_shengji::Dispose() {
  PanelBase::Dispose();
  // Resumed before the message goes out, so its listeners run with this screen's pause bit already
  // cleared.
  GameManager::resume(PauseFlag::sheng_ji);
  QFEventDispatcher::DispatchEventImm(MSG::CLOSE_LVUP_PANEL);
}

void Panel_shengji::updateButtonState() {
  Hero* h = GameManager::battleHero();
  const int retries = h ? h->reselectValue : 0;
  const int jumps = h ? h->jumpValue : 0;
  const std::string countText = ObjExtentions::Lang(kCountTextId);
  // Each button is hidden together with its count text once nothing is left; without a hero both
  // counts are 0. Nothing here shows them again.
  if (retries <= 0) {
    buttonRetry->setVisible(false);
    textRetryCount->setVisible(false);
  } else {
    textRetryCount->setText(platform::codec::formatText(countText, retries));
  }
  if (jumps <= 0) {
    buttonJump->setVisible(false);
    textJumpCount->setVisible(false);
  } else {
    textJumpCount->setText(platform::codec::formatText(countText, jumps));
  }
}

void Panel_shengji::fillSkill() {
  // The PaTa mode has no lists of owned groups, so their background goes too.
  if (GameManager::isPaTaMode) {
    listWeapon->setVisible(false);
    listItem->setVisible(false);
    spriteListBg->setVisible(false);
    return;
  }
  itemGroups.clear();
  weaponGroups.clear();
  if (Hero* h = GameManager::battleHero()) {
    for (const auto& skill : h->skillList) {
      const auto& data = skill->skillData;
      // Only lasting item skills count. Several skills of one group give a single card, whose
      // level tells how many are held.
      if (data && data->type == SkillStruct::SkillType::物品 && !data->bRepeat)
        addDistinct(itemGroups, data->group, kMaxGroups);
    }
    for (const auto& weapon : h->weaponList)
      if (weapon && weapon->weaponDb) addDistinct(weaponGroups, weapon->weaponDb->skillGroup, kMaxGroups);
  }
  auto renderGroups = [](const std::vector<int>& groups) {
    // The renderers refer to the member vectors themselves, not to copies, so they read the
    // current groups. Passing a local vector here would leave a dangling reference.
    return [&groups](int i, GObject* obj) {
      auto* card = dynamic_cast<CustomSKillDetailItem*>(obj);
      if (card && i >= 0 && static_cast<size_t>(i) < groups.size()) card->setData(groups[static_cast<size_t>(i)]);
    };
  };
  listWeapon->itemRenderer = renderGroups(weaponGroups);
  listItem->itemRenderer = renderGroups(itemGroups);
  listWeapon->setNumItems(static_cast<int>(weaponGroups.size()));
  listItem->setNumItems(static_cast<int>(itemGroups.size()));
}

void Panel_shengji::rndSkill() {
  // Asks for as many skills as the offer holds now, so 3 cards are replaced by up to 3. A shorter
  // draw shrinks the offer, and the next redraw asks for that smaller number.
  auto drawn = mgrSkill::randomSkills(static_cast<int>(skillIdList.size()), 0, false);
  // The screen has no close button: an empty offer would leave the battle paused for good.
  if (drawn.empty()) return;
  skillIdList.clear();
  for (const auto& s : drawn) skillIdList.push_back(s->id.value_or(""));
  refillOffer();
}

void Panel_shengji::onClickSkill(const std::string& skillId) {
  // The ad cell arrives here as an empty id. The closing check stops a second click from adding
  // another skill while the screen is going away.
  if (skillId.empty() || isClosing()) return;
  if (Hero* h = GameManager::battleHero()) h->addSkill(skillId);
  close(false);
}

void Panel_shengji::onMsgAdvShowSuc(const AdvUserData& data) {
  const std::string name = data.advName.value_or("");
  if (name == kGetAllAdPoint) {
    if (isClosing()) return;
    // Grants the offer as it stands now, so after a redraw it is the new skills that are added.
    if (Hero* h = GameManager::battleHero())
      for (const auto& id : skillIdList) h->addSkill(id);
    close(false);
  } else if (name == kRndAdPoint) {
    rndSkill();
    // The video redraw can be used once per screen.
    buttonRndAgain->setVisible(false);
  }
}

void Panel_shengji::onMsgGameFinish() {
  if (!isClosing()) close(false);
}

void Panel_shengji::onMsgAdvShowFail(const AdvUserData& data) {
  // A failed native ad is handled like a closed one, so its cell does not stay reserved.
  if (data.advName.value_or("") == kNativeAdPoint) onMsgCloseNativeAdv(kNativeAdPoint);
}

void Panel_shengji::onMsgCloseNativeAdv(const std::string& advName) {
  // The bAdv check makes a repeated message harmless: the cell is given up only once.
  if (advName != kNativeAdPoint || !bAdv) return;
  // The cards take the ad cell's place; the layout keeps its page.
  bAdv = false;
  refillOffer();
}

void Panel_shengji::on_click_buttonJump() {
  // Guards the counter as well: a second press during the close would take another skip.
  if (isClosing()) return;
  close(false);
  if (Hero* h = GameManager::battleHero()) --h->jumpValue;
}

void Panel_shengji::on_click_buttonRetry() {
  rndSkill();
  // Taken off before the texts are refreshed: from 2 the text shows 1, from 1 the button and its
  // text disappear.
  if (Hero* h = GameManager::battleHero()) --h->reselectValue;
  updateButtonState();
}

// Both video buttons only ask for the video. What it earns is given in onMsgAdvShowSuc, which
// recognises the point name sent here.
void Panel_shengji::on_click_buttonGetAll() { mgrAdv::requestRewardedAd(kGetAllAdPoint, kGetAllQuestion); }
void Panel_shengji::on_click_buttonRndAgain() { mgrAdv::requestRewardedAd(kRndAdPoint, kRndQuestion); }

// Opened without a context, since the recipe screen reads its ids from the map itself. This screen
// stays open and keeps the battle paused.
void Panel_shengji::on_click_buttonSuper() { Director::openPanelWithSingleton<Panel_miji>(std::any(), nullptr); }
