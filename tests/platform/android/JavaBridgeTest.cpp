#include "platform/android/JavaBridge.h"

#include <thread>

#include <gtest/gtest.h>

#include "platform/core/Frame.h"
#include "platform/scene/MessageTargets.h"
#include "tests/support/FakeJavaSide.h"
#include "tests/support/GameTest.h"

namespace {

using JavaBridge = testing_support::GameTest;

TEST_F(JavaBridge, WithoutJavaSideCallsAreLoggedAndDropped) {
  auto cls = platform::android::findClass("com.example.Bridge");
  ASSERT_TRUE(cls);
  EXPECT_EQ(cls->className(), "com.example.Bridge");
  cls->callStatic("receiveFromVessel", {"{\"secret\":1}"});
  EXPECT_TRUE(logs.contains("com.example.Bridge.receiveFromVessel"));
  // The arguments can hold a whole save copy: they stay out of the log.
  EXPECT_FALSE(logs.contains("secret"));
}

TEST_F(JavaBridge, FakeSideRecordsStaticCallsUntilItGoes) {
  {
    testing_support::FakeJavaSide java;
    auto cls = platform::android::findClass("com.example.Bridge");
    cls->callStatic("setReceiver", {"Obj", "method"});
    ASSERT_EQ(java.calls().size(), 1u);
    EXPECT_EQ(java.calls()[0].className, "com.example.Bridge");
    EXPECT_EQ(java.calls()[0].args, (std::vector<std::string>{"Obj", "method"}));
    EXPECT_EQ(java.handlesObtained(), 1);
  }
  // The default side is back: the call is dropped with a log line.
  platform::android::findClass("X")->callStatic("m", {});
  EXPECT_TRUE(logs.contains("X.m"));
}

TEST_F(JavaBridge, JavaMessagesReachTheNamedTargetOnTheMainThreadNextFrame) {
  std::vector<std::string> got;
  platform::MessageTargets::add("Receiver", "onText", [&](const std::string& t) { got.push_back(t); });
  std::thread java([] { platform::android::sendMessage("Receiver", "onText", "hello"); });
  java.join();
  EXPECT_TRUE(got.empty());
  platform::Frame::runFrame();
  EXPECT_EQ(got, (std::vector<std::string>{"hello"}));
}

}  // namespace
