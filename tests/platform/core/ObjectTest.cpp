/*
 * Checks that a Ptr turns false when its object is marked destroyed or freed, and that using it
 * afterwards is reported. The handle does not keep the object alive: the tests hold the shared_ptr
 * themselves and choose when it ends. Testing a handle is silent, while going through a dead one
 * logs an error before the null is used.
 */
#include "platform/core/Object.h"

#include <gtest/gtest.h>

#include "platform/core/Log.h"

using platform::Object;
using platform::Ptr;

namespace {
struct Thing : Object {
  using Object::Object;
  int value = 7;
};
}  // namespace

TEST(Ptr, ReadsFalseOnceObjectIsDestroyedWhileMemoryIsHeld) {
  auto owner = std::make_shared<Thing>("a");
  Ptr<Thing> p(owner);
  EXPECT_TRUE(p);
  EXPECT_EQ(p->value, 7);
  // The owner still holds the memory here, so the mark alone has to turn the handle false.
  owner->markDestroyed();
  EXPECT_FALSE(p);
  EXPECT_EQ(p.get(), nullptr);
  EXPECT_EQ(p.lock(), nullptr);
}

TEST(Ptr, ReadsFalseOnceOwnerFreesObject) {
  auto owner = std::make_shared<Thing>();
  // The handle is converted to the base type and the conversion must still follow the same owner.
  Ptr<Object> p = Ptr<Thing>(owner);
  owner.reset();
  EXPECT_FALSE(p);
}

TEST(Ptr, FromRawPointerAndCastBetweenTypes) {
  auto owner = std::make_shared<Thing>("b");
  Object* raw = owner.get();
  auto p = Ptr<Object>::from(raw);
  ASSERT_TRUE(p);
  auto t = platform::ptrCast<Thing>(p);
  ASSERT_TRUE(t);
  EXPECT_EQ(t->name(), "b");
  EXPECT_FALSE(Ptr<Thing>::from(nullptr));
}

TEST(Object, InstanceIdsAreUnique) {
  Thing a, b;
  EXPECT_NE(a.instanceId(), b.instanceId());
}

TEST(Ptr, DereferencingAGoneHandleLogsTheTypeAndTheFixFirst) {
  platform::LogCapture logs;
  auto owner = std::make_shared<Thing>("t");
  Ptr<Thing> p(owner);
  EXPECT_EQ(p->value, 7);
  EXPECT_FALSE(logs.contains(platform::LogLevel::Error, "used after destroy"));
  owner->markDestroyed();
  // Called by name so that the null can be compared, where p->value would read through it.
  EXPECT_EQ(p.operator->(), nullptr);  // what p->value would then read through
  EXPECT_EQ(logs.count("Ptr<Thing> used after destroy: test the handle first"), 1);
  EXPECT_FALSE(p);  // testing the handle says nothing
  // Still one, so neither the test of the handle nor an earlier valid use added a message.
  EXPECT_EQ(logs.count("used after destroy"), 1);
}

TEST(PtrDeathTest, UseAfterDestroyNamesTheFixBeforeTheCrash) {
  auto owner = std::make_shared<Thing>("t");
  Ptr<Thing> p(owner);
  owner.reset();
  // The statement runs in a child process, which must die with this text on its error output; this
  // process carries on.
  EXPECT_DEATH(p->value = 1, "Ptr<Thing> used after destroy: test the handle first");
}
