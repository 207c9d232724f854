// The pause bits: the battle runs again only when no bit is left; a pause stops the physics and
// the music, the last resume starts them again.
#include <gtest/gtest.h>

#include "battle/controller/GameManager.h"
#include "battle/controller/PauseFlag.h"
#include "framework/audio/mgrSound.h"
#include "framework/ui/PanelDialog.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Physics2D.h"
#include "tests/support/ScreensFixture.h"
#include "tests/support/BattleFixture.h"

namespace {

using platform::physics::Physics2D;

class PauseFlags : public testing_support::BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    install();
    startManagers();
    GameManager::setMapId("1");
  }
  // The battle music, loaded and playing.
  void startMusic() {
    // Playback does not have to begin within this call, so the frames below run until the source
    // plays, 120 at most.
    mgrSound::playMusicById("bgm_battle", true);
    platform::Frame::runUntil([] { return mgrSound::musicAudioSource && mgrSound::musicAudioSource->isPlaying(); }, 120);
    ASSERT_TRUE(musicPlaying());
  }
  static bool musicPlaying() { return mgrSound::musicAudioSource && mgrSound::musicAudioSource->isPlaying(); }
};

// Each pause reason owns one bit. With zan_ting and sheng_ji both set, resuming the first leaves
// sheng_ji, which is 32. That remainder is what the log shows, and physics and music stay stopped
// until it is cleared too.
TEST_F(PauseFlags, TheBattleRunsAgainOnlyWhenTheLastBitGoes) {
  GameManager::create();
  startMusic();
  GameManager::pause(PauseFlag::zan_ting);
  GameManager::pause(PauseFlag::sheng_ji);
  EXPECT_TRUE(GameManager::isPause());
  EXPECT_FALSE(Physics2D::autoSimulation());
  EXPECT_FALSE(musicPlaying());

  GameManager::resume(PauseFlag::zan_ting);
  EXPECT_EQ(GameManager::pauseFlag, PauseFlag::sheng_ji);
  EXPECT_TRUE(logs.contains("resume:32"));
  EXPECT_FALSE(Physics2D::autoSimulation());
  EXPECT_FALSE(musicPlaying());

  GameManager::resume(PauseFlag::sheng_ji);
  EXPECT_FALSE(GameManager::isPause());
  EXPECT_TRUE(Physics2D::autoSimulation());
  EXPECT_TRUE(musicPlaying());
}

TEST_F(PauseFlags, ResumingABitThatWasNeverSetLogsTheMaskAndRestarts) {
  GameManager::create();
  startMusic();
  // Music and physics are stopped by hand, with no bit set, so only the restart inside resume can
  // bring them back. The mask is already 0, and clearing an unset bit leaves it at 0.
  mgrSound::pauseMusic();
  Physics2D::setAutoSimulation(false);
  GameManager::resume(PauseFlag::debug);
  EXPECT_TRUE(logs.contains("resume:0"));
  EXPECT_TRUE(Physics2D::autoSimulation());
  EXPECT_TRUE(musicPlaying());
}

// The mask is static and works without create. Several reasons can be joined with | and set or
// cleared in one call.
TEST_F(PauseFlags, WithoutABattleOnlyTheBitsChange) {
  GameManager::pause(PauseFlag::hero_dead | PauseFlag::debug);
  EXPECT_EQ(GameManager::pauseFlag, PauseFlag::hero_dead | PauseFlag::debug);
  GameManager::resume(PauseFlag::hero_dead | PauseFlag::debug);
  EXPECT_EQ(GameManager::pauseFlag, 0);
  EXPECT_FALSE(Physics2D::autoSimulation()) << "no battle: nothing restarts";
  EXPECT_TRUE(logs.contains("resume:0"));
}

// The yes/no dialog holds the battle's open_dialog bit through the dialog's battle hooks.
class PauseFlagsDialog : public ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    compose::BattleSetup s;
    // The battle's tables get their own folder below the one ScreensTest uses.
    s.dataDir = dataDir / "battle";
    s.assetsRoot = testing_support::sourceDir() / "assets";
    ASSERT_TRUE(compose::installBattle(s));
    GameManager::setMapId("1");
  }
};

TEST_F(PauseFlagsDialog, TheYesNoDialogPausesAndResumesItsBit) {
  // The dialog keeps its own constant for this bit. If the two values drifted apart, the dialog
  // would hold a bit that the battle knows under another reason.
  EXPECT_EQ(PanelDialog::kPauseOpenDialog, PauseFlag::open_dialog);
  GameManager::create();
  auto ctx = std::make_shared<DialogContext>();
  ctx->desc = "Give up?";
  // The any holds exactly a shared_ptr to DialogContext, and a reader has to cast to that same
  // type.
  auto dialog = Director::openPanel<PanelDialog>(std::any(ctx), nullptr);
  runFrames(40);
  EXPECT_EQ(GameManager::pauseFlag, PauseFlag::open_dialog);
  dialog->close(true);
  // No frame runs between close and this check, so closing must clear the bit at once.
  EXPECT_EQ(GameManager::pauseFlag, 0);
  EXPECT_TRUE(Physics2D::autoSimulation());
}

}  // namespace
