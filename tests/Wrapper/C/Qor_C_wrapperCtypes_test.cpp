/*
 * Loads the built library into Python through ctypes, in a network namespace, and looks for fixed
 * lines in the client's output: handles, start and end results, and the text for error 68.
 * Standard error is merged in, so a failed check prints the whole run.
 */
#include <gtest/gtest.h>

#include <string>

#include "support/Network/TestNetNamespace.h"
#include "support/ToolRun.h"

namespace {

// The library loaded by python3's ctypes inside a namespace of its own, so that the
// enumeration's probes stay there.
class QorCWrapperCtypes : public NetNamespaceTest {};

// Shell prefix for a build with the address sanitizer: its runtime must come first in a process
// whose own binary lacks it.
std::string preload() {
#if defined(__SANITIZE_ADDRESS__)
    return "ASAN_OPTIONS=detect_leaks=0 LD_PRELOAD=\"$(gcc -print-file-name=libasan.so) "
           "$(gcc -print-file-name=libubsan.so)\" ";
#else
    return "";
#endif
}

TEST_F(QorCWrapperCtypes, CallbacksOnALibraryThreadAndThe68Text) {
#if defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the interpreter is not built for the thread sanitizer";
#endif
    // A new namespace starts with its loopback down.
    ASSERT_TRUE(ns->ip("link set lo up"));
    bool ok = false;
    const std::string output =
        runTool(preload() + "timeout 120 ip netns exec " + ns->name() + " /usr/bin/python3 " +
                    QOR_SOURCE_DIR + "/tests/Wrapper/C/client/qor_ctypes_client.py " +
                    QOR_BUILD_DIR + "/libQorvane.so 2>&1",
                &ok);
    EXPECT_TRUE(ok) << output;
    EXPECT_NE(output.find("handles 2 3\n"), std::string::npos) << output;
    EXPECT_NE(output.find("started 1\n"), std::string::npos) << output;
    EXPECT_NE(output.find("end 0 library-thread"), std::string::npos) << output;
    EXPECT_NE(output.find("open 0 error 68\n"), std::string::npos) << output;
    EXPECT_NE(output.find("description [MVTR] Invalid handle\n"), std::string::npos) << output;
    EXPECT_NE(output.find("error : [MVTR] Invalid handle"), std::string::npos) << output;
}

}  // namespace
