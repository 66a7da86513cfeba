/*
 * Checks that the queue returns values in the order they went in, also after it has run empty, and
 * that the array list's range constructor fills by steps.
 */
#include "Tarnwick/Queue.h"

#include <gtest/gtest.h>

#include "Tarnwick/ArrayList.h"

using Tarnwick::Queue;

TEST(OlderDeviceQueue, KeepsOrderAndRefillsAfterEmptying) {
    Queue<int> queue;
    EXPECT_TRUE(queue.isEmpty());
    EXPECT_FALSE(queue.peek());
    EXPECT_FALSE(queue.deQueue());
    for (int i : {1, 2, 3}) queue.enQueue(i);
    EXPECT_EQ(queue.peek(), 1);
    for (int i : {1, 2, 3}) EXPECT_EQ(queue.deQueue(), i);
    EXPECT_FALSE(queue.deQueue());
    EXPECT_TRUE(queue.isEmpty());
    queue.enQueue(4);
    EXPECT_EQ(queue.peek(), 4);
    EXPECT_FALSE(queue.isEmpty());
    queue.enQueue(5);
    EXPECT_EQ(queue.deQueue(), 4);
    EXPECT_EQ(queue.deQueue(), 5);
}

TEST(OlderDeviceQueue, LongQueueIsDestroyedWithoutRecursion) {
    Queue<int> queue;
    // A destructor that freed each element from inside the one before would nest half a million
    // calls here, so reaching the end of the test is the real check.
    for (int i = 0; i < 500000; ++i) queue.enQueue(i);
    EXPECT_EQ(queue.peek(), 0);
}

TEST(OlderDeviceArrayList, RangeConstructorFillsCountValues) {
    Tarnwick::ArrayList<double> list(1.0, 0.5, 3);
    EXPECT_EQ(list.values(), (std::vector<double>{1.0, 1.5, 2.0}));
    EXPECT_TRUE(Tarnwick::ArrayList<double>(0, 1, -2).values().empty());
}
