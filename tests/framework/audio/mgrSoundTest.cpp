/*
 * Checks mgrSound's effects, looping effect and music against a recorder that lists the calls made
 * on the audio sources. Requests go through static methods, clips are loaded from a small asset
 * folder and arrive on a later frame, and the on and off switches are kept in FileRecord. Tests
 * therefore call settle before they count plays, unless the clip is already cached. The sources,
 * clip cache and play times are static, so the tests read them directly.
 */
#include "framework/audio/mgrSound.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "framework/data/FileRecord.h"
#include "framework/data/db.h"
#include "framework/res/AssetBundleManager.h"
#include "framework/res/ResLoader.h"
#include "platform/audio/AudioBackend.h"
#include "platform/core/Time.h"
#include "platform/scene/GameObject.h"
#include "tests/support/FakeSdkBridge.h"
#include "tests/support/GameTest.h"

using namespace platform;
using audio::CallKind;

namespace {

class SoundTest : public testing_support::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    sdk = testing_support::FakeSdkBridge::install();
    FileRecord::init(nullptr);
    root = dataDir / "assets";
    for (const char* f : {"btn.ogg", "hit.ogg", "bgm.ogg", "fire.ogg"}) {
      std::filesystem::create_directories(root / "Game/sound");
      // The content is not real audio; the files only have to exist for the loader to find them.
      std::ofstream(root / "Game/sound" / f) << "OggS fake " << f;
    }
    // Must be set before the manager is created and initialised, because the test assets are to be
    // found under this root.
    AssetBundleManager::settings().looseAssetsRoot = root.string();
    AssetBundleManager::create();
    bool ready = false;
    AssetBundleManager::Initialize("StreamingAssets", [&] { ready = true; });
    ASSERT_TRUE(ready);
    entry = GameObject::create("Main");
    entry->addComponent<mgrSound>();
    // Adding the component has to create all three sources at once, since the tests use them
    // without running a frame.
    ASSERT_TRUE(mgrSound::soundAudioSource && mgrSound::loopSoundAudioSource && mgrSound::musicAudioSource);
  }

  // Calls made by one source.
  static std::vector<audio::Call> callsOf(const Ptr<AudioSource>& src, CallKind kind) {
    std::vector<audio::Call> out;
    // Filters by instance id because the recorder holds the calls of all three sources in one
    // list.
    for (const auto& c : audio::recorder().calls())
      if (c.sourceId == src->instanceId() && c.kind == kind) out.push_back(c);
    return out;
  }

  static void addSoundRow(const std::string& id, const std::string& fileName) {
    if (!db::allDbs) db::allDbs = std::make_shared<db::AllDbType>();
    auto row = std::make_shared<db_d::sound_db>();
    row->id = id;
    row->fileName = fileName;
    db::allDbs->sound_db.set(id, row);
  }

  // Loads answer on a later frame.
  void settle() { runFrames(3); }

  std::shared_ptr<testing_support::FakeSdkBridge> sdk;
  std::filesystem::path root;
  Ptr<GameObject> entry;
};

}  // namespace

TEST_F(SoundTest, CreationMakesThreeBypassingSourcesAndMusicHoldsNothing) {
  ASSERT_EQ(entry->childCount(), 3);
  EXPECT_EQ(entry->children()[0]->name(), "audio");
  EXPECT_EQ(entry->children()[1]->name(), "audio");
  // The music object carries the name of the current music, and __none while there is none. A
  // successful play renames it, as the music tests check.
  EXPECT_EQ(entry->children()[2]->name(), "__none");
  EXPECT_TRUE(mgrSound::soundAudioSource->bypassEffects);
  EXPECT_TRUE(mgrSound::musicAudioSource->bypassEffects);
  EXPECT_TRUE(mgrSound::musicEnabled());
  EXPECT_TRUE(mgrSound::soundEnabled());
}

TEST_F(SoundTest, EffectsLoadOncePlayAsOneShotsAndAFailedLoadIsRemembered) {
  mgrSound::playSound("btn.ogg");
  EXPECT_TRUE(audio::recorder().calls().empty());  // still loading
  settle();
  ASSERT_EQ(callsOf(mgrSound::soundAudioSource, CallKind::PlayOneShot).size(), 1u);
  mgrSound::playSound("btn.ogg");  // cached: at once
  EXPECT_EQ(callsOf(mgrSound::soundAudioSource, CallKind::PlayOneShot).size(), 2u);

  mgrSound::playSound("none.ogg");
  settle();
  ASSERT_EQ(mgrSound::clipCache.count("none.ogg"), 1u);
  // A failed load stays in the cache as a null clip, so a present key does not mean there is
  // something to play.
  EXPECT_EQ(mgrSound::clipCache["none.ogg"], nullptr);
  EXPECT_EQ(callsOf(mgrSound::soundAudioSource, CallKind::PlayOneShot).size(), 2u);
}

TEST_F(SoundTest, WithSoundOffNothingPlaysAndNoTimeIsKept) {
  addSoundRow("fire", "fire.ogg");
  // Written straight to the record, so this covers the check made at each request and not the work
  // done by setSoundEnabled.
  FileRecord::setData("sound", std::string("0"));
  EXPECT_FALSE(mgrSound::soundEnabled());
  mgrSound::playSound("btn.ogg");
  mgrSound::playSoundIfTimeout("hit.ogg", 0.1f);
  mgrSound::playSoundLoopById("fire");
  settle();
  EXPECT_TRUE(audio::recorder().callsOf(CallKind::PlayOneShot).empty());
  EXPECT_TRUE(audio::recorder().callsOf(CallKind::Play).empty());
  // A refused request must leave no play time behind, or the first request after switching sound
  // on could be held back by it.
  EXPECT_TRUE(mgrSound::soundPlayTime.empty());

  // Only "0" is shown to mean off; an empty value counts as on, just like "1".
  for (const char* on : {"", "1"}) {
    FileRecord::setData("sound", std::string(on));
    EXPECT_TRUE(mgrSound::soundEnabled()) << on;
  }
}

TEST_F(SoundTest, PlaySoundIfTimeoutPlaysAtMostOncePerIntervalOfGameTime) {
  mgrSound::playSound("hit.ogg");  // cache the clip so plays are counted on the frame they happen
  settle();
  audio::recorder().clear();

  std::vector<float> at;
  for (int frame = 0; frame < 60; ++frame) {  // one second
    size_t before = audio::recorder().callsOf(CallKind::PlayOneShot).size();
    mgrSound::playSoundIfTimeout("hit.ogg", 0.1f);
    if (audio::recorder().callsOf(CallKind::PlayOneShot).size() > before) at.push_back(Time::time());
    runFrames(1);
  }
  // An interval of 0.1 s is about 6 frames, giving plays at frames 0, 6 and so on to 54, which is
  // 10. If rounding stretches it to 7 frames, the last is at 56 and there are 9.
  ASSERT_GE(at.size(), 9u);
  ASSERT_LE(at.size(), 10u);
  for (size_t i = 1; i < at.size(); ++i) EXPECT_GE(at[i] - at[i - 1], 0.1f - 1e-4f);

  // While game time stands still, one more play and then none.
  Time::setTimeScale(0);
  runFrames(10);
  audio::recorder().clear();
  for (int frame = 0; frame < 60; ++frame) {
    mgrSound::playSoundIfTimeout("hit.ogg", 0.1f);
    runFrames(1);
  }
  // The time since the last play is now frozen. Either it already exceeds the interval, which
  // allows one play that stores the current time, or it never will.
  EXPECT_LE(audio::recorder().callsOf(CallKind::PlayOneShot).size(), 1u);
  // With the stored times gone the first request must play, so the count is now exactly 1 and no
  // longer at most 1.
  mgrSound::soundPlayTime.clear();
  audio::recorder().clear();
  for (int frame = 0; frame < 60; ++frame) {
    mgrSound::playSoundIfTimeout("hit.ogg", 0.1f);
    runFrames(1);
  }
  EXPECT_EQ(audio::recorder().callsOf(CallKind::PlayOneShot).size(), 1u);
}

TEST_F(SoundTest, MusicOffAndOnRestartsTheSameMusicWithoutLoadingItAgain) {
  mgrSound::playMusic("bgm.ogg", true);
  settle();
  auto plays = callsOf(mgrSound::musicAudioSource, CallKind::Play);
  ASSERT_EQ(plays.size(), 1u);
  EXPECT_TRUE(plays[0].loop);
  EXPECT_EQ(mgrSound::musicAudioSource->gameObject()->name(), "bgm.ogg");
  EXPECT_EQ(mgrSound::lastMusicName, "bgm.ogg");

  // A fresh load would now fail: a restart must reuse the clip the source holds.
  std::filesystem::remove(root / "Game/sound/bgm.ogg");
  // Both the file and the loaded resource are removed, so the only copy left is the clip held by
  // the music source.
  ResLoader::unloadRes("Assets/Game/sound/bgm.ogg");
  mgrSound::setMusicEnabled(false);
  EXPECT_EQ(FileRecord::getData("music"), "0");
  EXPECT_EQ(callsOf(mgrSound::musicAudioSource, CallKind::Stop).size(), 1u);
  mgrSound::setMusicEnabled(true);
  EXPECT_EQ(callsOf(mgrSound::musicAudioSource, CallKind::Play).size(), 2u);  // at once, no load
  EXPECT_TRUE(mgrSound::musicAudioSource->isPlaying());
}

TEST_F(SoundTest, MusicRequestedWhileOffStartsLoopingWhenTurnedOn) {
  mgrSound::setMusicEnabled(false);
  // The request is refused while music is off, but its name is kept, and that is what
  // setMusicEnabled(true) uses later.
  mgrSound::playMusic("bgm.ogg", false);
  settle();
  EXPECT_TRUE(callsOf(mgrSound::musicAudioSource, CallKind::Play).empty());
  EXPECT_EQ(mgrSound::lastMusicName, "bgm.ogg");
  mgrSound::setMusicEnabled(true);
  settle();
  auto plays = callsOf(mgrSound::musicAudioSource, CallKind::Play);
  ASSERT_EQ(plays.size(), 1u);
  // The restart loops even though the request passed false, so the loop argument of a request made
  // while music is off is not kept.
  EXPECT_TRUE(plays[0].loop);
  EXPECT_EQ(plays[0].clip, "bgm");
}

TEST_F(SoundTest, MusicTurnedOffWhileLoadingDoesNotStartAndAMissingMusicChangesNothing) {
  mgrSound::playMusic("bgm.ogg", true);
  // Changes the record without calling setMusicEnabled, so nothing stops the source. Only a second
  // check when the clip arrives can keep the music from starting.
  FileRecord::setData("music", std::string("0"));
  settle();
  EXPECT_TRUE(callsOf(mgrSound::musicAudioSource, CallKind::Play).empty());
  FileRecord::setData("music", std::string("1"));
  mgrSound::playMusic("none.ogg", true);
  settle();
  EXPECT_TRUE(callsOf(mgrSound::musicAudioSource, CallKind::Play).empty());
  EXPECT_EQ(mgrSound::musicAudioSource->gameObject()->name(), "__none");
  // Neither request leaves a name: with music on at the time of the request, a load that is
  // dropped or fails must not be remembered as the last music.
  EXPECT_EQ(mgrSound::lastMusicName, std::nullopt);
}

TEST_F(SoundTest, SwitchingEffectsOffStopsTheOneShotSourceAndLeavesTheLoopSilent) {
  addSoundRow("fire", "fire.ogg");

  mgrSound::playSoundLoopById("fire");
  mgrSound::playSound("btn.ogg");
  settle();
  ASSERT_EQ(callsOf(mgrSound::loopSoundAudioSource, CallKind::Play).size(), 1u);
  EXPECT_TRUE(callsOf(mgrSound::loopSoundAudioSource, CallKind::Play)[0].loop);
  EXPECT_EQ(mgrSound::loopSoundAudioSource->gameObject()->name(), "fire.ogg");
  ASSERT_EQ(callsOf(mgrSound::soundAudioSource, CallKind::PlayOneShot).size(), 1u);

  mgrSound::setSoundEnabled(false);
  EXPECT_EQ(callsOf(mgrSound::soundAudioSource, CallKind::Stop).size(), 1u);
  // The loop is muted and not stopped, so it can be heard again when the volume returns. The
  // one-shot source gets a real Stop, which cuts off btn.ogg.
  EXPECT_TRUE(callsOf(mgrSound::loopSoundAudioSource, CallKind::Stop).empty());
  EXPECT_TRUE(mgrSound::loopSoundAudioSource->isPlaying());
  EXPECT_FLOAT_EQ(mgrSound::loopSoundAudioSource->volume(), 0);
  EXPECT_FLOAT_EQ(mgrSound::soundVolume(), 0);

  mgrSound::setSoundEnabled(true);
  EXPECT_FLOAT_EQ(mgrSound::soundVolume(), 1);
  mgrSound::playSoundById("fire");
  mgrSound::playSoundById("no such id");
  settle();
  // One play is btn.ogg from before and one is fire.ogg by its id. The unknown id adds none.
  EXPECT_EQ(callsOf(mgrSound::soundAudioSource, CallKind::PlayOneShot).size(), 2u);
}

TEST_F(SoundTest, BeforeTheComponentExistsOperationsDoNothing) {
  GameObject::destroyImmediate(entry.get());
  // Clears the static state as well, since destroying the object alone would not bring back the
  // situation before the component was first added.
  mgrSound::resetForTests();
  audio::recorder().clear();
  // The volume reads as full when there is no source to ask.
  EXPECT_FLOAT_EQ(mgrSound::soundVolume(), 1);
  mgrSound::playSound("btn.ogg");
  mgrSound::playMusic("bgm.ogg", true);
  mgrSound::pauseSound();
  mgrSound::pauseMusic();
  mgrSound::resumeMusic();
  settle();
  EXPECT_TRUE(audio::recorder().calls().empty());
}
