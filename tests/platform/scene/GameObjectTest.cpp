/*
 * Checks when component hooks run, how objects are nested, searched, copied and destroyed, and
 * that one failing hook does not stop a frame. Many tests attach a component that writes its hook
 * calls to a list held by the fixture, step frames with runFrames and compare the whole list, so
 * an extra call or a changed order fails as surely as a missing one. Handles read false as soon as
 * their object is destroyed, while the closing hooks wait for the Destroy phase unless
 * destroyImmediate or a scene load runs them at once.
 */
#include "platform/scene/GameObject.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/core/Frame.h"
#include "platform/core/Random.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Scene.h"
#include "tests/support/GameTest.h"

using namespace platform;

namespace {

// Records every hook into a shared journal as "<name>.<hook>".
struct Journal : Component {
  // The list is borrowed and must outlive the component, which still writes to it from onDestroy.
  // A copy made by instantiate carries the same pointer and tag, so it logs to the same list.
  explicit Journal(std::vector<std::string>* j, std::string tag = "c") : journal(j), tagName(std::move(tag)) {}
  std::vector<std::string>* journal;
  std::string tagName;
  void note(const std::string& h) { journal->push_back(tagName + "." + h); }
  void awake() override { note("awake"); }
  void onEnable() override { note("onEnable"); }
  void onDisable() override { note("onDisable"); }
  void start() override { note("start"); }
  void update(float) override { note("update"); }
  void lateUpdate(float) override { note("lateUpdate"); }
  void onDestroy() override { note("onDestroy"); }
};

struct Health : Component {
  int hp = 10;
  // A missing "hp" keeps the present value. A value of the wrong kind makes the JSON library
  // throw, which addComponentByName turns into a refusal.
  void setFields(const nlohmann::ordered_json& f) override { hp = f.value("hp", hp); }
};

// Has no behaviour; it is there to be looked up by type.
struct Marker : Component {};

class Scene : public testing_support::GameTest {
 protected:
  // GoogleTest builds a new fixture for each test, so the list starts empty.
  std::vector<std::string> journal;
};

}  // namespace

TEST_F(Scene, HooksRunInLifeCycleOrder) {
  auto go = GameObject::create("hero");
  go->addComponent<Journal>(&journal, "a");
  // On an active object both hooks run inside addComponent, before any frame.
  EXPECT_EQ(journal, (std::vector<std::string>{"a.awake", "a.onEnable"}));
  runFrames(2);
  // start comes once, just before the first update, and is not repeated in the second frame.
  EXPECT_EQ(journal, (std::vector<std::string>{"a.awake", "a.onEnable", "a.start", "a.update", "a.lateUpdate",
                                               "a.update", "a.lateUpdate"}));
  journal.clear();
  // Switching the object off and on calls onDisable and onEnable directly. The frame between adds
  // nothing, and neither awake nor start runs again.
  go->setActive(false);
  runFrames(1);
  go->setActive(true);
  // Only marks the object: its onDisable and onDestroy are logged by the next frame, which gives
  // it no further update.
  GameObject::destroy(go.get());
  EXPECT_EQ(journal, (std::vector<std::string>{"a.onDisable", "a.onEnable"}));
  runFrames(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"a.onDisable", "a.onEnable", "a.onDisable", "a.onDestroy"}));
}

TEST_F(Scene, UpdateSeesEarlierPhasesAndLateUpdateSeesUpdate) {
  struct Reader : Component {
    int* physicsValue;
    int seenInUpdate = -1, seenInLate = -1, updatedThisFrame = 0;
    explicit Reader(int* v) : physicsValue(v) {}
    void update(float) override {
      seenInUpdate = *physicsValue;
      // Passed on to lateUpdate, which would see the value of the frame before if it ran ahead of
      // update.
      updatedThisFrame = *physicsValue;
    }
    void lateUpdate(float) override { seenInLate = updatedThisFrame; }
  };
  int physicsValue = 0;
  // The hook holds a reference to a local variable, so it has to be removed before the test
  // returns.
  int hook = Frame::addHook(FramePhase::Physics, "test physics", [&] { ++physicsValue; });
  auto go = GameObject::create("x");
  auto r = go->addComponent<Reader>(&physicsValue);
  runFrames(3);
  Frame::removeHook(hook);
  // The third frame's physics has already raised the value to 3 when update reads it; the other
  // order would give 2.
  EXPECT_EQ(r->seenInUpdate, 3);
  EXPECT_EQ(r->seenInLate, 3);
}

TEST_F(Scene, UpdatesRunInCreationOrderAndNewComponentsWaitAFrame) {
  struct Spawner : Component {
    std::vector<std::string>* j;
    bool spawned = false;
    explicit Spawner(std::vector<std::string>* jj) : j(jj) {}
    void update(float) override {
      j->push_back("spawner");
      if (!spawned) {
        spawned = true;
        // awake and onEnable run right here, in the middle of the update pass, while start and
        // update wait for the next frame.
        gameObject()->addComponent<Journal>(j, "late");
      }
    }
  };
  auto first = GameObject::create("first");
  auto second = GameObject::create("second");
  // Added before the other object's component although its own object is the younger, so the two
  // possible orders can be told apart.
  second->addComponent<Spawner>(&journal);
  first->addComponent<Journal>(&journal, "first");
  journal.clear();
  runFrames(1);
  // Creation order of the components, not of the objects; the one added during update waits.
  EXPECT_EQ(journal, (std::vector<std::string>{"first.start", "spawner", "late.awake", "late.onEnable",
                                               "first.update", "first.lateUpdate"}));
  journal.clear();
  runFrames(1);
  // The new component starts before any update of the frame, then takes its turn last, as the
  // youngest.
  EXPECT_EQ(journal, (std::vector<std::string>{"late.start", "spawner", "first.update", "late.update",
                                               "first.lateUpdate", "late.lateUpdate"}));
}

TEST_F(Scene, DestroyReadsAsGoneAtOnceAndFreesAtTheEndOfTheFrame) {
  auto parent = GameObject::create("parent");
  auto child = GameObject::create("child", parent.get());
  auto comp = child->addComponent<Journal>(&journal, "c");
  // A weak pointer shows whether the memory is still held without keeping it alive itself.
  std::weak_ptr<Object> memory = child->shared_from_this();
  bool sawInLate = false;
  struct Killer : Component {
    GameObject* victim;
    Ptr<GameObject> handle;
    bool* aliveAfter;
    void update(float) override {
      // Destroys the object this component sits on, from within its own update. The handle read
      // next belongs to that object's child.
      GameObject::destroy(victim);
      *aliveAfter = static_cast<bool>(handle);
    }
  };
  // Starts as true, so the test also fails if the killer's update never ran.
  bool aliveAfter = true;
  auto k = parent->addComponent<Killer>();
  k->victim = parent.get();
  k->handle = child;
  k->aliveAfter = &aliveAfter;
  // Looks at the memory in the late update, after the destruction and before the Destroy phase.
  int late = Frame::addHook(FramePhase::LateUpdate, "probe", [&] { sawInLate = !memory.expired(); });
  journal.clear();
  runFrames(1);
  Frame::removeHook(late);
  EXPECT_FALSE(aliveAfter);  // the handle of a destroyed subtree is false at once
  EXPECT_TRUE(sawInLate);    // memory kept until the Destroy phase
  EXPECT_TRUE(memory.expired());
  EXPECT_FALSE(comp);
  // Both the parent and its child are gone from the scene's count.
  EXPECT_EQ(SceneManager::objectCount(), 0);
  // No late update once destroyed; the hooks run in the Destroy phase.
  EXPECT_EQ(journal, (std::vector<std::string>{"c.start", "c.update", "c.onDisable", "c.onDestroy"}));
}

TEST_F(Scene, DestroyImmediateRunsHooksNowAndComponentDestroyKeepsTheObject) {
  auto go = GameObject::create("a");
  auto j = go->addComponent<Journal>(&journal, "j");
  auto m = go->addComponent<Marker>();
  // Destroys the component alone. It is hidden from its handle and from getComponent at once,
  // before the frame that takes it off the object.
  GameObject::destroy(m.get());
  EXPECT_FALSE(m);
  EXPECT_EQ(go->getComponent<Marker>(), nullptr);
  runFrames(1);
  EXPECT_EQ(go->components().size(), 2u);  // transform and journal
  journal.clear();
  GameObject::destroyImmediate(go.get());
  // Both hooks have run by the time the call returns, with no frame in between.
  EXPECT_EQ(journal, (std::vector<std::string>{"j.onDisable", "j.onDestroy"}));
  EXPECT_FALSE(go);
  EXPECT_TRUE(SceneManager::roots().empty());
}

TEST_F(Scene, FindChildIsDepthFirstWithEachChildBeforeItsDescendants) {
  // root
  //   a        -> a/target (deep)
  //     x
  //       target#deep
  //   target#shallow (second child of root)
  auto root = GameObject::create("root");
  auto a = GameObject::create("a", root.get());
  auto x = GameObject::create("x", a.get());
  auto deep = GameObject::create("target", x.get());
  auto shallow = GameObject::create("target", root.get());
  // The deep match wins over the one directly under the root because the first child's whole
  // branch is searched before the second child.
  EXPECT_EQ(root->findChild("target"), deep.get());
  EXPECT_EQ(a->findChild("target"), deep.get());
  EXPECT_EQ(root->findChild("root"), nullptr);  // the object itself is not tested
  EXPECT_EQ(root->findChild("nothing"), nullptr);
  GameObject::destroy(deep.get());
  // No frame has run since the destruction, so the search must pass over objects that are only
  // marked.
  EXPECT_EQ(root->findChild("target"), shallow.get());
  // Takes a path of names, one level for each part, and does not search deeper: "x" alone is not a
  // direct child of the root and gives null.
  EXPECT_EQ(root->transform()->find("a/x")->gameObject(), x.get());
  EXPECT_EQ(root->transform()->find("x"), nullptr);
}

TEST_F(Scene, GetComponentQueriesCoverSelfChildrenAndParents) {
  auto root = GameObject::create("root");
  auto mid = GameObject::create("mid", root.get());
  auto leaf = GameObject::create("leaf", mid.get());
  auto hRoot = root->addComponent<Health>();
  auto hLeaf = leaf->addComponent<Health>();
  mid->addComponent<Marker>();
  EXPECT_EQ(root->getComponent<Health>(), hRoot.get());
  EXPECT_EQ(mid->getComponent<Health>(), nullptr);
  // The middle object has no Health of its own, so the search goes down to the leaf. The single
  // getComponent above looks at its own object only.
  EXPECT_EQ(mid->getComponentInChildren<Health>(), hLeaf.get());
  EXPECT_EQ(leaf->getComponentInParent<Marker>(), mid->getComponent<Marker>());
  // The object itself counts along with its parents: the leaf's own and the root's.
  EXPECT_EQ(leaf->getComponentsInParent<Health>().size(), 2u);
  EXPECT_EQ(root->getComponentsInChildren<Health>().size(), 2u);
  leaf->setActive(false);
  // Inactive objects are left out unless the argument asks for them, and the single query below
  // follows the same rule.
  EXPECT_EQ(root->getComponentsInChildren<Health>().size(), 1u);
  EXPECT_EQ(root->getComponentsInChildren<Health>(true).size(), 2u);
  EXPECT_EQ(mid->getComponentInChildren<Health>(), nullptr);
  EXPECT_NE(root->getComponent<Transform>(), nullptr);
}

// An enable hook that activates another object runs a pass of its own; the outer pass still
// reaches the rest of its object's components and children, in order.
TEST_F(Scene, AnEnableHookThatActivatesAnotherObjectLeavesTheOuterPassWhole) {
  struct Activator : Component {
    Activator(std::vector<std::string>* j, GameObject* o) : journal(j), other(o) {}
    std::vector<std::string>* journal;
    GameObject* other;
    void onEnable() override {
      journal->push_back("activator.onEnable");
      // Runs the other object's whole enabling pass before this hook returns, nested inside the
      // pass that called it.
      other->setActive(true);
    }
  };
  auto other = GameObject::create("other");
  other->addComponent<Journal>(&journal, "o1");
  other->addComponent<Journal>(&journal, "o2");
  // Its two journals have already had awake, so the activation during the test brings them
  // onEnable only.
  other->setActive(false);
  auto go = GameObject::create("go");
  // Inactive before the components are added, so that awake and onEnable are still to come when
  // the object is switched on.
  go->setActive(false);
  go->addComponent<Activator>(&journal, other.get());
  go->addComponent<Journal>(&journal, "after");
  GameObject::create("child", go.get())->addComponent<Journal>(&journal, "child");
  journal.clear();
  go->setActive(true);
  // The nested pass stands complete in the middle. Then each component gets awake and onEnable
  // together before the next one, and the object's own components come before its children's.
  EXPECT_EQ(journal, (std::vector<std::string>{"activator.onEnable", "o1.onEnable", "o2.onEnable", "after.awake",
                                               "after.onEnable", "child.awake", "child.onEnable"}));
}

TEST_F(Scene, AwakeWaitsForTheObjectToBecomeActive) {
  auto parent = GameObject::create("p");
  parent->setActive(false);
  auto child = GameObject::create("c", parent.get());
  child->addComponent<Journal>(&journal, "j");
  runFrames(1);
  // The child is active itself, but its inactive parent holds back even awake.
  EXPECT_TRUE(journal.empty());
  parent->setActive(true);
  runFrames(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"j.awake", "j.onEnable", "j.start", "j.update", "j.lateUpdate"}));
}

TEST_F(Scene, DisabledComponentGetsNoUpdateUntilEnabled) {
  auto go = GameObject::create("a");
  auto j = go->addComponent<Journal>(&journal, "j");
  j->setEnabled(false);
  runFrames(1);
  // awake and onEnable had already run when the component was added, so disabling it brings
  // onDisable; start is still owed.
  EXPECT_EQ(journal, (std::vector<std::string>{"j.awake", "j.onEnable", "j.onDisable"}));
  journal.clear();
  j->setEnabled(true);
  runFrames(1);
  // The start that was held back comes now, before the first update. awake is not repeated.
  EXPECT_EQ(journal, (std::vector<std::string>{"j.onEnable", "j.start", "j.update", "j.lateUpdate"}));
}

TEST_F(Scene, TransformComposesThroughParentsAndReparentingKeepsWorldOrLocal) {
  auto parent = GameObject::create("p");
  parent->transform()->setPosition({10, 0, 0});
  parent->transform()->setLocalEulerAngles({0, 0, 90});
  parent->transform()->setLocalScale({2, 2, 1});
  auto child = GameObject::create("c", parent.get());
  child->transform()->setLocalPosition({1, 0, 0});
  Vector3 p = child->transform()->position();
  // Local values apply as scale, turn, move: (1, 0) becomes (2, 0), then (0, 2) after 90 degrees,
  // then (10, 2).
  EXPECT_NEAR(p.x, 10, 1e-4);
  EXPECT_NEAR(p.y, 2, 1e-4);
  // A direction is turned by the parent but keeps length 1 in spite of the scale of 2.
  Vector3 right = child->transform()->right();
  EXPECT_NEAR(right.x, 0, 1e-4);
  EXPECT_NEAR(right.y, 1, 1e-4);
  Vector3 up = child->transform()->up();
  EXPECT_NEAR(up.x, -1, 1e-4);

  child->transform()->setPosition({10, 4, 0});
  // The way back undoes the steps in reverse: the offset (0, 4) turns to (4, 0), and dividing by 2
  // leaves 2.
  EXPECT_NEAR(child->transform()->localPosition().x, 2, 1e-4);

  // Keep world: same place in the world, new local values.
  child->setParent(nullptr, true);
  // Without a parent the child takes over what the parent gave it, so its own scale becomes 2 and
  // its own turn 90 degrees.
  EXPECT_NEAR(child->transform()->position().x, 10, 1e-4);
  EXPECT_NEAR(child->transform()->position().y, 4, 1e-4);
  EXPECT_NEAR(child->transform()->localScale().x, 2, 1e-4);
  EXPECT_NEAR(child->transform()->eulerAngles().z, 90, 1e-3);
  // Keep local: moves with the new parent.
  auto other = GameObject::create("o");
  other->transform()->setPosition({0, -5, 0});
  child->transform()->setLocalPosition({1, 1, 0});
  child->setParent(other.get(), false);
  // The local offset (1, 1) is kept and now counts from the new parent: -5 + 1 = -4.
  EXPECT_NEAR(child->transform()->position().y, -4, 1e-4);
  EXPECT_EQ(SceneManager::roots().size(), 2u);
  // A negative scale mirrors the child's offset.
  other->transform()->setLocalScale({-1, 1, 1});
  EXPECT_NEAR(child->transform()->position().x, -1, 1e-4);
  // No cycles.
  other->setParent(child.get());
  EXPECT_EQ(other->parent(), nullptr);
  EXPECT_TRUE(logs.contains(LogLevel::Error, "cannot become a child"));
}

TEST_F(Scene, InstantiateCopiesTheTreeWithComponentsAndWakesTheCopy) {
  auto proto = GameObject::create("enemy");
  proto->setLayer(8);
  proto->transform()->setPosition({3, 4, 0});
  auto h = proto->addComponent<Health>();
  h->hp = 42;
  auto body = GameObject::create("body", proto.get());
  body->addComponent<Journal>(&journal, "body");
  auto hidden = GameObject::create("hidden", proto.get());
  hidden->setActive(false);
  // Drops what the original logged, so the entries checked below come from the copy alone.
  journal.clear();

  auto copy = GameObject::instantiate(proto.get());
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->name(), "enemy(Clone)");
  EXPECT_EQ(copy->layer(), 8);
  EXPECT_NEAR(copy->transform()->position().x, 3, 1e-5);
  ASSERT_NE(copy->getComponent<Health>(), nullptr);
  EXPECT_NE(copy->getComponent<Health>(), h.get());
  // The value was set on the live component, so the copy takes its present state and not the
  // type's default of 10.
  EXPECT_EQ(copy->getComponent<Health>()->hp, 42);
  ASSERT_EQ(copy->childCount(), 2);
  EXPECT_EQ(copy->child(0)->name(), "body");
  // The copied child keeps its own inactive flag.
  EXPECT_FALSE(copy->child(1)->activeSelf());
  EXPECT_EQ(journal, (std::vector<std::string>{"body.awake", "body.onEnable"}));

  auto holder = GameObject::create("holder");
  holder->transform()->setPosition({100, 0, 0});
  // The original sits at local zero under a parent at x = 3. Keeping the local placement puts the
  // copy at the holder's 100, while passing true below keeps it at 3.
  auto local = GameObject::instantiate(body.get(), holder.get());
  EXPECT_NEAR(local->transform()->position().x, 100, 1e-5);  // local placement kept
  auto world = GameObject::instantiate(body.get(), holder.get(), true);
  EXPECT_NEAR(world->transform()->position().x, 3, 1e-5);
}

TEST_F(Scene, RegisteredTypesAreMadeByNameWithTheirFields) {
  ComponentRegistry::registerType<Health>("Health");
  auto go = GameObject::create("a");
  auto c = go->addComponentByName("Health", {{"hp", 7}});
  ASSERT_TRUE(c);
  EXPECT_EQ(go->getComponent<Health>()->hp, 7);
  // An unknown name gives an empty handle and a logged error, not an exception.
  EXPECT_FALSE(go->addComponentByName("NoSuchType"));
  EXPECT_TRUE(logs.contains(LogLevel::Error, "unknown component type 'NoSuchType'"));
  EXPECT_FALSE(go->addComponentByName("Health", {{"hp", "many"}}));  // wrong kind refused, logged
  // A registered type copies in instantiate.
  auto copy = GameObject::instantiate(go.get());
  EXPECT_EQ(copy->getComponent<Health>()->hp, 7);
}

TEST_F(Scene, LoadingASceneKeepsOnlyPersistentObjects) {
  auto main = GameObject::create("Main");
  // Marking the root is enough: its child stays as well.
  GameObject::dontDestroyOnLoad(main.get());
  auto child = GameObject::create("manager", main.get());
  auto level = GameObject::create("level");
  level->addComponent<Journal>(&journal, "lvl");
  journal.clear();
  bool built = false;
  // The builder runs before loadScene returns, so it can safely set a local by reference.
  SceneManager::loadScene("SceneMain", [&] {
    built = true;
    GameObject::create("menu");
  });
  EXPECT_TRUE(built);
  EXPECT_EQ(SceneManager::activeSceneName(), "SceneMain");
  EXPECT_TRUE(main);
  EXPECT_TRUE(child);
  EXPECT_FALSE(level);
  // The old scene's objects get their closing hooks during the load, without waiting for a frame.
  EXPECT_EQ(journal, (std::vector<std::string>{"lvl.onDisable", "lvl.onDestroy"}));
  EXPECT_EQ(GameObject::find("menu")->name(), "menu");
  // The search by name also finds objects below a root.
  EXPECT_EQ(GameObject::find("manager"), child.get());
}

TEST_F(Scene, AThrowingHookIsLoggedAndTheFrameGoesOn) {
  struct Bad : Component {
    void update(float) override { throw std::runtime_error("boom"); }
  };
  auto go = GameObject::create("bad");
  go->addComponent<Bad>();
  // Added after the throwing component, so its update comes later in the same pass and shows that
  // the pass went on.
  auto j = go->addComponent<Journal>(&journal, "j");
  journal.clear();
  runFrames(1);
  EXPECT_TRUE(logs.contains(LogLevel::Error, "boom"));
  EXPECT_EQ(journal, (std::vector<std::string>{"j.start", "j.update", "j.lateUpdate"}));
}

// activeInHierarchy is kept on each object: after any mix of activations, new parents, copies and
// destruction it reads what walking the parents says.
TEST_F(Scene, ActiveInHierarchyFollowsActivationsParentsCopiesAndDestruction) {
  // The answer to compare with, worked out afresh: active only if the object and each of its
  // parents are switched on.
  auto walked = [](const GameObject* go) {
    for (const GameObject* g = go; g; g = g->parent())
      if (!g->activeSelf()) return false;
    return true;
  };
  std::vector<GameObject*> all;
  for (int i = 0; i < 6; ++i) all.push_back(GameObject::create("root" + std::to_string(i)).get());
  // A fixed seed repeats the same steps on every run, so a reported step number can be reproduced.
  Random::seed(11);
  // The upper end is exclusive, so the index stays below the list's size.
  auto pick = [&] { return all[static_cast<size_t>(Random::range(0, static_cast<int>(all.size())))]; };
  for (int step = 0; step < 400; ++step) {
    switch (Random::range(0, 6)) {
      case 0: all.push_back(GameObject::create("c" + std::to_string(step), pick()).get()); break;
      case 1: pick()->setActive(Random::range(0, 2) == 0); break;
      case 2: {
        // The pick may be the child itself or something beneath it, so this can also try moves
        // that would form a cycle. One time in four the child becomes a root.
        GameObject* child = pick();
        GameObject* parent = Random::range(0, 4) == 0 ? nullptr : pick();
        child->setParent(parent, Random::range(0, 2) == 0);
        break;
      }
      // Only the top of the copy joins the list, even when a whole tree was copied.
      case 3: all.push_back(GameObject::instantiate(pick(), Random::range(0, 2) == 0 ? pick() : nullptr).get()); break;
      case 4:
        if (all.size() > 8) {
          GameObject* gone = pick();
          GameObject::destroy(gone);  // gone at once, freed at the end of the frame
          // Destroying one object takes its subtree with it, so every dead entry has to go before
          // the next pick. Asking alive() is still possible because the memory stays until the end
          // of a frame, and no frame runs in this loop.
          all.erase(std::remove_if(all.begin(), all.end(), [](GameObject* g) { return !g->alive(); }), all.end());
        }
        break;
      default: break;
    }
    // Every listed object is checked after each step, not only the one that changed, because a
    // single change can reach a whole subtree.
    for (GameObject* go : all)
      ASSERT_EQ(go->activeInHierarchy(), walked(go)) << go->name() << " after step " << step;
  }
}
