/*
 * Crashes a forked child on purpose and checks from the parent what the installed handler left on
 * disk. The report is found through XDG_STATE_HOME, which only the child sets, and its crashing
 * address is then resolved by addr2line.
 */
#include "Shell/CrashHandler.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace Plendra;
namespace fs = std::filesystem;

// C linkage keeps the name unmangled for the comparison at the end, noinline keeps the faulting
// store inside this function, and no sanitizer check comes before the signal.
extern "C" __attribute__((noinline, no_sanitize("address", "undefined"))) void
plendraTestCrashingFunction(volatile int* where) {
    *where = 42;
}

TEST(CrashHandler, ChildsSegfaultLeavesAnOwnerOnlyBacktraceThatAddr2lineReads) {
    const fs::path state =
        fs::temp_directory_path() / ("plendra-crash-" + std::to_string(getpid()));
    fs::remove_all(state);
    const pid_t child = fork();
    if (child == 0) {
        setenv("XDG_STATE_HOME", state.c_str(), 1);
        // Codes 3 and 4 are normal exits, so either one fails the WIFSIGNALED check below.
        if (CrashHandler::install().empty()) _exit(3);
        // Unmapped, but not null, so only the signal notices.
        volatile int* nowhere = reinterpret_cast<volatile int*>(uintptr_t{16});
        plendraTestCrashingFunction(nowhere);
        _exit(4);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the signal still ends the process";
    EXPECT_EQ(WTERMSIG(status), SIGSEGV);

    const fs::path folder = state / "Plendra" / "crashes";
    ASSERT_TRUE(fs::is_directory(folder));
    fs::path report;
    for (const auto& entry : fs::directory_iterator(folder)) report = entry.path();
    ASSERT_FALSE(report.empty());
    struct stat info {};
    ASSERT_EQ(stat(report.c_str(), &info), 0);
    // The mask drops the file type bits that st_mode also holds.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    std::ifstream in(report);
    std::string line, module, offset;
    while (std::getline(in, line))
        if (line.rfind("pc ", 0) == 0) {
            std::istringstream words(line.substr(3));
            words >> module >> offset;
        }
    ASSERT_FALSE(offset.empty()) << "no crashing address in the report";
    const std::string command = "addr2line -f -e " + module + " " + offset;
    FILE* pipe = popen(command.c_str(), "r");
    char name[512] = {};
    ASSERT_TRUE(pipe && fgets(name, sizeof name, pipe));
    pclose(pipe);
    // Only the first output line is read: with -f that is the function name, newline included.
    EXPECT_EQ(std::string(name), "plendraTestCrashingFunction\n");
    fs::remove_all(state);
}
