/*
 * Handlers are registered under a target name and a method name, and a message reaches them by one
 * of two routes. Called here from a second thread, send takes effect during the next frame on the
 * test's own thread, while deliver runs the handler at once and returns whether one was found. A
 * handler tied to an owner stops receiving once that owner is destroyed.
 */
#include "platform/scene/MessageTargets.h"

#include <thread>

#include <gtest/gtest.h>

#include "platform/core/Frame.h"
#include "platform/scene/GameObject.h"
#include "tests/support/GameTest.h"

using namespace platform;

using MessageTargetsTest = testing_support::GameTest;

TEST_F(MessageTargetsTest, SendFromAnyThreadReachesTheHandlerOnTheNextFrame) {
  std::string got;
  std::thread::id ranOn;
  MessageTargets::add("QFAndroidBridge", "android2vessel", [&](const std::string& t) {
    got = t;
    ranOn = std::this_thread::get_id();
  });
  // The join means send has returned before the check below, so the empty string shows a queued
  // message and not a lost race.
  std::thread([] { MessageTargets::send("QFAndroidBridge", "android2vessel", "{\"cmd\":\"x\"}"); }).join();
  EXPECT_EQ(got, "");
  runFrames(1);
  EXPECT_EQ(got, "{\"cmd\":\"x\"}");
  EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST_F(MessageTargetsTest, UnknownTargetsAndDestroyedOwnersDropTheMessage) {
  auto go = GameObject::create("bridge");
  int calls = 0;
  MessageTargets::add("bridge", "m", [&](const std::string&) { ++calls; }, Ptr<Object>(go));
  EXPECT_TRUE(MessageTargets::deliver("bridge", "m", ""));
  GameObject::destroy(go.get());
  EXPECT_FALSE(MessageTargets::deliver("bridge", "m", ""));
  EXPECT_FALSE(MessageTargets::deliver("nobody", "m", ""));
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(logs.contains(LogLevel::Warning, "message to nobody.m dropped"));
}

TEST_F(MessageTargetsTest, AThrowingHandlerIsLogged) {
  MessageTargets::add("a", "b", [](const std::string&) { throw std::runtime_error("bad text"); });
  // True says a handler was found, even though it threw; the exception ends in the log.
  EXPECT_TRUE(MessageTargets::deliver("a", "b", "x"));
  EXPECT_TRUE(logs.contains(LogLevel::Error, "bad text"));
}
