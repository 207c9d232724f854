// The share screen: its snapshot, the shortest shareable recording, the answers that close it or
// leave it, the snapshot's end with the screen, and the result screen's way of opening it; once
// more against the in-process SDK's demo channel.
#include "channel/screens/PanelShare.h"

#include <gtest/gtest.h>

#include "channel/recording/mgrVideoRecorder.h"
#include "channel/screens/CustomMaskLoader.h"
#include "framework/ui/ScaleButton.h"
#include "framework/data/vex_db.h"
#include "platform/assets/Asset.h"
#include "platform/ui/GBasic.h"
#include "platform/ui/GButton.h"
#include "tests/channel/screens/ChannelScreensFixture.h"
#include "tests/support/InProcessSdk.h"

namespace {

using platform::Texture2D;

// The fixture keeps its own reference to the photo, so a test can ask whether the texture is still
// alive after the screen has let go of it.
class ShareScreen : public channel_test::ChannelScreensTest {
 protected:
  std::shared_ptr<PanelShare> openWithPhoto() {
    photo = std::make_shared<Texture2D>("photo", 1024, 576);
    // The any holds a shared_ptr to Texture2D, which is the exact type an any_cast must name to
    // get it back.
    auto screen = open<PanelShare>(std::any(photo));
    sdk->requests.clear();
    events.clear();
    return screen;
  }
  // The frames after the answer give a closing screen time to reach its disposal, so a test can
  // check either result at once.
  void shareAnswer(int code) {
    answer("/c/shareGameVideoResult", {{"code", code}, {"userData", ""}});
    runFrames(30);
  }
  std::shared_ptr<Texture2D> photo;
};

TEST_F(ShareScreen, ShowsTheSnapshotItOwns) {
  auto screen = openWithPhoto();
  ASSERT_TRUE(screen->isLoaded());
  EXPECT_EQ(screen->texture2d, photo);
  // The picture is shown through the mask loader's canvas and must be the very same texture
  // object, not a copy.
  EXPECT_EQ(screen->maskLoader->canvas->texture(), photo);
  EXPECT_NE(screen->button_play, nullptr);
  EXPECT_EQ(screen->button_play->guiNode(), testing_support::UiDriver::find("cc_button_play", screen.get()));
}

TEST_F(ShareScreen, ARecordingUnder15SecondsIsNotShared) {
  auto screen = openWithPhoto();
  // 14 and 15 sit on both sides of the limit: 14 gives the failure tip and no request, 15 is
  // already long enough.
  mgrVideoRecorder::lastRecordVideoTime = 14;
  ASSERT_TRUE(tap(screen->btn_share));
  EXPECT_EQ(events, std::vector<std::string>{"tip 视频分享失败"});
  EXPECT_TRUE(screenRequests().empty());

  mgrVideoRecorder::lastRecordVideoTime = 15;
  runFrames(30);  // past the button's click debounce
  // The second attempt goes through the play button, so this also shows that it shares just as
  // btn_share does.
  ASSERT_TRUE(tap(screen->button_play->guiNode()));
  auto shares = sent("/c/shareGameVideo");
  ASSERT_EQ(shares.size(), 1u);
  EXPECT_EQ(shares[0].dump(), R"({"userData":"","videoTag":""})");
}

TEST_F(ShareScreen, ASharedVideoClosesItAFailedOneLeavesIt) {
  auto screen = openWithPhoto();
  // The failed answer has to come first, because the successful one disposes of the screen.
  shareAnswer(0);
  EXPECT_FALSE(screen->isClosing());
  shareAnswer(1);
  EXPECT_TRUE(screen->isDisposed());
}

TEST_F(ShareScreen, TheSnapshotIsDestroyedWithTheScreen) {
  auto screen = openWithPhoto();
  ASSERT_TRUE(tap(screen->button_close));
  runFrames(30);
  EXPECT_TRUE(screen->isDisposed());
  EXPECT_EQ(screen->texture2d, nullptr);
  // The fixture still holds a reference, so the texture can only be dead because the screen
  // destroyed it; dropping the pointer would have left it alive.
  EXPECT_FALSE(photo->alive());
}

TEST_F(ShareScreen, WithoutASnapshotItStillOffersSharing) {
  // Opened with no argument at all: the canvas stays empty, and the share button depends on the
  // recording's length alone.
  auto screen = open<PanelShare>();
  ASSERT_TRUE(screen->isLoaded());
  EXPECT_EQ(screen->texture2d, nullptr);
  EXPECT_EQ(screen->maskLoader->canvas->texture(), nullptr);
  mgrVideoRecorder::lastRecordVideoTime = 20;
  ASSERT_TRUE(tap(screen->btn_share));
  EXPECT_EQ(sent("/c/shareGameVideo").size(), 1u);
}

TEST_F(ShareScreen, TheResultScreensOpeningTakesTheBattlesPhotoOnlyForAShareableRecording) {
  int photos = 0;
  auto snapshot = std::make_shared<Texture2D>("battle", 64, 36);
  PanelShare::takeBattlePhoto = [&](PanelShare::PhotoCallback done) {
    ++photos;
    done(snapshot);
  };
  db::vex_db::isSupportRecordShare = true;
  main->addComponent<mgrVideoRecorder>();  // the player's switch: on
  mgrVideoRecorder::startRecordGameVideo();
  // 14.5 s is under the 15 s limit. The opening still stops the recording, but takes no photo and
  // opens no screen.
  runSeconds(14.5f);
  PanelShare::openAfterBattle();
  runFrames(40);
  EXPECT_FALSE(mgrVideoRecorder::isStartRecording);
  EXPECT_EQ(photos, 0);
  EXPECT_EQ(Director::findPanel<PanelShare>(), nullptr);

  mgrVideoRecorder::startRecordGameVideo();
  // A new recording of 15.5 s passes the limit, so the count of photos goes from 0 to 1 and the
  // screen gets that picture.
  runSeconds(15.5f);
  PanelShare::openAfterBattle();
  runFrames(40);
  auto screen = Director::findPanel<PanelShare>();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(photos, 1);
  EXPECT_EQ(screen->texture2d, snapshot);
}

// The same screen against the in-process SDK on the shipped package configuration.
class ShareScreenOnDemoChannel : public testing_support::InProcessSdkTest {};

TEST_F(ShareScreenOnDemoChannel, TheDemoChannelsAnswerClosesIt) {
  // Set before start() so that the SDK starts on the shipped configuration.
  shippedPackage = true;
  ASSERT_NO_FATAL_FAILURE(start<mgrVideoRecorder>());
  // This fixture is not built on ChannelScreensTest, so the screens are set up by hand, before
  // anything opens one.
  channel_test::setUpScreens();
  ASSERT_TRUE(mgrVideoRecorder::isSupportRecord()) << "the demo channel records";
  mgrVideoRecorder::startRecordGameVideo();
  runSeconds(16.5f);
  PanelShare::openAfterBattle();  // stops the recording; no battle, so no picture
  ASSERT_TRUE(testing_support::runFramesUntil([] {
    auto s = Director::findPanel<PanelShare>();
    return s && s->isLoaded();
  }));
  runFrames(30);
  auto screen = Director::findPanel<PanelShare>();
  ASSERT_TRUE(testing_support::UiDriver::click(screen->btn_share));
  // The test gives no answer itself: the demo channel has to reply to the share request for the
  // screen to close. The lambda holds its own shared pointer, which keeps the screen readable
  // after its disposal.
  EXPECT_TRUE(testing_support::runFramesUntil([screen] { return screen->isDisposed(); }));
  EXPECT_TRUE(logs.contains("cmd = /c/shareGameVideo"));
}

}  // namespace
