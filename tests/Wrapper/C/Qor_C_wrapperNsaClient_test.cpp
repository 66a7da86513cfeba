/*
 * Compiles a plain C client against the wrapper headers with gcc, links it to the built library,
 * runs it and checks the show file it writes. Each tool run sets ok, and a failed compile or
 * client run ends the test, because the later steps need their result.
 */
#include <gtest/gtest.h>

#include <string>

#include "support/Qor_ToolRunner.h"
#include "support/ToolRun.h"

namespace {

// The client loads the library into its own process, so it is built with the same sanitizer as
// this test to have a matching runtime.
std::string sanitizerFlags() {
#if defined(__SANITIZE_ADDRESS__)
    return " -fsanitize=address,undefined";
#elif defined(__SANITIZE_THREAD__)
    return " -fsanitize=thread";
#else
    return "";
#endif
}

TEST(QorCWrapperNsaClient, CClientWritesAShowXmllintAccepts) {
    if (!toolAvailable("gcc") || !toolAvailable("xmllint"))
        GTEST_SKIP() << "gcc or xmllint missing";
    Qor_ToolRunner::TempDir dir;
    const std::string program = dir.file("nsa_client");
    const std::string xml = dir.file("show.xml");
    bool ok = false;
    std::string output =
        runTool("gcc -std=c11 -Wall -Wextra -Werror" + sanitizerFlags() + " -I" + QOR_SOURCE_DIR +
                    "/source/Wrapper/C " + QOR_SOURCE_DIR +
                    "/tests/Wrapper/C/client/qor_c_nsa_client.c -o " + program + " " +
                    QOR_BUILD_DIR + "/libQorvane.so -Wl,-rpath," + QOR_BUILD_DIR + " 2>&1",
                &ok);
    ASSERT_TRUE(ok) << output;
    output = runTool("ASAN_OPTIONS=detect_leaks=1 " + program + " " + xml + " 2>&1", &ok);
    ASSERT_TRUE(ok) << output;
    // The same document on standard output, names escaped.
    EXPECT_NE(output.find("<?xml version=\"1.0\""), std::string::npos) << output;
    EXPECT_NE(output.find("C client &lt;show&gt;"), std::string::npos) << output;
    output = runTool("xmllint --noout " + xml + " 2>&1", &ok);
    EXPECT_TRUE(ok) << output;
    output = runTool("xmllint --xpath 'count(//tca)' " + xml + " 2>&1", &ok);
    EXPECT_TRUE(ok) << output;
    // xmllint ends the count with a newline, so the first character is compared.
    EXPECT_EQ(output.substr(0, 1), "1") << output;
}

}  // namespace
