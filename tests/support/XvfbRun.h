#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace XvfbRun {

inline bool available() { return std::system("command -v Xvfb >/dev/null 2>&1") == 0; }

// Runs the tests of `filter` of this same program on a private Xvfb display, with
// `name`=`value` in their environment, and stops the server afterwards. True when the
// server started and the child exited with 0.
inline bool runInside(const std::string& filter, const char* name, const std::string& value) {
    int pipe[2];
    if (::pipe(pipe) != 0) return false;
    const pid_t xvfb = ::fork();
    if (xvfb == 0) {
        ::close(pipe[0]);
        const std::string fd = std::to_string(pipe[1]);
        ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x800x24",
                 "-nolisten", "tcp", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(pipe[1]);
    std::string display;
    char c;
    while (::read(pipe[0], &c, 1) == 1 && c != '\n') display += c;
    ::close(pipe[0]);
    int status = 1;
    if (!display.empty()) {
        const pid_t child = ::fork();
        if (child == 0) {
            ::setenv("DISPLAY", (":" + display).c_str(), 1);
            ::setenv("QT_QPA_PLATFORM", "xcb", 1);
            // No session bus on this display: one that refuses at once, not one launched for it.
            ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/session-bus", 1);
            ::setenv(name, value.c_str(), 1);
            // The child only draws; the X client libraries keep what they allocate until exit.
            ::setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
            ::execl("/proc/self/exe", "test", ("--gtest_filter=" + filter).c_str(),
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::waitpid(child, &status, 0);
    }
    ::kill(xvfb, SIGTERM);
    ::waitpid(xvfb, nullptr, 0);
    return !display.empty() && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace XvfbRun
