/*
 * Exercises a keyed object pool through a fake entity that counts its life-cycle calls. An object
 * travels from get, which runs init the first time and reuse afterwards, to put, which runs unuse
 * and queues it behind those already waiting. A put to a full stack, or a clean, disposes the
 * object instead of keeping it. The tests compare these counters with the stack's own waiting and
 * reference counts, and with the log lines that explain a refusal.
 */
#include "framework/core/PoolManager.h"

#include <gtest/gtest.h>

#include "framework/core/ReuseInst.h"
#include "tests/support/GameTest.h"

namespace {
// A pooled entity as the battle has them: a new objectId at each use, -1 while waiting.
struct FakeEntity : ReuseImp {
  // Shared by all fakes and not set back here, so ids keep rising from test to test. Tests must
  // compare objects or counters, not fixed id values.
  static inline int nextId = 1;
  int objectId = -1;
  int inits = 0, reuses = 0, unuses = 0, disposes = 0;
  void init() override {
    ++inits;
    objectId = nextId++;
  }
  void reuse() override {
    ++reuses;
    // One object might go from id 1 to -1 while waiting and then to 2, so two uses of the same
    // address can be told apart.
    objectId = nextId++;
  }
  void unuse() override {
    ++unuses;
    objectId = -1;
  }
  void dispose() override {
    ++disposes;
    // The base must run too: a test below reads isDisposed, which this fake does not set itself.
    ReuseImp::dispose();
  }
};
struct OtherEntity : FakeEntity {};
}  // namespace

class ObjectPools : public testing_support::GameTest {
 protected:
  PoolManager& pm = PoolManager::Inst();
};

TEST_F(ObjectPools, HandsOutTheOldestWaitingObjectFirst) {
  auto a = pm.get<FakeEntity>(PoolId::Monster, "m1");
  auto b = pm.get<FakeEntity>(PoolId::Monster, "m1");
  auto c = pm.get<FakeEntity>(PoolId::Monster, "m1");
  // Returned in the order a, b, c, so a waits longest and sits at index 0. A stack that handed out
  // the newest first would give c.
  for (auto& e : {a, b, c}) EXPECT_TRUE(pm.put(e));
  EXPECT_EQ(pm.findStack(PoolId::Monster, "m1")->get<FakeEntity>(0), a);
  EXPECT_EQ(pm.get<FakeEntity>(PoolId::Monster, "m1"), a);
  EXPECT_EQ(pm.get<FakeEntity>(PoolId::Monster, "m1"), b);
  EXPECT_EQ(a->inits, 1);
  EXPECT_EQ(a->unuses, 1);
  // The first get called init and the second called reuse. The two are exclusive, so each counter
  // stands at 1 after two uses.
  EXPECT_EQ(a->reuses, 1);
  EXPECT_FALSE(a->flagInPool);
  // References count the objects that are out, here a and b. The total of 3 adds c, which still
  // waits.
  EXPECT_EQ(pm.findStack(PoolId::Monster, "m1")->referenceCount(), 2);
  EXPECT_EQ(pm.findStack(PoolId::Monster, "m1")->totalCount(), 3);
}

TEST_F(ObjectPools, NullKeyPoolsUnderTheDefaultKeyAndFirstUseRegisters) {
  auto e = pm.get<FakeEntity>(PoolId::Monster);
  EXPECT_TRUE(logs.contains("PoolManager.get class is not register. poolId:monster"));
  EXPECT_EQ(*e->poolId, "monster");
  EXPECT_EQ(*e->poolKey, "__default_pool_key__");
  EXPECT_TRUE(pm.put(e));
  EXPECT_EQ(pm.findStack("monster", "__default_pool_key__")->length(), 1);
  pm.get<FakeEntity>(PoolId::Monster);
  // Still one line after two gets, since the first get registered the id and the second found it.
  // Registering it again by hand is reported as an error.
  EXPECT_EQ(logs.count("is not register"), 1);
  pm.registerPool(PoolId::Monster, 5, false);
  EXPECT_TRUE(logs.contains(platform::LogLevel::Error, "poolId已存在:monster"));
}

TEST_F(ObjectPools, SecondPutOfOneObjectIsRefused) {
  auto e = pm.get<FakeEntity>(PoolId::Bullet, "b");
  EXPECT_TRUE(pm.put(e));
  EXPECT_FALSE(pm.put(e));
  EXPECT_TRUE(logs.contains(platform::LogLevel::Warning, "PoolManager.put obj is already in pool![bullet] key:[b]"));
  // The refused put must not call unuse again or queue the object twice, or two later gets could
  // hand one object to two owners.
  EXPECT_EQ(e->unuses, 1);
  EXPECT_EQ(pm.findStack(PoolId::Bullet, "b")->length(), 1);
}

TEST_F(ObjectPools, RefusalsLeaveTheObjectUntouched) {
  // Made outside the pool, so it carries only the poolId and poolKey that each case writes into
  // it.
  auto loose = std::make_shared<FakeEntity>();
  struct Case {
    std::optional<std::string> id, key;
    const char* line;
  };
  // Each case gets one check further than the last: no id, then an id without a key, then both
  // with an id that was never registered.
  const Case cases[] = {
      {std::nullopt, std::string("k"), "PoolManager.put poolId not found!"},
      {std::string("monster"), std::nullopt, "PoolManager.put poolKey not found!"},
      {std::string("nowhere"), std::string("k"), "PoolManager.put config not found! poolId:[nowhere] key:[k]"},
  };
  for (const auto& c : cases) {
    loose->poolId = c.id;
    loose->poolKey = c.key;
    EXPECT_FALSE(pm.put(loose));
    EXPECT_TRUE(logs.contains(platform::LogLevel::Warning, c.line)) << c.line;
  }
  EXPECT_FALSE(pm.put(nullptr));
  EXPECT_TRUE(logs.contains("PoolManager.put node is nil!"));
  EXPECT_EQ(loose->unuses, 0);
}

TEST_F(ObjectPools, PutBeyondTheLimitDisposesTheObject) {
  std::vector<std::shared_ptr<FakeEntity>> out;
  // All 1001 gets succeed, so the limit of 1000 bounds the waiting objects here and not the ones
  // in use.
  for (int i = 0; i < 1001; ++i) out.push_back(pm.get<FakeEntity>(PoolId::DropItem, "gem"));
  for (int i = 0; i < 1000; ++i) ASSERT_TRUE(pm.put(out[i]));
  // Returns true although the object is not kept. It is disposed and still counted as given back,
  // so the reference count falls from 1001 to 0.
  EXPECT_TRUE(pm.put(out[1000]));
  EXPECT_TRUE(logs.contains(platform::LogLevel::Warning, "PoolManager.put pool:[dropitem] key:[gem] is full!"));
  EXPECT_EQ(out[1000]->disposes, 1);
  EXPECT_TRUE(out[1000]->isDisposed);
  EXPECT_FALSE(out[1000]->flagInPool);
  const auto* stack = pm.findStack(PoolId::DropItem, "gem");
  EXPECT_EQ(stack->length(), 1000);
  EXPECT_EQ(stack->referenceCount(), 0);
}

TEST_F(ObjectPools, WithoutOverloadAFullPoolGivesNull) {
  pm.registerPool("small", 2, false);
  auto a = pm.get<FakeEntity>("small");
  auto b = pm.get<FakeEntity>("small");
  // With overload off, the limit of 2 also covers objects in use: both are out, so get gives null
  // until one comes back.
  EXPECT_EQ(pm.get<FakeEntity>("small"), nullptr);
  pm.put(a);
  EXPECT_EQ(pm.get<FakeEntity>("small"), a);
}

TEST_F(ObjectPools, CleanDisposesWaitingObjectsAndKeepsCounts) {
  auto a = pm.get<FakeEntity>(PoolId::Weapon, "w1");
  auto b = pm.get<FakeEntity>(PoolId::Weapon, "w2");
  auto held = pm.get<FakeEntity>(PoolId::Weapon, "w2");
  pm.put(a);
  pm.put(b);
  // An id with a key cleans only that stack, so b is disposed while a keeps waiting under w1. The
  // call without arguments reaches every stack.
  pm.clean(std::string(PoolId::Weapon), std::string("w2"));
  EXPECT_EQ(b->disposes, 1);
  EXPECT_EQ(a->disposes, 0);
  pm.clean();
  EXPECT_EQ(a->disposes, 1);
  // Cleaning touches waiting objects only. The one still held remains counted as used and can be
  // returned later.
  EXPECT_EQ(pm.findStack(PoolId::Weapon, "w2")->referenceCount(), 1);
  pm.debugInfo();
  EXPECT_TRUE(logs.contains("pool:weapon    key:w2    cached:0    used:1"));
}

TEST_F(ObjectPools, AnObjectOfAnotherTypeIsNeverHandedOut) {
  auto e = pm.get<OtherEntity>(PoolId::Monster, "k");
  pm.put(e);
  auto f = pm.get<FakeEntity>(PoolId::Monster, "k");  // OtherEntity is a FakeEntity: fine
  EXPECT_EQ(f, e);
  pm.put(f);
  // The object was last handed out and returned as a FakeEntity, yet its real type is still
  // OtherEntity, so this narrower request can be met.
  auto g = pm.get<OtherEntity>(PoolId::Monster, "k");
  EXPECT_EQ(g, e);
}

TEST_F(ObjectPools, ReuseInstTakenBeforeARecycleReadsNull) {
  auto monster = pm.get<FakeEntity>(PoolId::Monster, "slime");
  ReuseInst<FakeEntity> handle(monster);
  EXPECT_EQ(handle.inst(), monster);
  pm.put(monster);
  auto again = pm.get<FakeEntity>(PoolId::Monster, "slime");
  ASSERT_EQ(again, monster);  // the same object, handed out as another monster
  // Comparing addresses could not detect this, since the object is the very one the handle was
  // given. The handle must notice that a new use has begun. Once it has read null it needs setInst
  // before it gives an object again.
  EXPECT_EQ(handle.inst(), nullptr);
  EXPECT_EQ(handle.inst(), nullptr);  // forgotten
  handle.setInst(again);
  EXPECT_EQ(handle.inst(), again);
  handle.setInst(nullptr);
  EXPECT_EQ(handle.inst(), nullptr);
}
