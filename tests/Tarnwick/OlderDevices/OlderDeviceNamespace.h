#pragma once

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "OlderDeviceTestSupport.h"
#include "Platform/DispatchQueue.h"
#include "support/Network/TestNetNamespace.h"

extern char** environ;

namespace OlderDeviceTest {

// Set in the child that runs the inside parts of a namespace test.
inline const char* const insideVariable = "TARNWICK_OLDER_INSIDE";
// The emulator's log, for the inside run to wait on what the emulator has heard.
inline const char* const emulatorLogVariable = "TARNWICK_OLDER_EMULATOR_LOG";
// What a part skipped in the parent process says: its parent runs it inside the namespace.
inline const char* const runInsideByItsParent = "run inside the namespace by its parent test";
// What a parent test says in the child it started, where it does not run again.
inline const char* const runOutsideOnly = "the parent test, not run again inside its own child";

// Runs main-queue work on a serial queue of the test's own; installed from that
// queue's thread, which so becomes the main thread. Never freed, as the program's own main
// queue: the I/O thread may still hand it a completion while the exit destroys the statics.
inline void installMainQueue() {
    static auto* queue = new std::shared_ptr<Platform::DispatchQueue>(
        Platform::DispatchQueue::makeSerial("test-main"));
    static const bool installed = [] {
        (*queue)->sync([] {
            Platform::DispatchQueue::setMainExecutor(
                [](Platform::DispatchQueue::Work work) { (*queue)->async(std::move(work)); });
        });
        return true;
    }();
    (void)installed;
}

// A process this test started (by its own id), ended with the object.
class Spawned {
public:
    explicit Spawned(const std::vector<std::string>& arguments) {
        std::vector<char*> argv;
        for (const auto& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        if (::posix_spawnp(&m_pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
            m_pid = -1;
    }
    ~Spawned() { stop(); }
    Spawned(const Spawned&) = delete;
    Spawned& operator=(const Spawned&) = delete;
    bool started() const { return m_pid > 0; }
    // Waits for it to end on its own (bounded), else ends it; its exit code.
    int wait(int seconds) {
        for (int i = 0; m_pid > 0 && i < seconds * 20; ++i) {
            int status = 0;
            if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_pid = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        stop();
        return -1;
    }
    void stop() {
        if (m_pid <= 0) return;
        ::kill(m_pid, SIGTERM);
        int status = 0;
        ::waitpid(m_pid, &status, 0);
        m_pid = -1;
    }

private:
    pid_t m_pid = -1;
};

// Starts this test program inside the namespace, running only the tests the
// filter names; its output goes to `log`, away from the parent's (where a
// skipped inside test would read as a skipped parent).
inline std::vector<std::string> insideCommand(const std::string& ns, const std::string& filter,
                                              const std::string& log) {
    return {"sh", "-c",
            "exec ip netns exec " + ns + " " +
                std::filesystem::read_symlink("/proc/self/exe").string() + " --gtest_filter='" +
                filter + "' > " + log + " 2>&1"};
}

inline bool waitForText(const std::string& path, const std::string& text, int milliseconds) {
    for (int i = 0; i < milliseconds / 20; ++i) {
        std::ifstream in(path);
        std::stringstream all;
        all << in.rdbuf();
        if (all.str().find(text) != std::string::npos) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

inline std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

// Two namespaces of the test's own joined by a veth pair: "host" (va,
// 10.77.0.1/24) for the library, "device" (vb, 10.77.0.2/24) for the emulator.
// Nothing here touches this machine's adapters.
class OlderDeviceNamespaces {
    // Made first: the names below are theirs.
    TestNetNamespace m_host, m_device;

public:
    OlderDeviceNamespaces()
        : host(m_host.name()),
          device(m_device.name()),
          folder(std::filesystem::temp_directory_path().string() + "/twold-" +
                 std::to_string(::getpid())) {
        std::filesystem::create_directories(folder);
        m_ready = m_host.isReady() && m_device.isReady() &&
                  m_host.ip("link add va type veth peer name vb netns " + device) &&
                  m_host.ip("addr add 10.77.0.1/24 brd + dev va") &&
                  m_device.ip("addr add 10.77.0.2/24 brd + dev vb") &&
                  m_host.ip("link set va up") && m_device.ip("link set vb up") &&
                  m_host.ip("route add default dev va");
    }
    ~OlderDeviceNamespaces() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    bool ready() const { return m_ready; }
    static std::string unavailableReason() { return TestNetNamespace::unavailableReason(); }
    static bool sh(const std::string& command) {
        return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
    }

    const std::string host, device, folder;

private:
    bool m_ready = false;
};

// Runs the emulator in the device namespace with `arguments`, then this test
// program in the host namespace for the inside tests `filter`, told `part`.
struct EmulatorRun {
    std::string log;  // the emulator's, then the inside run's output
    int exitCode = -1;
};

inline EmulatorRun runWithEmulator(const OlderDeviceNamespaces& ns, const std::string& part,
                                   const std::string& filter,
                                   const std::vector<std::string>& arguments) {
    EmulatorRun run;
    const std::string log = ns.folder + "/emulator-" + part + ".log";
    std::vector<std::string> emulator = {
        "ip",      "netns",   "exec",
        ns.device, "python3", QOR_SOURCE_DIR "/tests/support/OlderDevices/older_devices.py",
        "--log",   log,       "--lifetime",
        "40"};
    emulator.insert(emulator.end(), arguments.begin(), arguments.end());
    Spawned device(emulator);
    if (!device.started() || !waitForText(log, "ready", 20000)) return run;
    ::setenv(insideVariable, part.c_str(), 1);
    ::setenv(emulatorLogVariable, log.c_str(), 1);
    Spawned inside(insideCommand(ns.host, filter, log + ".inside"));
    ::unsetenv(insideVariable);
    ::unsetenv(emulatorLogVariable);
    run.exitCode = inside.wait(40);
    run.log = readFile(log) + readFile(log + ".inside");
    return run;
}

}  // namespace OlderDeviceTest
