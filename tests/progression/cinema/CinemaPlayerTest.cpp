// The story player: step timing, the next button, step order and jumps, skipping the tap, the
// begin step and run-through, the picture commands, stories without data, and its widgets.
#include <gtest/gtest.h>

#include <fstream>

#include "battle/entity/SpriteSheetPlayer.h"
#include "framework/data/db.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/GBasic.h"
#include "platform/ui/GButton.h"
#include "platform/ui/UIPackage.h"
#include "progression/cinema/CustomCinemaRole.h"
#include "progression/cinema/CustomTalkBox.h"
#include "progression/cinema/Panel_Cinema.h"
#include "tests/progression/cinema/CinemaFixture.h"

namespace {

using cinema_test::row;
using platform::ui::GObject;
using testing_support::UiDriver;

std::string repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// Drives Panel_Cinema frame by frame through the button a player would tap. The panel may already
// be closed when play() returns, as a story without a playable step disposes of it in the first
// frame, while the pointer kept here still allows its counters to be read.
class CinemaPlayer : public cinema_test::CinemaTest {
 protected:
  // Opens the player and runs its first frame (the loading states and the first update of the
  // begin step).
  std::shared_ptr<Panel_Cinema> play(StoryInfo info = {}) {
    // "story3" is the table loadStory() fills. It is filled in only when the test gives neither a
    // name nor ready-made data.
    if (info.storyName.empty() && !info.storyData) info.storyName = "story3";
    panel = Director::openPanel<Panel_Cinema>(std::any(info), nullptr);
    EXPECT_TRUE(panel->isLoaded());
    runFrames(1);
    return panel;
  }
  // The disposed check comes before the button is touched, because a story can close its panel
  // during any frame the test runs.
  bool nextShown() const { return panel && !panel->isDisposed() && panel->buttonNext->isShown(); }
  // A failed ASSERT leaves only this helper, not the test that called it, so the checks after a
  // missed tap still run.
  void tapNext() {
    ASSERT_TRUE(nextShown());
    ASSERT_TRUE(UiDriver::click(panel->buttonNext));
  }
  GObject* picture(const std::string& id) const { return panel->resNode->getChild(id); }

  std::shared_ptr<Panel_Cinema> panel;
};

TEST_F(CinemaPlayer, AStepLastsUntilItsLastStartAndItsTypingTime) {
  // 120 characters at 40 a second: 3 s (counted in bytes it would be 9 s).
  loadStory({row(1, 0, "0", "talk", {"hero", "", repeat("字", 120).c_str(), "40"}),
             row(2, 0, "2", "changeBg", {"ui://main/cinema_bg1"})});
  play();
  EXPECT_TRUE(panel->talkBox->isShown());
  EXPECT_EQ(panel->spriteBg->url(), "");
  // The background has started at 2 s, yet the button waits for the typing: the step ends at the
  // later of 2 s and 3 s. At 2.9 s it is still hidden, at 3.05 s it is shown.
  runSeconds(2.9f);
  EXPECT_EQ(panel->spriteBg->url(), "ui://main/cinema_bg1");
  EXPECT_FALSE(nextShown());
  runSeconds(0.15f);
  EXPECT_TRUE(nextShown());
}

TEST_F(CinemaPlayer, AStepOfInstantClipsWaitsForTheTapAtItsFirstUpdate) {
  // A speed of 0 takes no typing time, so with both clips starting at 0 the step is complete in
  // the frame that play() runs.
  loadStory({row(1, 0, "0", "talk", {"hero", "", "hi", "0"}), row(2, 0, "0", "endTalk")});
  play();
  EXPECT_TRUE(nextShown());
  EXPECT_EQ(panel->stepsPlayed(), 1);
}

TEST_F(CinemaPlayer, StepsPlayInNumberOrderUntilTheFirstMissingOneUnlessAJumpSaysOtherwise) {
  // Steps 0, 1 and 3 exist. Without the jump the second tap looks for step 2, finds none and
  // closes the panel after two steps. With it, step 1 leads to 3, and the third tap looks for step
  // 4 and closes.
  struct Case {
    bool jump;
    int taps;
    int steps;
  } cases[] = {{false, 2, 2}, {true, 3, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.jump ? "step 1 jumps to 3" : "no jump");
    std::vector<platform::Json> rows = {row(1, 0, "0", "endTalk"), row(2, 1, "0", "endTalk"),
                                        row(3, 3, "0", "endTalk")};
    if (c.jump) rows.push_back(row(4, 1, "0", "nextStep", {"3"}));
    loadStory(rows);
    play();
    for (int i = 0; i < c.taps; ++i) tapNext();
    EXPECT_TRUE(panel->isDisposed());
    EXPECT_EQ(panel->stepsPlayed(), c.steps);
  }
}

TEST_F(CinemaPlayer, SkipWaitClickGoesOnWithoutATapAndHidesTheTalk) {
  loadStory({row(1, 0, "0", "talk", {"hero", "", "hi", "0"}), row(2, 0, "0", "skipWaitClick"),
             row(3, 1, "0", "changeBg", {"ui://main/cinema_bg2"})});
  play();
  // The single frame of play() covers both steps: step 0 hands over at once, and step 1 starts its
  // background in the same frame.
  EXPECT_EQ(panel->step, 1);
  EXPECT_EQ(panel->stepsPlayed(), 2);
  // No "endTalk" clip is involved; leaving the step this way hides the talk box by itself.
  EXPECT_FALSE(panel->talkBox->visible());
  EXPECT_EQ(panel->spriteBg->url(), "ui://main/cinema_bg2");
  EXPECT_TRUE(nextShown());
}

TEST_F(CinemaPlayer, BeginStepStartsThereOrClosesWhenTheStoryLacksIt) {
  loadStory({row(1, 0, "0", "endTalk"), row(2, 1, "0", "endTalk"), row(3, 2, "0", "endTalk")});
  StoryInfo info;
  info.beginStep = 2;
  play(info);
  EXPECT_EQ(panel->step, 2);
  // Steps before the begin step are left out entirely: they are not counted as played, unlike
  // those that autoSkipToStep runs through.
  EXPECT_EQ(panel->stepsPlayed(), 1);
  EXPECT_TRUE(nextShown());
  // Closes the first panel, which is still waiting for a tap, so that the next play() opens a new
  // one.
  panel->close(true);

  // The same info still asks for step 2, but the story now ends at 1. The panel closes without
  // falling back to step 0.
  loadStory({row(1, 0, "0", "endTalk"), row(2, 1, "0", "endTalk")});
  play(info);
  EXPECT_TRUE(panel->isDisposed());
  EXPECT_EQ(panel->stepsPlayed(), 0);
}

TEST_F(CinemaPlayer, AutoSkipRunsEarlierStepsThroughAndBeginsEachAfresh) {
  loadStory({row(1, 0, "0", "talk", {"hero", "", "a", "1"}), row(2, 0, "9", "changeBg", {"ui://main/cinema_bg1"}),
             row(3, 1, "5", "changeBg", {"ui://main/cinema_bg2"}), row(4, 2, "0", "endTalk")});
  StoryInfo info;
  info.autoSkipToStep = 2;
  play(info);
  // Together with the frame in play() that makes three, far less than the start times of 9 s and 5
  // s, so the backgrounds can only have changed because the skipping ignores clip times. The steps
  // run through count as played.
  runFrames(2);
  // Every clip of steps 0 and 1 was started, whatever its time; step 2 waits for its tap.
  EXPECT_EQ(panel->spriteBg->url(), "ui://main/cinema_bg2");
  EXPECT_EQ(panel->step, 2);
  EXPECT_EQ(panel->stepsPlayed(), 3);
  EXPECT_TRUE(nextShown());
}

TEST_F(CinemaPlayer, UnloadAllRemovesEveryPictureAndALaterLoadMakesItAgain) {
  loadStory({row(1, 0, "0", "loadRes", {"p1", "2", "ui://main/cinema_picture", "left"}),
             row(2, 0, "0", "loadRes", {"p2", "2", "ui://main/cinema_picture", "left;100"}),
             row(3, 1, "0", "unloadRes", {"all", "2"}),
             row(4, 2, "0", "loadRes", {"p1", "2", "ui://main/cinema_picture", "left;0;10"})});
  play();
  GObject* p1 = picture("p1");
  ASSERT_NE(p1, nullptr);
  ASSERT_NE(picture("p2"), nullptr);
  EXPECT_FLOAT_EQ(p1->x(), 200);
  // The anchor's 200 plus the offset of 100.
  EXPECT_FLOAT_EQ(picture("p2")->x(), 300);
  // The handle does not keep the picture alive. It turns false once the picture is destroyed,
  // which shows more than its absence from the node.
  auto first = p1->handle();
  tapNext();
  EXPECT_FALSE(first);
  EXPECT_EQ(picture("p1"), nullptr);
  EXPECT_EQ(picture("p2"), nullptr);
  // compList is static, so an entry left behind would outlive the step. Step 2 loads "p1" again
  // under the same id and must get a new picture at 300 + 10 = 310.
  EXPECT_TRUE(Panel_Cinema::compList.empty());
  tapNext();
  ASSERT_NE(picture("p1"), nullptr);
  EXPECT_FLOAT_EQ(picture("p1")->y(), 310);
}

TEST_F(CinemaPlayer, PictureTweensLastTheirDurationAndTheBackgroundChanges) {
  // The five tweens start at 0 and last 1 s, so the step does too: the button is hidden at 0.9 s
  // and shown at 1.1 s.
  loadStory({row(1, 0, "0", "loadRes", {"pic", "2", "ui://main/cinema_picture", "left"}),
             row(2, 0, "0", "moveRes", {"pic", "2", "1", "left;100;50"}),
             row(3, 0, "0", "scaleRes", {"pic", "2", "1", "2"}),
             row(4, 0, "0", "alphaRes", {"pic", "2", "1", "0.5"}),
             row(5, 0, "0", "colorRes", {"pic", "2", "1", "255;0;0"}),
             row(6, 0, "0", "rotateRes", {"pic", "2", "1", "90"}),
             row(7, 0, "0", "changeBg", {"ui://main/cinema_bg1"}),
             row(8, 1, "0", "changeBg", {"null"})});
  play();
  EXPECT_EQ(panel->spriteBg->url(), "ui://main/cinema_bg1");
  runSeconds(0.9f);
  EXPECT_FALSE(nextShown());
  runSeconds(0.2f);
  EXPECT_TRUE(nextShown());
  // The tint is read through the image type, so this cast also confirms that the picture was built
  // as an image.
  auto* pic = dynamic_cast<platform::ui::GImage*>(picture("pic"));
  ASSERT_NE(pic, nullptr);
  // The target is the anchor plus its offsets: 200 + 100 across and 300 + 50 down.
  EXPECT_NEAR(pic->x(), 300, 0.01);
  EXPECT_NEAR(pic->y(), 350, 0.01);
  EXPECT_NEAR(pic->scaleX(), 2, 0.001);
  EXPECT_NEAR(pic->alpha(), 0.5, 0.001);
  EXPECT_NEAR(pic->color().g, 0, 0.001);
  EXPECT_NEAR(pic->rotation(), -90, 0.01);  // counter-clockwise on screen
  tapNext();
  // A "changeBg" with the text "null" clears the background instead of being ignored.
  EXPECT_EQ(panel->spriteBg->url(), "");
}

TEST_F(CinemaPlayer, AnActorStandsAtXMinusYUnderTheGraphFacesRightAndPlaysItsAction) {
  // A minimal prefab written into the test's own data folder. It would play "idle" on waking, so
  // finding "run" later proves that the row's action took over.
  auto root = dataDir / "assets";
  std::filesystem::create_directories(root / "Game/test");
  std::ofstream(root / "Game/test/actor.prefab") << R"({"name": "actor", "components": [
      {"type": "SpriteRenderer"},
      {"type": "SpriteSheetPlayer", "fps": 8, "playOnAwakeAnim": "idle",
       "anims": [{"name": "idle", "sprites": []}, {"name": "run", "sprites": []}]}]})";
  // The helper's own assertions only return from the helper; this wrapper is what stops the test
  // when the assets are not ready.
  ASSERT_NO_FATAL_FAILURE(useLooseAssets(root));
  compose::installSeams();  // the battle's sprite-sheet players play the actions
  loadStory({row(1, 0, "0", "loadRes", {"hero", "1", "Assets/Game/test/actor.prefab", "left", "2", "1", "run", "1"}),
             row(2, 0, "0", "alphaRes", {"hero", "1", "1", "0.5"}),
             row(3, 1, "0", "unloadRes", {"all", "1"})});
  play();
  runFrames(3);  // the preload answers on a later frame
  ASSERT_EQ(Panel_Cinema::actorList.count("hero"), 1u);
  platform::GameObject* actor = Panel_Cinema::actorList["hero"].get();
  ASSERT_NE(actor, nullptr);
  EXPECT_EQ(actor->name(), "hero");
  EXPECT_EQ(actor->parent()->name(), "cinemaGraph");
  EXPECT_EQ(panel->cinemaGraph->nativeObject().get(), actor->parent());
  // The anchor (200, 300) counts y downwards, as the UI does, while the scene counts it upwards,
  // so the actor stands at y -300.
  EXPECT_EQ(actor->transform()->localPosition(), (platform::Vector3{200, -300, 0}));
  // A scale of 2 with the facing flag set gives x -2: an actor is turned to the right by mirroring
  // it, and the minus sign must survive any change to how the scale is applied.
  EXPECT_EQ(actor->transform()->localScale(), (platform::Vector3{-2, 2, 1}));
  auto* player = actor->getComponent<SpriteSheetPlayer>();
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player->currentAnimName, "run");
  EXPECT_TRUE(player->loop);
  runSeconds(1.1f);
  EXPECT_NEAR(actor->getComponent<platform::render::SpriteRenderer>()->color().a, 0.5, 0.001);
  // Taken before the tap, because unloading removes the list entry. The copy does not own the
  // actor, so it turns false when the actor is destroyed.
  auto handle = Panel_Cinema::actorList["hero"];
  tapNext();
  EXPECT_FALSE(handle);
  EXPECT_TRUE(Panel_Cinema::actorList.empty());
}

TEST_F(CinemaPlayer, TheShippedStoryShowsTheHeroRunningAndPlaysThreeStepsWithTwoTaps) {
  ASSERT_TRUE(CfgLoader::loadText(testing_support::shippedCfgText()));
  ASSERT_NO_FATAL_FAILURE(useLooseAssets(testing_support::sourceDir() / "assets"));
  compose::installSeams();
  play();
  runFrames(3);  // the hero view loads
  ASSERT_TRUE(Panel_Cinema::actorList.count("hero"));
  platform::GameObject* hero = Panel_Cinema::actorList["hero"].get();
  ASSERT_NE(hero, nullptr);
  auto* player = hero->getComponent<SpriteSheetPlayer>();
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player->currentAnimName, "run");
  EXPECT_TRUE(player->loop);
  EXPECT_TRUE(panel->talkBox->groupRole->visible());  // step 0 names its speaker
  int taps = 0;
  // The limit of 1200 frames makes a story that gets stuck fail the checks below instead of
  // looping for ever.
  for (int frame = 0; frame < 1200 && !panel->isDisposed(); ++frame) {
    if (nextShown()) {
      ASSERT_TRUE(UiDriver::click(panel->buttonNext));
      ++taps;
    }
    runFrames(1);
  }
  EXPECT_TRUE(panel->isDisposed());
  EXPECT_EQ(panel->stepsPlayed(), 3);
  // One tap fewer than there are steps, so one of the three goes on without waiting for the
  // button.
  EXPECT_EQ(taps, 2);
  EXPECT_FALSE(logs.contains(platform::LogLevel::Error, ""));
}

TEST_F(CinemaPlayer, AStoryWithoutDataClosesInsteadOfHanging) {
  // Two ways to end up without data: the configuration has no table for the name, or the table is
  // there but a row in it cannot be read. Both must close the panel before any step is played.
  struct Case {
    const char* what;
    const char* name;
    std::vector<platform::Json> rows;
  } cases[] = {
      {"no table", "nope", {row(1, 0, "0", "endTalk")}},
      {"a time that is not a number", "story3", {row(1, 0, "abc", "endTalk")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    loadStory(c.rows);
    StoryInfo info;
    info.storyName = c.name;
    play(info);
    EXPECT_TRUE(panel->isDisposed());
    EXPECT_EQ(panel->stepsPlayed(), 0);
    EXPECT_TRUE(logs.contains(std::string("Panel_Cinema: no story data for '") + c.name + "'; closing"));
    // The flag is static, so left at true it would still be set when the next story opens.
    EXPECT_FALSE(mgrCinema::beginUpdate);
  }
}

TEST_F(CinemaPlayer, AStepThatSkipsToItselfNestsAtMost64SwitchesAFrame) {
  // Given as data: no table row makes a "skipAll" clip.
  auto data = std::make_shared<TCinemaData>();
  auto again = std::make_shared<T_CINEMA_CMD_SET_NEXT_STEP>();
  // Step 0 names itself as the next step and also skips the tap, so it would switch to itself
  // without end inside one update if nothing limited the nesting.
  again->step = 0;
  data->steps[0] = {{"nextStep", 0, again},
                    {"skipWaitClick", 0, std::make_shared<T_CINEMA_CMD_SKIP_WAIT_CLICK>()},
                    {"skipAll", 0, std::make_shared<T_CINEMA_CMD>()}};
  StoryInfo info;
  info.storyData = data;
  play(info);
  int afterOne = panel->stepsPlayed();
  // More than one step shows that switches do happen within the frame, and the limit ends the
  // chain. The next frames take it up again, so the count keeps growing rather than the story
  // stopping at the limit.
  EXPECT_GT(afterOne, 1);
  EXPECT_LE(afterOne, Panel_Cinema::kMaxImmediateSwitches);
  runFrames(2);
  EXPECT_GT(panel->stepsPlayed(), afterOne);
  // The skip button the step shows ends it.
  ASSERT_TRUE(UiDriver::click(panel->buttonSkin));
  EXPECT_TRUE(panel->isDisposed());
}

TEST_F(CinemaPlayer, GivenDataPlaysWithoutATableAndADialogWaitGoesOnOnceNoSuchScreenIsOpen) {
  auto data = std::make_shared<TCinemaData>();
  auto wait = std::make_shared<T_CINEMA_CMD_WAIT_DIALOG_CLOSE>();
  // No screen of this name is ever opened, so the wait has nothing to hold on to and is over by
  // the next update.
  wait->viewName = "PanelSomething";
  auto bg = std::make_shared<T_CINEMA_CMD_CHANGE_BG>();
  bg->bgUrl = "ui://main/cinema_bg1";
  data->steps[0] = {{"waitDialogClose", 0, wait}, {"changeBg", 0, bg}};
  StoryInfo info;
  info.storyData = data;
  play(info);
  // The wait holds the rest of the step back for this update.
  EXPECT_EQ(panel->spriteBg->url(), "");
  runFrames(1);
  EXPECT_EQ(panel->spriteBg->url(), "ui://main/cinema_bg1");
  EXPECT_TRUE(nextShown());
  // The step that was held back and resumed still counts once.
  EXPECT_EQ(panel->stepsPlayed(), 1);
}

TEST_F(CinemaPlayer, TalkBoxShowsTheSpeakerOnlyWhenOneIsNamed) {
  auto box = std::dynamic_pointer_cast<CustomTalkBox>(platform::ui::UIPackage::createObjectFromURL(CustomTalkBox::URL));
  ASSERT_NE(box, nullptr);
  ASSERT_TRUE(box->exportsBound());
  box->init();
  EXPECT_FALSE(box->visible());
  // Half of the design width of 1024, so the box is centred across the screen.
  EXPECT_FLOAT_EQ(box->x(), 512);
  EXPECT_FLOAT_EQ(box->y(), 497);
  box->show();
  EXPECT_TRUE(box->visible());

  T_CINEMA_CMD_TALK talk;
  talk.name = "勇者";
  talk.icon = "ui://icon/role_1";
  talk.content = "出发吧";
  // Three characters at 2 a second would take 1.5 s, but fillData() answers 1: the fraction is
  // dropped.
  talk.speed = 2;
  talk.iconPos = {30, -40, 0};
  talk.overturn = true;
  EXPECT_EQ(box->fillData(talk), 1);  // three characters at two a second
  EXPECT_TRUE(box->groupRole->visible());
  EXPECT_EQ(box->textRoleName->text(), "勇者");
  EXPECT_EQ(box->spriteRoleIcon->url(), "ui://icon/role_1");
  EXPECT_FLOAT_EQ(box->spriteRoleIcon->scaleX(), -1);
  EXPECT_FLOAT_EQ(box->groupRole->x(), 30);
  EXPECT_FLOAT_EQ(box->groupRole->y(), -40);
  EXPECT_EQ(box->textContent->text(), "出发吧");
  // The same box is filled again, so the mirroring from the previous talk has to be undone
  // explicitly. Without that, the icon would stay at a scale of -1.
  talk.overturn = false;
  box->fillData(talk);
  EXPECT_FLOAT_EQ(box->spriteRoleIcon->scaleX(), 1);

  talk.name = "null";
  // A speed of 0 means no typing time, so it has to be caught before the text length is divided by
  // it.
  talk.speed = 0;
  EXPECT_EQ(box->fillData(talk), 0);
  EXPECT_FALSE(box->groupRole->visible());
  talk.speed = -1;  // typed at once, never a negative time
  EXPECT_EQ(box->fillData(talk), 0);
  box->endTalk();
  EXPECT_FALSE(box->visible());
}

TEST_F(CinemaPlayer, CinemaRoleShowsTheRolesIconAndName) {
  ASSERT_TRUE(CfgLoader::loadText(R"({"role_db": {"7": {"id": "7", "icon": "ui://icon/role_1", "name": "n7"}},
                                      "language_db": {"n7": {"id": "n7", "chinese": "骑士"}}})"));
  // The class has to be registered before the object is created, since the factory picks the type
  // at creation; otherwise the cast below would give null.
  platform::ui::UIObjectFactory::setPackageItemExtension(CustomCinemaRole::URL,
                                                         [] { return std::make_shared<CustomCinemaRole>(); });
  auto role = std::dynamic_pointer_cast<CustomCinemaRole>(
      platform::ui::UIPackage::createObjectFromURL(CustomCinemaRole::URL));
  ASSERT_NE(role, nullptr);
  role->buildUi("7");
  EXPECT_EQ(role->spriteRoleIcon->url(), "ui://icon/role_1");
  // The role row holds the key "n7" and not the name itself; the text shown comes from the
  // language table.
  EXPECT_EQ(role->textRoleName->text(), "骑士");
  role->buildUi("8");  // no such role: unchanged
  EXPECT_EQ(role->textRoleName->text(), "骑士");
}

}  // namespace
