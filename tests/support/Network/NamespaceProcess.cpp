/*
 * Launches a command in a named network namespace as a child process whose two output streams go
 * to files in a folder, read afresh at each call. The shared state is _pid: positive while a child
 * has not been reaped, otherwise -1. Both pEnded and stop reset it on reaping, so a later signal
 * cannot hit a process that reuses the number. The destructor ends the child before it removes the
 * folder the child writes to.
 */
#include "support/Network/NamespaceProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace {
std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}
}  // namespace

bool NamespaceProcess::haveProgram(const std::string& name) {
    return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

// mkdtemp writes the chosen name over the X's, so it needs a writable buffer. On failure the
// result is empty, and the constructor then starts nothing.
std::string NamespaceProcess::makeFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "qor-nsproc-XXXXXX").string();
    const char* made = mkdtemp(pattern.data());
    return made ? made : "";
}

NamespaceProcess::NamespaceProcess(const std::string& namespaceName,
                                   const std::vector<std::string>& command,
                                   unsigned lifetimeSeconds, const std::string& folder)
    : _folder(folder.empty() ? makeFolder() : folder) {
    if (_folder.empty() || command.empty()) return;
    // With a lifetime of 90, "timeout" sends SIGTERM after 90 s and, because of "-k 2", SIGKILL 2
    // s later if the tool is still there.
    std::vector<std::string> words = {"ip",      "netns", "exec", namespaceName,
                                      "timeout", "-k",    "2",    std::to_string(lifetimeSeconds)};
    words.insert(words.end(), command.begin(), command.end());
    std::vector<char*> argv;
    // argv points into the strings of words, so words must not change or go away before the spawn.
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, (_folder + "/stdout").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, (_folder + "/stderr").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = -1;
    // Zero tells only that "ip" was launched; a wrong namespace or tool shows later as an early
    // exit.
    if (posix_spawnp(&pid, "ip", &actions, nullptr, argv.data(), environ) == 0) _pid = pid;
    posix_spawn_file_actions_destroy(&actions);
}

NamespaceProcess::~NamespaceProcess() {
    stop(SIGTERM);
    if (!_folder.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(_folder, ignored);
    }
}

std::string NamespaceProcess::output() const { return readFile(_folder + "/stdout"); }
std::string NamespaceProcess::errors() const { return readFile(_folder + "/stderr"); }

bool NamespaceProcess::pEnded() {
    if (_pid <= 0) return true;
    // Zero means still running; a reaped child and a waitpid error both count as ended.
    if (waitpid(_pid, nullptr, WNOHANG) == 0) return false;
    _pid = -1;
    return true;
}

bool NamespaceProcess::waitForError(const std::string& text, unsigned timeOutMs) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeOutMs);
    while (std::chrono::steady_clock::now() < end) {
        if (errors().find(text) != std::string::npos) return true;
        // Read once more, as the text may have been written between the read above and the exit.
        if (pEnded()) return errors().find(text) != std::string::npos;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

void NamespaceProcess::stop(int signal) {
    // This guard matters: kill with 0 or -1 would signal a whole group or nearly every process.
    if (_pid <= 0) return;
    // "timeout" passes the signal on to the tool.
    kill(_pid, signal);
    for (int i = 0; i < 100; ++i) {
        if (pEnded()) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    kill(_pid, SIGKILL);
    waitpid(_pid, nullptr, 0);
    _pid = -1;
}
