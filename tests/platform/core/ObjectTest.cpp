#include "platform/core/Object.h"

#include <gtest/gtest.h>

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
  owner->markDestroyed();
  EXPECT_FALSE(p);
  EXPECT_EQ(p.get(), nullptr);
  EXPECT_EQ(p.lock(), nullptr);
}

TEST(Ptr, ReadsFalseOnceOwnerFreesObject) {
  auto owner = std::make_shared<Thing>();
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
