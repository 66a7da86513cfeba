#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace ChildTest {

// Runs the test `name` of this same program in a child process with `variable`=1 in its
// environment (the child test runs only then), so that the child's exit is watched by
// the sanitizers. The child's wait status; -1 when it could not be started.
inline int run(const std::string& name, const char* variable) {
    const pid_t child = ::fork();
    if (child < 0) return -1;
    if (child == 0) {
        ::setenv(variable, "1", 1);
        ::execl("/proc/self/exe", "test", ("--gtest_filter=" + name).c_str(),
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    return ::waitpid(child, &status, 0) == child ? status : -1;
}

inline bool exitedCleanly(int status) {
    return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace ChildTest
