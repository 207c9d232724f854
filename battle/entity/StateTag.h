// Bits of EntityRole.stateTag.
#pragma once

namespace StateTag {
// Set while a monster floats; pierce hits on it take the battle's float factor.
inline constexpr int Float = 1;
}  // namespace StateTag
