/*
 * Forwards each request of the battle to the hook that was filled in for it, or gives a neutral
 * answer and records the call. Each wrapper has the same shape: test the hook, return its result,
 * otherwise count and fall back. The hooks and the records are static, so the whole program shares
 * one set until resetForTests clears it.
 */
#include "battle/controller/BattleSeams.h"

#include "battle/entity/EntityBuff.h"
#include "battle/entity/EntityDropItem.h"
#include "battle/entity/EntitySkill.h"
#include "battle/entity/EntityWater.h"
#include "framework/core/SkillStruct.h"
#include "framework/data/MapTables.h"
#include "platform/core/Frame.h"

namespace {
// The constant exists for its initialiser, which registers the reset when the program's statics
// are set up.
const int kResetHook = platform::registerResetHook("BattleSeams", [] { BattleSeams::resetForTests(); });
using Call = BattleSeams::Call;
}  // namespace

void BattleSeams::count(Call c) {
  // The enumerator is the index into both arrays, which are sized by Call::Count. Count therefore
  // has to stay last and must not be passed here.
  const auto i = static_cast<size_t>(c);
  ++counts_[i];
  // One sequence runs over all kinds, so orders can be compared between them. After StageStart,
  // OpenRevive, StageStart the counts are 2 and 1, and the orders 3 and 2.
  order_[i] = ++sequence_;
}

void BattleSeams::skillResetGameState() {
  // Calling an empty std::function throws, hence the test before the call. The return also skips
  // the count, so a filled hook leaves no record.
  if (skills.resetGameState) return skills.resetGameState();
  count(Call::SkillResetGameState);
}

float BattleSeams::getExpValue(int level) {
  if (skills.getExpValue) return skills.getExpValue(level);
  count(Call::SkillGetExpValue);
  // The same answer as for a level past the table, so callers need no extra case for an unfilled
  // hook.
  return -1;
}

std::shared_ptr<db_d::exp_db> BattleSeams::getExpDb(int level) {
  if (skills.getExpDb) return skills.getExpDb(level);
  count(Call::SkillGetExpDb);
  return nullptr;
}

std::shared_ptr<SkillStruct::sSkill> BattleSeams::getSkill(const std::string& id) {
  if (skills.getSkill) return skills.getSkill(id);
  count(Call::SkillGetSkill);
  // Looks like an unknown id to the caller, who has to handle null in either case.
  return nullptr;
}

void BattleSeams::useSkill(int group) {
  if (skills.useSkill) return skills.useSkill(group);
  count(Call::SkillUseSkill);
}

std::vector<std::shared_ptr<SkillStruct::sSkill>> BattleSeams::skillListInGame() {
  if (skills.skillListInGame) return skills.skillListInGame();
  count(Call::SkillListInGame);
  return {};
}

void BattleSeams::alertSkillPanel(int skillCount) {
  if (skills.alertSkillPanel) return skills.alertSkillPanel(skillCount);
  count(Call::SkillAlertSkillPanel);
}

void BattleSeams::alertBox(int box) {
  if (skills.alertBox) return skills.alertBox(box);
  count(Call::SkillAlertBox);
}

int BattleSeams::dropBox() {
  if (skills.dropBox) return skills.dropBox();
  count(Call::SkillDropBox);
  // The kind travels as an int, which keeps EntityDropType out of the header.
  return static_cast<int>(EntityDropType::Box1);
}

void BattleSeams::randomShopSkills() {
  if (skills.randomShopSkills) return skills.randomShopSkills();
  count(Call::SkillRandomShopSkills);
}

void BattleSeams::alertSkillShopPanel() {
  if (skills.alertSkillShopPanel) return skills.alertSkillShopPanel();
  count(Call::SkillAlertSkillShopPanel);
}

std::shared_ptr<EntitySkill> BattleSeams::createSkill(const std::string& id, std::shared_ptr<SkillStruct::sSkill> data) {
  // data is moved only on the path that returns here, so the fallback below still holds it intact.
  if (skills.createSkill) return skills.createSkill(id, std::move(data));
  count(Call::CreateSkill);
  return std::make_shared<EntitySkill>(id, std::move(data));
}

std::shared_ptr<EntityBuff> BattleSeams::createBuff(BuffKind kind, platform::GameObject* view, EntityRole& role) {
  if (combat.createBuff) return combat.createBuff(kind, view, role);
  count(Call::CreateBuff);
  // Oil is the one kind with a class of its own here; the other five share EntityBuff, which is
  // not told the kind.
  if (kind == BuffKind::Oil) return std::make_shared<EntityBuffOil>(view, role);
  return std::make_shared<EntityBuff>(view, role);
}

void BattleSeams::clearPowerTowers() {
  if (combat.clearPowerTowers) return combat.clearPowerTowers();
  count(Call::ClearPowerTowers);
}

void BattleSeams::boatOffHero(Hero& hero) {
  if (combat.boatOffHero) return combat.boatOffHero(hero);
  count(Call::BoatOffHero);
}

float BattleSeams::floatTime() {
  if (combat.floatTime) return combat.floatTime();
  count(Call::FloatTime);
  // A usable duration rather than 0, so a lifted monster still floats for a while.
  return 0.5f;
}

void BattleSeams::resetBattleValues() {
  if (combat.resetBattleValues) return combat.resetBattleValues();
  count(Call::ResetBattleValues);
}

EntityBuilding* BattleSeams::towerDeadBase() {
  if (combat.towerDeadBase) return combat.towerDeadBase();
  count(Call::TowerDeadBase);
  // Null sends path movers to the hero. MovePath asks on each reset and short check, so this count
  // rises quickly with many monsters.
  return nullptr;
}

void BattleSeams::openGameOver(bool success) {
  if (screens.openGameOver) return screens.openGameOver(success);
  count(Call::OpenGameOver);
}

void BattleSeams::openRevive() {
  if (screens.openRevive) return screens.openRevive();
  count(Call::OpenRevive);
}

void BattleSeams::playDamageNumber(const std::string& text, platform::Vector3 worldPos, platform::Color color) {
  if (screens.playDamageNumber) return screens.playDamageNumber(text, worldPos, color);
  count(Call::PlayDamageNumber);
}

std::optional<float> BattleSeams::towerShopExp() {
  if (combat.towerShopExp) return combat.towerShopExp();
  count(Call::TowerShopExp);
  // An empty optional means that there is no shop, which a shop with 0 experience could not be
  // told from if a plain 0 were returned.
  return std::nullopt;
}

std::optional<platform::Vector2> BattleSeams::towerShopPosition() {
  if (combat.towerShopPosition) return combat.towerShopPosition();
  count(Call::TowerShopPosition);
  // Empty rather than a zero vector, because the origin is a valid position for a shop.
  return std::nullopt;
}

bool BattleSeams::towerShopInPickDistance(platform::Vector2 pos) {
  if (combat.towerShopInPickDistance) return combat.towerShopInPickDistance(pos);
  count(Call::TowerShopInPickDistance);
  return false;
}

std::shared_ptr<EntityWater> BattleSeams::createWater(const std::string& waterId) {
  if (combat.createWater) return combat.createWater(waterId);
  count(Call::CreateWater);
  // The id is passed on, so the fallback still yields a potion and callers get an object to work
  // with.
  return EntityWater::plain(waterId);
}

bool BattleSeams::levelUpOpen() {
  if (screens.levelUpOpen) return screens.levelUpOpen();
  count(Call::LevelUpOpen);
  // Reports the panel as closed, so without screens nothing in the battle waits for it.
  return false;
}

void BattleSeams::confuseClickTryAlert() {
  if (screens.confuseClickTryAlert) return screens.confuseClickTryAlert();
  count(Call::ConfuseClickTryAlert);
}

bool BattleSeams::shopOrBuildOpening() {
  if (screens.shopOrBuildOpening) return screens.shopOrBuildOpening();
  count(Call::ShopOrBuildOpening);
  // One answer covers both panels; a caller cannot tell from it which of them is opening.
  return false;
}

void BattleSeams::openUnlockNotice() {
  if (screens.openUnlockNotice) return screens.openUnlockNotice();
  count(Call::OpenUnlockNotice);
}

void BattleSeams::openBuildingRepair(EntityBuilding& building) {
  // The building goes through as a reference, so a hook that keeps it for a panel must not outlive
  // the building.
  if (screens.openBuildingRepair) return screens.openBuildingRepair(building);
  count(Call::OpenBuildingRepair);
}

void BattleSeams::openBuildingUpgrade(EntityBuilding& building) {
  if (screens.openBuildingUpgrade) return screens.openBuildingUpgrade(building);
  count(Call::OpenBuildingUpgrade);
}

void BattleSeams::openBuildMenu(EntityBuilding& building) {
  if (screens.openBuildMenu) return screens.openBuildMenu(building);
  count(Call::OpenBuildMenu);
}

void BattleSeams::setConfuseClickStartTime(float time) {
  if (screens.setConfuseClickStartTime) return screens.setConfuseClickStartTime(time);
  count(Call::SetConfuseClickStartTime);
}

bool BattleSeams::getActive(const std::string& adName) {
  if (channel.getActive) return channel.getActive(adName);
  count(Call::GetActive);
  // Without a channel no ad point is active, whatever name is asked for.
  return false;
}

void BattleSeams::stageStart(const std::string& stage, const std::string& reason) {
  if (channel.stageStart) return channel.stageStart(stage, reason);
  count(Call::StageStart);
}

void BattleSeams::stageEnd(const std::string& stage, bool isPass, const std::string& reason) {
  if (channel.stageEnd) return channel.stageEnd(stage, isPass, reason);
  count(Call::StageEnd);
}

void BattleSeams::resetForTests() {
  // Assigning an empty group drops its hooks together with whatever their closures own. After this
  // each call takes its fallback until the hooks are filled again.
  skills = {};
  combat = {};
  screens = {};
  channel = {};
  counts_ = {};
  order_ = {};
  // Reset along with the orders, so the next counted call is number 1 and 0 keeps meaning never.
  sequence_ = 0;
}
