// The shot parameters of a shooter (DataShooter; weapons fill DataWeapon from weapon_db) and the
// aim modes.
#pragma once

// How a shooter aims; bullets copy it as their flight mode.
enum class WeaponShotDir : int {
  Target = 0,         // at the nearest enemies
  RoleDirection = 1,  // the attacker's facing
  WorldUp = 2,        // straight up
  Horizion = 3,       // left or right by the attacker's facing
};

struct DataShooter {
  virtual ~DataShooter() = default;
  // The interval is not scaled by the attacker's cdValue.
  bool bIgnoreCd = false;
  // Bullets per shot before the attacker's countValue.
  int bulletCount = 1;
  // At most this many bullets per shot (and queued shots of the weapon kinds that queue).
  int bulletMaxCount = 0;
  float shotDelta = 0;
  float shotRadius = 8;
  // Degrees between neighbouring bullets of a spread.
  float shotDeltaDeg = 0;
  // Delay between the queued bullets of one shot.
  float shotDeltaTime = 0;
  WeaponShotDir shotDir = WeaponShotDir::Target;
  bool bulletVisible = true;
};

struct DataWeapon : DataShooter {};
