// The generic factories of the controller's creator tables: for a class T, one delegate, made on
// first use and kept, that takes a T from its entity pool with the entity id as key. The
// composition registers them, e.g.
//   GameManager::registerMonsterCreator(0, createMonsterCreator<Monster>());
#pragma once

#include <string>

#include "battle/controller/GameManager.h"
#include "framework/core/PoolManager.h"

// Bullets: pool "bullet".
template <class T>
const GameManager::BulletCreaterFun& createCreator() {
  static const GameManager::BulletCreaterFun fun = [](const std::string& id) {
    return PoolManager::Inst().get<T>(PoolId::Bullet, id);
  };
  return fun;
}

// Monsters: pool "monster".
template <class T>
const GameManager::MonsterCreaterFun& createMonsterCreator() {
  static const GameManager::MonsterCreaterFun fun = [](const std::string& id) {
    return PoolManager::Inst().get<T>(PoolId::Monster, id);
  };
  return fun;
}

// Weapons: pool "weapon".
template <class T>
const GameManager::WeaponCreaterFun& createWeaponCreator() {
  static const GameManager::WeaponCreaterFun fun = [](const std::string& id) {
    return PoolManager::Inst().get<T>(PoolId::Weapon, id);
  };
  return fun;
}

// Towers and traps: pool "monster", as the monsters.
template <class T>
const GameManager::TowerCreaterFun& createTowerCreator() {
  static const GameManager::TowerCreaterFun fun = [](const std::string& id) {
    return PoolManager::Inst().get<T>(PoolId::Monster, id);
  };
  return fun;
}
