// What a chest holds and grants, shared by the chest screen and the headless runners: the cards
// arranged from a draw (supers behind one placeholder when two or more came), the coins drawn
// from the count's base and the map's rate, and the grants.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace SkillStruct {
struct sSkill;
}

namespace ChestCards {
using SkillPtr = std::shared_ptr<SkillStruct::sSkill>;
inline constexpr const char* kPlaceholderId = "super_select";

struct Chest {
  std::vector<SkillPtr> cards;
  // The supers behind the placeholder, last drawn first; empty without a placeholder.
  std::vector<SkillPtr> supers;
  int coinBase = 0;
  // "BoxEffect1".."BoxEffect3"; empty for a malformed count.
  std::string effect;
};

Chest arrange(const std::vector<SkillPtr>& drawn);
// round(base x U(0.75, 1.25) x the map's boxCoinRate).
int drawCoins(int base);
// Coin item "2" and the battle's coin total; nothing for 0.
void grantCoins(int coins);
// Every card but the placeholder to the battle's hero, in order; nothing without a hero.
void grantSkills(const std::vector<SkillPtr>& cards);
}  // namespace ChestCards
