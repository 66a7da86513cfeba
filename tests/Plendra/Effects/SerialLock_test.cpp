#include "Effects/SerialLock.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using Plendra::SerialLock;

TEST(SerialLockTest, RunsOnTheCallersThreadAndReturnsTheResult) {
    SerialLock lock("first", 1);
    const auto caller = std::this_thread::get_id();
    EXPECT_EQ(lock.sync([&] { return std::this_thread::get_id(); }), caller);
    EXPECT_FALSE(lock.isHeldByThisThread());
    lock.sync([&] { EXPECT_TRUE(lock.isHeldByThisThread()); });
}

#ifndef NDEBUG
// A serial queue entered synchronously from itself, or two queues taken in
// opposite orders, would deadlock: debug builds stop at once instead.
TEST(SerialLockDeathTest, ReentryAndWrongOrderAbort) {
    SerialLock effects("effects", 1);
    SerialLock controllers("controllers", 2);
    EXPECT_DEATH(effects.sync([&] { effects.sync([] {}); }), "entered again");
    EXPECT_DEATH(controllers.sync([&] { effects.sync([] {}); }), "out of order");
    effects.sync([&] { controllers.sync([] {}); });  // the right order is fine
}
#endif

}  // namespace
