/*
 * Drives an audio source on a game object and checks which calls reach the audio backend. Without
 * an installed backend the calls land in a shared recorder, whose list the tests read in order.
 * Calls that change nothing, such as a repeated volume or a second stop, must not show up there.
 */
#include "platform/audio/AudioSource.h"

#include <gtest/gtest.h>

#include "platform/audio/AudioBackend.h"
#include "platform/scene/GameObject.h"
#include "tests/support/GameTest.h"

using namespace platform;
using audio::CallKind;

namespace {
class AudioSourceTest : public testing_support::GameTest {
 protected:
  static std::shared_ptr<AudioClip> clip(const std::string& name) {
    return std::make_shared<AudioClip>(name, "Assets/Game/sound/" + name, "bytes");
  }
};
}  // namespace

TEST_F(AudioSourceTest, NullBackendRecordsPlaysOneShotsVolumesAndStopsInOrder) {
  auto go = GameObject::create("audio");
  auto src = go->addComponent<AudioSource>();
  src->loop = true;
  src->clip = clip("bgm");
  src->play();
  src->playOneShot(clip("hit"), 0.5f);
  src->setVolume(0.4f);
  src->setVolume(0.4f);  // unchanged: not reported again
  src->stop();
  src->stop();  // already stopped

  const auto& calls = audio::recorder().calls();
  // Six calls after the clip is set give four records: the second setVolume and the second stop
  // leave none.
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[0].kind, CallKind::Play);
  EXPECT_EQ(calls[0].clip, "bgm");
  EXPECT_TRUE(calls[0].loop);
  EXPECT_EQ(calls[0].source, "audio");
  EXPECT_EQ(calls[1].kind, CallKind::PlayOneShot);
  EXPECT_EQ(calls[1].clip, "hit");
  EXPECT_FLOAT_EQ(calls[1].volume, 0.5f);
  EXPECT_EQ(calls[2].kind, CallKind::Volume);
  EXPECT_FLOAT_EQ(calls[2].volume, 0.4f);
  EXPECT_EQ(calls[3].kind, CallKind::Stop);
  EXPECT_FALSE(src->isPlaying());
}

TEST_F(AudioSourceTest, PlayWithoutAClipDoesNothingAndVolumeIsClamped) {
  auto go = GameObject::create("audio");
  auto src = go->addComponent<AudioSource>();
  src->play();
  src->playOneShot(nullptr);
  EXPECT_FALSE(src->isPlaying());
  src->setVolume(3);
  EXPECT_FLOAT_EQ(src->volume(), 1);
  src->setVolume(-1);
  EXPECT_FLOAT_EQ(src->volume(), 0);
  // Counts Play records alone, so records of the volume changes above cannot affect the result.
  EXPECT_EQ(audio::recorder().callsOf(CallKind::Play).size(), 0u);
}

TEST_F(AudioSourceTest, InstalledBackendReceivesTheCallsAndDestroyStopsAPlayingSource) {
  struct Counting : audio::AudioBackend {
    int n = 0;
    void submit(const audio::Call&) override { ++n; }
  };
  auto counting = std::make_shared<Counting>();
  audio::setBackend(counting);
  auto go = GameObject::create("audio");
  auto src = go->addComponent<AudioSource>();
  src->clip = clip("bgm");
  src->play();
  GameObject::destroyImmediate(go.get());
  // One call for play and one for the stop that destroying the object causes.
  EXPECT_EQ(counting->n, 2);
  // An installed backend takes the place of the recorder, so nothing may arrive in both.
  EXPECT_TRUE(audio::recorder().calls().empty());
}
