// Values of a role animator's whole-number parameter "state".
#pragma once

namespace RoleAnimState {
inline constexpr const char* kParameter = "state";
inline constexpr int Idle = 0;
inline constexpr int Move = 1;
}  // namespace RoleAnimState
