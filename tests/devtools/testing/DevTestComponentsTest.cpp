// The developers' test scene components: TestMono's life-event lines, TestTools' switch,
// TestRot's editor-only lines, MainTest's added component and its delayed model load, and their
// registration for prefabs by name.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/compose/Compose.h"
#include "devtools/testing/TestComponents.h"
#include "framework/res/AppConst.h"
#include "framework/res/AssetBundleManager.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Contacts.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
#include "tests/support/GameTest.h"

namespace {

using platform::GameObject;

// Works mostly from the captured log, because the components under test report what happens to
// them as text lines.
class DevTestComponents : public testing_support::GameTest {
 protected:
  // The lines of the log that start with `prefix`, in order.
  std::vector<std::string> linesStarting(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const auto& l : logs.lines())
      if (l.text.rfind(prefix, 0) == 0) out.push_back(l.text);
    return out;
  }
  // Builds the full expected line: the component's own prefix with the frame number straight after
  // it, so frame 12 gives a line ending in 12.
  static std::string withFrame(const char* text, int64_t frame) { return text + std::to_string(frame); }
};

// Awake and enable happen inside addComponent, so their exact frame is known. Start and the
// updates come with later frames, and only their number is checked: one line each although three
// frames run.
TEST_F(DevTestComponents, MonoLogsItsLifeOnceEachWithTheFrameCount) {
  auto go = GameObject::create("mono");
  // Must be read before the component is added and before any frame runs, or it would not match
  // the number in the awake and enable lines.
  const int64_t added = platform::Time::frameCount();
  auto mono = go->addComponent<TestMono>();
  runFrames(3);
  EXPECT_EQ(linesStarting("-- awake "), std::vector<std::string>{withFrame(TestMono::kAwake, added)});
  EXPECT_EQ(linesStarting("-- enable "), std::vector<std::string>{withFrame(TestMono::kEnable, added)});
  EXPECT_EQ(linesStarting("-- start ").size(), 1u);
  EXPECT_EQ(linesStarting("-- update ").size(), 1u);
  EXPECT_EQ(linesStarting("-- late update ").size(), 1u);
  EXPECT_TRUE(mono->isUpdate);
  EXPECT_TRUE(mono->isLateUpdate);
}

// The flags are what limit the update lines to one for each enabling. Disabling clears them, so
// enabling again brings the update and late update lines to 2, while start stays at 1.
TEST_F(DevTestComponents, MonoDisableClearsItsFlagsAndTheNextUpdateLogsAgain) {
  auto go = GameObject::create("mono");
  auto mono = go->addComponent<TestMono>();
  runFrames(2);
  mono->setEnabled(false);
  EXPECT_EQ(linesStarting("-- disable ").size(), 1u);
  EXPECT_FALSE(mono->isUpdate);
  EXPECT_FALSE(mono->isLateUpdate);
  // These frames run while the component is disabled and must add no update line.
  runFrames(2);
  EXPECT_EQ(linesStarting("-- update ").size(), 1u);
  mono->setEnabled(true);
  runFrames(2);
  EXPECT_EQ(linesStarting("-- enable ").size(), 2u);
  EXPECT_EQ(linesStarting("-- update ").size(), 2u);
  EXPECT_EQ(linesStarting("-- late update ").size(), 2u);
  EXPECT_EQ(linesStarting("-- start ").size(), 1u);
}

// Calls the contact methods directly, with no physics step, so only the text they log is tested.
TEST_F(DevTestComponents, MonoContactsLogTheCallbackAndTheOthersName) {
  auto go = GameObject::create("mono");
  auto mono = go->addComponent<TestMono>();
  auto other = GameObject::create("wall");
  auto collider = other->addComponent<platform::physics::BoxCollider2D>();
  mono->onTriggerEnter2D(collider.get());
  platform::physics::Collision2D hit;
  // Only the collider is filled in, and the logged name "wall" is that of the collider's object.
  hit.collider = collider.get();
  mono->onCollisionEnter2D(hit);
  EXPECT_EQ(logs.count("onTriggerEnter2D:wall"), 1);
  EXPECT_EQ(logs.count("onCollisionEnter2D:wall"), 1);
}

// No frame runs before the check, so the component must already be there when addComponent
// returns.
TEST_F(DevTestComponents, ToolsAddAMonoToItsOwnObjectWhenNoTestObjectIsSet) {
  auto go = GameObject::create("tools");
  go->addComponent<TestTools>();
  EXPECT_TRUE(go->getComponent<TestMono>());
}

TEST_F(DevTestComponents, ToolsRefreshSwitchesTheTestObjectBetweenTwoLinesOfOneFrame) {
  auto target = GameObject::create("target");
  auto holder = GameObject::create("tools");
  // An inactive object holds back the awake step, which leaves time to set `test`. On an active
  // object the tools would find it unset and add the TestMono to the holder, as in the test above.
  holder->setActive(false);
  auto tools = holder->addComponent<TestTools>();
  tools->test = target;
  holder->setActive(true);
  ASSERT_TRUE(target->getComponent<TestMono>());
  EXPECT_FALSE(holder->getComponent<TestMono>());
  runFrames(1);

  // The flag is a one-time request: the next frame carries it out and clears it. Each request
  // flips the target's active state, so the first turns it off and the second turns it on again.
  tools->refresh = true;
  runFrames(1);
  EXPECT_FALSE(tools->refresh);
  EXPECT_FALSE(target->activeSelf());
  const auto starts = linesStarting("-- click start ");
  const auto ends = linesStarting("-- click end ");
  ASSERT_EQ(starts.size(), 1u);
  ASSERT_EQ(ends.size(), 1u);
  // With the prefixes cut off, only the frame numbers remain; equal numbers mean that both lines
  // were logged in the same frame.
  EXPECT_EQ(starts[0].substr(std::string(TestTools::kClickStart).size()),
            ends[0].substr(std::string(TestTools::kClickEnd).size()));
  // A frame with no request must add no click line.
  runFrames(1);
  EXPECT_EQ(linesStarting("-- click start ").size(), 1u);
  tools->refresh = true;
  runFrames(1);
  EXPECT_TRUE(target->activeSelf());
}

// Separates building the lines from logging them: onValidate() adds nothing to the log here, while
// validateLines() still returns the text. The vectors (1, 0, 0) and (0, 2, 0) are perpendicular,
// hence the angle 90 and the first product 0.
TEST_F(DevTestComponents, RotLogsNothingOutsideTheEditor) {
  auto a = GameObject::create("a");
  auto b = GameObject::create("b");
  a->transform()->setLocalPosition({1, 0, 0});
  b->transform()->setLocalPosition({0, 2, 0});
  auto rot = GameObject::create("rot")->addComponent<TestRot>();
  rot->target1 = platform::Ptr<platform::Transform>::from(a->transform());
  rot->target2 = platform::Ptr<platform::Transform>::from(b->transform());
  const size_t before = logs.lines().size();
  rot->onValidate();
  EXPECT_EQ(logs.lines().size(), before);
  // What the editor would log: the angle, the separator, the three dot products.
  EXPECT_EQ(rot->validateLines(), (std::vector<std::string>{"90", "----~~~", "0", "0.5", "-0.5"}));
  // Without the second target the angle line is left out, so the separator comes first.
  rot->target2 = nullptr;
  EXPECT_EQ(rot->validateLines().front(), "----~~~");
}

TEST_F(DevTestComponents, MainTestAddsTheEmptyComponentToItsObject) {
  auto go = GameObject::create("main");
  go->addComponent<MainTest>();
  EXPECT_TRUE(go->getComponent<Tessar2JavaScript>());
}

// Adds a small asset tree on disk to the log checks, so StartGame() can run its real load both
// with and without the model.
class DevTestComponentsStartGame : public DevTestComponents {
 protected:
  // The resource loader over a loose asset tree of our own (its root stands for "Assets").
  void serveTree(bool withModel) {
    // The tree lies under the test's data folder. The folders are made in both cases, so without
    // the model only the prefab file itself is missing.
    root = dataDir / "tree";
    std::filesystem::create_directories(root / "Res" / "Model");
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before the loader is created.
    if (withModel) std::ofstream(root / "Res" / "Model" / "Sphere.prefab") << R"({"name": "Sphere"})";
    // The root is set before the loader is created and initialized, so it starts on this tree.
    AssetBundleManager::settings().looseAssetsRoot = root.string();
    AssetBundleManager::create();
    AssetBundleManager::Initialize(AppConst::PublishAssetDirName, nullptr);
  }
  // Counts root objects only; each comparison adds 1 or 0, so a model placed twice would give 2.
  static int spheres() {
    int n = 0;
    for (auto* go : platform::SceneManager::roots()) n += go->name() == "Sphere";
    return n;
  }
  std::filesystem::path root;
};

// Steps to either side of the limit: nothing at 2.9 seconds, the line at 3.1. The load begins
// after that, and the ten extra frames let its failure arrive.
TEST_F(DevTestComponentsStartGame, TimesOutAfterThreeSecondsThenFailsWithoutTheModel) {
  serveTree(false);
  auto main = GameObject::create("main")->addComponent<MainTest>();
  main->StartGame();
  runSeconds(2.9f);
  EXPECT_FALSE(logs.contains(MainTest::kTimeOut));
  runSeconds(0.2f);
  EXPECT_TRUE(logs.contains(MainTest::kTimeOut));
  runFrames(10);
  EXPECT_EQ(logs.count(MainTest::kLoadFailed), 1);
  EXPECT_FALSE(logs.contains(MainTest::kLoaded));
}

// Also passes the three-second wait first, then looks in the scene as well as the log, since the
// loaded line alone would not show that a single sphere was placed.
TEST_F(DevTestComponentsStartGame, ServedModelIsPlacedOnce) {
  serveTree(true);
  auto main = GameObject::create("main")->addComponent<MainTest>();
  main->StartGame();
  runSeconds(3.1f);
  runFrames(10);
  EXPECT_EQ(logs.count(MainTest::kLoaded), 1);
  EXPECT_FALSE(logs.contains(MainTest::kLoadFailed));
  EXPECT_EQ(spheres(), 1);
}

TEST_F(DevTestComponents, PrefabsFindTheFiveComponentsByName) {
  // Must come before the loop, because addComponentByName can find only types registered under
  // their names.
  compose::registerComponentTypes();
  auto go = GameObject::create("holder");
  for (const char* name : {"TestMono", "TestTools", "TestRot", "MainTest", "Tessar2JavaScript"})
    EXPECT_TRUE(go->addComponentByName(name)) << name;
  EXPECT_TRUE(go->getComponent<TestRot>());
}

}  // namespace
