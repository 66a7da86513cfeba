#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

extern char** environ;

// A writer killed part-way, as a crash or a kill of the app leaves its work: a test of this
// same program runs in a child process (only when `variable` is set in its environment, to
// `value`), which the test then kills with SIGKILL at the moment it chooses.
class KilledWriter {
public:
    KilledWriter(const std::string& test, const char* variable, const std::string& value = "1") {
        // Made before the fork: the child only calls exec.
        const std::string filter = "--gtest_filter=" + test;
        const std::string mark = std::string(variable) + "=" + value;
        std::vector<char*> env;
        for (char** e = environ; *e; ++e) env.push_back(*e);
        env.push_back(const_cast<char*>(mark.c_str()));
        env.push_back(nullptr);
        char* argv[] = {const_cast<char*>("test"), const_cast<char*>(filter.c_str()), nullptr};
        m_child = ::fork();
        if (m_child == 0) {
            ::execve("/proc/self/exe", argv, env.data());
            ::_exit(127);
        }
    }
    ~KilledWriter() { kill(); }
    KilledWriter(const KilledWriter&) = delete;
    KilledWriter& operator=(const KilledWriter&) = delete;

    bool started() const { return m_child > 0; }
    // Kills and reaps the child; true when the kill ended it (it had not exited already).
    bool kill() {
        if (m_child <= 0) return false;
        ::kill(m_child, SIGKILL);
        int status = 0;
        const bool reaped = ::waitpid(m_child, &status, 0) == m_child;
        m_child = -1;
        return reaped && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }

private:
    pid_t m_child = -1;
};
