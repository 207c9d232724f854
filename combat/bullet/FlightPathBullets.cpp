/*
 * Gives bullets their own ways of flying: bending under gravity, turning back, swinging onto a
 * target point, bouncing off the screen edges and wandering between random points; one more heals
 * what it hits. The flight steps change the velocity or direction and then move the bullet, so
 * resetDirection has to set these up first. Trails are cleared on return to the pool, and the flag
 * that picks the side of the swing is shared by all bullets of its class.
 */
#include "combat/bullet/FlightPathBullets.h"

#include <algorithm>
#include <array>

#include "battle/entity/EntityRole.h"
#include "battle/world/GameMap.h"
#include "framework/core/QFMath.h"
#include "framework/data/RoleTables.h"
#include "platform/core/Frame.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/LineRenderers.h"
#include "platform/scene/GameObject.h"

// ---- BulletFuTou ----

void BulletFuTou::resetDirection(platform::Vector2 dir) {
  EntityBullet::resetDirection(dir);
  const float speed = getMoveSpeed();
  moveSpeed = {dir.x * speed, dir.y * speed, 0};
}

void BulletFuTou::updateWorldUp(float dt) {
  // The cap comes before the move, so no step is longer than kMaxSpeed * dt, and it scales the
  // whole vector, which keeps the direction.
  moveSpeed = moveSpeed + gravity * dt;
  const float length = moveSpeed.magnitude();
  if (length > kMaxSpeed) moveSpeed = moveSpeed * (kMaxSpeed / length);
  setPosition(position() + platform::Vector2{moveSpeed.x, moveSpeed.y} * dt);
}

// ---- BulletGuTou ----

void BulletGuTou::resetData(const DataBullet& data, int mode) {
  EntityBullet::resetData(data, mode);
  // Set after the base has taken the row, so it holds whatever the row says.
  bulletData.bTanShe = true;
}

bool BulletGuTou::tanShe() {
  resetDirection(direction * -1.0f);
  return true;
}

// ---- BulletGeZi ----

bool BulletGeZi::bRight = true;
namespace {
// The constant serves only to run the registration at start-up; the hook puts the shared flag back
// to its first value.
const int kGeZiReset = platform::registerResetHook("BulletGeZi.bRight", [] { BulletGeZi::bRight = true; });
}  // namespace

void BulletGeZi::setFirstCollider(bool enable) {
  if (!collider2d.empty())
    if (auto* c = collider2d.front().get()) c->setEnabled(enable);
}

void BulletGeZi::reuse() { EntityBullet::reuse(); }

void BulletGeZi::unuse() {
  EntityBullet::unuse();
  setFirstCollider(false);
  // An old trail could otherwise stretch from the last place to the next when the bullet is
  // reused.
  if (auto* trail = trailRender.get()) trail->clear();
}

void BulletGeZi::OnEntityLoaded() {
  EntityBullet::OnEntityLoaded();
  setFirstCollider(false);
  auto* view = gameObject.get();
  auto* trail = view ? view->getComponentInChildren<platform::render::TrailRenderer>(true) : nullptr;
  trailRender = trail ? platform::Ptr<platform::render::TrailRenderer>::from(trail) : platform::Ptr<platform::render::TrailRenderer>();
}

void BulletGeZi::resetDirection(platform::Vector2 dir) {
  const float turn = QFMath::random(kMinTurn, kMaxTurn);
  direction = startDir = QFMath::rotateDeg(dir, bRight ? -turn : turn);
  bRight = !bRight;
  rotateTime = kSwingStart;
  leftDeadTime = kStrikeTime;
  state = 0;
}

void BulletGeZi::updateFlyMove(float dt) {
  platform::Vector2 to = targetPos.value - position();
  const float speed = getMoveSpeed();
  // Two steps' reach counts as arrived, so that it does not fly past the point: at speed 6 and dt
  // 0.02 that is 0.24.
  if (to.magnitude() <= speed * dt * 2) {
    // Arrived: it sits on the point, striking, then fades.
    leftDeadTime -= dt;
    // One timer serves both phases: kStrikeTime with the collider on, then kFadeTime with it off,
    // then death.
    if (state == 0) {
      setFirstCollider(true);
      if (leftDeadTime <= 0) {
        setFirstCollider(false);
        leftDeadTime = kFadeTime;
        state = 1;
      }
    } else if (leftDeadTime <= 0) {
      dead();
    }
    return;
  }
  to = to.normalized();
  rotateTime -= dt;
  // While rotateTime is above kSwingTime, k stays 1 and the bullet keeps to startDir; at 0 it
  // heads straight for the target. Halfway, with the two directions 90 degrees apart, the mix is
  // about 0.71 long.
  const float k = std::clamp(rotateTime / kSwingTime, 0.0f, 1.0f);
  // Not renormalised: the swing is slower in its middle.
  direction = platform::Vector2::lerp(startDir, to, QFMath::sineInOut(1 - k));
  moveDirection(dt);
}

// ---- BulletFuWenZhuiZong ----

namespace {
// Lowest share of each colour channel of a rune's trail.
constexpr float kTrailMinChannel = 0.1f;
constexpr float kTrailEndAlpha = 0.6f;
// How many steps ahead a rune looks for the edge.
constexpr float kLookAheadSteps = 3;
}  // namespace

void BulletFuWenZhuiZong::unuse() {
  EntityBullet::unuse();
  if (auto* trail = trailRender.get()) trail->clear();
}

void BulletFuWenZhuiZong::OnEntityLoaded() {
  EntityBullet::OnEntityLoaded();
  auto* view = gameObject.get();
  auto* trail = view ? view->getComponentInChildren<platform::render::TrailRenderer>(true) : nullptr;
  trailRender = trail ? platform::Ptr<platform::render::TrailRenderer>::from(trail) : platform::Ptr<platform::render::TrailRenderer>();
}

void BulletFuWenZhuiZong::onInit() {
  EntityBullet::onInit();
  const float r = QFMath::random(kTrailMinChannel, 1.0f);
  const float g = QFMath::random(kTrailMinChannel, 1.0f);
  const float b = QFMath::random(kTrailMinChannel, 1.0f);
  if (auto* trail = trailRender.get()) trail->setColors({r, g, b, 1}, {r, g, b, kTrailEndAlpha});
}

void BulletFuWenZhuiZong::updateFlyMove(float dt) {
  const platform::Rect& rect = GameMap::screenRect;
  const platform::Vector2 at = position();
  const platform::Vector2 ahead = at + direction * (getMoveSpeed() * dt * kLookAheadSteps);
  // Only a look ahead from inside to outside turns it; a rune already outside flies on. At speed
  // 10 and dt 0.02 it looks 0.6 ahead.
  if (rect.contains(at) && !rect.contains(ahead)) {
    const platform::Vector2 lb{rect.xMin(), rect.yMin()}, lt{rect.xMin(), rect.yMax()};
    const platform::Vector2 rt{rect.xMax(), rect.yMax()}, rb{rect.xMax(), rect.yMin()};
    // Left, top, right, bottom: only the first edge crossed turns the rune.
    struct Edge {
      platform::Vector2 a, b;
      bool vertical;
    };
    const std::array<Edge, 4> edges = {Edge{lb, lt, true}, Edge{lt, rt, false}, Edge{rb, rt, true}, Edge{lb, rb, false}};
    for (const Edge& e : edges) {
      if (!QFMath::segment_segment(at, ahead, e.a, e.b, point)) continue;
      // A side edge mirrors x, a top or bottom edge y: (0.6, 0.8) at the right edge becomes (-0.6,
      // 0.8). In a corner the second edge is left to a later step.
      platform::Vector2 d = direction;
      if (e.vertical)
        d.x = -d.x;
      else
        d.y = -d.y;
      resetDirection(d);
      break;
    }
  }
  moveDirection(dt);
}

// ---- BulletHuoLong ----

namespace {
// A dragon's next target lies this far inside the screen.
constexpr float kDragonInset = 1;
}  // namespace

BulletHuoLong::BulletHuoLong() { targetPos.value = {0, 0}; }

void BulletHuoLong::init() {
  EntityBullet::init();
  rotSpeed *= (bulletDb ? bulletDb->param1 : 0) * QFMath::random(0.5f, 1.5f);
}

void BulletHuoLong::resetDirection(platform::Vector2 dir) {
  EntityBullet::resetDirection(dir);
  speedRandomRate = QFMath::random(0.5f, 1.5f);
}

void BulletHuoLong::updateMove(float dt) {
  if (isDead) return;
  const platform::Vector2 to = targetPos.value - position();
  direction = QFMath::rotateTowards(direction, to, rotSpeed);
  moveDirection(dt);
  leftTime -= dt;
  const platform::Rect& rect = GameMap::screenRect;
  // A new target is picked on leaving the screen, when the time for this one is up, or on arrival,
  // judged by the distance before this step's move.
  if (!rect.contains(position()) || leftTime <= 0 || to.magnitude() <= getMoveSpeed() * speedRandomRate * dt) {
    leftTime = rotTime * QFMath::random(0.5f, 1.5f);
    const float x = rect.xMin() + QFMath::random(kDragonInset, rect.width - 2 * kDragonInset);
    const float y = rect.yMin() + QFMath::random(kDragonInset, rect.height - 2 * kDragonInset);
    targetPos.value = {x, y};
  }
}

// ---- BulletHeal ----

void BulletHeal::attackRole(EntityRole* role) {
  EntityRole* a = attacker();
  EntityShooter* s = shooter();
  if (!role || role->isDead || !a || a->isDead || !s) return;
  // The weapon's damage for this bullet becomes the healing. The base attackRole is not called, so
  // none of its own hit handling runs.
  role->heal(s->getBulletDamage(bulletId));
}
