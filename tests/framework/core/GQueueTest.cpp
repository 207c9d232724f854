/*
 * Drives one circular queue through both of its modes and checks order, capacity and refusal after
 * each phase. A growing queue enlarges when an item would take its last slot, so it holds one less
 * than max() before growing, while a fixed queue fills every slot and then refuses. The tests fill
 * a queue, read its counters and then drain it, because only the drained sequence shows whether a
 * growth or a wrap disturbed the order.
 */
#include "framework/core/GQueue.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {
template <class T>
std::vector<T> drain(GQueue<T>& q) {
  // Loops on size() and not on the returned value, since a dequeue from an empty queue gives a
  // default T that could equal a stored item.
  std::vector<T> out;
  while (q.size() > 0) out.push_back(q.dequeue());
  return out;
}
}  // namespace

TEST(GQueue, DefaultQueueHolds127BeforeGrowingByHalf) {
  GQueue<int> q;
  EXPECT_EQ(q.max(), 128);
  for (int i = 0; i < 127; ++i) ASSERT_TRUE(q.enqueue(i));
  EXPECT_EQ(q.max(), 128);
  EXPECT_TRUE(q.enqueue(127));  // the 128th item grows first
  EXPECT_EQ(q.max(), 192);
  EXPECT_EQ(q.size(), 128);
  for (int i = 128; i < 191; ++i) q.enqueue(i);
  EXPECT_EQ(q.max(), 192);
  q.enqueue(191);
  EXPECT_EQ(q.max(), 288);
  std::vector<int> got = drain(q);
  ASSERT_EQ(got.size(), 192u);
  for (int i = 0; i < 192; ++i) ASSERT_EQ(got[static_cast<size_t>(i)], i);
}

TEST(GQueue, CapacitiesGrowByWholeNumberHalf) {
  GQueue<int> q(16, true);
  std::vector<int> caps;
  for (int i = 0; i < 60; ++i) {
    q.enqueue(i);
    // Records a capacity only when it changes. Each step adds half rounded down: 16+8=24,
    // 24+12=36, 36+18=54, 54+27=81, and 81 is enough for the remaining items.
    if (caps.empty() || caps.back() != q.max()) caps.push_back(q.max());
  }
  EXPECT_EQ(caps, (std::vector<int>{16, 24, 36, 54, 81}));
}

TEST(GQueue, FixedQueueRefusesWhenFullAndWrapsAfterDequeue) {
  GQueue<int> q(4, false);
  for (int i = 1; i <= 4; ++i) EXPECT_TRUE(q.enqueue(i));
  EXPECT_FALSE(q.enqueue(5));
  EXPECT_EQ(q.size(), 4);
  EXPECT_EQ(q.dequeue(), 1);
  EXPECT_TRUE(q.enqueue(5));  // goes to slot 0
  EXPECT_EQ(q.max(), 4);
  EXPECT_EQ(q.indexOf(3), 5);
  EXPECT_EQ(drain(q), (std::vector<int>{2, 3, 4, 5}));
}

TEST(GQueue, GrowthWhileWrappedKeepsOrder) {
  GQueue<int> q(4, true);
  for (int i = 1; i <= 3; ++i) q.enqueue(i);
  EXPECT_EQ(q.max(), 4);
  EXPECT_EQ(q.dequeue(), 1);
  EXPECT_EQ(q.dequeue(), 2);
  q.enqueue(4);
  q.enqueue(5);  // tail wrapped to the front, head in the middle
  EXPECT_EQ(q.max(), 4);
  EXPECT_EQ(q.indexOf(2), 5);
  q.enqueue(6);  // grows while wrapped
  EXPECT_EQ(q.max(), 6);
  EXPECT_EQ(drain(q), (std::vector<int>{3, 4, 5, 6}));
}

TEST(GQueue, EmptyAndOutOfRangeReadsGiveDefaults) {
  GQueue<std::string> q(3, false);
  EXPECT_EQ(q.dequeue(), "");
  EXPECT_EQ(q.peek(), "");
  q.enqueue("a");
  EXPECT_EQ(q.peek(), "a");
  EXPECT_EQ(q.indexOf(0), "a");
  EXPECT_EQ(q.indexOf(1), "");
  EXPECT_EQ(q.indexOf(-1), "");
  q.clear();
  EXPECT_EQ(q.size(), 0);
  EXPECT_EQ(q.peek(), "");
  EXPECT_TRUE(q.enqueue("b"));
  EXPECT_EQ(q.dequeue(), "b");
}

TEST(GQueue, TinyGrowingQueuesStillAccept) {
  // Half of 0 or 1 is 0 in whole numbers, so growth by half alone would leave these capacities
  // where they are.
  for (int cap : {0, 1}) {
    GQueue<int> q(cap, true);
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(q.enqueue(i)) << cap;
    EXPECT_EQ(drain(q), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9})) << cap;
  }
}
