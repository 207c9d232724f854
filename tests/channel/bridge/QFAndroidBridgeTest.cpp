/*
 * Checks the Android side of the bridge in both directions, with FakeJavaSide recording the calls
 * meant for Java. An outgoing command is wrapped as JSON by SdkBridge and arrives as the argument
 * of `receiveFromVessel`; it needs the Java handle, which Init obtains. An incoming text is
 * addressed to a game object and a method by name, and reaches the registered parser one frame
 * later.
 */
#include "channel/bridge/QFAndroidBridge.h"

#include <gtest/gtest.h>

#include "channel/bridge/AndroidBridge.h"
#include "channel/bridge/QFSdkMiddleware.h"
#include "channel/bridge/SdkBridge.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "tests/support/FakeJavaSide.h"
#include "tests/support/GameTest.h"

namespace {

using QFSDK::Reflecter::AndroidBridge;
using QFSDK::Reflecter::QFSdkMiddleware;
using Json = SdkBridge::Json;

class QFAndroidBridgeTest : public testing_support::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    QFSdkMiddleware::installBridge(std::make_shared<AndroidBridge>());
  }
  int objectsNamed(const std::string& name) {
    int n = 0;
    for (auto* root : platform::SceneManager::roots()) n += root->name() == name;
    return n;
  }
  testing_support::FakeJavaSide java;
};

TEST_F(QFAndroidBridgeTest, InitTwiceRegistersTheReceiverOnce) {
  QFAndroidBridge::Init(nullptr);
  QFAndroidBridge::Init(nullptr);
  auto receivers = java.callsOf("setReceiver");
  ASSERT_EQ(receivers.size(), 1u);
  EXPECT_EQ(receivers[0].className, QFAndroidBridge::kJavaClassName);
  // The object and method names that Java is told to address; the message test below sends to the
  // same pair.
  EXPECT_EQ(receivers[0].args, (std::vector<std::string>{"QFAndroidBridge", "android2vessel"}));
  EXPECT_EQ(objectsNamed("QFAndroidBridge"), 1);
  EXPECT_TRUE(logs.contains("QFAndroidBridge android inited."));
}

TEST_F(QFAndroidBridgeTest, BridgeStartAllowsTheGameBeforeInitReturns) {
  SdkBridge::init();
  // Checked without running a frame, so the permission has to be given inside init itself.
  EXPECT_TRUE(QFSdkMiddleware::isAllowStartGame);
  EXPECT_EQ(java.callsOf("setReceiver").size(), 1u);
}

TEST_F(QFAndroidBridgeTest, CommandsGoToTheJavaClass) {
  SdkBridge::init();
  SdkBridge::sendToSdk("/c/exitGame", nullptr);
  auto sent = java.callsOf("receiveFromVessel");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].args, (std::vector<std::string>{R"({"cmd":"/c/exitGame","data":null})"}));
}

TEST_F(QFAndroidBridgeTest, CommandsBeforeTheJavaHandleAreDroppedSilently) {
  QFAndroidBridge::sendToSdk("{}");
  EXPECT_TRUE(java.calls().empty());
  EXPECT_TRUE(logs.lines().empty());
}

TEST_F(QFAndroidBridgeTest, JavaMessageReachesTheParserOnTheMainThread) {
  SdkBridge::init();
  Json got;
  SdkBridge::registerCmd("/c/vexInfoResult", [&](const Json& j) { got = j; });
  java.sendToGame("QFAndroidBridge", "android2vessel", R"({"cmd":"/c/vexInfoResult","data":{"vexInfo":"{}"}})");
  EXPECT_TRUE(got.is_null());  // not inside the Java side's call
  // Delivery is queued for the next frame, which moves the text from the Java side's call to the
  // game's main thread.
  runFrames(1);
  EXPECT_EQ(got["vexInfo"], "{}");
}

TEST_F(QFAndroidBridgeTest, SecondComponentReleasesTheOldHandleAndRegistersAgain) {
  QFAndroidBridge::Init(nullptr);
  // Kept so that the comparison below can show that the static handle was replaced, not reused.
  auto first = QFAndroidBridge::qfVesselBridge;
  auto go = platform::GameObject::create("another");
  // Adding the component directly goes round the check that makes a second Init do nothing, so its
  // own duplicate handling runs.
  go->addComponent<QFAndroidBridge>();
  EXPECT_TRUE(logs.contains(platform::LogLevel::Error, "QFAndroidBridge duplicate create qfVesselBridge."));
  EXPECT_NE(QFAndroidBridge::qfVesselBridge, first);
  EXPECT_EQ(java.callsOf("setReceiver").size(), 2u);
  EXPECT_EQ(java.handlesObtained(), 2);
}

}  // namespace
