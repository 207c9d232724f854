/*
 * Checks two containers that may be changed while they are being walked. Both walk from the last
 * item to the first, so a removal can move the last item into the gap without skipping or
 * repeating one. ForeachContainer takes out items through a flag on the item, while ForeachList
 * acts on the value its callback returns. Tests record visits and removals as text and compare
 * their exact order.
 */
#include "framework/core/ForeachContainer.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/core/ForeachList.h"
#include "platform/core/Random.h"
#include "tests/support/GameTest.h"

namespace {
// The flag only marks the item; it leaves the container when the next walk reaches it.
struct Item : IAutoRemove {
  explicit Item(std::string n) : name(std::move(n)) {}
  bool autoRemove() const override { return flag; }
  void setAutoRemove(bool v) override { flag = v; }
  std::string name;
  bool flag = false;
};
using ItemPtr = std::shared_ptr<Item>;

class ForeachContainerTest : public testing_support::GameTest {
 protected:
  std::vector<std::string> events;
  // The first callback is run for items that stay and the second for items that leave, so events
  // shows which of the two an item received.
  ForeachContainer<ItemPtr> box{[this](ItemPtr& i) { events.push_back("each " + i->name); },
                                [this](ItemPtr& i) { events.push_back("remove " + i->name); }};
  ItemPtr add(const std::string& n) {
    auto i = std::make_shared<Item>(n);
    box.Add(i);
    return i;
  }
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (auto& i : box.getList()) out.push_back(i->name);
    return out;
  }
};
}  // namespace

// The walk visits c, then finds b flagged and moves c into its place, leaving a and c. c has
// already been visited, so moving it down repeats nothing. A flagged item gets the remove callback
// and no visit.
TEST_F(ForeachContainerTest, WalkTakesOutFlaggedItemsBySwappingTheLastIn) {
  add("a");
  add("b")->setAutoRemove(true);
  add("c");
  box.DoForeach();
  EXPECT_EQ(events, (std::vector<std::string>{"each c", "remove b", "each a"}));
  EXPECT_EQ(names(), (std::vector<std::string>{"a", "c"}));
}

TEST_F(ForeachContainerTest, WalkWithEveryItemFlaggedEmptiesTheContainer) {
  for (auto n : {"a", "b", "c"}) add(n)->setAutoRemove(true);
  box.DoForeach();
  EXPECT_EQ(events, (std::vector<std::string>{"remove c", "remove b", "remove a"}));
  EXPECT_EQ(box.Count(), 0);
}

TEST_F(ForeachContainerTest, ItemsAddedDuringTheWalkWaitForTheNextWalk) {
  // The callback has to name the container it is passed to, which does not exist yet. It goes
  // through this pointer, which is set to the real container before the walk.
  ForeachContainer<ItemPtr>* self = &box;
  int spawned = 0;
  ForeachContainer<ItemPtr> spawner(
      [&](ItemPtr& i) {
        events.push_back(i->name);
        if (spawned++ < 1) self->Add(std::make_shared<Item>("late"));
      },
      nullptr);
  self = &spawner;
  spawner.Add(std::make_shared<Item>("x"));
  spawner.DoForeach();
  EXPECT_EQ(events, (std::vector<std::string>{"x"}));
  spawner.DoForeach();
  // The late item sits at the end, so the second walk meets it first. The counter stops x and late
  // from adding more.
  EXPECT_EQ(events, (std::vector<std::string>{"x", "late", "x"}));
}

// A removal in mid-walk would shift items under the walk's index, so both calls only log an error.
// The item stays, no remove callback runs, and the walking state must be cleared afterwards.
TEST_F(ForeachContainerTest, RemoveAndRemoveAllAreRefusedDuringTheWalk) {
  auto a = add("a");
  add("b");
  ForeachContainer<ItemPtr>* self = &box;
  ForeachContainer<ItemPtr> inner(
      [&](ItemPtr& i) {
        self->Remove(i);
        self->RemoveAll();
      },
      [&](ItemPtr& i) { events.push_back("remove " + i->name); });
  self = &inner;
  inner.Add(a);
  inner.DoForeach();
  EXPECT_EQ(inner.Count(), 1);
  EXPECT_TRUE(events.empty());
  EXPECT_TRUE(logs.contains(platform::LogLevel::Error, "正在遍历，无法移除对象"));
  EXPECT_TRUE(logs.contains(platform::LogLevel::Error, "正在遍历，无法清理容器"));
  EXPECT_FALSE(inner.foreaching());
  inner.Remove(a);  // allowed again after the walk
  EXPECT_EQ(inner.Count(), 0);
  EXPECT_EQ(events, (std::vector<std::string>{"remove a"}));
}

TEST_F(ForeachContainerTest, RemoveTakesOutFirstEqualItemAndRemoveAllHandsEveryItemBack) {
  add("a");
  auto b = add("b");
  add("c");
  box.Remove(b);
  EXPECT_EQ(names(), (std::vector<std::string>{"a", "c"}));
  // Removing an absent item must not call the remove callback, so the events below hold b only
  // once.
  box.Remove(b);  // no longer there: nothing happens
  box.RemoveAll();
  EXPECT_EQ(events, (std::vector<std::string>{"remove b", "remove a", "remove c"}));
  EXPECT_EQ(box.Count(), 0);
}

TEST_F(ForeachContainerTest, ForeachWalksLastToFirstAndPredicateStopsAtTrue) {
  for (auto n : {"a", "b", "c"}) add(n);
  std::vector<std::string> seen;
  box.Foreach([&](ItemPtr& i) { seen.push_back(i->name); });
  EXPECT_EQ(seen, (std::vector<std::string>{"c", "b", "a"}));
  seen.clear();
  // A callback that returns bool ends the walk with true. b is still visited and a is not.
  box.Foreach([&](ItemPtr& i) {
    seen.push_back(i->name);
    return i->name == "b";
  });
  EXPECT_EQ(seen, (std::vector<std::string>{"c", "b"}));
}

TEST_F(ForeachContainerTest, RandomForeachVisitsCyclicallyFromARandomStart) {
  int visits = 0;
  box.RandomForeach([&](ItemPtr&) { return ++visits, false; });
  EXPECT_EQ(visits, 0);
  add("only");
  // The comma expression counts the visit and returns false, which means go on. A single item must
  // still be visited once and not again after wrapping round.
  box.RandomForeach([&](ItemPtr& i) { return ++visits, i->name != "only"; });
  EXPECT_EQ(visits, 1);
  for (auto n : {"b", "c", "d"}) add(n);
  std::vector<int> firsts(4, 0);
  for (int round = 0; round < 400; ++round) {
    std::vector<std::string> seen;
    box.RandomForeach([&](ItemPtr& i) { return seen.push_back(i->name), false; });
    ASSERT_EQ(seen.size(), 4u);
    auto list = names();
    size_t start = static_cast<size_t>(std::find(list.begin(), list.end(), seen[0]) - list.begin());
    // Once the first item is known the rest is fixed: starting at index 2 of 4, the order is 2, 3,
    // 0, 1.
    for (size_t k = 0; k < 4; ++k) ASSERT_EQ(seen[k], list[(start + k) % 4]);
    ++firsts[start];
  }
  // An even choice gives about 100 of the 400 rounds to each start, so 50 leaves wide room for
  // chance.
  for (int f : firsts) EXPECT_GT(f, 50);  // every position can come first
}

TEST(ForeachList, BreakStopsTheWalkAndRemoveSwapsTheLastIn) {
  ForeachList<std::string> list;
  list.assign({"a", "b", "c"});
  std::vector<std::string> seen;
  list.onForeach = [&](std::string& s) {
    seen.push_back(s);
    return s == "b" ? ForeachFunResult::Break : ForeachFunResult::Contine;
  };
  list.DoForeach();
  EXPECT_EQ(seen, (std::vector<std::string>{"c", "b"}));

  list.assign({"a", "b", "c", "d"});
  seen.clear();
  // d is last and simply drops off. When b goes, c moves into its place and is not visited again,
  // so four visits leave a and c.
  list.onForeach = [&](std::string& s) {
    seen.push_back(s);
    return s == "b" || s == "d" ? ForeachFunResult::Remove : ForeachFunResult::Contine;
  };
  list.DoForeach();
  EXPECT_EQ(seen, (std::vector<std::string>{"d", "c", "b", "a"}));
  EXPECT_EQ(list, (std::vector<std::string>{"a", "c"}));
}
