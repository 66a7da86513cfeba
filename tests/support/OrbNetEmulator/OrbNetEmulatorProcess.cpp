#include "support/OrbNetEmulator/OrbNetEmulatorProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace {
using Clock = std::chrono::steady_clock;

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

OrbNetEmulatorProcess::Record parseRecord(const std::string& line) {
    OrbNetEmulatorProcess::Record record;
    record.line = line;
    std::istringstream words(line);
    words >> record.kind;
    std::string word;
    while (words >> word) {
        const size_t equal = word.find('=');
        if (equal == std::string::npos) continue;
        record.fields[word.substr(0, equal)] = word.substr(equal + 1);
    }
    return record;
}
}  // namespace

std::string OrbNetEmulatorProcess::Record::get(const std::string& key) const {
    const auto it = fields.find(key);
    return it == fields.end() ? std::string() : it->second;
}

long OrbNetEmulatorProcess::Record::number(const std::string& key, long fallback) const {
    const std::string text = get(key);
    if (text.empty()) return fallback;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    return *end ? fallback : value;
}

std::string OrbNetEmulatorProcess::programPath() {
    if (const char* path = std::getenv("QOR_ORBNET_EMULATOR"); path && *path) return path;
#ifdef QOR_ORBNET_EMULATOR
    return QOR_ORBNET_EMULATOR;
#else
    return "orbnet-emulator";
#endif
}

OrbNetEmulatorProcess::OrbNetEmulatorProcess(const Settings& settings,
                                             const std::string& namespaceName) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "qor-orbnet-emu-XXXXXX").string();
    if (const char* made = mkdtemp(pattern.data())) _folder = made;
    if (_folder.empty()) return;
    std::vector<std::string> words;
    if (!namespaceName.empty()) words = {"ip", "netns", "exec", namespaceName};
    words.push_back(programPath());
    for (const auto& [key, value] : settings) {
        words.push_back("--" + key);
        words.push_back(value);
    }
    words.insert(words.end(),
                 {"--record", _folder + "/record.log", "--control", _folder + "/control.sock"});
    std::vector<char*> argv;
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
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) _pid = pid;
    posix_spawn_file_actions_destroy(&actions);
}

OrbNetEmulatorProcess::~OrbNetEmulatorProcess() {
    stop(SIGTERM);
    if (!_folder.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(_folder, ignored);
    }
}

bool OrbNetEmulatorProcess::pEnded(int* status) {
    if (_pid <= 0) return true;
    int value = 0;
    if (waitpid(_pid, &value, WNOHANG) == 0) return false;
    _status = WIFEXITED(value) ? WEXITSTATUS(value) : 128 + WTERMSIG(value);
    _pid = -1;
    if (status) *status = _status;
    return true;
}

bool OrbNetEmulatorProcess::isRunning() { return !pEnded(nullptr); }

bool OrbNetEmulatorProcess::waitReady(unsigned timeOutMs) {
    const auto end = Clock::now() + std::chrono::milliseconds(timeOutMs);
    while (Clock::now() < end) {
        const std::string out = readFile(_folder + "/stdout");
        const size_t at = out.find("ready ");
        if (at != std::string::npos && out.find('\n', at) != std::string::npos) {
            _ready = out.substr(at, out.find('\n', at) - at);
            return true;
        }
        if (pEnded(nullptr)) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

int OrbNetEmulatorProcess::stop(int signal) {
    if (_pid <= 0) return _status;
    kill(_pid, signal);
    for (int i = 0; i < 500; ++i) {
        if (pEnded(nullptr)) return _status;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(_pid, SIGKILL);
    int value = 0;
    waitpid(_pid, &value, 0);
    _pid = -1;
    _status = 128 + SIGKILL;
    return _status;
}

int OrbNetEmulatorProcess::waitExit(unsigned timeOutMs) {
    const auto end = Clock::now() + std::chrono::milliseconds(timeOutMs);
    do {
        if (pEnded(nullptr)) return _status;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    } while (Clock::now() < end);
    return -1;
}

std::string OrbNetEmulatorProcess::command(const std::string& line, unsigned timeOutMs) {
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return std::string();
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = _folder + "/control.sock";
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    std::string answer;
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        const std::string text = line + "\n";
        if (send(fd, text.data(), text.size(), MSG_NOSIGNAL) == ssize_t(text.size())) {
            const auto end = Clock::now() + std::chrono::milliseconds(timeOutMs);
            char chunk[65536];
            while (answer.find('\n') == std::string::npos && Clock::now() < end) {
                pollfd in{fd, POLLIN, 0};
                if (::poll(&in, 1, 50) <= 0) continue;
                const ssize_t n = recv(fd, chunk, sizeof chunk, 0);
                if (n <= 0) break;
                answer.append(chunk, size_t(n));
            }
        }
    }
    close(fd);
    const size_t end = answer.find('\n');
    return end == std::string::npos ? std::string() : answer.substr(0, end);
}

std::vector<OrbNetEmulatorProcess::Record> OrbNetEmulatorProcess::records(
    const std::string& kind) const {
    std::vector<Record> out;
    std::istringstream lines(readFile(_folder + "/record.log"));
    std::string line;
    while (std::getline(lines, line)) {
        Record record = parseRecord(line);
        if (kind.empty() || record.kind == kind) out.push_back(std::move(record));
    }
    return out;
}

bool OrbNetEmulatorProcess::waitForRecord(const std::string& kind,
                                          const std::map<std::string, std::string>& match,
                                          unsigned timeOutMs, Record* out) const {
    const auto end = Clock::now() + std::chrono::milliseconds(timeOutMs);
    do {
        for (const Record& record : records(kind)) {
            bool all = true;
            for (const auto& [key, value] : match) all = all && record.get(key) == value;
            if (!all) continue;
            if (out) *out = record;
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    } while (Clock::now() < end);
    return false;
}

long OrbNetEmulatorProcess::kernelDrops() const {
    long dropped = 0;
    for (const Record& record : records("udp-dropped")) dropped += record.number("count", 0);
    return dropped;
}

long OrbNetEmulatorProcess::usAt(std::chrono::steady_clock::time_point at) const {
    const auto starts = records("start");
    const long start = starts.empty() ? -1 : starts.front().number("clock-us");
    if (start < 0) return -1;
    return long(std::chrono::duration_cast<std::chrono::microseconds>(at.time_since_epoch())
                    .count()) -
           start;
}

std::string OrbNetEmulatorProcess::errors() const { return readFile(_folder + "/stderr"); }
