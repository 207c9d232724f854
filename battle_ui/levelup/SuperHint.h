// The super-recipe hint of the skill cards (level-up, chest reveal, shop): a first skill of its
// group that is one half of a recipe whose other half the hero holds shows the other half's icon.
#pragma once

namespace platform::ui {
class GLoader;
}
namespace SkillStruct {
struct sSkill;
}
class Hero;

namespace SuperHint {
// The other group of the first recipe that holds `group`; 0 when no recipe does.
int partnerOf(int group);
// True when the hint stands for the skill at the hero's `level` of its group; then `icon`
// shows the partner's icon.
bool fill(const SkillStruct::sSkill& skill, int level, const Hero* hero, platform::ui::GLoader* icon);
}  // namespace SuperHint
