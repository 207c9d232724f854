// A skill document in play: the input is the battle's skill document, and a battle on the
// survival map takes its skills as the game does: the level-up offer (its first card taken), the
// three chest kinds, the shop's offer, and every catalogue skill given to the hero in turn, with
// frames between so that what the skills set up runs.
#include <cstdint>
#include <string>

#include "battle/actors/Hero.h"
#include "battle/controller/GameManager.h"
#include "combat/skill/mgrSkill.h"
#include "fuzz/support/FuzzBattle.h"
#include "platform/core/Frame.h"

namespace {
constexpr size_t kMaxSkillsGiven = 64;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  compose::BattleSetup setup;
  setup.skillText = std::string(fuzz::text(data, size));
  // An empty text would stand for the shipped document.
  if (setup.skillText.empty()) setup.skillText = "[]";
  if (fuzz::startBattle(setup, "1")) {
    auto takeFirst = [](const std::vector<std::string>& ids) {
      if (!ids.empty() && GameManager::Inst && GameManager::Inst->hero) GameManager::Inst->hero->addSkill(ids.front());
    };
    mgrSkill::screens.openLevelUp = takeFirst;
    mgrSkill::screens.openChest = [](const mgrSkill::SkillList& skills) {
      for (const auto& skill : skills)
        if (skill && skill->id && GameManager::Inst && GameManager::Inst->hero) GameManager::Inst->hero->addSkill(*skill->id);
    };
    mgrSkill::screens.openShop = [] {};
    (void)mgrSkill::randomSkills(3, 1, false);
    (void)mgrSkill::randomSkills(5, 0, true);
    mgrSkill::alertSkillPanel(-1);
    for (int box : {5, 6, 7}) mgrSkill::alertBox(box);
    (void)mgrSkill::dropBox();
    mgrSkill::randomShopSkills();
    platform::Frame::runFrames(10);
    size_t given = 0;
    for (const auto& skill : mgrSkill::skillList) {
      if (given++ >= kMaxSkillsGiven || !GameManager::Inst || !GameManager::Inst->hero) break;
      if (skill && skill->id) GameManager::Inst->hero->addSkill(*skill->id);
      platform::Frame::runFrame();
    }
    platform::Frame::runFrames(30);
  }
  fuzz::endBattle();
  return 0;
}
