#include <gtest/gtest.h>

#include "platform/core/Log.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Tests read the log through LogCapture; the console only shows what needs a look.
  platform::log::setConsoleLevel(platform::LogLevel::Warning);
  return RUN_ALL_TESTS();
}
