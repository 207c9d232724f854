/*
 * Forwards each call of the progression managers to a replaceable hook and answers with a neutral
 * value where the hook is empty. Queries go through ask and commands through tell; both share one
 * set of labels already warned about, so a hook polled every frame logs a single line. The
 * statistics calls test their hook themselves and drop the event silently. Since the hooks are
 * static members, whoever fills them must do so before the first call that needs a real answer.
 */
#include "progression/seams/ProgressionSeams.h"

#include <set>
#include <utility>

#include "platform/core/Frame.h"
#include "platform/core/Log.h"

namespace {
// The initializer is wanted for its side effect: the reset is registered while static objects are
// being initialized, before any test asks for it.
const int kResetHook = platform::registerResetHook("ProgressionSeams", [] { ProgressionSeams::resetForTests(); });

// Built on first use, so a call made during another file's static initialization still finds a
// constructed set.
std::set<std::string>& reported() {
  static std::set<std::string> r;
  return r;
}

// One warning per hook for the life of the process (until a test reset).
void reportMissing(const char* what) {
  // insert().second is true only for a new label. The label text is the key, so two hooks given
  // the same label would share one warning.
  if (reported().insert(what).second)
    platform::log::warning(std::string("progression: ") + what + " is not installed; skipped");
}

// The hook's answer, or `fallback` when it is unset.
template <class R, class... P, class... A>
R ask(const std::function<R(P...)>& hook, const char* what, R fallback, A&&... args) {
  // R is deduced from the hook and from the fallback, and both must agree exactly. That is why
  // callers pass std::string() rather than "" and 0.0f rather than 0.
  if (hook) return hook(std::forward<A>(args)...);
  reportMissing(what);
  return fallback;
}

template <class... P, class... A>
void tell(const std::function<void(P...)>& hook, const char* what, A&&... args) {
  // With no result to replace, a missing hook simply turns the command into a logged no-op.
  if (hook)
    hook(std::forward<A>(args)...);
  else
    reportMissing(what);
}
}  // namespace

void ProgressionSeams::statisOnAddItemAmount(const std::string& itemId, int amount, const std::string& reason) {
  if (statistics.addItemAmount) statistics.addItemAmount(itemId, amount, reason);
}
void ProgressionSeams::statisOnSubItemAmount(const std::string& itemId, int amount, const std::string& reason) {
  if (statistics.subItemAmount) statistics.subItemAmount(itemId, amount, reason);
}
void ProgressionSeams::statisCommonEvent(const std::string& id, const std::string& param1,
                                         const std::string& param2) {
  if (statistics.commonEvent) statistics.commonEvent(id, param1, param2);
}
void ProgressionSeams::statisOnBuyAction(const std::string& id, const std::string& goodsId, const std::string& step) {
  if (statistics.buyAction) statistics.buyAction(id, goodsId, step);
}

std::string ProgressionSeams::mapId() { return ask(battle.mapId, "battle map id", std::string()); }
std::string ProgressionSeams::heroId() { return ask(battle.heroId, "battle hero id", std::string()); }
std::string ProgressionSeams::weaponId() { return ask(battle.weaponId, "battle weapon id", std::string()); }
std::vector<std::string> ProgressionSeams::heroSkillIds() {
  return ask(battle.heroSkillIds, "hero skill list", std::vector<std::string>());
}
int ProgressionSeams::heroReviveCount() { return ask(battle.heroReviveCount, "hero revive count", 0); }
bool ProgressionSeams::heroContainsSkill(const std::string& skillId) {
  return ask(battle.heroContainsSkill, "hero skill check", false, skillId);
}
int ProgressionSeams::waveIndex() { return ask(battle.waveIndex, "wave index", 0); }
float ProgressionSeams::gameTime() { return ask(battle.gameTime, "battle time", 0.0f); }
bool ProgressionSeams::deadBaseFullHp() { return ask(battle.deadBaseFullHp, "dead-mode core hit points", false); }
// An empty optional keeps "no shop tower" apart from a tower whose count is 0. An unset hook gives
// the same empty answer, and only the log tells the two apart.
std::optional<int> ProgressionSeams::shopTowerSkillCount() {
  return ask(battle.shopTowerSkillCount, "shop tower", std::optional<int>());
}

// The cast to void in the body uses kResetHook, which nothing else reads, so the compiler does not
// report it as unused.
void ProgressionSeams::startBattle(const BattleStartInfo& info) {
  (void)kResetHook;
  tell(battle.start, "battle start", info);
}
void ProgressionSeams::openRewardPopup(const ItemInfo& item) { tell(screens.rewardPopup, "reward popup", item); }
void ProgressionSeams::openUnlockNotice(const std::string& skillId) {
  tell(screens.unlockNotice, "unlock notice", skillId);
}
void ProgressionSeams::openRoleShop() { tell(screens.roleShop, "role recruit screen"); }

// Clearing the labels along with the hooks lets the next test see its own warnings. Assigning
// fresh structs also destroys the old hooks and whatever they captured.
void ProgressionSeams::resetForTests() {
  reported().clear();
  statistics = Statistics{};
  battle = Battle{};
  screens = Screens{};
}
