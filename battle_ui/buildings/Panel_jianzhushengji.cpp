/*
 * Runs the popup that upgrades, recycles or boards a standing building. The context may change
 * while the popup is open, so every action asks entity() again instead of keeping a pointer, and
 * fillInfo redraws everything for the present building. The building's level links display and
 * money: level rows count from 0, so the row at index level is the next upgrade and the rows below
 * it are what has been paid. A recycle starts with an ad request and finishes only when the
 * matching success message arrives.
 */
#include "battle_ui/buildings/Panel_jianzhushengji.h"

#include "battle/controller/GameManager.h"
#include "battle/entity/EntityBuilding.h"
#include "battle_ui/buildings/BuildingPopup.h"
#include "battle_ui/buildings/CustomCostItem.h"
#include "channel/ads/mgrAdv.h"
#include "channel/records/AdvUserData.h"
#include "combat/skill/mgrSkill.h"
#include "combat/tower/VehicleTowers.h"
#include "framework/core/MSG.h"
#include "framework/core/QFEventDispatcher.h"
#include "framework/core/SkillStruct.h"
#include "framework/core/Timer.h"
#include "framework/core/Tools.h"
#include "framework/data/RoleTables.h"
#include "framework/data/db.h"
#include "framework/ui/ExportViewTool.h"
#include "framework/ui/ObjExtentions.h"
#include "framework/ui/ScaleButton.h"
#include "framework/ui/ScreenAdHooks.h"
#include "platform/codec/Format.h"
#include "platform/core/Time.h"
#include "platform/ui/Controller.h"
#include "platform/ui/GBasic.h"
#include "platform/ui/GButton.h"
#include "platform/ui/GList.h"

using namespace platform::ui;

namespace {
// Reads an item cost written as id and count. A field of another length gives false and leaves out
// untouched; a fractional count is cut to its whole part.
bool pairOf(const std::vector<std::string>& field, Panel_jianzhushengji::CostItem& out) {
  if (field.size() != 2) return false;
  out.itemId = field[0];
  out.count = static_cast<int>(Tools::safeParseFloat(field[1]));
  return true;
}

// Level row by zero-based index, or null when the role row is missing or the index is out of
// range. A building at level 2 has paid rows 0 and 1, and index 2 gives its next upgrade, or null
// if there are only two rows.
std::shared_ptr<db_d::building_up_db> rowOf(const EntityBuilding& b, int idx) {
  if (!b.roleDb || idx < 0) return nullptr;
  auto rows = db::get_building_up_db_map().get(b.roleDb->id);
  if (!rows || idx >= static_cast<int>(rows->size())) return nullptr;
  return rows->get(static_cast<size_t>(idx));
}
}  // namespace

std::string buildingSkillDesc(const db_d::building_up_db* row) {
  if (!row || row->skillId.empty()) return "";
  auto skill = mgrSkill::getSkill(row->skillId);
  return skill ? ObjExtentions::Lang(skill->desc) : "";
}

// For example costExp 50, costItem1 {"5", "3"} and an empty costItem2 give two entries: an empty
// id with 50, then "5" with 3.
void Panel_jianzhushengji::resetItems(std::vector<CostItem>& list, const db_d::building_up_db& row) {
  list.clear();
  if (row.costExp > 0) list.push_back({"", row.costExp});
  for (const auto* field : {&row.costItem1, &row.costItem2}) {
    CostItem item;
    if (pairOf(*field, item)) list.push_back(item);
  }
}

Panel_jianzhushengji::Panel_jianzhushengji() {
  bShowMask = false;
  bOpenAndCloseAnim = true;
}

void Panel_jianzhushengji::getExportNodeNames() {
  using E = ExportViewTool;
  buttonClose = E::bindScaleButton(*this, "buttonClose", [this] { on_click_buttonClose(); });
  buttonEmtpy = E::bindScaleButton(*this, "buttonEmtpy", [this] { on_click_buttonEmtpy(); });
  comGroup = E::bindRequired<GComponent>(*this, "comGroup");
  textName = E::bindRequired<GTextField>(*this, "textName");
  textDesc = E::bindRequired<GTextField>(*this, "textDesc");
  buttonLvup = E::bindButton(*this, "buttonLvup", [this] { on_click_buttonLvup(); });
  buttonAdvRemove = E::bindButton(*this, "buttonAdvRemove", [this] { on_click_buttonAdvRemove(); });
  buttonOnBoat = E::bindButton(*this, "buttonOnBoat", [this] { on_click_buttonOnBoat(); });
  listCostItem = E::bindRequired<GList>(*this, "listCostItem");
}

// Also called on an open popup to move it to another building, so the close guard restarts. Before
// loading, fillInfo returns early and onLoaded fills the view later.
void Panel_jianzhushengji::setContext(std::any context) {
  PanelBase::setContext(std::move(context));
  canCloseTime = platform::Time::time() + building_popup::kCloseGuard;
  fillInfo();
}

void Panel_jianzhushengji::onLoaded() {
  listCostItem->itemRenderer = [this](int i, GObject* obj) {
    auto* row = dynamic_cast<CustomCostItem*>(obj);
    if (row && i >= 0 && i < static_cast<int>(costItems.size())) row->setItem(costItems[i].itemId, costItems[i].count);
  };
  fillInfo();
  // Passes the touch on to the battle, so a tap outside the popup can also pick another building.
  if (auto* node = buttonClose->guiNode())
    node->onTouchEnd().add([](EventContext&) {
      if (GameManager::Inst) GameManager::Inst->updateClickBuilding();
    });
  buttonEmtpy->bTween = false;
  // Sent before registering for the same message: other open popups close, but this one does not
  // close itself.
  QFEventDispatcher::DispatchEventImm(MSG::CLOSE_LVUP_PANEL);
  QFEventDispatcher::RegisterEvent(MSG::CLOSE_LVUP_PANEL, this, [this](const std::any&) { close(); });
  QFEventDispatcher::RegisterEvent(MSG::ADV_SHOW_SUC, this, [this](const std::any& p) {
    if (const auto* data = std::any_cast<AdvUserData>(&p)) onMsgAdvShowSuc(*data);
  });
}

std::shared_ptr<EntityBuilding> Panel_jianzhushengji::entity() const { return building_popup::liveBuilding(context); }

void Panel_jianzhushengji::fillInfo() {
  // 1.
  buildUpDb = nullptr;
  // The level row has already been dropped here, so after an early return the upgrade button has
  // no old row to charge for.
  if (!isLoaded() || isClosing()) return;
  auto b = entity();
  if (!b) {
    close();
    return;
  }
  // 2.
  buttonLvup->setVisible(true);
  buttonOnBoat->setVisible(false);
  // A wall cannot be recycled, so its button is hidden; the boat gets its own page and may be
  // boarded only while the hero is not on it; for other buildings the ad hook decides about the
  // recycle button.
  if (building_popup::isWall(*b)) {
    buttonAdvRemove->setVisible(false);
  } else if (auto* boat = dynamic_cast<TowerBoat*>(b.get())) {
    if (auto* c = comGroup->getControllerAt(0)) c->setSelectedIndex(kBoatPage);
    buttonOnBoat->setVisible(!boat->bOnHero);
  } else {
    ScreenAdHooks::checkAdvUi(kRecycleAdPoint, buttonAdvRemove);
  }
  // 3.
  if (b->isMaxLevel()) buttonLvup->setVisible(false);
  // 4.
  const std::string name = b->roleDb ? ObjExtentions::Lang(b->roleDb->name) : "";
  textName->setText(platform::codec::formatText(ObjExtentions::Lang(kNameTextId), b->level, name));
  // 5.
  textDesc->setText(buildingSkillDesc(b->curUpDb.get()));
  // 6.
  buildUpDb = rowOf(*b, b->level);
  // The current level's skill text set above stays only at the last level; otherwise the next
  // level's text replaces it.
  if (buildUpDb) {
    textDesc->setText(buildingSkillDesc(buildUpDb.get()));
    resetItems(costItems, *buildUpDb);
  } else {
    costItems.clear();
  }
  listCostItem->setNumItems(buildUpDb ? static_cast<int>(costItems.size()) : 0);
  updatePos();
}

// The position is worked out again each frame, which also closes the popup once its building is
// gone.
void Panel_jianzhushengji::onUpdate() {
  PanelBase::onUpdate();
  updatePos();
}

void Panel_jianzhushengji::updatePos() {
  if (const auto p = building_popup::anchor(*this, entity())) comGroup->setXY(p->x, p->y);
}

// Completion is reported by a timer of kOpenAnimTime, not by the end of the growing animation.
void Panel_jianzhushengji::onPanelOpenAnim(std::function<void()> onComplete) {
  building_popup::growIn(comGroup);
  Timer::callLater(kOpenAnimTime, std::move(onComplete), TimerOwner(this));
}

void Panel_jianzhushengji::on_click_buttonLvup() {
  auto b = entity();
  if (!b) {
    close();
    return;
  }
  GameManager* gm = GameManager::Inst;
  // costLvup both checks and pays; if it refuses, the level stays unchanged and the popup stays
  // open.
  if (!buildUpDb || !gm || !gm->costLvup(buildUpDb.get())) return;
  b->onLvup();
  fillInfo();
}

void Panel_jianzhushengji::on_click_buttonClose() {
  // With the 0.3 s guard, a popup opened or moved at 10.0 ignores close taps until after 10.3.
  // Without it, the tap that moved the popup to another building could close it at once.
  if (platform::Time::time() > canCloseTime) close();
}

void Panel_jianzhushengji::on_click_buttonAdvRemove() {
  auto b = entity();
  if (!b) {
    close();
    return;
  }
  // The building's objectId travels with the ad as text, so the success message can be matched to
  // the building it was asked for.
  const std::string param = std::to_string(b->objectId);
  mgrAdv::requestRewardedAd(kRecycleAdPoint, kRecycleQuestion,
                            [param] { mgrAdv::dispatchAdv(kRecycleAdPoint, param, true, false); });
}

void Panel_jianzhushengji::on_click_buttonOnBoat() {
  auto* boat = dynamic_cast<TowerBoat*>(entity().get());
  if (boat && !boat->bOnHero) boat->onHero();
  close();
}

void Panel_jianzhushengji::onMsgAdvShowSuc(const AdvUserData& data) {
  if (data.advName.value_or("") != kRecycleAdPoint || isClosing()) return;
  auto b = entity();
  // If the popup has moved to another building since the ad was requested, the ids differ and
  // nothing is recycled.
  if (!b || data.param.value_or("") != std::to_string(b->objectId)) return;
  recycle(*b);
}

// Refunds, puts the build spot back, then removes the building. At level 3 rows 0, 1 and 2 are
// paid back, and a missing row is skipped. Position and parent are read before the removal because
// the new spot needs them.
void Panel_jianzhushengji::recycle(EntityBuilding& building) {
  GameManager* gm = GameManager::Inst;
  if (!gm) return;
  // 1. Every level paid comes back.
  for (int i = 0; i < building.level; ++i) {
    auto row = rowOf(building, i);
    if (!row) continue;
    gm->addExp(static_cast<float>(row->costExp));
    for (const auto* field : {&row->costItem1, &row->costItem2}) {
      CostItem item;
      if (pairOf(*field, item)) gm->addItem(item.itemId, item.count);
    }
  }
  // 2. The build spot comes back where the building stood.
  const platform::Vector2 at = building.bornPosition();
  EntityRole* parent = building.parent();
  if (auto spot = gm->createTower(kBuildSpotId)) {
    spot->setBornPosition(at);
    if (parent) spot->setParent(parent);
  }
  // 3. and 4.
  auto keep = building.shared_from_this();
  // The local shared pointer keeps the building alive while it is being removed, even if the
  // battle drops its own reference.
  gm->removeTower(building);
  // Unregistered before closing, so a further success or close message no longer reaches this
  // popup.
  QFEventDispatcher::RemoveEvent(this);
  close();
}
