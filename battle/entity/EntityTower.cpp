/*
 * Gives a building its tower behaviour: upgrade-fed weapon damage, the menu a tap opens, a walk
 * over the monsters and the facing taken at build time. The role row drives the choices: classId
 * picks the menu and towerDir the facing. The hero and the monster list come from
 * GameManager::Inst, and the code copes with either being absent.
 */
#include "battle/entity/EntityTower.h"

#include <cmath>

#include "battle/actors/Hero.h"
#include "battle/actors/Monster.h"
#include "battle/controller/BattleSeams.h"
#include "battle/controller/GameManager.h"
#include "battle/entity/SpriteSheetPlayer.h"
#include "battle/world/PropReader.h"
#include "framework/data/db.h"
#include "platform/scene/GameObject.h"
#include "progression/maps/mgrRole.h"

namespace {
constexpr int kBuildSpotClass = 1;
constexpr int kPlaneBaseClass = 10;
constexpr int kBoatBaseClass = 13;

float signOf(float v) { return v < 0 ? -1.0f : 1.0f; }
}  // namespace

void EntityTower::init() {
  EntityBuilding::init();
  mgrRole::foreachUp(
      [this](int propIndex, float value) {
        if (propIndex != static_cast<int>(PropIndex::塔攻击力)) return;
        powerValue.add(value);
        updateWeaponDamage();
      },
      false);
}

void EntityTower::enterNormal(const std::any& data) {
  EntityBuilding::enterNormal(data);
  if (auto* player = animPlayer.get()) player->play(kLevelAnim, true);
}

void EntityTower::enterDead(const std::any& data) { EntityBuilding::enterDead(data); }

void EntityTower::onClick() {
  GameManager* gm = GameManager::Inst;
  const int classId = roleDb ? roleDb->classId : -1;
  // A base whose boat or plane does not exist yet falls through to the build menu. Without a role
  // row classId is -1, which ends at openLvup().
  if (classId == kBoatBaseClass || classId == kPlaneBaseClass) {
    auto vehicle = gm ? (classId == kBoatBaseClass ? gm->getBoat() : gm->getPlane()) : nullptr;
    if (vehicle)
      vehicle->openLvup();
    else
      BattleSeams::openBuildMenu(*this);
  } else if (classId == kBuildSpotClass) {
    BattleSeams::openBuildMenu(*this);
  } else {
    openLvup();
  }
}

void EntityTower::foreachMonster(const std::function<void(EntityRole& monster, bool inEffectRadius)>& func) {
  GameManager* gm = GameManager::Inst;
  if (!gm || !gm->monsterList) return;
  const platform::Vector2 at = position();
  // A copy: the callback may kill monsters.
  const auto list = gm->monsterList->getList();
  for (const auto& m : list) {
    // Checked per entry during the walk, since an earlier callback may have killed a monster that
    // is still in the copied list.
    if (!m || m->isDead || !m->bLoaded) continue;
    func(*m, platform::Vector2::distance(at, m->position()) <= effectRadius);
  }
}

void EntityTower::initTowerDir() {
  GameManager* gm = GameManager::Inst;
  Hero* hero = gm ? gm->hero.get() : nullptr;
  // -2 matches no case, so a tower without a role row keeps its facing.
  const int dir = roleDb ? roleDb->towerDir : -2;
  // Mirrors relative to the present scale: under a hero with viewScale.x -1.2, a tower at 0.8 goes
  // to -0.8 and faces {-1, 0.01}. A second call under the same hero would flip it back.
  auto mirrorLikeHero = [&] {
    const float s = hero ? signOf(hero->viewScale.x) : 1.0f;
    viewScale.x *= s;
    if (auto* player = animPlayer.get()) player->transform()->setLocalScale({viewScale.x, viewScale.y, 1});
    lookFacing = {s, 0.01f};
  };
  switch (dir) {
    case -1:
      lookFacing = {1, 0};
      break;
    case 0:
      mirrorLikeHero();
      break;
    case 1: {
      const platform::Vector2 f = hero ? hero->lookFacing : platform::Vector2{1, 0};
      // The hero's stronger axis decides and a tie counts as vertical: {0.6, -0.8} gives {0, -1},
      // {0.5, 0.5} gives {0, 1}.
      if (std::fabs(f.x) > std::fabs(f.y))
        mirrorLikeHero();
      else
        lookFacing = {0, signOf(f.y)};
      break;
    }
    case 2:
      if (hero) lookFacing = hero->lookFacing;
      break;
    default:
      break;
  }
}
