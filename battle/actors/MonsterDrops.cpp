// What a monster drops when it dies or burns out.
#include <cmath>

#include "battle/actors/Hero.h"
#include "battle/actors/Monster.h"
#include "battle/controller/BattleSeams.h"
#include "battle/controller/GameManager.h"
#include "battle/entity/EntityDropItem.h"
#include "battle/entity/RoleType.h"
#include "framework/core/QFMath.h"
#include "framework/core/Tools.h"
#include "framework/data/RoleTables.h"

namespace {
// Nearest and farthest distance from the hero at which a gem carrying saved experience appears.
constexpr float kSavedExpNear = 2.5f;
constexpr float kSavedExpFar = 4;

// Gives the unit vector turned counter-clockwise from straight up: 0 yields (0, 1) and 90 yields
// (-1, 0).
platform::Vector2 upTurnedDegrees(int degrees) {
  const float r = static_cast<float>(degrees) * platform::kDeg2Rad;
  return {-std::sin(r), std::cos(r)};
}
}  // namespace

void Monster::dropItem() {
  GameManager* gm = GameManager::Inst;
  if (!gm || !roleDb) return;
  const db_d::role_db& row = *roleDb;
  // 1.
  if (createFrom == MonsterCreateFrom::MonsterWave && !row.bDropExp) return;
  Hero* hero = gm->hero.get();
  // 2. Experience; while the map is full of drops the amount waits in savedExp.
  if (Tools::randomEnable(row.expRate)) {
    const float expValue = hero ? hero->expValue.value() : 1;
    const std::optional<float> shopExp = BattleSeams::towerShopExp();
    // The shop bonus is added to the hero's factor before multiplying: exp 10 with factor 1.5 and
    // bonus 0.5 gives 20.
    const float amount = row.exp * (shopExp ? expValue + *shopExp : expValue);
    if (auto gem = gm->createItem(EntityDropType::Exp, amount)) {
      // One gem pays out everything saved so far: with 30 saved and an amount of 5 it holds 35.
      // The store is then zeroed so that nothing is paid twice.
      gem->count = amount + GameManager::savedExp;
      if (GameManager::savedExp > 0) {
        GameManager::savedExp = 0;
        // The saved part comes from earlier deaths elsewhere, so this gem is placed around the
        // hero and not at this monster.
        const platform::Vector2 from = hero ? hero->position() : position();
        gem->setBornPosition(from + upTurnedDegrees(QFMath::random(1, 360)) * QFMath::random(kSavedExpNear, kSavedExpFar));
      } else {
        gem->setBornPosition(getDropPosition());
      }
    } else {
      GameManager::savedExp += amount;
    }
  }
  // 3.
  if (!row.dropSkillId.empty() && Tools::randomEnable(row.dropSkillRate))
    if (auto pickup = gm->createItem(EntityDropType::Skill, 0, row.dropSkillId)) pickup->setBornPosition(position());
  // 4. Breakable loot.
  if (row.type == RoleType::Object) {
    const float luck = hero ? hero->luckValue : 1;
    // pick is the index of the chosen weight, so the order of the entries matters to the branches
    // below. Luck scales every weight but the coin's: hpWeight 3 with luck 1.5 becomes round(4.5)
    // = 5.
    const int pick = Tools::circleRandom({row.coinWeight, static_cast<int>(std::round(luck * row.hpWeight)),
                                          static_cast<int>(std::round(luck * row.pickupWeight)),
                                          static_cast<int>(std::round(luck * row.fireWeaponWeight))});
    std::shared_ptr<EntityDropItem> loot;
    // A row with coin 0 drops nothing when this entry is picked.
    if (pick == 0 && row.coin > 0) {
      loot = gm->createItem(EntityDropType::Coin, 0);
      if (loot) loot->count = (hero ? hero->coinValue : 1) * static_cast<float>(row.coin) * GameManager::coinAdd;
    } else if (pick == 1) {
      loot = gm->createItem(EntityDropType::Hp, 0);
    } else if (pick == 2) {
      loot = gm->createItem(EntityDropType::Pickup, 0);
    }
    if (loot) loot->setBornPosition(getDropPosition());
  }
  // 5.
  if (row.bDropBox)
    if (auto box = gm->createItem(static_cast<EntityDropType>(BattleSeams::dropBox()), 0)) box->setBornPosition(position());
}
