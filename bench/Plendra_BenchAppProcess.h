#pragma once

// The app started as a process of its own inside a network namespace the benchmark makes (as
// root; named plendra-bench-… unless BENCH_NETNS_PREFIX says otherwise, removed at the end): either
// loopback alone (no network) or a veth pair with a default route, as scripts/run.sh sets one up.
// Broadcasts never leave the namespace. The process writes lines on its standard output that the
// benchmark reads with a time-out.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace PlendraBench {

// VmRSS of /proc/<pid>/status in kB ("self" by default), 0 when unreadable.
inline long residentKb(const std::string& pid = "self") {
    std::ifstream status("/proc/" + pid + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    return 0;
}

class BenchNamespace {
public:
    enum class Kind { LoopbackOnly, VethWithDefaultRoute };

    BenchNamespace(const std::string& tag, Kind kind)
        : m_name(prefix() + "-" + tag + "-" + std::to_string(getpid())) {
        if (geteuid() != 0) {
            m_error = "needs root to make a network namespace (ip netns)";
            return;
        }
        std::vector<std::string> steps = {"ip netns add " + m_name,
                                          "ip -n " + m_name + " link set lo up"};
        if (kind == Kind::VethWithDefaultRoute)
            for (const char* step :
                 {"link add va type veth peer name vb", "addr add 10.79.0.1/24 dev va",
                  "addr add 10.79.0.5/24 dev vb", "link set va up", "link set vb up",
                  "route add default dev va"})
                steps.push_back("ip -n " + m_name + " " + step);
        for (const std::string& step : steps) {
            if (std::system((step + " 2>/dev/null").c_str()) == 0) continue;
            m_error = "\"" + step + "\" failed (is ip netns available?)";
            return;
        }
        m_ready = true;
    }
    ~BenchNamespace() {
        if (m_ready || !m_error.empty())
            (void)std::system(("ip netns del " + m_name + " 2>/dev/null").c_str());
    }
    BenchNamespace(const BenchNamespace&) = delete;
    BenchNamespace& operator=(const BenchNamespace&) = delete;
    // The namespaces' names start with BENCH_NETNS_PREFIX when set, so runs side by side
    // tell theirs apart.
    static std::string prefix() {
        const char* set = std::getenv("BENCH_NETNS_PREFIX");
        return set && *set ? set : "plendra-bench";
    }

    bool ready() const { return m_ready; }
    const std::string& error() const { return m_error; }
    const std::string& name() const { return m_name; }

private:
    std::string m_name;
    std::string m_error;
    bool m_ready = false;
};

// One process run in the namespace through `ip netns exec … env …`, its output read by line.
class BenchAppProcess {
public:
    using Clock = std::chrono::steady_clock;

    BenchAppProcess(const BenchNamespace& ns, const std::vector<std::string>& environment,
                    const std::vector<std::string>& command) {
        std::vector<std::string> words = {"ip", "netns", "exec", ns.name(), "env"};
        words.insert(words.end(), environment.begin(), environment.end());
        words.insert(words.end(), command.begin(), command.end());
        std::vector<char*> argv;
        for (std::string& word : words) argv.push_back(word.data());
        argv.push_back(nullptr);
        int out[2];
        if (pipe2(out, O_CLOEXEC) != 0) return;
        started = Clock::now();
        m_pid = fork();
        if (m_pid == 0) {
            dup2(out[1], STDOUT_FILENO);
            execvp(argv[0], argv.data());
            _exit(127);
        }
        close(out[1]);
        m_out = out[0];
    }
    ~BenchAppProcess() {
        if (m_pid > 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
        if (m_out >= 0) close(m_out);
    }
    BenchAppProcess(const BenchAppProcess&) = delete;
    BenchAppProcess& operator=(const BenchAppProcess&) = delete;

    // The next whole line, or false once the time is up or the output has ended.
    bool readLine(std::string& line, int timeOutMs) {
        const auto end = Clock::now() + std::chrono::milliseconds(timeOutMs);
        for (;;) {
            const size_t cut = m_pending.find('\n');
            if (cut != std::string::npos) {
                line = m_pending.substr(0, cut);
                m_pending.erase(0, cut + 1);
                return true;
            }
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
            if (m_out < 0 || left <= 0) return false;
            pollfd ready{m_out, POLLIN, 0};
            if (poll(&ready, 1, int(left)) <= 0) continue;
            char buffer[512];
            const ssize_t got = read(m_out, buffer, sizeof buffer);
            if (got <= 0) return false;
            m_pending.append(buffer, size_t(got));
        }
    }
    // The first line starting with the word, its rest in `rest`.
    bool waitFor(const std::string& word, std::string& rest, int timeOutMs) {
        const auto end = Clock::now() + std::chrono::milliseconds(timeOutMs);
        std::string line;
        while (readLine(
            line, int(std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now())
                          .count()))) {
            if (line.rfind(word, 0) != 0) continue;
            rest = line.substr(word.size());
            return true;
        }
        return false;
    }
    double millisecondsSinceStart() const {
        return std::chrono::duration<double, std::milli>(Clock::now() - started).count();
    }
    // The process `ip netns exec` became (env and the app keep its pid).
    pid_t pid() const { return m_pid; }

    Clock::time_point started;

private:
    pid_t m_pid = -1;
    int m_out = -1;
    std::string m_pending;
};

// A data, settings and state folder of the run, shared by the starts so that each is a later
// start (the first start installs the default fixture types).
inline std::vector<std::string> benchAppEnvironment(const std::string& folder) {
    std::filesystem::create_directories(folder + "/runtime");
    std::filesystem::permissions(folder + "/runtime", std::filesystem::perms::owner_all);
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    std::vector<std::string> environment = {
        "HOME=" + folder + "/home",
        "XDG_DATA_HOME=" + folder + "/data",
        "XDG_STATE_HOME=" + folder + "/state",
        "XDG_CONFIG_HOME=" + folder + "/config",
        "XDG_RUNTIME_DIR=" + folder + "/runtime",
        std::string("QT_QPA_PLATFORM=") + (platform && *platform ? platform : "offscreen")};
    if (const char* display = std::getenv("DISPLAY"))
        environment.push_back(std::string("DISPLAY=") + display);
    return environment;
}

// A benchmark program's main that is also the app started as its child.
inline int benchMainWithChild(int argc, char** argv, const char* childFlag,
                              int (*child)(int, char**)) {
    if (argc > 1 && std::string(argv[1]) == childFlag) return child(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace PlendraBench
