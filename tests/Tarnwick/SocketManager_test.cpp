#include "Tarnwick/SocketManager.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace {

// A device's worker may still ask for its socket while the exit destroys the statics: the
// socket manager outlives them.
TEST(TarnwickSocketManager, ASocketAskedForDuringTheExitIsHandedOut) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            // Registered before the manager is made, so it runs after the statics made later
            // are destroyed.
            std::atexit([] {
                auto socket = Tarnwick::SocketManager::sharedInstance().getUdpSocket(0);
                std::fputs(socket ? "handed out\n" : "none\n", stderr);
            });
            Tarnwick::SocketManager::sharedInstance().getUdpSocket(0);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "handed out");
}

}  // namespace
