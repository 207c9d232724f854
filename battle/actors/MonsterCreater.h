// The wave spawner, as far as the monster factory meets it: the spawn order it hands to the
// factory, and its spawn point just outside the screen. The waves themselves come with the
// spawners.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "battle/world/GameMap.h"
#include "framework/core/SkillStruct.h"
#include "platform/core/Math.h"

class MonsterCreater {
 public:
  // One spawn order.
  struct CreateItem {
    std::string monsterId;
    // Wave time at which the next monster is due.
    float createTime = 0;
    // Seconds between two monsters of this order.
    float deltaTime = 0;
    // The HUD points an arrow at each monster.
    bool bArrow = false;
    int count = 0;
    SkillStruct::MonsterMoveType monsterType = SkillStruct::MonsterMoveType::None;
    // 0 or 2 numbers: offset from the hero (absolute for Origin).
    std::vector<float> startPos;
    // 2 numbers: destination offset from the hero (types that head for a point).
    std::vector<float> destPos;
    // Marching groups: the angle in radians and the spread radius.
    float data1 = 0;
    float data2 = 0;
    // A named point of the map, or empty.
    std::string data3;
  };

  // The map's rule for a spawn point; unset: the screen centre.
  std::function<platform::Vector2()> posGetter;

  platform::Vector2 getRandomCreataPoint() const {
    if (posGetter) return posGetter();
    return GameMap::center.xy();
  }
};
