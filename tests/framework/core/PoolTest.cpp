/*
 * Checks a simple pool that keeps last-in, first-out stacks of shared objects, found either by
 * type or by a text key. A get pops the newest object, and an empty stack yields a new one unless
 * creation is turned off. Most tests use the shared instance, while the last builds its own Pool
 * to show that stacks are not shared between instances.
 */
#include "framework/core/Pool.h"

#include <gtest/gtest.h>

#include "tests/support/GameTest.h"

namespace {
struct Shot {
  int id = 0;
};
struct Mover {
  int id = 0;
};
}  // namespace

class PlainPool : public testing_support::GameTest {};

TEST_F(PlainPool, StacksHandOutTheNewestFirst) {
  auto& pool = Pool::Inst();
  for (int i = 1; i <= 3; ++i) {
    auto s = std::make_shared<Shot>();
    s->id = i;
    pool.put(s);
  }
  EXPECT_EQ(pool.get<Shot>()->id, 3);
  EXPECT_EQ(pool.get<Shot>()->id, 2);
  EXPECT_EQ(pool.get<Shot>()->id, 1);
  EXPECT_EQ(pool.get<Shot>()->id, 0);  // empty: made new
}

TEST_F(PlainPool, TextKeysAreSeparateFromTypesAndNeedNotCreate) {
  auto& pool = Pool::Inst();
  // Passing false asks only for a waiting object, so an empty stack gives null.
  EXPECT_EQ(pool.getByKey<Shot>("info", false), nullptr);
  auto s = std::make_shared<Shot>();
  s->id = 7;
  pool.putByKey("info", s);
  EXPECT_EQ(pool.get<Shot>(false), nullptr);
  EXPECT_EQ(pool.getByKey<Shot>("info", false), s);
}

TEST_F(PlainPool, AKeyUsedForAnotherTypeNeverHandsOutTheWrongType) {
  auto& pool = Pool::Inst();
  pool.putByKey("k", std::make_shared<Mover>());
  EXPECT_EQ(pool.getByKey<Shot>("k", false), nullptr);
  // The wrong object is discarded with a log line and not put back.
  EXPECT_EQ(logs.count("Pool: dropped an object"), 1);
}

TEST_F(PlainPool, ClearPassesEveryObjectAndPrivateInstancesAreApart) {
  Pool own;
  own.put(std::make_shared<Shot>());
  own.put(std::make_shared<Shot>());
  EXPECT_EQ(Pool::Inst().get<Shot>(false), nullptr);
  int cleared = 0;
  // Each removed object is passed to the callback once, which allows clean-up before the pool lets
  // go of it.
  own.clear<Shot>([&](std::shared_ptr<Shot>) { ++cleared; });
  EXPECT_EQ(cleared, 2);
  EXPECT_EQ(own.get<Shot>(false), nullptr);
  own.putByKey("x", std::make_shared<Shot>());
  own.clearByKey<Shot>("x");
  EXPECT_EQ(own.countOf("x"), 0u);
}
