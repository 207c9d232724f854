// Bits of a shooter's damage tag.
#pragma once

namespace DamageTag {
// Hits of a shooter with this bit go through a pierce shield.
inline constexpr int ChuanCi = 1;
}  // namespace DamageTag
