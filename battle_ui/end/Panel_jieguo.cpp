/*
 * Reads the finished battle out of GameManager's static state, shows it, and settles what the
 * battle still owes. onLoaded does all of this in one pass: it fills both lists, then sends
 * statistics, grants star rewards and commits tower goals. The battle must therefore still exist
 * when the panel loads. OK and Retry destroy it, and both close the panel first so that a second
 * click is ignored.
 */
#include "battle_ui/end/Panel_jieguo.h"

#include <algorithm>
#include <any>

#include "battle/actors/MonsterCreater.h"
#include "battle/actors/MonsterCreaterDayNight.h"
#include "battle/controller/GameManager.h"
#include "battle/entity/EntityWeapon.h"
#include "battle_ui/hud/PanelGame.h"
#include "battle_ui/widgets/CustomWeaponInfoItem.h"
#include "channel/screens/PanelShare.h"
#include "channel/sdk/mgrChannel.h"
#include "channel/statistics/GameStatistics.h"
#include "framework/app/StartupSeams.h"
#include "framework/app/TaskManager.h"
#include "framework/core/MSG.h"
#include "framework/core/QFEventDispatcher.h"
#include "framework/core/Timer.h"
#include "framework/core/Tools.h"
#include "framework/data/db.h"
#include "framework/ui/Director.h"
#include "framework/ui/ExportViewTool.h"
#include "framework/ui/ObjExtentions.h"
#include "framework/ui/PanelLoading.h"
#include "platform/codec/Format.h"
#include "platform/ui/GBasic.h"
#include "platform/ui/GButton.h"
#include "platform/ui/GList.h"
#include "progression/inventory/ITEM_ID.h"
#include "progression/inventory/mItem.h"
#include "progression/maps/mgrMap.h"
#include "progression/quest/mGoal.h"
#include "progression/seams/ProgressionSeams.h"

using namespace platform::ui;

namespace {
constexpr const char* kTimeTextId = "2";
constexpr const char* kCoinTextId = "3";
constexpr const char* kDayTextId = "4";
constexpr const char* kFloorTextId = "1005";
constexpr const char* kLevelTextId = "5";
constexpr const char* kKillTextId = "6";
constexpr const char* kStoneTextId = "51";

// Index of the current tower-defence wave, or -1 without a battle or a day-night spawner; callers
// add 1, so a missing spawner reads as 0.
int dayWaveIndex() {
  auto* gm = GameManager::Inst;
  return gm && gm->monCreaterDayNight ? gm->monCreaterDayNight->curWaveIdx : -1;
}
// The same for the ordinary spawner, which the climbing tower uses.
int waveIndex() {
  auto* gm = GameManager::Inst;
  return gm && gm->monCreater ? gm->monCreater->curWaveIdx : -1;
}
template <class V>
std::string line(const char* textId, const V& value) {
  return platform::codec::formatText(ObjExtentions::Lang(textId), value);
}
}  // namespace

Panel_jieguo::Panel_jieguo() { bOpenAndCloseAnim = true; }

void Panel_jieguo::getExportNodeNames() {
  using E = ExportViewTool;
  spriteRole = E::bindRequired<GLoader>(*this, "spriteRole");
  textRoleName = E::bindRequired<GTextField>(*this, "textRoleName");
  textMapName = E::bindRequired<GTextField>(*this, "textMapName");
  textTitle = E::bindRequired<GTextField>(*this, "textTitle");
  listSkill = E::bindRequired<GList>(*this, "listSkill");
  listInfo = E::bindRequired<GList>(*this, "listInfo");
  buttonOk = E::bindButton(*this, "buttonOk", [this] { on_click_buttonOk(); });
  buttonRetry = E::bindButton(*this, "buttonRetry", [this] { on_click_buttonRetry(); });
}

bool Panel_jieguo::success() const {
  const auto* won = std::any_cast<bool>(&context);
  return won && *won;
}

// The third line depends on the mode: the day in tower defence, the floor in the climbing tower,
// otherwise the experience level. Tower defence is tested first, so it wins if both flags are set.
std::vector<std::string> Panel_jieguo::summaryLines() {
  std::string progress;
  if (GameManager::isTaFangMode)
    progress = line(kDayTextId, dayWaveIndex() + 1);
  else if (GameManager::isPaTaMode)
    progress = line(kFloorTextId, waveIndex() + 1);
  else
    progress = line(kLevelTextId, GameManager::curExpLevel);
  // The order here is the row order, since the list picks its text by index. The cast drops
  // fractions: 83.9 s is formatted as 83.
  return {line(kTimeTextId, Tools::formatTime(static_cast<int>(GameManager::gameTime))),
          line(kCoinTextId, GameManager::totalCoin), progress, line(kKillTextId, GameManager::killCount),
          line(kStoneTextId, GameManager::totalTuPoShi)};
}

std::vector<std::shared_ptr<EntityWeapon>> Panel_jieguo::weaponsByDamage() {
  std::vector<std::shared_ptr<EntityWeapon>> out;
  for (const auto& w : GameManager::allWeapon)
    if (w) out.push_back(w);
  // The sort is stable, so weapons with equal damage keep their order in allWeapon; null entries
  // were left out above.
  std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a->totalDamage > b->totalDamage; });
  return out;
}

void Panel_jieguo::onLoaded() {
  // 1.
  const auto lines = summaryLines();
  // The lines are captured by value because the list keeps the renderer after onLoaded has
  // returned.
  listInfo->itemRenderer = [lines](int index, GObject* row) {
    if (row && index >= 0 && index < static_cast<int>(lines.size())) row->setText(lines[static_cast<size_t>(index)]);
  };
  // The renderer is set before the count, so that rows created by this call already find it.
  listInfo->setNumItems(static_cast<int>(lines.size()));
  // 2.
  weapons = weaponsByDamage();
  // Rows index into the weapons member, so it has to be filled before the count is set.
  listSkill->itemRenderer = [this](int index, GObject* row) { fillWeaponRow(index, row); };
  listSkill->setNumItems(static_cast<int>(weapons.size()));
  // 3.
  if (auto role = db::get_role_db(GameManager::heroId)) {
    spriteRole->setURL(role->icon);
    textRoleName->setText(ObjExtentions::Lang(role->name));
  }
  // Without a map row, as with an unknown hero above, the fields keep what the layout gave them.
  if (GameManager::mapDb) textMapName->setText(ObjExtentions::Lang(GameManager::mapDb->name));
  // 4. The recording stops; a shareable one is offered with a snapshot of the battle.
  PanelShare::openAfterBattle();
  // 5.
  sendStatistics();
  // This can open the reward popup, so it runs after the lists and names are in place.
  grantDeadModeStars();
  commitTowerGoals();
  // 6.
  if (GameManager::isPaTaMode) textTitle->setText(success() ? kWinTitle : kLoseTitle);
  // 7.
  if (!GameManager::isDeadMode) buttonRetry->setVisible(false);
}

// Lists may render the same row again, while filling has side effects. The index is remembered
// only after the type check, so a row of another type does not use up its weapon's one filling.
void Panel_jieguo::fillWeaponRow(int index, GObject* row) {
  if (!row || index < 0 || index >= static_cast<int>(weapons.size())) return;
  auto* item = dynamic_cast<CustomWeaponInfoItem*>(row);
  if (!item || !filledWeaponRows_.insert(index).second) return;
  item->setData(*weapons[static_cast<size_t>(index)]);
}

// Sends one event per battle, for maps with a positive gameStatis and only in tower defence or the
// climbing tower. The wave is sent counting from 1: index 4 goes out as "5", a missing spawner as
// "0".
void Panel_jieguo::sendStatistics() {
  const auto& map = GameManager::mapDb;
  if (!map || map->gameStatis <= 0) return;
  if (!GameManager::isTaFangMode && !GameManager::isPaTaMode) return;
  const int wave = GameManager::isTaFangMode ? dayWaveIndex() : waveIndex();
  GameStatistics::statisCommonEvent(std::to_string(map->gameStatis), std::to_string(wave + 1), "0");
}

// Pays a won dead-mode map: its base reward plus the rewards of stars flagged by finishBiXuSi. All
// conditions are tested before that call, so a lost battle or a map without an item and count pair
// never reaches it.
void Panel_jieguo::grantDeadModeStars() {
  const auto& map = GameManager::mapDb;
  if (!map || map->mode != kDeadMode || !success() || map->rewardItem.size() != 2) return;
  const auto fresh = mgrMap::finishBiXuSi();
  const std::vector<std::string>* starRewards[3] = {&map->starReward1, &map->starReward2, &map->starReward3};
  int count = Tools::safeParseInt(map->rewardItem[1], 0);
  // A flag of 1 adds that star's count: a base of 10, flags 1, 0, 1 and star counts 5, 5, 20 give
  // 35. Only the second entry of a star reward is read, so its count is paid in the map's own
  // reward item. The index is shared with starRewards, which limits the flags to three.
  for (size_t k = 0; k < fresh.size(); ++k)
    if (fresh[k] == 1 && starRewards[k]->size() >= 2) count += Tools::safeParseInt((*starRewards[k])[1], 0);
  // Granted together with the stars it pays for: a game left with the popup open keeps both.
  const std::string itemId = map->rewardItem[0];
  // Text that does not parse counts as 0, and a total of 0 adds nothing to the inventory.
  if (count > 0 && mItem::Inst) mItem::Inst->addItem(itemId, count, -1);
  ProgressionSeams::openRewardPopup(ItemInfo{itemId, count, showItemType::ONLY_SHOW});
}

void Panel_jieguo::commitTowerGoals() {
  // Each selected tower adds 1 to the goals for its own id.
  for (const auto& towerId : mgrMap::selectTowerIds) mGoal::commit(ACTION_ID::TRAP_SELECT, 1, towerId, GOAL_COMMIT_MODE::ADD);
}

void Panel_jieguo::on_click_buttonOk() {
  if (isClosing()) return;
  close();
  // The summary, weapons and rewards were handled in onLoaded, so the battle can go now. It is
  // destroyed before GAME_FINISH is sent and before the main menu opens.
  GameManager::destroy();
  QFEventDispatcher::DispatchEventImm(MSG::CLOSE_LVUP_PANEL);
  QFEventDispatcher::DispatchEventImm(MSG::GAME_FINISH);
  if (StartupSeams::openMainMenu) StartupSeams::openMainMenu(nullptr);
  mgrChannel::tryOpenReview();
}

void Panel_jieguo::on_click_buttonRetry() {
  if (isClosing()) return;
  close(true);
  GameManager::destroy();
  QFEventDispatcher::DispatchEventImm(MSG::CLOSE_LVUP_PANEL);
  QFEventDispatcher::DispatchEventImm(MSG::GAME_FINISH);
  // The map and the other battle settings stay those of the last battle.
  Timer::callLater(kRetryDelay, [] {
    // Runs after the delay and captures nothing, so it does not depend on this panel still
    // existing. The hero is chosen before create(), and the new battle adds its preloads to the
    // task before the loading screen receives it.
    GameManager::heroId = kRetryHeroId;
    auto task = std::make_shared<TaskManager>("");
    GameManager::create();
    if (GameManager::Inst) GameManager::Inst->onAddPreLoadRes(*task);
    Director::openPanelWithLoading<PanelGame, PanelLoading>(task, nullptr);
  });
}

void Panel_jieguo::Dispose() {
  PanelBase::Dispose();
  mgrMap::resetGameState();
}
