#include <gtest/gtest.h>

#include <cstdlib>

#include "Wrapper/C/Qor_C_wrapper.h"
#include "support/ChildTest.h"

namespace {

// The child: a buffer its caller keeps until the process is gone, as the app's link to a
// device keeps its universe buffers.
TEST(QorCWrapperExit, ChildKeepsABufferUntilTheEnd) {
    if (!std::getenv("QOR_WRAPPER_EXIT_CHILD")) GTEST_SKIP() << "run by the exit test";
    Qor_initCWrapper();
    static const uint64_t held = Qor_DmxSecuredBuffer_init(512);
    if (Qor_DmxSecuredBuffer_getSize(held) != 512) std::_Exit(4);
    std::exit(0);
}

// The handle table outlives the static destructors: the objects callers still hold are
// not lost with it at exit, nor is a freed table left current (the leak check watches
// the child).
TEST(QorCWrapperExit, TheHandleTableLivesUntilTheProcessIsGone) {
    const int status =
        ChildTest::run("QorCWrapperExit.ChildKeepsABufferUntilTheEnd", "QOR_WRAPPER_EXIT_CHILD");
    EXPECT_TRUE(ChildTest::exitedCleanly(status)) << "status " << status;
}

}  // namespace
