// The bullet's data, life, contacts and hits, and the bullets it spawns.
#include "battle/entity/EntityBullet.h"

#include <algorithm>

#include "battle/controller/GameManager.h"
#include "battle/entity/Behaviours.h"
#include "battle/entity/EntityBulletLine.h"
#include "battle/entity/EntityRole.h"
#include "battle/entity/SpriteSheetPlayer.h"
#include "framework/audio/mgrSound.h"
#include "framework/core/QFMath.h"
#include "framework/data/db.h"
#include "framework/data/game_cnf.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"

// ---- TriggeredRoles ----

bool TriggeredRoles::contains(const EntityRole* role) const {
  // Both the address and a live handle must match, so an entry left by a destroyed role does not
  // count for a new role at the same address.
  return std::any_of(roles_.begin(), roles_.end(),
                     [role](const Entry& e) { return e.key == role && !e.role.expired(); });
}

bool TriggeredRoles::insert(EntityRole& role) {
  // A disposed role's entry goes first, so a new role at its address is not taken for it. Only a
  // role destroyed since the last look can have left one.
  if (purgedAt_ != destroyedRoles_) {
    std::erase_if(roles_, [](const Entry& e) { return e.role.expired(); });
    purgedAt_ = destroyedRoles_;
  }
  if (contains(&role)) return false;
  roles_.push_back({&role, role.weak_from_this()});
  // The all-ones mark differs from the destroyed count, so the next insert purges again.
  if (roles_.back().role.expired()) purgedAt_ = ~uint64_t{0};  // not held by a shared pointer
  return true;
}

void TriggeredRoles::erase(const EntityRole* role) {
  std::erase_if(roles_, [role](const Entry& e) { return e.key == role; });
}

// Returns owning pointers in a separate list, so a caller can attack the roles while entries are
// erased, and no role is destroyed halfway through.
std::vector<std::shared_ptr<EntityRole>> TriggeredRoles::snapshot() const {
  std::vector<std::shared_ptr<EntityRole>> out;
  out.reserve(roles_.size());
  for (const Entry& e : roles_)
    if (auto r = e.role.lock()) out.push_back(std::static_pointer_cast<EntityRole>(r));
  return out;
}

void TriggeredRoles::fill(std::unordered_set<EntityRole*>& out) const {
  // The set is reused between searches, so old entries must go first. It holds bare pointers and
  // is meant for immediate use.
  out.clear();
  for (const Entry& e : roles_)
    if (!e.role.expired()) out.insert(const_cast<EntityRole*>(e.key));
}

// ---- handles ----

EntityShooter* EntityBullet::shooter() const {
  // The id is compared because a held shooter object can be used again under a new objectId; the
  // bullet then reads it as gone.
  return shooter_ && shooter_->objectId == shooterObjectId_ ? shooter_.get() : nullptr;
}
EntityRole* EntityBullet::targetRole() const { return targetRole_.inst().get(); }
EntityRole* EntityBullet::targetRoleLast() const { return targetRoleLast_.inst().get(); }

void EntityBullet::setShooter(EntityShooter* s) {
  shooter_ = s ? std::static_pointer_cast<EntityShooter>(s->shared_from_this()) : nullptr;
  shooterObjectId_ = s ? s->objectId : -1;
}

// ---- life cycle ----

void EntityBullet::init() {
  EntityShooter::init();
  // The pool key doubles as the row id, so the data and the view's prefab both follow from it.
  bulletId = poolKey.value_or("");
  bulletData = DataBullet{};
  bulletDb = db::get_bullet_db_map().get(bulletId);
  bulletData.resetFromDb(bulletId);
  LoadView(bulletDb ? bulletDb->prefab : "");
}

void EntityBullet::reuse() {
  EntityShooter::reuse();
  rotateTime = kReuseRotateTime;
}

void EntityBullet::unuse() {
  // Releases the shooter, targets, link and touched roles, so that the next use of this object
  // starts without ties to the last one.
  EntityShooter::unuse();
  shooter_.reset();
  targetRole_ = {};
  followsTarget_ = false;
  targetRoleLast_ = {};
  targetPos.enable = false;
  bLinkParent = false;
  linkParent = {};
  triggered.clear();
  if (auto* player = animPlayer.get()) player->stop();
}

void EntityBullet::OnEntityLoaded() {
  // The colliders belong to the view, so they are collected when it arrives. The animation is
  // started here as well, since onInit may have run before there was a player.
  resetCollider();
  if (auto* player = animPlayer.get()) player->play(curAnimName, player->loop);
}

void EntityBullet::resetCollider() {
  collider2d.clear();
  auto* view = gameObject.get();
  if (!view) return;
  // The relays sit on the view's objects and can fire after the bullet is gone; the weak handle
  // turns such a contact into nothing.
  std::weak_ptr<EntityBase> weak = weak_from_this();
  for (auto* c : view->getComponentsInChildren<platform::physics::Collider2D>(true)) {
    collider2d.push_back(platform::Ptr<platform::physics::Collider2D>::from(c));
    platform::GameObject* go = c->gameObject();
    auto* relay = go->getComponent<BehaviourTrigger>();
    if (!relay) relay = go->addComponent<BehaviourTrigger>().get();
    relay->setTriggerCallback(
        [weak](platform::physics::Collider2D* other) {
          if (auto self = weak.lock()) std::static_pointer_cast<EntityBullet>(self)->onContactEnter(other);
        },
        [weak](platform::physics::Collider2D* other) {
          if (auto self = weak.lock()) std::static_pointer_cast<EntityBullet>(self)->onContactExit(other);
        });
  }
}

void EntityBullet::setColEnable(bool enable) {
  for (auto& c : collider2d)
    if (auto* collider = c.get()) collider->setEnabled(enable);
}

void EntityBullet::resetData(const DataBullet& data, int mode) {
  // Kept apart from bulletData, which is changed after this point, so that later spawned bullets
  // can start from the values as they were handed in.
  bulletTemplateData = data;
  switch (static_cast<BulletDataResetMode>(mode)) {
    case BulletDataResetMode::FromTemplate:
      bulletData.copyFrom(data);
      break;
    case BulletDataResetMode::FromDb_AtkExtends:
      bulletData.resetFromDb(bulletId);
      // The row supplies everything but the attack values, which come from the data handed in.
      bulletData.copyAtkFrom(data);
      break;
    default:
      bulletData.resetFromDb(bulletId);
      break;
  }
  EntityRole* a = attacker();
  // Stretches the life by the attacker's timeValue, 2 s at 1.5 becoming 3 s, unless the row opts
  // out. It must precede the next line, which starts the countdown from the result.
  if (!(bulletDb && bulletDb->bIgnoreTime) && a) bulletData.lifeTime *= a->timeValue;
  curLeftLifeTime = bulletData.lifeTime;
  curLifeCount = bulletData.lifeCount;
  leftZiFenLieTime = 0;
  curZiFenLieDeg = 0;
  // A positive interval turns the bullet from one that hits on contact into one that strikes
  // everything it touches at that interval.
  bCycleAtk = bulletData.atkDeltaTime > 0;
  leftNextBulletTime = bulletDb ? bulletDb->nextBulletTime : 0;
}

void EntityBullet::onInit() {
  curAnimName = kNormalAnim;
  if (auto* player = animPlayer.get()) player->play(curAnimName, player->loop);
  if (!bulletDb || bulletDb->startSound.empty()) return;
  // The row names a sound id; a name without a sound row is taken as the file name.
  auto sound = db::get_sound_db_map().get(bulletDb->startSound);
  mgrSound::playSoundIfTimeout(sound ? sound->fileName : bulletDb->startSound, kStartSoundInterval);
}

void EntityBullet::Update(float dt) {
  EntityShooter::Update(dt);
  // Until the view is loaded the life time and the other timers stand still.
  if (!bLoaded) return;
  updateZiFenLie(dt);
  updateLink(dt);
  // A bullet that dies here still runs the steps below in this update; updateCycleAtk checks
  // isDead for itself.
  if (!isDead) updateLifeTime(dt);
  updateCycleAtk(dt);
  updateNextBullet(dt);
  updateMove(dt);
}

void EntityBullet::updateLifeTime(float dt) {
  curLeftLifeTime -= dt;
  if (curLeftLifeTime <= 0) dead();
}

void EntityBullet::updateSortOrder() {
  // Applied once per request. Without a player the flag stays set and the next call tries again; a
  // row order of 0 leaves the renderer as it is.
  if (!bUpdateOrder) return;
  auto* player = animPlayer.get();
  if (!player) return;
  if (bulletDb && bulletDb->sortingOrder != 0)
    if (auto* r = player->render.get()) r->setSortingOrder(bulletDb->sortingOrder);
  bUpdateOrder = false;
}

void EntityBullet::dead() {
  isDead = true;
  // The bullet is marked for removal instead of being destroyed on the spot, so callers further up
  // the stack can finish with it.
  setAutoRemove(true);
  if (bulletData.bStayOnRole) {
    if (EntityRole* a = attacker()) a->removeStayBullet(*this);
    setParent(nullptr);
  }
}

// ---- contacts and hits ----

EntityRole* EntityBullet::roleOf(platform::physics::Collider2D* collider, bool& foundEntity) {
  auto entity = BehaviourScript::findEntity(collider);
  foundEntity = entity != nullptr;
  return dynamic_cast<EntityRole*>(entity.get());
}

void EntityBullet::onContactEnter(platform::physics::Collider2D* collider) {
  if (isDead) return;
  bool found = false;
  EntityRole* role = roleOf(collider, found);
  // A collider without an entity is ignored quietly; an entity that is not a role is logged.
  if (!found) return;
  if (!role) {
    platform::log::error(kRoleIsNone);
    return;
  }
  // A role with several colliders, or one touched again, is hit once as long as its entry stays in
  // the list.
  if (triggered.contains(role)) return;
  // The role is held while the boom and the hit may recycle it.
  auto hold = std::static_pointer_cast<EntityRole>(role->shared_from_this());
  boom();
  triggered.insert(*role);
  if (bCycleAtk) {
    // The first area attack comes on the next update.
    if (triggered.size() == 1) leftCycleAtkDelta = 0;
    return;
  }
  attackRole(role);
}

void EntityBullet::onContactExit(platform::physics::Collider2D* collider) {
  // For other bullets the entry stays after the contact ends, which keeps the same role from being
  // hit on re-entry.
  if (!bCycleAtk) return;
  bool found = false;
  if (EntityRole* role = roleOf(collider, found)) triggered.erase(role);
}

void EntityBullet::attackRole(EntityRole* role) {
  EntityRole* a = attacker();
  if (!role || role->isDead || !a || a->isDead) return;
  // The role decides first: 0 takes the attack; 1 refuses it and costs the bullet nothing; 2 skips
  // the attack but uses up a hit. Both 1 and 2 forget the role, so it can be touched anew. Other
  // values skip the attack, use up a hit and keep the role listed.
  switch (role->onHurtBefore(*this)) {
    case 0:
      a->attack(*role, *this);
      break;
    case 1:
      triggered.erase(role);
      return;
    case 2:
      triggered.erase(role);
      break;
    default:
      break;
  }
  targetRoleLast_.setInst(std::static_pointer_cast<EntityRole>(role->shared_from_this()));
  curLifeCount -= 1;
  // Splitting comes before the life check, so the last hit splits too.
  if (bulletData.bFenLie) fenLie();
  if (curLifeCount <= 0) {
    // With a count of 3 the hits leave 2, 1 and 0, and the third ends the bullet. A piercing one
    // flies on until its life time runs out.
    if (!bulletData.bThrough) dead();
  } else if (bulletData.bTanShe || bulletData.bTrack) {
    // A bouncing or tracking bullet with hits left dies when no further target is in range.
    if (!tanShe()) dead();
  }
}

bool EntityBullet::tanShe() {
  GameManager* gm = GameManager::Inst;
  if (!gm) return false;
  // Roles already touched are excluded, so the bullet does not bounce back to one of them.
  triggered.fill(gm->_tempSet);
  gm->findNearestMonster(position(), bulletShotRadius, 1, shotTargets, &gm->_tempSet, true);
  if (shotTargets.empty()) return false;
  setTarget(shotTargets[0]);
  return true;
}

void EntityBullet::fenLie() {
  GameManager* gm = GameManager::Inst;
  if (!gm) return;
  EntityRole* last = targetRoleLast();
  // Here just the role hit last is excluded; others touched earlier may be chosen.
  gm->findNearestMonster(positionV3(), bulletShotRadius, 1, shotTargets, last);
  if (shotTargets.empty()) return;
  EntityRole* next = shotTargets[0];
  auto child = spawn(bulletId, bulletData, BulletDataResetMode::FromDb_AtkExtends);
  if (!child) return;
  child->setTarget(next);
  // The child is born on top of the role just hit; listing that role beforehand keeps the child
  // from hitting it at once.
  if (last) child->triggered.insert(*last);
  // Clearing these flags stops the child from splitting in turn, and together with the single hit
  // below it ends on its first target.
  child->bulletData.bFenLie = child->bulletData.bTanShe = child->bulletData.bThrough = false;
  child->bulletData.repelForce = 0;
  child->curLifeCount = 1;
  child->rotateTime = 0;
  child->setBornScale(child->bornScale() * db::game_cnf::fenlie_scale_rate);
  child->start();
}

void EntityBullet::boom() {
  if (bulletData.boomBulletId.empty()) return;
  auto b = spawn(bulletData.boomBulletId, bulletTemplateData, BulletDataResetMode::FromDb);
  if (!b) return;
  b->bulletData.bFenLie = b->bulletData.bTanShe = false;
  b->rotateTime = 0;
  b->start();
}

void EntityBullet::updateCycleAtk(float dt) {
  if (!bCycleAtk || isDead) return;
  EntityShooter* s = shooter();
  // An area bullet lives no longer than its shooter, and also ends when the shooter's
  // currentUpFlag no longer matches the one the bullet carries.
  if (!s || s->isDead || s->currentUpFlag != shooterUpFlag) {
    dead();
    return;
  }
  // The interval stands still while nothing is touched; the first contact sets it to 0, so that
  // strike does not wait.
  if (triggered.empty()) return;
  leftCycleAtkDelta -= dt;
  if (leftCycleAtkDelta > 0) return;
  leftCycleAtkDelta = bulletData.atkDeltaTime;
  // attackRole may erase entries from the list, hence the copy. It may also kill the bullet, which
  // ends the round for the remaining roles.
  for (auto& role : triggered.snapshot()) {
    if (isDead) break;
    attackRole(role.get());
  }
}

// ---- spawned bullets ----

std::shared_ptr<EntityBullet> EntityBullet::spawn(const std::string& id, const DataBullet& data,
                                                  BulletDataResetMode mode) {
  // Returns a placed bullet that has not been started, so the caller can adjust it and then call
  // start(). Without a manager or a living handle to the shooter it returns null.
  GameManager* gm = GameManager::Inst;
  EntityShooter* s = shooter();
  if (!gm || !s) return nullptr;
  auto b = gm->createBullet(id, *s, data, attacker(), static_cast<int>(mode));
  if (b) b->setBornPosition(position());
  return b;
}

void EntityBullet::updateNextBullet(float dt) {
  // Once the countdown reaches 0 this test stops it for good, so the follow-up comes at most once;
  // a row time of 0 means none.
  if (leftNextBulletTime <= 0) return;
  leftNextBulletTime -= dt;
  if (leftNextBulletTime > 0 || !bulletDb || bulletDb->nextBulletId.empty()) return;
  if (auto b = spawn(bulletDb->nextBulletId, bulletTemplateData, BulletDataResetMode::FromDb)) b->start();
}

void EntityBullet::updateZiFenLie(float dt) {
  if (!bulletData.bZiFenLie) return;
  // resetData leaves the timer at 0, so the first child comes on the first update that gets here.
  leftZiFenLieTime -= dt;
  if (leftZiFenLieTime > 0 || !bulletDb || bulletDb->fenLieBulletId.empty()) return;
  leftZiFenLieTime = bulletData.ziFenLieDeltaTime;
  auto child = spawn(bulletDb->fenLieBulletId, bulletTemplateData, BulletDataResetMode::FromTemplate);
  if (!child) return;
  DataBullet& d = child->bulletData;
  // The child keeps none of the splitting or linking flags, so it cannot produce children of its
  // own this way.
  d.bFenLie = d.bTanShe = d.bZiFenLie = d.bFenLieLinkParent = false;
  d.bThrough = true;
  d.repelForce = 0;
  child->curLifeCount = 1;
  child->rotateTime = 0;
  child->setBornScale(child->bornScale() * db::game_cnf::zi_fenlie_scale_rate);
  d.moveSpeed *= db::game_cnf::zi_fenlie_speed_rate;
  // updateLifeTime counts this value down, so it is scaled rather than bulletData.lifeTime.
  child->curLeftLifeTime *= db::game_cnf::zi_fenlie_time_rate;
  if (auto* player = child->animPlayer.get())
    if (auto* r = player->render.get()) r->setSortingOrder(kZiFenLieSortingOrder);
  if (bulletData.isLinkable()) {
    // Taken from this bullet's data, as the child's own flag was cleared above. The timer starts
    // at a full interval, so the first link line is not drawn at once.
    child->bLinkParent = bulletData.bFenLieLinkParent;
    child->linkDeltaTime = child->leftLinkTime = bulletData.fenLieLinkDeltaTime;
    child->linkBulletId = bulletData.linkBulletId;
    child->linkParent.setInst(selfAs<EntityBullet>());
  }
  // Each child leaves at an angle turned on from the last: with a step of 30 they fly at 0, -30,
  // -60 degrees from up.
  child->resetDirection(QFMath::rotateDeg(platform::Vector2::up(), static_cast<float>(curZiFenLieDeg)));
  child->start();
  curZiFenLieDeg -= db::game_cnf::zi_fenlie_delta_deg;
}

void EntityBullet::updateLink(float dt) {
  if (!bLinkParent) return;
  leftLinkTime -= dt;
  if (leftLinkTime > 0) return;
  auto parent = linkParent.inst();
  GameManager* gm = GameManager::Inst;
  EntityShooter* s = shooter();
  // Once the parent is gone or dead, linking ends for good instead of being tried again.
  if (!parent || parent->isDead || linkBulletId.empty() || !gm || !s) {
    bLinkParent = false;
    return;
  }
  // Set before the line is made, so a failed creation also waits a full interval.
  leftLinkTime = linkDeltaTime;
  auto line = gm->createBulletLink(linkBulletId, *s, bulletData, attacker(),
                                   static_cast<int>(BulletDataResetMode::FromDb_AtkExtends));
  if (!line) return;
  line->setBornPosition(position());
  // Joins this child to the bullet that split it off; both ends are handed over as objects, not as
  // positions.
  line->setFromTo(selfAs<EntityBullet>(), parent);
}
