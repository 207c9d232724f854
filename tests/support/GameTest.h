// Base fixture of every test: resets all engine and game state, seeds the shared random
// generator, gives each test its own empty data folder and captures the log.
#pragma once

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "platform/core/Log.h"

namespace testing_support {

class GameTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Runs frames on the fixed-step clock (1/60 s).
  void runFrames(int n);
  void runSeconds(float seconds);

  platform::LogCapture logs;
  std::filesystem::path dataDir;
};

// Root of the source tree (for shipped content).
std::filesystem::path sourceDir();
// The configuration document the game ships.
std::string shippedCfgText();

}  // namespace testing_support
