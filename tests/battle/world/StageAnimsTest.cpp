// The stage pieces: the climbing tower's door, the finish plane, the dead mode's path markers and
// the animator wrapper.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "battle/actors/Hero.h"
#include "battle/actors/Monster.h"
#include "battle/actors/MonsterCreater.h"
#include "battle/controller/BattleSeams.h"
#include "battle/controller/GameManager.h"
#include "battle/controller/PauseFlag.h"
#include "battle/entity/EntityBuilding.h"
#include "battle/entity/SpriteSheetPlayer.h"
#include "battle/world/AnimDoor.h"
#include "battle/world/AnimPlayer.h"
#include "battle/world/CameraController.h"
#include "battle/world/GameMap.h"
#include "battle/world/WayPoint.h"
#include "framework/core/MSG.h"
#include "framework/core/QFEventDispatcher.h"
#include "platform/assets/PrefabBuilder.h"
#include "platform/pathfinding/PathfindingWorld.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Animator.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"
#include "tests/support/ShippedBattle.h"
#include "tests/support/MessageLog.h"

namespace {

using platform::Json;
using testing_support::MessageLog;

// One step at 60 frames a second. The timing checks below add or subtract a few of these around a
// deadline, so they hold whichever side of it a frame falls on.
constexpr float kFrame = 1.0f / 60;

using Stage = testing_support::ShippedBattleTest;

// ---- the door -------------------------------------------------------------------------------------

class StageDoor : public Stage {
 protected:
  void hooks() override {
    // Stands in for the skill panel. It records the requested count and, depending on opensChoice,
    // makes the choice count as open from this moment.
    BattleSeams::skills.alertSkillPanel = [this](int count) {
      offers.push_back(count);
      choiceOpen = opensChoice;
    };
    // The door learns through this whether it has to wait for a choice to close.
    BattleSeams::screens.levelUpOpen = [this] { return choiceOpen; };
  }
  // Starts the map, begins recording messages and opens the door with the hero at a distance, so
  // no entry can happen before a test asks for it.
  void SetUp() override {
    Stage::SetUp();
    start("100");
    ui.emplace(std::initializer_list<std::string_view>{MSG::HIDE_GAME_UI, MSG::SHOW_UI_MASK});
    // The hero waits away from the door.
    gm->hero->transform()->setPosition({4, 0, 0});
    runFrames(1);
    gm->openDoor();
    auto* go = platform::GameObject::find("portal");
    ASSERT_NE(go, nullptr);
    // Kept as checked handles, because several tests look at the door after it has destroyed
    // itself.
    door = platform::Ptr<AnimDoor>::from(go->getComponent<AnimDoor>());
    trigger = platform::Ptr<platform::physics::Collider2D>::from(go->getComponent<platform::physics::Collider2D>());
    ASSERT_TRUE(door && trigger);
  }
  // Runs until the door's first opening has enabled its trigger.
  void waitOpen() {
    // Gives up after 120 frames, two seconds, so a door that never opens fails the assertion
    // instead of hanging the run.
    for (int i = 0; i < 120 && !trigger->enabled(); ++i) runFrames(1);
    ASSERT_TRUE(trigger->enabled());
  }
  void walkIn() {
    waitOpen();
    // The door stands at the origin, so this puts the hero inside its trigger. The two frames let
    // physics report the contact and the door react.
    gm->hero->transform()->setPosition({0.1f, 0, 0});
    runFrames(2);
    ASSERT_TRUE(door->heroInside());
  }
  bool heroShown() const { return gm->hero->gameObject->activeSelf(); }
  bool heroSimulated() const { return gm->hero->rigidBody->simulated(); }
  // Lists the payloads in the order sent: true when the hero goes in, false when the return
  // begins. Both the count and the order are compared.
  std::vector<bool> hideUi() const {
    std::vector<bool> out;
    for (const auto& e : ui->entries)
      if (e.id == MSG::HIDE_GAME_UI) out.push_back(std::any_cast<bool>(e.data));
    return out;
  }

  // Made after the set-up, which resets the message bus.
  std::optional<MessageLog> ui;
  platform::Ptr<AnimDoor> door;
  platform::Ptr<platform::physics::Collider2D> trigger;
  std::vector<int> offers;
  // Set to false to play the case where no skill is left to offer.
  bool opensChoice = true;
  bool choiceOpen = false;
};

TEST_F(StageDoor, TheTriggerWaitsForTheFirstOpeningAndAMonsterChangesNothing) {
  EXPECT_FALSE(trigger->enabled()) << "off from its creation";
  gm->hero->transform()->setPosition({0, 0, 0});
  runFrames(2);
  EXPECT_FALSE(door->heroInside()) << "a hero on the spot waits for the opening";
  // Moved away again before the opening ends, otherwise the hero would enter as soon as the
  // trigger is enabled.
  gm->hero->transform()->setPosition({4, 0, 0});
  EXPECT_FALSE(trigger->enabled()) << "off while \"start\" plays";
  EXPECT_EQ(door->player->currentAnimName, "start");
  waitOpen();
  EXPECT_EQ(door->player->currentAnimName, "idle");

  MonsterCreater::CreateItem item;
  item.monsterId = "1001";
  item.monsterType = SkillStruct::MonsterMoveType::Origin;
  item.startPos = {0.2f, 0};
  gm->createMonster(item, MonsterCreateFrom::Wave);
  runFrames(1);
  auto* body = gm->monsterList->getList().back()->gameObject->getComponent<platform::physics::Collider2D>();
  ASSERT_NE(body, nullptr);
  // Called by hand, so the test does not depend on physics reporting the monster's contact.
  door->onTriggerEnter2D(body);
  runFrames(2);
  EXPECT_FALSE(door->heroInside());
  EXPECT_TRUE(ui->entries.empty());
  EXPECT_TRUE(heroShown());
}

TEST_F(StageDoor, EntryHidesTheHeroLoadsTheRoomAndOffersASkillThenTheReturnBringsItBack) {
  walkIn();
  // Taken after the two frames of walkIn, so the real entry may lie slightly earlier. The
  // tolerance of 0.05 s, three frames, covers that.
  const int64_t entered = platform::Time::frameCount();
  EXPECT_EQ(hideUi(), (std::vector<bool>{true}));
  // The body leaves the simulation at once, while the hero is still visible for the walk inside.
  EXPECT_FALSE(heroSimulated());
  EXPECT_FALSE(trigger->enabled());
  // The extra frame lets the step at the end of the half-second walk run.
  runSeconds(0.5f + kFrame);
  EXPECT_FALSE(heroShown()) << "the 0.5 s walk ended inside";
  EXPECT_LT(gm->hero->position().magnitude(), 0.01f);
  EXPECT_EQ(door->player->currentAnimName, "end");

  runSeconds(0.5f);
  ASSERT_EQ(ui->count(MSG::SHOW_UI_MASK), 1);
  for (const auto& e : ui->entries)
    if (e.id == MSG::SHOW_UI_MASK) {
      // The payload must be sent as exactly a float, since any_cast throws for another type, even
      // a double.
      EXPECT_FLOAT_EQ(std::any_cast<float>(e.data), 2);
      EXPECT_NEAR(static_cast<float>(e.frame - entered) / 60, 1, 0.05f);
    }
  // The mask comes about 1 s after the entry and the offer about 2 s after it, so nothing may have
  // been offered yet.
  EXPECT_TRUE(offers.empty());
  gm->monCreater->curWaveIdx = 1;  // the next room: camera size 6
  runSeconds(1);
  EXPECT_EQ(offers, (std::vector<int>{-1}));
  runSeconds(0.6f);
  EXPECT_FLOAT_EQ(gm->cameraCtrl->cam->orthographicSize(), 6);

  // The return.
  gm->monCreater->isFreeTime = true;
  // Far more than the few seconds this test runs, so a value at or below 0 later can only come
  // from the return and not from the countdown.
  gm->monCreater->leftNextWaveTime = 60;
  // The panel has to count as closed before its message goes out. The message is delivered inside
  // the call, so the checks below need no frame.
  choiceOpen = false;
  QFEventDispatcher::DispatchEventImm(MSG::CLOSE_LVUP_PANEL);
  EXPECT_EQ(door->player->currentAnimName, "start");
  EXPECT_EQ(hideUi(), (std::vector<bool>{true, false}));
  // The hero comes out 2.2 s after the choice closes. This stops two frames short, and the next
  // run ends one frame past it, so the moment is pinned from both sides.
  runSeconds(2.2f - 2 * kFrame);
  EXPECT_FALSE(heroShown());
  runSeconds(3 * kFrame);
  EXPECT_TRUE(heroShown());
  EXPECT_TRUE(heroSimulated());
  EXPECT_LE(gm->monCreater->leftNextWaveTime, 0);
  EXPECT_EQ(door->player->currentAnimName, "end");
  EXPECT_FALSE(trigger->enabled()) << "the return's opening does not arm it again";
  // The clock stands at one frame past 2.2 s. This brings it to one frame before 3.2 s, when the
  // door is due to go, and the next two frames pass that point.
  runSeconds(1 - 2 * kFrame);
  EXPECT_TRUE(door);
  runSeconds(2 * kFrame);
  EXPECT_FALSE(door) << "gone 1 s after coming out";
}

TEST_F(StageDoor, GameFinishInsideDestroysItAndItsDelaysNeverRun) {
  walkIn();
  QFEventDispatcher::DispatchEventImm(MSG::GAME_FINISH);
  EXPECT_FALSE(door);
  // Longer than both the mask at 1 s and the offer at 2 s, so a delay that survived its door would
  // show up.
  runSeconds(3);
  EXPECT_EQ(ui->count(MSG::SHOW_UI_MASK), 0);
  EXPECT_TRUE(offers.empty());
}

TEST_F(StageDoor, AChoiceClosingBeforeTheEntryIsNotTheDoors) {
  waitOpen();
  // The same message also follows an ordinary level-up, so the door must take it as its signal
  // only while the hero is inside.
  QFEventDispatcher::DispatchEventImm(MSG::CLOSE_LVUP_PANEL);
  // Outlasts a whole return, 2.2 s plus 1 s, after which a wrongly started one would have removed
  // the door.
  runSeconds(3.5f);
  EXPECT_TRUE(door);
  EXPECT_TRUE(ui->entries.empty());
  EXPECT_TRUE(trigger->enabled());
  walkIn();
  EXPECT_EQ(hideUi(), (std::vector<bool>{true}));
}

TEST_F(StageDoor, WithNoSkillToOfferTheReturnRunsAtOnce) {
  // The choice never counts as open, so the door must not wait for a close message. This test
  // sends none.
  opensChoice = false;
  walkIn();
  runSeconds(2 + kFrame);
  EXPECT_EQ(offers.size(), 1u);
  EXPECT_EQ(hideUi(), (std::vector<bool>{true, false}));
  runSeconds(2.2f + kFrame);
  EXPECT_TRUE(heroShown());
  EXPECT_TRUE(heroSimulated());
  runSeconds(1 + kFrame);
  EXPECT_FALSE(door);
}

// ---- the finish plane -----------------------------------------------------------------------------

class FinishPlane : public Stage {
 protected:
  void hooks() override {
    // Collects each result, so a finish reported twice fails as clearly as a wrong one.
    BattleSeams::screens.openGameOver = [this](bool suc) { outcomes.push_back(suc); };
  }
  // Waits for the plane's view to arrive.
  void waitPlane() {
    // The view arrives some frames after the request. The limit of 60 frames turns a missing plane
    // into a failed assertion.
    for (int i = 0; i < 60 && !platform::GameObject::find("FinishPlane"); ++i) runFrames(1);
    ASSERT_NE(platform::GameObject::find("FinishPlane"), nullptr);
  }
  // Steps frame by frame until a result arrives. If none comes it returns about the limit, which
  // then fails the caller's upper bound.
  float secondsToEnd(float limit) {
    float t = 0;
    while (outcomes.empty() && t < limit) {
      runFrames(1);
      t += kFrame;
    }
    return t;
  }
  std::vector<bool> outcomes;
};

TEST_F(FinishPlane, TheMapsFinishFliesSevenSecondsToOneWin) {
  start("201");
  gm->onDayNightOver();
  waitPlane();
  const float t = secondsToEnd(10);
  // The frame in which the plane was found may already count toward its flight, so the lower bound
  // gives up one frame.
  EXPECT_GE(t, 7 - kFrame);
  EXPECT_LE(t, 7 + 6 * kFrame);
  // Runs on after the win to catch a second result.
  runSeconds(1);
  EXPECT_EQ(outcomes, (std::vector<bool>{true}));
  EXPECT_FALSE(gm->hero->visible()) << "picked up";
}

TEST_F(FinishPlane, APauseFreezesIt) {
  start("201");
  gm->onDayNightOver();
  waitPlane();
  runSeconds(3);
  GameManager::pause(PauseFlag::zan_ting);
  // Together with the 3 s already flown this makes 8 s, more than the whole flight of 7 s, so a
  // plane that ignored the pause would have finished. After resuming, 4 s must be left.
  runSeconds(5);
  EXPECT_TRUE(outcomes.empty());
  GameManager::resume(PauseFlag::zan_ting);
  const float t = secondsToEnd(10);
  EXPECT_GE(t, 4 - 2 * kFrame);
  EXPECT_LE(t, 4 + 6 * kFrame);
}

// ---- path markers ---------------------------------------------------------------------------------

class PathPreview : public Stage {
 protected:
  // Map 301 on the dead-mode view, whose one wave enters at both of its points; the core stands
  // at the origin.
  void hooks() override {
    // Reads the fixture's core at the time of the call. The fixture owns it, so the pointer stays
    // valid for the test.
    BattleSeams::combat.towerDeadBase = [this] { return core.get(); };
  }
  void startDead() {
    // The tables are changed before the battle starts, because the map view, the level and the
    // wave are read from them.
    start("301", [](Json& d) {
      d["map_db"]["301"]["mapRes"] = "Assets/Game/map/map_dead.prefab";
      d["level_db"]["301"] = Json::array({Json{{"id", "301"}, {"idx", 0}, {"finishCount", 5}, {"waveId", "w301"}, {"deltaTime", 5}, {"exp", 0}}});
      // Builds one order of the wave. Its start time of 1e6 seconds is never reached here, so no
      // monster enters and the preview stays undisturbed.
      auto row = [](const char* point, int idx) {
        return Json{{"id", "w301"}, {"idx", idx}, {"startTime", 1e6}, {"monsterIdList", Json::array({"1001"})}, {"count", 1},
                    {"deltaTime", 1}, {"groupIdList", Json::array()}, {"type", 0}, {"pointName", point}};
      };
      d["monster_wave_db"]["w301"] = Json::array({row("point_1", 0), row("point_2", 1)});
    });
  }
  static platform::Color colorOf(const WayPoint& w) { return w.spriteRender->color(); }
  std::shared_ptr<EntityBuilding> core = std::make_shared<EntityBuilding>();
};

TEST_F(PathPreview, EachEntryGetsAnArrowAndItsPathsInnerNodesAsMarkers) {
  MessageLog arrows{MSG::ADD_ARROW_FIXED};
  startDead();
  EXPECT_TRUE(gm->showPointCache.empty()) << "0.1 s after the orders";
  // One frame past the delay of 0.1 s after which the preview is drawn.
  runSeconds(0.1f + kFrame);
  ASSERT_EQ(arrows.count(MSG::ADD_ARROW_FIXED), 2);
  auto world = platform::pathfinding::PathfindingWorld::current();
  size_t inner = 0;
  // Repeats the searches from both entries. The first and last node of a path get no marker, hence
  // two fewer for each.
  for (const char* p : {"point_1", "point_2"})
    inner += world->findPath({gm->map->findGroupPoint(p).x, gm->map->findGroupPoint(p).y, 0}, {0, 0, 0}).nodePositions.size() - 2;
  EXPECT_EQ(gm->showPointCache.size(), inner);
  // Makes sure the equality above did not merely compare two nearly empty sets.
  EXPECT_GT(inner, 4u);

  // The wave starts: the markers hide and wait for the next path.
  gm->onFreeTime(false);
  EXPECT_TRUE(gm->showPointCache.empty());
  ASSERT_EQ(gm->pointCache.size(), inner);
  for (const auto& w : gm->pointCache) EXPECT_FALSE(w->obj->activeSelf());
  // The pool shrinks by exactly the two markers now shown, which proves that they were taken from
  // it.
  gm->showPath({{1, 1, 0}, {2, 2, 0}});
  EXPECT_EQ(gm->pointCache.size(), inner - 2) << "reused, not made";
}

TEST_F(PathPreview, MarkersStartBlinkingOneTenthOfASecondApart) {
  startDead();
  runSeconds(0.2f);
  // Removes the markers the map itself has put up, so the three below are the only ones shown.
  gm->clearPathPoint();
  const platform::Color red{1, 0, 0, 1};
  gm->showPath({{1, 0, 0}, {2, 0, 0}, {3, 0, 0}});
  ASSERT_EQ(gm->showPointCache.size(), 3u);
  // Red is a colour the blinking does not produce, so the first change away from it shows when a
  // marker's sequence begins.
  for (const auto& w : gm->showPointCache) w->spriteRender->setColor(red);
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const auto& w = *gm->showPointCache[i];
    EXPECT_TRUE(w.obj->activeSelf());
    EXPECT_EQ(w.obj->transform()->position(), (platform::Vector3{static_cast<float>(i + 1), 0, 0}));
  }
  // The start delays are 0, 0.1 and 0.2 s by position in the path, so after one frame only the
  // first marker has changed.
  runFrames(1);
  EXPECT_NE(colorOf(*gm->showPointCache[0]), red);
  EXPECT_EQ(colorOf(*gm->showPointCache[1]), red);
  runSeconds(0.1f);
  EXPECT_NE(colorOf(*gm->showPointCache[1]), red);
  EXPECT_EQ(colorOf(*gm->showPointCache[2]), red);
  runSeconds(0.1f);
  EXPECT_NE(colorOf(*gm->showPointCache[2]), red);
}

TEST_F(PathPreview, AMarkerKeepsItsColourUntilItsTimeThenRestartsItsSequence) {
  startDead();
  WayPoint w;
  w.create();
  ASSERT_TRUE(w.obj && w.spriteRender);
  w.show({1, 1, 0}, 0);
  // Alpha every frame for 2 s: down in 0.3 s, held 1 s, up in 0.3 s, at once down again.
  std::vector<float> alpha;
  for (int i = 0; i < 120; ++i) {
    runFrames(1);
    alpha.push_back(colorOf(w).a);
  }
  // Sample i is taken after i + 1 frames, hence the minus one: 0.3 s is frame 18, stored at index
  // 17.
  auto at = [&](float seconds) { return alpha[static_cast<size_t>(std::lround(seconds * 60)) - 1]; };
  EXPECT_NEAR(at(0.3f), WayPoint::endColor.a, 0.01f) << "faded in 0.3 s";
  EXPECT_NEAR(at(0.8f), WayPoint::endColor.a, 0.01f);
  EXPECT_NEAR(at(1.3f), WayPoint::endColor.a, 0.01f) << "held for 1 s";
  // Half way through the fade back, which runs from 1.3 s to 1.6 s.
  EXPECT_GT(at(1.45f), WayPoint::endColor.a + 0.1f);
  // Searches the samples from about 1.42 s to 1.8 s for the peak. No single sample is sure to hit
  // it, because the next fade starts at once.
  EXPECT_NEAR(*std::max_element(alpha.begin() + 84, alpha.begin() + 108), WayPoint::startColor.a, 0.01f) << "faded back";
  EXPECT_LT(at(1.8f), 0.9f) << "and fades again";

  const platform::Color red{1, 0, 0, 1};
  w.spriteRender->setColor(red);
  // Shown again in the middle of its sequence, with a delay. The old sequence has to stop at once,
  // or it would paint over the red before the 0.3 s are up.
  w.show({2, 2, 0}, 0.3f);
  runSeconds(0.3f - kFrame);
  EXPECT_EQ(colorOf(w), red);
  runSeconds(2 * kFrame);
  const platform::Color c = colorOf(w);
  // Green was 0 in the red, so 0.8 shows that the marker has taken its own colour again, while the
  // alpha is still near the start.
  EXPECT_NEAR(c.g, 0.8f, 0.01f);
  EXPECT_GT(c.a, 0.8f) << "from the start of its sequence";
  runSeconds(0.3f);
  EXPECT_NEAR(colorOf(w).a, WayPoint::endColor.a, 0.01f);
  w.hide();
  EXPECT_FALSE(w.obj->activeSelf());
  // A second handle on the same object, so its destruction can be checked whatever dispose does to
  // the marker's own.
  auto obj = w.obj;
  w.dispose();
  EXPECT_FALSE(obj);
}

TEST_F(PathPreview, TheTeardownDestroysEveryMarker) {
  startDead();
  runSeconds(0.2f);
  std::vector<platform::Ptr<platform::GameObject>> objs;
  for (const auto& w : gm->showPointCache) objs.push_back(w->obj);
  // Hides all markers into the pool, then the next line brings one back. The teardown therefore
  // meets both shown and waiting markers and must destroy both kinds.
  gm->clearPathPoint();
  gm->showPath({{1, 0, 0}});
  ASSERT_FALSE(objs.empty());
  GameManager::destroy();
  for (const auto& o : objs) EXPECT_FALSE(o);
}

// ---- the animator wrapper -------------------------------------------------------------------------

TEST(AnimPlayer, PlaysHoldsAndRestoresTheSpeedItHadAtCreation) {
  auto go = platform::GameObject::create("anim");
  auto* animator = go->addComponent<platform::render::Animator>().get();
  // The speed of 0.5 has to be set before the wrapper is added, because the wrapper notes the
  // speed it finds at its creation.
  animator->setFields(Json{{"states", Json::array({Json{{"name", "walk"}}, Json{{"name", "jump"}}})}, {"speed", 0.5}});
  auto* player = go->addComponent<AnimPlayer>().get();
  player->playAnim("jump", 0.25f, 2);
  EXPECT_EQ(animator->currentState(), "jump");
  EXPECT_FLOAT_EQ(animator->speed(), 2);
  EXPECT_FLOAT_EQ(animator->normalizedTime(), 0.25f);
  // A speed of -1 asks for the noted speed, so the result is 0.5 and not the 2 of the previous
  // call.
  player->playAnim("walk", 0, -1);
  EXPECT_FLOAT_EQ(animator->speed(), 0.5f);
  // Places the animation at a fixed point and holds it there with the hold speed.
  player->simulate("jump", 0.5f);
  EXPECT_FLOAT_EQ(animator->speed(), AnimPlayer::kHoldSpeed);
  // Ignored as a whole, although a speed is given, so the state from simulate stays.
  player->playAnim("", 0, 3);
  EXPECT_EQ(animator->currentState(), "jump") << "an empty name plays nothing";
  player->setTrigger("hit");
  EXPECT_TRUE(animator->isTriggerSet("hit"));
  // This is a plain test without a fixture, so it removes its object itself.
  platform::destroyImmediate(go.get());
}

}  // namespace
