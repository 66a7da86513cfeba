#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "HardwareLink/QorManager.h"
#include "Plendra/HardwareLink/FakeLinkedDevice.h"
#include "support/ChildTest.h"
#include "support/TestAppModels.h"

using namespace Plendra;

namespace {

// The child: the process's link with a device, then an ordinary exit. A handler registered
// before the link was made runs after everything made later is torn down, and ticks the link
// as the DMX clock's thread does until the process is gone.
TEST(SharedLinkExit, ChildTicksTheLinkAfterTheStaticsAreGone) {
    if (!std::getenv("PLENDRA_LINK_EXIT_CHILD")) GTEST_SKIP() << "run by the exit test";
    PlendraTest::appModels();
    std::atexit([] { QorManager::shared().onTimerTick(); });
    QorManager::shared().addDevice(std::make_shared<FakeLinkedDevice>(2));
    std::exit(0);
}

// The DMX clock may tick into the shared link while the program ends: the link outlives
// every static destructor (the sanitizers watch the child).
TEST(SharedLinkExit, TheSharedLinkLivesUntilTheProcessIsGone) {
    const int status = ChildTest::run("SharedLinkExit.ChildTicksTheLinkAfterTheStaticsAreGone",
                                      "PLENDRA_LINK_EXIT_CHILD");
    EXPECT_TRUE(ChildTest::exitedCleanly(status)) << "status " << status;
}

}  // namespace
