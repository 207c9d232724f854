// Towers that fight no monster: the power, healing, cold and detector towers poll their radius on
// a fixed interval while standing and undo their effect when they fall; the shop tower draws the
// experience gems near it and improves the in-battle shop.
#pragma once

#include <vector>

#include "battle/entity/EntityTower.h"
#include "platform/core/Math.h"

class EntityDropItem;

// The polling family: one poll on the first "Normal" update, then one every pollInterval().
class TowerPolling : public EntityTower {
 public:
  float leftUpdateTime = 0;

  void updateNormal(float dt) override;
  void leaveNormal() override;

 protected:
  virtual float pollInterval() const = 0;
  virtual void poll() = 0;
  // The effect taken back when the tower leaves "Normal".
  virtual void undo() {}
  // Standing: in "Normal" and still in the battle.
  bool isStanding() const;
  float param() const;
};

class TowerPower : public TowerPolling {
 public:
  static constexpr float kPollInterval = 0.2f;
  // Every power tower of the battle; emptied when the battle ends.
  static inline std::vector<TowerPower*> towerList;
  bool isPowerState = false;

  ~TowerPower() override;
  void init() override;
  void dispose() override;
  void changeState(bool state);
  // The hero's tower power slot = the sum of param over the towers that are on.
  static void updatePowerState();

 protected:
  float pollInterval() const override { return kPollInterval; }
  void poll() override;
  void undo() override { changeState(false); }
};

class TowerHeal : public TowerPolling {
 public:
  static constexpr float kPollInterval = 1;

 protected:
  float pollInterval() const override { return kPollInterval; }
  void poll() override;
};

// Overlapping cold towers: a monster inside any standing one moves at the smallest param among
// them, else at 1.
class TowerCold : public TowerPolling {
 public:
  static constexpr float kPollInterval = 0.1f;
  // The tower slot of every monster from the standing cold towers, `leaving` left out.
  static void applyToAllMonsters(const TowerCold* leaving);

 protected:
  float pollInterval() const override { return kPollInterval; }
  void poll() override { applyToAllMonsters(nullptr); }
  void undo() override { applyToAllMonsters(this); }
};

// Overlapping detector towers: an invisible monster inside any standing one stays revealed.
class TowerShowInvisible : public TowerPolling {
 public:
  static constexpr float kPollInterval = 0.1f;
  static void applyToAllMonsters(const TowerShowInvisible* leaving);

 protected:
  float pollInterval() const override { return kPollInterval; }
  void poll() override { applyToAllMonsters(nullptr); }
  void undo() override { applyToAllMonsters(this); }
};

class TowerShop : public EntityTower {
 public:
  // The battle's shop tower: the newest one built; null when none.
  static inline TowerShop* Inst = nullptr;

  TowerShop();
  ~TowerShop() override;
  void dispose() override;
  // Strictly inside the effect radius.
  bool inPickDistance(platform::Vector2 pos) const;
  // Every experience gem of the battle flies to the shop when it lies within reach.
  void updateAllDistance();
  void enterNormal(const std::any& data) override;
  // A shop placed after it stood up measures again from its place.
  void setBornPosition(platform::Vector2 p) override;
  void leaveNormal() override;
  // A new shop offer and recruit offer for the bigger shop, and the new reach.
  void onLvup() override;
  float shopExp() const;
  float shopPrice() const;
  int shopSkillCount() const;
};

namespace TowerKinds {
void registerSupportTowers();
}  // namespace TowerKinds
