// What the climbing-tower selection and continue screens share: the hero block (name, description,
// picture, HP, revives, speed) and the best-run text.
#pragma once

#include <string>

class Hero;
namespace platform::ui {
class GLoader;
class GTextField;
}  // namespace platform::ui

struct PaTaHeroBlock {
  static constexpr const char* kHpTextId = "991";
  static constexpr const char* kReviveTextId = "992";
  static constexpr const char* kSpeedTextId = "993";
  static constexpr const char* kBestTextId = "1369";
  static constexpr const char* kSavedTextId = "1370";
  static constexpr const char* kWaveTextId = "1371";

  platform::ui::GLoader* spriteRole = nullptr;
  platform::ui::GTextField* textRoleName = nullptr;
  platform::ui::GTextField* textSkillDesc = nullptr;
  platform::ui::GTextField* textHp = nullptr;
  platform::ui::GTextField* textReviveCount = nullptr;
  platform::ui::GTextField* textSpeed = nullptr;

  // The role row's texts and picture, then the preview's values.
  void fill(const std::string& roleId, Hero& hero) const;
  // Text 1369, best wave + 1, text 1371, a line break and the best time.
  static std::string bestText();
};
