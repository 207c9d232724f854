// The battle controller. Start-up uses only its class-wide part: the sky-box choice made when the
// splash builds its task, and `initSetting`, which reads the player's four battle switches and
// builds the four creator tables. The tables map a configuration class id to the factory of the
// entity class; the entity classes register their factories (registerXCreator) and every table
// has its fixed number of slots, empty where nothing registered.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/IEventListener.h"
#include "platform/scene/Component.h"

class EntityBullet;
class Monster;
class EntityWeapon;
class EntityTower;

class GameManager : public platform::Component, public IEventListener {
 public:
  // Each takes the entity id (its pool key) and gives the entity.
  using BulletCreaterFun = std::function<std::shared_ptr<EntityBullet>(const std::string& id)>;
  using MonsterCreaterFun = std::function<std::shared_ptr<Monster>(const std::string& id)>;
  using WeaponCreaterFun = std::function<std::shared_ptr<EntityWeapon>(const std::string& id)>;
  using TowerCreaterFun = std::function<std::shared_ptr<EntityTower>(const std::string& id)>;

  static constexpr int kBulletSlots = 30;
  static constexpr int kMonsterSlots = 64;
  static constexpr int kWeaponSlots = 24;
  static constexpr int kTowerSlots = 64;

  static constexpr const char* kEffectKey = "game_effect";
  static constexpr const char* kJoyStickKey = "joystick";
  static constexpr const char* kDamageNumberKey = "damagenumber";
  static constexpr const char* kFirstGameKey = "firstgame";

  // Indexed by bullet_db.classId, role_db.classId, weapon_db.classId and role_db.classId.
  static inline std::vector<BulletCreaterFun> bltCreateFuns;
  static inline std::vector<MonsterCreaterFun> monCreateFuns;
  static inline std::vector<WeaponCreaterFun> weaponCreateFuns;
  static inline std::vector<TowerCreaterFun> towerCreateFuns;

  static inline int skyBoxIndex = 0;

  bool isListenerValid() override { return alive(); }

  // The next sky box, always another than the current one.
  static void randomSkyBox();
  // "Assets/Artist/model/skybox/skybox0{n}.mat" for the current choice.
  static std::string skyBoxRes();

  // Once at start-up: the four switches from the save record, then the four creator tables.
  static void initSetting();
  static void initBulletCreater();
  static void initMonsterCreater();
  static void initTowerCreater();
  static void initWeaponCreater();

  // A factory for a class id; a slot outside the table is refused with an error. Registering
  // after initSetting also fills the built table.
  static void registerBulletCreator(int classId, BulletCreaterFun fun);
  static void registerMonsterCreator(int classId, MonsterCreaterFun fun);
  static void registerWeaponCreator(int classId, WeaponCreaterFun fun);
  static void registerTowerCreator(int classId, TowerCreaterFun fun);

  // The player's switches; a missing key reads as on. The setters store "1" or "0".
  static bool bEffect() { return bEffect_; }
  static bool bJoyStick() { return bJoyStick_; }
  static bool bDamageNumber() { return bDamageNumber_; }
  static bool isFirstGame() { return isFirstGame_; }
  static void setBEffect(bool value);
  static void setBJoyStick(bool value);
  static void setBDamageNumber(bool value);
  static void setIsFirstGame(bool value);

  static void resetForTests();

 private:
  static inline bool bEffect_ = false;
  static inline bool bJoyStick_ = false;
  static inline bool bDamageNumber_ = false;
  static inline bool isFirstGame_ = false;
};
