/*
 * Brackets each test with a full state reset and a private folder under the system's temporary
 * directory, which also serves as the persistent data path. Frame helpers pass straight to the
 * platform's frame loop, and two free functions locate the source tree and read the shipped
 * configuration from it.
 */
#include "tests/support/GameTest.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <random>

#include "platform/audio/AudioBackend.h"
#include "platform/core/Application.h"
#include "platform/core/Frame.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"

namespace testing_support {

void GameTest::SetUp() {
  // Comes first, so the recording, clock, seed and data path set below are applied on top of the
  // reset state.
  platform::resetAllForTests();
  platform::audio::recorder().setRecording(true);
  platform::Time::useFixedStep();
  platform::Random::seed(12345);
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()) + "." + info->name();
  // Parameterised test names contain slashes, which would nest folders: "Suite/0.Case/1" becomes
  // "Suite_0.Case_1".
  for (auto& c : name)
    if (c == '/') c = '_';
  // The random suffix keeps simultaneous runs of the same test apart.
  dataDir = std::filesystem::temp_directory_path() /
            ("game-test-" + name + "-" + std::to_string(std::random_device{}()));
  std::filesystem::remove_all(dataDir);
  std::filesystem::create_directories(dataDir);
  platform::Application::setPersistentDataPath(dataDir.string());
  logs.clear();
}

void GameTest::TearDown() {
  platform::resetAllForTests();
  std::error_code ec;
  // The error code overload keeps a failed deletion from throwing out of the teardown.
  std::filesystem::remove_all(dataDir, ec);
}

void GameTest::runFrames(int n) { platform::Frame::runFrames(n); }
void GameTest::runSeconds(float seconds) { platform::Frame::runSeconds(seconds); }

std::filesystem::path sourceDir() {
  // Without the variable, the tests must be started from the source root.
  if (const char* env = std::getenv("GAME_SOURCE_DIR")) return env;
  return std::filesystem::current_path();
}

std::string shippedCfgText() {
  // A file that cannot be opened yields an empty text, not an error.
  std::ifstream in(sourceDir() / "assets" / "Game" / "cfg" / "allCfgDb.json");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace testing_support
