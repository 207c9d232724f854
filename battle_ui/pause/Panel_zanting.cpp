/*
 * Holds the battle on the pause bit zan_ting while the player looks at the settings and the owned
 * groups. Loading needs the nodes bound by getExportNodeNames: it pauses, shows and arms the
 * switches, then fills the two lists from the hero. Continue, the hidden tap node and a declined
 * give-up close the screen and clear the bit; a confirmed give-up closes it and ends the battle
 * instead.
 */
#include "battle_ui/pause/Panel_zanting.h"

#include <algorithm>
#include <functional>

#include "battle/actors/Hero.h"
#include "battle/controller/GameManager.h"
#include "battle/controller/PauseFlag.h"
#include "battle/entity/EntitySkill.h"
#include "battle/entity/EntityWeapon.h"
#include "battle_ui/levelup/CustomSKillDetailItem.h"
#include "battle_ui/widgets/CustomSettingToggle.h"
#include "channel/recording/mgrVideoRecorder.h"
#include "framework/audio/mgrSound.h"
#include "framework/core/SkillStruct.h"
#include "framework/data/RoleTables.h"
#include "framework/data/vex_db.h"
#include "framework/ui/ExportViewTool.h"
#include "framework/ui/ObjExtentions.h"
#include "framework/ui/mgrAlert.h"
#include "platform/ui/Controller.h"
#include "platform/ui/GBasic.h"
#include "platform/ui/GButton.h"
#include "platform/ui/GList.h"

using namespace platform::ui;

namespace {
// Shows the setting and, from now on, applies every change of the switch.
void attach(CustomSettingToggle* toggle, bool on, std::function<void(bool)> write) {
  toggle->setSelected(on);
  // The setting is written from the switch's state at the moment of change, not from the value
  // shown at loading.
  toggle->onChanged().add([toggle, write = std::move(write)] { write(toggle->selected()); });
}

// Keeps the order of first appearance: groups 3, 5, 3 give 3, 5. The later cut to kMaxGroups
// therefore keeps the groups that come first in the hero's lists.
void addOnce(std::vector<int>& groups, int group) {
  if (std::find(groups.begin(), groups.end(), group) == groups.end()) groups.push_back(group);
}
}  // namespace

void Panel_zanting::getExportNodeNames() {
  using E = ExportViewTool;
  listWeapon = E::bindRequired<GList>(*this, "listWeapon");
  listItem = E::bindRequired<GList>(*this, "listItem");
  buttonContinue = E::bindButton(*this, "buttonContinue", [this] { on_click_buttonContinue(); });
  buttonBack = E::bindButton(*this, "buttonBack", [this] { on_click_buttonBack(); });
  buttonSound = E::bindRequired<CustomSettingToggle>(*this, "buttonSound");
  buttonMusic = E::bindRequired<CustomSettingToggle>(*this, "buttonMusic");
  buttonVideoRecord = E::bindRequired<CustomSettingToggle>(*this, "buttonVideoRecord");
  buttonEffect = E::bindRequired<CustomSettingToggle>(*this, "buttonEffect");
  buttonJoystick = E::bindRequired<CustomSettingToggle>(*this, "buttonJoystick");
  buttonDamageNumber = E::bindRequired<CustomSettingToggle>(*this, "buttonDamageNumber");
  debugNode = E::bindRequired<GLoader>(*this, "debugNode");
}

void Panel_zanting::onLoaded() {
  GameManager::pause(PauseFlag::zan_ting);
  attach(buttonSound, mgrSound::soundEnabled(), mgrSound::setSoundEnabled);
  attach(buttonMusic, mgrSound::musicEnabled(), mgrSound::setMusicEnabled);
  attach(buttonEffect, GameManager::bEffect(), GameManager::setBEffect);
  attach(buttonJoystick, GameManager::bJoyStick(), GameManager::setBJoyStick);
  attach(buttonDamageNumber, GameManager::bDamageNumber(), GameManager::setBDamageNumber);
  // Without recording support the switch is hidden and gets no listener, so it can never start a
  // recording.
  buttonVideoRecord->setVisible(db::vex_db::isSupportRecordShare);
  if (db::vex_db::isSupportRecordShare)
    attach(buttonVideoRecord, mgrVideoRecorder::isSupportRecord(), [](bool on) {
      mgrVideoRecorder::setUserOpenVideoRecord(on);
      if (on)
        mgrVideoRecorder::startRecordGameVideo();
      else
        mgrVideoRecorder::stopRecordGameVideo();
    });
  fillGroups();
  // This exit has to clear the pause bit as Continue does, because onLoaded set it.
  debugTap.attach(debugNode, [this] {
    close(false);
    GameManager::resume(PauseFlag::zan_ting);
  });
}

void Panel_zanting::fillGroups() {
  // In this mode the lists are hidden before any renderer, item count or controller page is set.
  if (GameManager::isPaTaMode) {
    listWeapon->setVisible(false);
    listItem->setVisible(false);
    return;
  }
  weaponGroups.clear();
  itemGroups.clear();
  if (auto* gm = GameManager::Inst; gm && gm->hero) {
    for (const auto& weapon : gm->hero->weaponList)
      if (weapon && weapon->weaponDb) addOnce(weaponGroups, weapon->weaponDb->skillGroup);
    // Entries without skill data are passed over. Only skills of the item type that do not repeat
    // count, so repeatable ones take no place in the list.
    for (const auto& skill : gm->hero->skillList) {
      if (!skill || !skill->skillData) continue;
      const auto& data = *skill->skillData;
      if (data.type == SkillStruct::SkillType::物品 && !data.bRepeat) addOnce(itemGroups, data.group);
    }
  }
  // Eight groups are cut to the first six; the size test keeps resize from padding a shorter list
  // with zeros.
  if (weaponGroups.size() > kMaxGroups) weaponGroups.resize(kMaxGroups);
  if (itemGroups.size() > kMaxGroups) itemGroups.resize(kMaxGroups);
  // The returned lambda refers to the member vector itself, not to a copy. The vectors must
  // therefore live as long as the lists can draw, and a local vector passed here would dangle.
  auto renderer = [](const std::vector<int>& groups) {
    return [&groups](int i, GObject* obj) {
      if (auto* card = dynamic_cast<CustomSKillDetailItem*>(obj); card && i >= 0 && i < static_cast<int>(groups.size()))
        card->setData(groups[static_cast<size_t>(i)]);
    };
  };
  listWeapon->itemRenderer = renderer(weaponGroups);
  listItem->itemRenderer = renderer(itemGroups);
  // The counts come after the renderers and the cut, so cells drawn for them find their renderer
  // and stay within the vectors.
  listWeapon->setNumItems(static_cast<int>(weaponGroups.size()));
  listItem->setNumItems(static_cast<int>(itemGroups.size()));
  // Page 0 stands for no item groups and page 1 for at least one; the weapon groups play no part
  // in the choice.
  if (auto* c = resTransform() ? resTransform()->getControllerAt(0) : nullptr) c->setSelectedIndex(itemGroups.empty() ? 0 : 1);
}

void Panel_zanting::on_click_buttonContinue() {
  close(false);
  GameManager::resume(PauseFlag::zan_ting);
}

void Panel_zanting::on_click_buttonBack() {
  // The dialog's answers hold a handle instead of this, so each can check whether the screen still
  // exists. The battle is ended or resumed even if it is gone.
  auto self = handle<Panel_zanting>();
  mgrAlert::alertDialog(
      ObjExtentions::Lang(kGiveUpTextId),
      [self] {
        if (auto screen = self.lock()) screen->close(false);
        // Bit 64 stays: the battle is over.
        GameManager::adRevieveCount = 0;
        if (auto* gm = GameManager::Inst) {
          // Both revive values are zero before gameOver(false) runs; in the other order it would
          // still find the old ones.
          if (gm->hero) gm->hero->reviveValue = 0;
          gm->gameOver(false);
        }
      },
      [self] {
        // Declining does not lead back to the settings: it closes the screen and the battle goes
        // on.
        if (auto screen = self.lock()) screen->close(false);
        GameManager::resume(PauseFlag::zan_ting);
      });
}
