// Kinds of roles: the values of role_db.type and EntityRole.type.
#pragma once

namespace RoleType {
inline constexpr int Hero = -1;
// Monsters: only they get wave- or level-scaled HP and only they are found by the monster queries.
inline constexpr int Enemy = 0;
inline constexpr int Object = 1;
// Buildings, towers and traps.
inline constexpr int Building = 2;
}  // namespace RoleType
