// The 64 slots of the tower creator table, by role_db.classId. Slots 14 (a wall class) and 23 to
// 63 create no building.
#pragma once

namespace TowerClassId {
inline constexpr int None = 0;
inline constexpr int Base = 1;
inline constexpr int Power = 2;
inline constexpr int ShowInvisible = 3;
inline constexpr int Aoe = 4;
inline constexpr int Normal = 5;
inline constexpr int Heal = 6;
inline constexpr int ScaleSpeed = 7;
inline constexpr int Frozen = 8;
inline constexpr int Shop = 9;
inline constexpr int FeiJiBase = 10;
inline constexpr int Plane = 11;
inline constexpr int Boat = 12;
inline constexpr int BoatBase = 13;
inline constexpr int Wall2 = 14;
inline constexpr int Custom = 15;
inline constexpr int DeadBase = 16;
inline constexpr int TanShe = 17;
inline constexpr int Oil = 18;
inline constexpr int Obs = 19;
inline constexpr int Float = 20;
inline constexpr int Hole = 21;
inline constexpr int Trap = 22;
inline constexpr int Count = 64;
}  // namespace TowerClassId
