// A battle view as a prefab names it: an object tree with bodies, colliders, drawn things and a
// sprite-sheet player, a path grid and agent, the effect components, the bullet view components
// and the bosses' view parts, their fields as written, instantiated and run for a few frames
// (physics steps with contacts, drawing, animation, path requests; saw rings built and black holes
// sent off as their bullets do), then destroyed.
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "battle/entity/SpriteSheetPlayer.h"
#include "battle/world/AiPathForMon.h"
#include "fuzz/support/FuzzSupport.h"
#include "platform/assets/PrefabBuilder.h"
#include "platform/core/Frame.h"
#include "platform/pathfinding/GridGraph.h"
#include "platform/pathfinding/PathAgent.h"
#include "platform/pathfinding/PathfindingWorld.h"
#include "platform/pathfinding/Seeker.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "combat/boss/Boss_01.h"
#include "combat/boss/Boss_03.h"
#include "combat/boss/Boss_03_Ray.h"
#include "combat/bullet/views/AreaViewComponents.h"
#include "combat/bullet/views/StrikeViewComponents.h"
#include "combat/fx/EffectComponents.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderers.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"
#include "platform/render/Tilemap.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"

namespace {
void registerTypes() {
  using platform::ComponentRegistry;
  namespace ph = platform::physics;
  namespace r = platform::render;
  ComponentRegistry::registerType<ph::Rigidbody2D>("Rigidbody2D");
  ComponentRegistry::registerType<ph::CircleCollider2D>("CircleCollider2D");
  ComponentRegistry::registerType<ph::BoxCollider2D>("BoxCollider2D");
  ComponentRegistry::registerType<ph::PolygonCollider2D>("PolygonCollider2D");
  ComponentRegistry::registerType<ph::TilemapCollider2D>("TilemapCollider2D");
  ComponentRegistry::registerType<r::SpriteRenderer>("SpriteRenderer");
  ComponentRegistry::registerType<r::LineRenderer>("LineRenderer");
  ComponentRegistry::registerType<r::TrailRenderer>("TrailRenderer");
  ComponentRegistry::registerType<r::ParticleSystem>("ParticleSystem");
  ComponentRegistry::registerType<r::Animator>("Animator");
  ComponentRegistry::registerType<r::TextMesh>("TextMesh");
  ComponentRegistry::registerType<r::Tilemap>("Tilemap");
  ComponentRegistry::registerType<r::TilemapRenderer>("TilemapRenderer");
  ComponentRegistry::registerType<r::Camera>("Camera");
  ComponentRegistry::registerType<SpriteSheetPlayer>("SpriteSheetPlayer");
  namespace pf = platform::pathfinding;
  ComponentRegistry::registerType<pf::GridGraph>("GridGraph");
  ComponentRegistry::registerType<pf::Seeker>("Seeker");
  ComponentRegistry::registerType<pf::PathAgent>("PathAgent");
  ComponentRegistry::registerType<AiPathForMon>("AiPathForMon");
  // The combat content's view components: the effects and the bosses' view parts.
  EffectComponents::registerTypes();
  ComponentRegistry::registerType<Boss_Acid_Anim>("Boss_Acid_Anim");
  ComponentRegistry::registerType<Boss_03_Anim>("Boss_03_Anim");
  ComponentRegistry::registerType<Boss_03_Hand_Anim>("Boss_03_Hand_Anim");
  ComponentRegistry::registerType<Boss_03_Ray_Anim>("Boss_03_Ray_Anim");
  ComponentRegistry::registerType<Boss_03_Ray_Line>("Boss_03_Ray_Line");
  BulletViewComponents::registerTypes();
  AreaViewComponents::registerTypes();
}

// What the saw and black-hole bullets ask of their view components.
void driveAreaViews(platform::GameObject* root) {
  if (!root) return;
  for (auto* ring : root->getComponentsInChildren<BulletDianJuAnim>(true)) {
    ring->init(3, 1.2f, 1);
    ring->init(4, 1.5f, -2);
    ring->init(2, 1, 0);
    ring->updatePosition(0.1f);
  }
  bool shortRun = false;
  for (auto* hole : root->getComponentsInChildren<BulletHeiDongAnim>(true)) {
    hole->startRun({2, 1, 0}, shortRun ? 1 : 2.5f);
    shortRun = !shortRun;
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::initOnce();
  static const bool registered = (registerTypes(), true);
  (void)registered;
  auto tree = nlohmann::ordered_json::parse(fuzz::text(data, size), nullptr, false);
  if (tree.is_discarded()) return 0;
  platform::physics::Physics2D::setGravity({0, 0});
  // Two copies, so their bodies meet.
  auto a = platform::instantiateTree(tree);
  auto b = platform::instantiateTree(tree);
  driveAreaViews(a.get());
  platform::Frame::runFrames(3);
  platform::pathfinding::PathfindingWorld::current()->findPath({-3, -2, 0}, {4, 3, 0});
  if (a) platform::GameObject::destroyImmediate(a.get());
  platform::Frame::runFrames(1);
  if (b) platform::GameObject::destroy(b.get());
  platform::Frame::runFrames(1);
  platform::resetAllForTests();
  return 0;
}
