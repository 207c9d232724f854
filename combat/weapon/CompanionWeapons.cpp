/*
 * Runs companions that stay near a weapon and deliver its hits. WeaponFeiJian::Update hands each
 * sword its place on the orbit and steps its state machine; shot() only sends swords out, and a
 * bullet is made where a sword arrives. WeaponGeZi queues dives in shot() and aims each one when
 * it is released, from the bird towards a ring that keeps turning. WeaponGeZiSuper adds a second
 * ring turning the other way and tells the dives apart by the idx of their record.
 */
#include "combat/weapon/CompanionWeapons.h"

#include <algorithm>
#include <cmath>

#include "battle/actors/Hero.h"
#include "battle/controller/GameManager.h"
#include "battle/entity/EntityBullet.h"
#include "battle/entity/EntityRole.h"
#include "battle/entity/SpriteSheetPlayer.h"
#include "combat/bullet/FlightPathBullets.h"
#include "framework/core/QFMath.h"
#include "platform/core/Frame.h"
#include "platform/core/Log.h"
#include "platform/render/LineRenderers.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace {

// The battle's hero, or the weapon's owner where there is none; null when neither.
const EntityRole* heroOf(const EntityShooter& s) {
  if (const Hero* h = GameManager::battleHero()) return h;
  return s.attacker();
}

platform::Vector2 flat(const platform::Vector3& v) { return {v.x, v.y}; }

platform::Vector2 worldOf(const platform::GameObject* go) { return go ? flat(go->transform()->position()) : platform::Vector2{}; }

platform::Ptr<platform::render::SpriteRenderer> rendererOf(platform::GameObject* go) {
  return platform::Ptr<platform::render::SpriteRenderer>::from(go ? go->getComponent<platform::render::SpriteRenderer>() : nullptr);
}

void setColor(const platform::Ptr<platform::render::SpriteRenderer>& r, const platform::Color& c) {
  if (auto* render = r.get()) render->setColor(c);
}

}  // namespace

// ---- FeiJianItem ----

FeiJianItem::FeiJianItem(WeaponFeiJian& w, platform::Ptr<platform::GameObject> t) : weapon(&w), transform(std::move(t)) {}

platform::Vector2 FeiJianItem::position() const { return worldOf(transform.get()); }

void FeiJianItem::setPosition(platform::Vector2 p) {
  if (auto* go = transform.get()) go->transform()->setPosition({p.x, p.y, go->transform()->position().z});
}

void FeiJianItem::setTarget(float x, float y, float delay, float speed) {
  // Only an orbiting sword takes an order; one that is waiting or in flight keeps its present
  // target.
  if (state != kOrbit) return;
  targetPos = {x, y};
  startPos = position();
  // This one clock counts down the delay while waiting, counts up on the way out and runs back
  // down on the return.
  time = delay;
  const float distance = platform::Vector2::distance(startPos, targetPos);
  // A distance of 6 at speed 12 takes 0.5 seconds. Zero speed or distance gives 0, which
  // progress() treats as a flight that is already over.
  maxMoveTime = speed > 0 && distance > 0 ? distance / speed : 0;
  deg = 0;
  state = kWaiting;
}

float FeiJianItem::progress() const {
  // Without a travel time each leg reports its own end value, 1 going out and 0 coming back, so
  // both finish in one update and nothing is divided by zero.
  if (maxMoveTime <= 0) return state == kOut ? 1.0f : 0.0f;
  // The clamp keeps a long frame from carrying the sword past either end.
  return QFMath::sineIn(std::clamp(time / maxMoveTime, 0.0f, 1.0f));
}

void FeiJianItem::spin() {
  if (auto* go = transform.get()) go->transform()->setLocalEulerAngles({0, 0, deg});
  deg -= kSpinStep;
}

void FeiJianItem::update(float dt) {
  switch (state) {
    case kOrbit:
    case kWaiting: {
      const platform::Vector2 at = position();
      // Covers a fixed fraction of the remaining gap on each update, so the sword trails its orbit
      // place instead of snapping to it.
      setPosition(at + (rotatePos - at) * kOrbitStep);
      if (state == kWaiting) {
        time -= dt;
        if (time <= 0) {
          time = 0;
          state = kOut;
        }
      }
      break;
    }
    case kOut: {
      time += dt;
      const float k = progress();
      setPosition(platform::Vector2::lerp(startPos, targetPos, k));
      spin();
      if (k >= 1) {
        // The state changes before the strike, so a flight strikes once. The clock is not reset:
        // the return counts down from the value reached here.
        state = kBack;
        strike();
      }
      break;
    }
    case kBack: {
      time -= dt;
      const float k = progress();
      // The return ends at the current orbit place, not at startPos, so the sword comes home even
      // when the weapon has moved. As k falls from 1 to 0 it slides from the target to that place.
      setPosition(platform::Vector2::lerp(rotatePos, targetPos, k));
      if (k <= 0) {
        deg = 0;
        state = kOrbit;
        // Removes the turn that spin() left, so the sword orbits upright again.
        if (auto* go = transform.get()) go->transform()->setLocalRotation(platform::Quaternion::identity());
      } else {
        spin();
      }
      break;
    }
  }
}

void FeiJianItem::strike() {
  if (weapon) weapon->strikeAt(position());
}

void FeiJianItem::dispose() {
  if (auto* go = transform.get()) platform::destroy(go);
  transform = {};
}

// ---- WeaponFeiJian ----

void WeaponFeiJian::OnEntityLoaded() {
  EntityWeapon::OnEntityLoaded();
  auto* view = gameObject.get();
  itemTemplate = platform::Ptr<platform::GameObject>::from(view ? view->findChild("item") : nullptr);
  // The template stays hidden and serves only as the source of the clones, which addSword switches
  // on one by one.
  if (auto* t = itemTemplate.get()) t->setActive(false);
}

void WeaponFeiJian::dispose() {
  EntityWeapon::dispose();
  // The swords are cloned without a parent, so each is destroyed here explicitly.
  for (auto& sword : bullets) sword->dispose();
  bullets.clear();
}

void WeaponFeiJian::addSword() {
  auto* original = itemTemplate.get();
  auto clone = platform::GameObject::instantiate(original, nullptr, true);
  auto* go = clone.get();
  if (!go) return;
  go->setActive(true);
  if (auto* view = go->findChild("View")) {
    auto* player = view->getComponent<SpriteSheetPlayer>();
    if (player) {
      player->stop();
      if (!player->anims.empty() && !player->anims.front().sprites.empty()) {
        const auto& sprites = player->anims.front().sprites;
        // Each sword shows one still frame, picked in turn: with 3 sprites the fifth sword
        // (animIdx 4) gets sprite 1. The player is stopped first so that it does not animate over
        // the choice.
        const auto& sprite = sprites[static_cast<size_t>(animIdx) % sprites.size()];
        if (auto* r = player->render.get()) r->setSprite(sprite);
        if (auto* shadow = go->findChild("shadow"))
          if (auto* r = shadow->getComponent<platform::render::SpriteRenderer>()) r->setSprite(sprite);
      }
    }
  }
  ++animIdx;
  bullets.push_back(std::make_unique<FeiJianItem>(*this, clone));
}

void WeaponFeiJian::Update(float dt) {
  EntityWeapon::Update(dt);
  if (isDead || !bLoaded || !itemTemplate.get()) return;
  const int n = getBulletCount();
  // The set only grows; a lower bullet count later removes no sword and leaves the spacing as it
  // is.
  if (curBulletCount < n) {
    while (static_cast<int>(bullets.size()) < n) {
      const size_t before = bullets.size();
      addSword();
      // No new sword means cloning failed, and without this exit the loop would never end.
      if (bullets.size() == before) break;
    }
    curBulletCount = n;
    deltaDeg = 2 * platform::kPi / static_cast<float>(n);
  }
  const platform::Vector2 at = position();
  for (size_t i = 0; i < bullets.size(); ++i) {
    // deg is in degrees but deltaDeg in radians. With four swords deltaDeg is pi/2, so at deg 90
    // sword 1 stands at pi, directly left of the weapon.
    const float theta = deg * platform::kDeg2Rad + static_cast<float>(i) * deltaDeg;
    bullets[i]->setRotPos(at.x + kOrbitRadius * std::cos(theta), at.y + kOrbitRadius * std::sin(theta));
    bullets[i]->update(dt);
  }
  // One degree per update whatever dt is, so a full turn takes 360 updates.
  deg -= 1;
  if (deg < 0) deg += 360;
}

void WeaponFeiJian::shot() {
  GameManager* gm = GameManager::Inst;
  if (!gm || !shooterData) return;
  gm->findNearestMonster(position(), kReach, 1, shotTargets);
  if (shotTargets.empty()) return;
  const platform::Vector2 target = shotTargets.front()->position();
  EntityRole* a = attacker();
  const float speed = bulletTemplateData.moveSpeed * (a ? a->bulletSpeedValue : 1);
  // All swords get the same point, where the nearest monster stood at the shot, and leave one
  // after another: at shotDeltaTime 0.1 the third waits 0.2 seconds.
  for (size_t i = 0; i < bullets.size(); ++i)
    bullets[i]->setTarget(target.x, target.y, shooterData->shotDeltaTime * static_cast<float>(i), speed);
}

void WeaponFeiJian::strikeAt(platform::Vector2 at) {
  auto bullet = makeBullet(false);
  if (!bullet) return;
  bullet->setBornPosition(at);
  // No direction: a pooled bullet would otherwise drift along its last one.
  bullet->direction = {};
}

// ---- WeaponGeZi ----

namespace {
// The turning direction alternates through a static, so it is put back to 0 for the first weapon
// to start the same way again.
const int kGeZiReset = platform::registerResetHook("WeaponGeZi.createState", [] { WeaponGeZi::createState = 0; });
}  // namespace

void WeaponGeZi::reuse() {
  EntityWeapon::reuse();
  if (auto* bird = geZi.get()) bird->setActive(true);
}

void WeaponGeZi::unuse() {
  EntityWeapon::unuse();
  if (auto* bird = geZi.get()) bird->setActive(false);
}

void WeaponGeZi::dispose() {
  EntityWeapon::dispose();
  if (auto* bird = geZi.get()) platform::destroy(bird);
  geZi = {};
}

void WeaponGeZi::OnEntityLoaded() {
  EntityWeapon::OnEntityLoaded();
  auto* view = gameObject.get();
  auto* bird = view ? view->findChild("bird") : nullptr;
  // The bird leaves the view's hierarchy to move on its own. It no longer follows the view's
  // active state or lifetime, which is why reuse, unuse and dispose handle it separately.
  if (bird) bird->setParent(nullptr, true);
  geZi = platform::Ptr<platform::GameObject>::from(bird);
  auto* ring = view ? view->findChild("circle") : nullptr;
  circle = platform::Ptr<platform::GameObject>::from(ring);
  // Kept as the base for every later scaling; scaling the current size instead would let the range
  // build up from shot to shot.
  if (ring) circleOriginScale = ring->transform()->localScale();
  circleRender = rendererOf(ring);
  deg = static_cast<float>(QFMath::random(1, 360));
  // Weapons loaded one after another turn +1, -1, +1 and so on.
  rotDir = createState == 1 ? -1 : 1;
  createState = (createState + 1) % 2;
}

// Angle 0 is straight above the weapon, at a distance of randomBornRadius.
platform::Vector2 WeaponGeZi::ringOffset(float ringDeg) const {
  return QFMath::rotateDeg(platform::Vector2::up(), ringDeg) * bulletTemplateData.randomBornRadius;
}

void WeaponGeZi::placeRing(platform::GameObject* ring, float ringDeg) {
  if (!ring) return;
  const platform::Vector2 at = ringOffset(ringDeg);
  ring->transform()->setLocalPosition({at.x, at.y, ring->transform()->localPosition().z});
}

int WeaponGeZi::divesPerRing() const {
  const EntityRole* h = heroOf(*this);
  // nearbyint rounds a half to the even neighbour.
  return static_cast<int>(std::nearbyint(static_cast<float>(getBulletCount()) * (h ? h->timeValue : 1)));
}

void WeaponGeZi::queueDives(int count, int idx) {
  for (int i = 0; i < count; ++i) {
    auto info = newBulletInfo();
    info->leftTime = shooterData->shotDeltaTime * static_cast<float>(i);
    info->idx = idx;
    bulletList.push_back(std::move(info));
  }
}

void WeaponGeZi::shot() {
  if (!shooterData) return;
  const EntityRole* h = heroOf(*this);
  const float range = h ? h->rangeValue : 1;
  placeRing(circle.get(), deg);
  // The radius within which aimDive scatters the target points, so it grows with the same range as
  // the drawn ring.
  atkRadius = range * 0.7f;
  if (auto* ring = circle.get()) ring->transform()->setLocalScale(circleOriginScale * range);
  curRotSpeed = rotSpeed * (h ? h->bulletSpeedValue : 1) * static_cast<float>(rotDir);
  queueDives(divesPerRing(), 0);
  setColor(circleRender, normalColor);
}

void WeaponGeZi::Update(float dt) {
  EntityWeapon::Update(dt);
  if (!bLoaded) return;
  updateGeZi(dt);
  // Checked after the base update, so the ring can turn idle in the same frame in which the last
  // waiting dive is released.
  if (bulletList.empty()) setColor(circleRender, idleColor);
  deg += curRotSpeed * dt;
  placeRing(circle.get(), deg);
}

void WeaponGeZi::faceHeading() {
  auto* bird = geZi.get();
  if (!bird) return;
  platform::Transform* t = bird->transform();
  platform::Vector3 s = t->localScale();
  // The absolute value drops the earlier flip, so repeated calls with one heading do not toggle
  // it.
  s.x = std::fabs(s.x) * (geZiMoveDir.x > 0 ? 1.0f : -1.0f);
  t->setLocalScale(s);
}

void WeaponGeZi::updateGeZi(float dt) {
  auto* bird = geZi.get();
  if (!bird) return;
  const platform::Vector2 home = position();
  const platform::Vector2 offset = worldOf(bird) - home;
  if (offset.magnitude() > kLeash) {
    // Outside the leash the bird heads straight for the weapon, with direction and speed chosen
    // anew on every update until it is back inside.
    geZiMoveDir = (offset * -1.0f).normalized();
    curGeZiMoveSpeed = kReturnSpeed + QFMath::random(-kReturnScatter, kReturnScatter);
    faceHeading();
  } else {
    // Tests the step before it is taken: one that would cross the leash reverses the heading,
    // which keeps the bird swinging to and fro inside.
    if ((offset + geZiMoveDir * (curGeZiMoveSpeed * dt)).magnitude() > kLeash) {
      geZiMoveDir = geZiMoveDir * -1.0f;
      curGeZiMoveSpeed = kHoverSpeed;
      faceHeading();
    }
    // Halves the gap to the hover speed on each update, so the haste of a return fades: a gap of 4
    // becomes 2, then 1.
    curGeZiMoveSpeed += (kHoverSpeed - curGeZiMoveSpeed) * 0.5f;
  }
  const platform::Vector2 next = worldOf(bird) + geZiMoveDir * (curGeZiMoveSpeed * dt);
  bird->transform()->setPosition({next.x, next.y, bird->transform()->position().z});
}

void WeaponGeZi::aimDive(EntityBullet& bullet, float ringDeg, float ringSpeed) {
  if (auto* bird = geZi.get()) bullet.setBornPosition(worldOf(bird));
  const EntityRole* h = heroOf(*this);
  const platform::Vector2 facing = h ? h->lookFacing : platform::Vector2{1, 0};
  const float a = static_cast<float>(QFMath::random(1, 360)) * platform::kDeg2Rad;
  const float u = QFMath::random();
  // Aims where the ring will be after kLeadTime: at 90 degrees and 40 degrees per second, a lead
  // of 0.5 seconds would mean 110. The scatter uses u directly as the share of the radius, so
  // points lie denser near the centre.
  const platform::Vector2 point = position() + ringOffset(ringDeg + ringSpeed * kLeadTime) + facing * 0.1f +
                                  platform::Vector2{atkRadius * u * std::sin(a), atkRadius * u * std::cos(a)};
  bullet.setTarget(point);
}

void WeaponGeZi::onBulletCreate(BulletInfo&, EntityBullet& bullet) { aimDive(bullet, deg, curRotSpeed); }

// ---- WeaponGeZiSuper ----

void WeaponGeZiSuper::OnEntityLoaded() {
  WeaponGeZi::OnEntityLoaded();
  auto* view = gameObject.get();
  auto* ring = view ? view->findChild("circle2") : nullptr;
  circle2 = platform::Ptr<platform::GameObject>::from(ring);
  circleRender2 = rendererOf(ring);
  // Replaces the random start and alternating direction set by the base, so the two rings start on
  // opposite sides, at 0 and 180 degrees.
  deg = 0;
  rotDir = 1;
  deg2 = 180;
}

void WeaponGeZiSuper::shot() {
  WeaponGeZi::shot();
  if (!shooterData) return;
  placeRing(circle2.get(), deg2);
  if (auto* ring = circle2.get())
    if (auto* first = circle.get()) ring->transform()->setLocalScale(first->transform()->localScale());
  // Relies on the base shot having just set curRotSpeed, as the scale copy above relies on the
  // first ring's new scale.
  curRotSpeed2 = -curRotSpeed;
  // The delays start from 0 again, so the dives of both rings leave in pairs rather than one ring
  // after the other.
  queueDives(divesPerRing(), 1);
  setColor(circleRender2, normalColor);
}

void WeaponGeZiSuper::Update(float dt) {
  WeaponGeZi::Update(dt);
  if (!bLoaded) return;
  // Both rings share one list, so neither turns idle until the dives of both have been released.
  if (bulletList.empty()) setColor(circleRender2, idleColor);
  deg2 += curRotSpeed2 * dt;
  placeRing(circle2.get(), deg2);
}

void WeaponGeZiSuper::onBulletCreate(BulletInfo& info, EntityBullet& bullet) {
  if (info.idx == 1)
    aimDive(bullet, deg2, curRotSpeed2);
  else
    aimDive(bullet, deg, curRotSpeed);
  if (auto* dive = dynamic_cast<BulletGeZi*>(&bullet)) {
    // Each dive draws its own trail colour; the lower bound on each channel keeps it from getting
    // too dark.
    const float r = QFMath::random(kTrailMinChannel, 1.0f);
    const float g = QFMath::random(kTrailMinChannel, 1.0f);
    const float b = QFMath::random(kTrailMinChannel, 1.0f);
    if (auto* trail = dive->trailRender.get()) trail->setColors({r, g, b, kTrailAlpha}, {r, g, b, kTrailAlpha});
  } else if (!pairingLogged_) {
    // Set on the first mismatch, so the error is logged once per weapon and not for each bullet.
    pairingLogged_ = true;
    platform::log::errorf("weapon [{}]: bullet [{}] is no pigeon dive; its trail keeps its colours", weaponId,
                          bullet.bulletId);
  }
  BulletGeZi::bRight = false;
}
