// Sound through SDL_mixer into SDL's "disk" driver, which writes what the device would play to a
// file in real time (16-bit stereo): the tests wait real time for it and read the samples.
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include <gtest/gtest.h>

#include "framework/data/vex_db.h"
#include "platform/audio/AudioSource.h"
#include "platform/desktop/MixerAudio.h"
#include "platform/scene/GameObject.h"
#include "tests/platform/desktop/DesktopFixture.h"
#include "tests/support/UiDriver.h"

namespace {

using namespace platform;
using namespace testing_support;

// The loudest sample of the file from byte `from` on (whole samples).
int peakFrom(const std::filesystem::path& file, size_t from) {
  std::ifstream in(file, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  int peak = 0;
  for (size_t i = from & ~size_t{1}; i + 1 < bytes.size(); i += 2) {
    int16_t v = static_cast<int16_t>(static_cast<uint8_t>(bytes[i]) | static_cast<uint8_t>(bytes[i + 1]) << 8);
    peak = std::max(peak, std::abs(static_cast<int>(v)));
  }
  return peak;
}

size_t sizeOf(const std::filesystem::path& file) {
  std::error_code ec;
  auto n = std::filesystem::file_size(file, ec);
  return ec ? 0 : static_cast<size_t>(n);
}

void waitReal(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

// A tenth of a second of 44.1 kHz stereo 16-bit sound: what the device may already hold mixed.
constexpr size_t kDeviceLag = 44100 / 10 * 4;

template <class Base>
class WithDiskSound : public Base {
 protected:
  void SetUp() override {
    Base::SetUp();
    file = this->dataDir / "sound.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    sound = desktop::MixerAudio::open();
    ASSERT_TRUE(sound) << "the disk sound driver did not open";
  }
  void TearDown() override {
    if (sound) sound->uninstall();
    sound.reset();
    unsetenv("SDL_AUDIODRIVER");
    Base::TearDown();
  }
  // Runs frames for `seconds` of real time (the clip loads and plays meanwhile).
  void runReal(double seconds) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
      this->runFrames(1);
      waitReal(0.01);
    }
  }
  std::filesystem::path file;
  std::shared_ptr<desktop::MixerAudio> sound;
};

class DesktopAudioMenu : public WithDiskSound<DesktopStartTest> {};

TEST_F(DesktopAudioMenu, TheFileIsSilentBeforeAClickAndLoudAfterTheClickSound) {
  // The channel allows sharing: the menu shows its share button, bound with the default click sound.
  StartupSeams::stageStart = [](const std::string& stage, const std::string&) {
    if (stage == "102") db::vex_db::isShareEnabled = true;
  };
  ASSERT_NO_FATAL_FAILURE(runToMainMenu());
  runReal(0.3);
  size_t before = sizeOf(file);
  ASSERT_GT(before, 0u) << "the disk driver wrote nothing";
  EXPECT_EQ(peakFrom(file, 0), 0) << "sound before any click";
  ASSERT_TRUE(UiDriver::click("cc_buttonShare"));
  runReal(0.6);
  EXPECT_GT(peakFrom(file, before), 1000);
  EXPECT_GE(sound->decodedClips(), 1);
}

class DesktopAudio : public WithDiskSound<DesktopTest> {
 protected:
  void SetUp() override {
    WithDiskSound<DesktopTest>::SetUp();
    std::ifstream in(sourceDir() / "assets/Game/sound/btn.ogg", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    clip = std::make_shared<AudioClip>("btn", "Assets/Game/sound/btn.ogg", bytes);
    source = GameObject::create("music")->addComponent<AudioSource>().get();
    source->clip = clip;
    source->loop = true;
  }
  std::shared_ptr<AudioClip> clip;
  AudioSource* source = nullptr;
};

TEST_F(DesktopAudio, StoppedMusicIsSilent) {
  source->play();
  runReal(0.3);
  EXPECT_GT(peakFrom(file, 0), 1000);
  source->stop();
  waitReal(0.15);
  size_t stopped = sizeOf(file) + kDeviceLag;
  waitReal(0.3);
  ASSERT_GT(sizeOf(file), stopped);
  EXPECT_EQ(peakFrom(file, stopped), 0);
  EXPECT_EQ(sound->playingChannels(), 0);
}

TEST_F(DesktopAudio, MusicAtVolumeZeroIsSilent) {
  source->setVolume(0);
  source->play();
  size_t start = sizeOf(file);
  runReal(0.4);
  ASSERT_GT(sizeOf(file), start);
  EXPECT_EQ(peakFrom(file, 0), 0);
  source->setVolume(1);
  size_t loud = sizeOf(file) + kDeviceLag;
  runReal(0.3);
  EXPECT_GT(peakFrom(file, loud), 1000);
}

TEST_F(DesktopAudio, AOneShotStopsWithItsSource) {
  source->loop = false;
  source->playOneShot(clip);
  source->playOneShot(clip, 0.5f);
  EXPECT_EQ(sound->playingChannels(), 2);
  source->stop();
  EXPECT_EQ(sound->playingChannels(), 0);
  EXPECT_EQ(sound->decodedClips(), 1) << "a clip is decoded once";
}

}  // namespace
