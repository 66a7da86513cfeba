#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>

#include "FakeLinkedDevice.h"
#include "HardwareLink/QorManager.h"

using namespace Plendra;

namespace {

// The child: the process's link with a device, then an ordinary exit. A handler registered
// before the link was made runs after everything made later is torn down, and ticks the link
// as the DMX clock's thread does until the process is gone.
TEST(SharedLinkExit, ChildTicksTheLinkAfterTheStaticsAreGone) {
    if (!std::getenv("PLENDRA_LINK_EXIT_CHILD")) GTEST_SKIP() << "run by the exit test";
    std::atexit([] { QorManager::shared().onTimerTick(); });
    QorManager::shared().addDevice(std::make_shared<FakeLinkedDevice>(2));
    std::exit(0);
}

// The DMX clock may tick into the shared link while the program ends: the link outlives
// every static destructor (the sanitizers watch the child).
TEST(SharedLinkExit, TheSharedLinkLivesUntilTheProcessIsGone) {
    const pid_t child = ::fork();
    if (child == 0) {
        ::setenv("PLENDRA_LINK_EXIT_CHILD", "1", 1);
        ::execl("/proc/self/exe", "test",
                "--gtest_filter=SharedLinkExit.ChildTicksTheLinkAfterTheStaticsAreGone",
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ASSERT_GT(child, 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
}

}  // namespace
