#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

// A tool started inside a test's own network namespace ("ip netns exec"),
// bounded by "timeout", with its output kept in files of a private folder.
// It is stopped (and the folder removed) with the object.
class NamespaceProcess {
public:
    // Starts program with arguments in the namespace for at most lifetimeSeconds.
    // The output goes into folder (made by makeFolder, owned from now on), or a new one.
    NamespaceProcess(const std::string& namespaceName, const std::vector<std::string>& command,
                     unsigned lifetimeSeconds, const std::string& folder = std::string());
    ~NamespaceProcess();
    NamespaceProcess(const NamespaceProcess&) = delete;
    NamespaceProcess& operator=(const NamespaceProcess&) = delete;

    bool isStarted() const { return _pid > 0; }
    // A private folder for the tool's own files; it exists before the tool starts.
    static std::string makeFolder();
    const std::string& folder() const { return _folder; }
    std::string output() const;
    std::string errors() const;
    // Waits until the error output holds text, at most timeOutMs; false if it never does
    // or the tool ended.
    bool waitForError(const std::string& text, unsigned timeOutMs);
    // Sends the signal and waits for the end (at most 5 s, then SIGKILL).
    void stop(int signal);

    static bool haveProgram(const std::string& name);

private:
    // True once the tool has ended (it is then reaped).
    bool pEnded();

    std::string _folder;
    pid_t _pid = -1;
};
