// What the controller does when the spawners change phase (free time, waves, days), the
// tower-defence wall with its shop and the taps on them, the dead mode's path markers, the
// climbing-tower portal and rooms, and this week's quest monster.
#include <fmt/format.h>

#include <cmath>

#include "battle/actors/Hero.h"
#include "battle/actors/Monster.h"
#include "battle/actors/MonsterCreater.h"
#include "battle/actors/MonsterCreaterDayNight.h"
#include "battle/controller/BattleSeams.h"
#include "battle/controller/GameManager.h"
#include "battle/entity/Behaviours.h"
#include "battle/entity/EntityTower.h"
#include "battle/entity/EntityWall.h"
#include "battle/entity/PhyMask.h"
#include "battle/entity/RoleType.h"
#include "battle/entity/SpriteSheetPlayer.h"
#include "battle/world/CameraController.h"
#include "battle/world/GameMap.h"
#include "battle/world/WayPoint.h"
#include "framework/audio/mgrLanguage.h"
#include "framework/core/MSG.h"
#include "framework/core/PoolManager.h"
#include "framework/core/QFEventDispatcher.h"
#include "framework/core/QFMath.h"
#include "framework/core/Timer.h"
#include "framework/data/db.h"
#include "framework/res/ResLoader.h"
#include "framework/ui/mgrAlert.h"
#include "platform/assets/Asset.h"
#include "platform/assets/PrefabBuilder.h"
#include "platform/codec/Format.h"
#include "platform/core/Log.h"
#include "platform/input/Pointer.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Camera.h"
#include "platform/render/TextMesh.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/RenderTweens.h"
#include "progression/maps/mgrMap.h"
#include "progression/maps/mgrRole.h"

namespace {
using MoveType = SkillStruct::MonsterMoveType;

constexpr const char* kWallExists = "createWall: wall is exists.";
constexpr const char* kUnknownWall = "未知城墙类型:";
constexpr const char* kShopDaysText = "545";
constexpr const char* kNotFreeTimeTip = "23";
constexpr const char* kShopLockedTip = "24";
// Shown to the player and counted from 1, so it has to stay one above kShopUnlockDay, which is
// compared with a dayIndex() that starts at 0.
constexpr const char* kShopLockedDays = "3";
constexpr const char* kQuestWarningText = "1072";
constexpr const char* kQuestStartText = "1073";
constexpr const char* kShopNormalAnim = "normal";
constexpr const char* kShopDeadAnim = "dead";

constexpr int kWall2Class = 14;
constexpr platform::Vector2 kWallPosition{0, 2};
constexpr platform::Vector3 kShopPosition{6, 4, 0};
// The shop opens on the third day.
constexpr int kShopUnlockDay = 2;
constexpr float kSunEffectTime = 3.5f;
constexpr float kMapSizeTime = 0.5f;
constexpr float kDefaultCameraSize = 5;
constexpr float kMarkerStep = 0.1f;
constexpr float kQuestWarningLead = 5;
constexpr float kQuestStartTipDelay = 10;

// An empty pointer or a view without a SpriteSheetPlayer is passed over silently, so callers need
// no check of their own.
void playShop(const platform::Ptr<platform::GameObject>& shop, const char* anim) {
  auto* go = shop.get();
  if (auto* player = go ? go->getComponentInChildren<SpriteSheetPlayer>() : nullptr) player->play(anim, true);
}

// A copy of a view the battle's preload cached; null (logged) when it is not cached.
platform::Ptr<platform::GameObject> instantiateCached(const char* path) {
  // Reads the cache only and starts no load, so a view must be in the preload before it can appear
  // here.
  auto prefab = ResLoader::getCache<platform::PrefabAsset>(path);
  if (!prefab) {
    platform::log::error(fmt::format("GameManager: {} is not loaded", path));
    return {};
  }
  return platform::instantiate(*prefab);
}
}  // namespace

// ---- wave phases ----------------------------------------------------------------------------------

bool GameManager::isFreeTime() const { return monCreater && monCreater->isFreeTime; }

// Called with true when a wave gives way to free time and with false when the next one starts.
void GameManager::onFreeTime(bool isFree) {
  // The spawner's first wave is set up inside startGame, before the battle runs.
  if (!isStart) return;
  if (isFree) {
    if (shop) {
      BattleSeams::randomShopSkills();
      playShop(shop, kShopNormalAnim);
    }
    monsterList->Foreach([](std::shared_ptr<Monster>& m) {
      // Clears what the wave left behind. Monsters that move as Origin stay, and so do those from
      // the night, the quest or any source other than Wave.
      if (m && m->type == RoleType::Enemy && m->createFrom == MonsterCreateFrom::Wave && m->moveType != MoveType::Origin)
        m->dead();
    });
    if (isPaTaMode) {
      openDoor();
      // The run is saved only when the spawner allows it for this wave, while the best result is
      // tried every time.
      if (monCreater && monCreater->canSaveWave()) mgrMap::savePaTaData();
      mgrMap::trySaveBestData();
    }
  } else {
    if (shop) playShop(shop, kShopDeadAnim);
    if (isPaTaMode) QFEventDispatcher::DispatchEvent(MSG::GAME_WAVE_START);
    // The markers set by showPath belong to the free time and are taken back for reuse.
    if (isDeadMode) clearPathPoint();
  }
  // Buildings hear of the change last, after the leftover monsters were killed. The size is read
  // again on each turn, so a building added by a callback is reached as well.
  for (size_t i = 0; i < buildingList.size(); ++i) buildingList[i]->onFreeTime(isFree);
}

void GameManager::onDayTime(bool isDay) {
  // Only daybreak in tower defence has work here; a call for nightfall returns at once.
  if (!isStart || !isTaFangMode || !isDay) return;
  // 1.
  const int day = dayIndex() + 1;
  // 2. Daylight burns the night's walkers; the others may start their own waves today.
  monsterList->Foreach([day](std::shared_ptr<Monster>& m) {
    if (!m) return;
    if (m->type == RoleType::Enemy && m->createFrom == MonsterCreateFrom::Night && m->moveType != MoveType::Origin) {
      // A monster already dying keeps its one kill.
      if (!m->isDead) m->burn(QFMath::random(0.0f, 1.0f));
    } else {
      // Non-enemies, Origin movers and monsters not born of the night all come here. With
      // dayIndex() 2 they are given day 3.
      m->checkMonsterWave(day);
    }
  });
  // 3.
  showSunEffect();
  // 4.
  refreshMapDropItem();
  // 5.
  refreshShopText();
}

void GameManager::showSunEffect() {
  // Made on the first dawn and then reused. If the view was not cached, sunEffect stays empty and
  // the next dawn tries again.
  if (!sunEffect) {
    sunEffect = instantiateCached(kSunEffectPrefab);
    auto* rig = cameraCtrl.get();
    if (auto* go = sunEffect.get(); go && rig) go->transform()->setParent(rig->transform(), false);
  }
  auto* go = sunEffect.get();
  if (!go) return;
  go->setActive(true);
  Timer::callLater(
      kSunEffectTime,
      [effect = sunEffect] {
        // The handle is resolved again when the timer fires, so an effect that is gone by then is
        // skipped.
        if (auto* e = effect.get()) e->setActive(false);
      },
      this);
}

void GameManager::refreshShopText() {
  if (!shop) return;
  // dayIndex() 0 and 1 leave 2 and 1 days to show. On 2 the text goes and the notice opens; from 3
  // on the value is negative and the text is only kept hidden.
  const int daysLeft = kShopUnlockDay - dayIndex();
  auto* text = shopUnlockText.get();
  if (daysLeft > 0) {
    if (text) text->setText(platform::codec::formatText(mgrLanguage::get(kShopDaysText), daysLeft));
    return;
  }
  // Hides the text's parent, so anything else under that parent disappears with it.
  if (text)
    if (auto* parent = text->transform()->parent()) parent->gameObject()->setActive(false);
  // Each call on the opening day opens the notice, so this method should run just once a day.
  if (daysLeft == 0) BattleSeams::openUnlockNotice();
}

void GameManager::openDoor() {
  // No member keeps the portal, so the controller has no handle with which to remove it later.
  if (auto door = instantiateCached(kPortalPrefab); auto* go = door.get()) go->transform()->setPosition({0, 0, 0});
}

void GameManager::updateMapRes() {
  if (!monCreater || !map) return;
  const auto* rows = db::get_level_tower_db_map().get(mapId_).get();
  auto row = rows ? rows->get(monCreater->curWaveIdx) : nullptr;
  // A map without tower rows, or a wave without its own row, keeps the present scenery and camera
  // size.
  if (!row) return;
  map->changeMap(row->bgRes, row->mapRes);
  auto* camera = gameCamera();
  if (!camera) return;
  // Stops a zoom that is still running; two tweens on the same camera would otherwise both write
  // its size.
  platform::tween::kill(platform::Ptr<platform::Object>::from(camera));
  // A cameraSize of 0 in the row means none was given, and the default 5 is used.
  const float size = row->cameraSize == 0 ? kDefaultCameraSize : row->cameraSize;
  platform::tween::orthoSize(camera, size, kMapSizeTime).setEase(platform::tween::Ease::InOutSine);
}

// ---- path markers ---------------------------------------------------------------------------------

void GameManager::showPath(const std::vector<platform::Vector3>& points) {
  // Adds markers to those already shown and does not clear them; call clearPathPoint first for a
  // fresh path.
  for (size_t i = 0; i < points.size(); ++i) {
    std::shared_ptr<WayPoint> marker;
    // Hidden markers are used up before new ones are made. A marker is either in pointCache or in
    // showPointCache, and these two methods move it between them.
    if (!pointCache.empty()) {
      marker = std::move(pointCache.back());
      pointCache.pop_back();
    } else {
      marker = std::make_shared<WayPoint>();
      marker->create();
    }
    showPointCache.push_back(marker);
    // The second argument grows along the path: 0 for the first marker, 0.1 for the second, 0.5
    // for the sixth.
    marker->show(points[i], static_cast<float>(i) * kMarkerStep);
  }
}

void GameManager::clearPathPoint() {
  for (auto& marker : showPointCache) {
    marker->hide();
    // The move leaves empty pointers in showPointCache, which is why it must be cleared after the
    // loop.
    pointCache.push_back(std::move(marker));
  }
  showPointCache.clear();
}

// Disposes shown and hidden markers alike, unlike clearPathPoint, which keeps them. A later
// showPath has to create its markers anew.
void GameManager::destoryPathPoint() {
  for (auto& marker : showPointCache) marker->dispose();
  for (auto& marker : pointCache) marker->dispose();
  showPointCache.clear();
  pointCache.clear();
}

// ---- the wall, the shop and the taps --------------------------------------------------------------

void GameManager::createWall(const std::string& id) {
  // 1.
  if (wall) {
    // The first wall stays, and the shop is not built a second time either.
    platform::log::warning(kWallExists);
    return;
  }
  // An empty id stands for a map without a wall. Returning here also means no shop and no arrow.
  if (id.empty()) return;
  auto row = db::get_role_db(id);
  if (!row) {
    platform::log::error(fmt::format("createWall: no role_db row for [{}]; no wall is built", id));
    return;
  }
  // 2.
  std::shared_ptr<EntityWall> made;
  if (row->classId == kWall2Class) {
    made = PoolManager::Inst().get<EntityWall2>(PoolId::Monster, id);
  } else {
    // An unknown class is only logged; the plain wall is still built, so the battle has something
    // to defend.
    if (row->classId != 0) platform::log::error(fmt::format("{}{}", kUnknownWall, row->classId));
    made = PoolManager::Inst().get<EntityWall>(PoolId::Monster, id);
  }
  // 3.
  made->setBornPosition(kWallPosition);
  // The wall is held twice: buildingList gives it its updates and the free-time calls, `wall`
  // serves the taps and the check for an existing one.
  buildingList.push_back(made);
  wall = made;
  // 4.
  shop = instantiateCached(kShopPrefab);
  // If the shop view was not cached, the wall stands without it; the methods that use `shop` or
  // its text check for that.
  if (auto* go = shop.get()) {
    go->transform()->setPosition(kShopPosition);
    // The text starts with kShopUnlockDay, the same 2 that refreshShopText works out for
    // dayIndex() 0.
    shopUnlockText = platform::Ptr<platform::render::TextMesh>::from(go->getComponentInChildren<platform::render::TextMesh>());
    if (auto* text = shopUnlockText.get())
      text->setText(platform::codec::formatText(mgrLanguage::get(kShopDaysText), kShopUnlockDay));
  }
  // 5.
  QFEventDispatcher::DispatchEvent(MSG::ADD_ARROW_ITEM, std::static_pointer_cast<EntityBase>(made));
}

// Null when there is no camera rig or the rig has no camera, so each caller has to check.
platform::render::Camera* GameManager::gameCamera() const {
  auto* rig = cameraCtrl.get();
  return rig ? rig->cam.get() : nullptr;
}

// The tap's ray runs from the camera along its view axis, so in the plane it is the point under
// the pointer.
platform::physics::Collider2D* GameManager::pointerHit() const {
  auto* camera = gameCamera();
  if (!camera) return nullptr;
  const platform::Vector2 p = platform::input::Pointer::position();
  const auto ray = camera->screenPointToRay({p.x, p.y, 0});
  // Only colliders on the Shop mask are considered, so a monster or the hero standing in front
  // does not catch the tap.
  return platform::physics::Physics2D::overlapPoint(ray.origin.xy(), PhyMask::Shop());
}

void GameManager::updateClickBuildBefore() {
  if (!isTaFangMode || !platform::input::Pointer::wentDown()) return;
  // Remembers where the press began, so a drag that starts elsewhere and ends on the shop opens
  // nothing. As update is skipped during a pause, a press made then leaves the earlier value in
  // place.
  canClickBuilding = pointerHit() != nullptr;
}

// Returns true only when a release was handled as a tap on a building or the shop. A release that
// merely shows the not-free-time tip returns false.
bool GameManager::updateClickBuilding() {
  // 1.
  if (!isStart || isPause() || !isTaFangMode || !canClickBuilding || !wall) return false;
  if (!platform::input::Pointer::wentUp()) return false;
  // 2.
  if (!isFreeTime()) {
    // Comes before the release point is tested, so the tip appears even if the pointer has slid
    // off the building since the press.
    mgrAlert::alertText(mgrLanguage::get(kNotFreeTimeTip));
    return false;
  }
  // 3.
  if (BattleSeams::shopOrBuildOpening()) return false;
  auto* hit = pointerHit();
  if (!hit) return false;
  // A collider that belongs to an entity is a building; one on the same mask without an entity is
  // taken for the shop.
  if (auto entity = BehaviourScript::findEntity(hit)) {
    onClickBuilding(*entity);
  } else if (dayIndex() < kShopUnlockDay) {
    // dayIndex() 0 and 1 end here with the tip; from 2 on the shop opens.
    mgrAlert::alertText(platform::codec::formatText(mgrLanguage::get(kShopLockedTip), kShopLockedDays));
  } else if (hero && hero->changedRole) {
    BattleSeams::alertSkillShopPanel();
  } else {
    mgrRole::alertRoleShopPanel();
  }
  return true;
}

void GameManager::onClickBuilding(EntityBase& entity) {
  auto* building = dynamic_cast<EntityBuilding*>(&entity);
  // Tested first, so a destroyed tower or wall leads to its repair and not to its own onClick.
  if (building && building->isDead)
    BattleSeams::openBuildingRepair(*building);
  else if (dynamic_cast<EntityTower*>(&entity) || dynamic_cast<EntityWall*>(&entity))
    building->onClick();
  // The first tap on an entity, whichever it is, ends the first-game state and takes away the
  // wall's finger; later taps stop here.
  if (!isFirstGame()) return;
  setIsFirstGame(false);
  if (auto* w = dynamic_cast<EntityWall*>(wall.get())) {
    if (auto* finger = w->finger.get()) platform::destroy(finger);
    // Emptied after the destroy, so nothing reaches for the finger again through the wall.
    w->finger = {};
  }
}

// ---- the quest monster ----------------------------------------------------------------------------

void GameManager::updateQuestMonster(float dt) {
  if (!questMonster) return;
  questMonster->time -= dt;
  // bTip keeps the warning to a single showing. A large skipTime step, say from 30 to -10, gives
  // the warning and the birth in the same call.
  if (questMonster->time < kQuestWarningLead && !questMonster->bTip) {
    questMonster->bTip = true;
    QFEventDispatcher::DispatchEvent(MSG::GAME_TIP, mgrLanguage::get(kQuestWarningText));
  }
  if (questMonster->time > 0) return;
  // Born at a random spawn point of the wave spawner, following the hero.
  MonsterCreater::CreateItem order;
  order.monsterId = questMonster->monsterId;
  // createMonster reads neither createTime nor count; one call makes one monster.
  order.createTime = 0;
  order.count = 1;
  order.monsterType = MoveType::Follow;
  order.bArrow = false;
  // The id is already copied into the order. Clearing first makes this a one-time birth, even if
  // something called from createMonster comes back here.
  questMonster.reset();
  // Marked as MonsterWave, it adds nothing to waveKillCount and is not killed when free time
  // begins.
  createMonster(order, MonsterCreateFrom::MonsterWave);
}

void GameManager::showQuestStartTip() {
  if (!questMonster) return;
  Timer::callLater(
      kQuestStartTipDelay,
      [this] {
        // The monster may have been born during the delay, and then there is nothing left to
        // announce.
        if (!questMonster) return;
        // Uses the time left when the tip appears: 290 seconds are 4.83 minutes and show as 5.
        const int minutes = static_cast<int>(std::nearbyint(questMonster->time / 60));
        QFEventDispatcher::DispatchEvent(MSG::GAME_TIP, platform::codec::formatText(mgrLanguage::get(kQuestStartText), minutes));
      },
      this);
}
