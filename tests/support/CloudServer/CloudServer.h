#pragma once

// The tests' cloud account service: cloud_server.py beside this file, on
// 127.0.0.1 over TLS with certificates of a CA the tests make with openssl.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "Platform/DispatchQueue.h"

namespace CloudTest {

inline std::string tempFolder(const std::string& tag) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / ("wayfern-" + tag + "-XXXXXX")).string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp");
    return pattern;
}

inline void run(const std::string& command) {
    if (std::system((command + " >/dev/null 2>&1").c_str()) != 0)
        throw std::runtime_error("failed: " + command);
}

// A test CA, a server certificate it signed for 127.0.0.1 and a self-signed one.
struct TestCertificates {
    std::string dir = tempFolder("ca");
    std::string ca = dir + "/ca.pem", cert = dir + "/server.pem", key = dir + "/server.key";
    std::string selfCert = dir + "/self.pem", selfKey = dir + "/self.key";
    TestCertificates() {
        const std::string ec = " -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes";
        run("openssl req -x509" + ec + " -keyout '" + dir + "/ca.key' -out '" + ca +
            "' -days 2 -subj '/CN=Wayfernlink test CA' -addext basicConstraints=critical,CA:TRUE"
            " -addext keyUsage=critical,keyCertSign,cRLSign");
        run("openssl req" + ec + " -keyout '" + key + "' -out '" + dir +
            "/server.csr' -subj /CN=127.0.0.1");
        std::ofstream(dir + "/ext.cnf")
            << "subjectAltName=IP:127.0.0.1\nbasicConstraints=CA:FALSE\n";
        run("openssl x509 -req -in '" + dir + "/server.csr' -CA '" + ca + "' -CAkey '" + dir +
            "/ca.key' -CAcreateserial -out '" + cert + "' -days 2 -extfile '" + dir + "/ext.cnf'");
        run("openssl req -x509" + ec + " -keyout '" + selfKey + "' -out '" + selfCert +
            "' -days 2 -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1");
    }
    ~TestCertificates() { std::filesystem::remove_all(dir); }
};

class CloudServer {
public:
    CloudServer(const std::string& cert, const std::string& key, const std::string& other = "")
        : m_dir(tempFolder("server")) {
        std::string script =
            std::string(QOR_SOURCE_DIR) + "/tests/support/CloudServer/cloud_server.py";
        std::string portFile = m_dir + "/port";
        m_pid = ::fork();
        if (m_pid == 0) {
            ::execlp("python3", "python3", script.c_str(), "--cert", cert.c_str(), "--key",
                     key.c_str(), "--port-file", portFile.c_str(), "--log", log().c_str(), "--mode",
                     (m_dir + "/mode").c_str(), "--other", other.c_str(),
                     static_cast<char*>(nullptr));
            ::_exit(127);
        }
        for (int i = 0; i < 800 && m_port == 0; ++i) {  // 20 s: a loaded host starts it late
            std::ifstream in(portFile);
            if (!(in >> m_port)) std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
        if (m_port == 0) throw std::runtime_error("the cloud server did not start");
    }
    ~CloudServer() {
        ::kill(m_pid, SIGTERM);
        ::waitpid(m_pid, nullptr, 0);
        std::filesystem::remove_all(m_dir);
    }
    int port() const { return m_port; }
    std::string base() const { return "https://127.0.0.1:" + std::to_string(m_port); }
    void setMode(const std::string& mode) const { std::ofstream(m_dir + "/mode") << mode; }
    std::vector<nlohmann::json> requests() const {
        std::vector<nlohmann::json> entries;
        std::ifstream in(log());
        for (std::string line; std::getline(in, line);)
            if (!line.empty()) entries.push_back(nlohmann::json::parse(line));
        return entries;
    }
    void clearLog() const {
        std::ofstream(log(), std::ios::trunc);
        std::ofstream(m_dir + "/answered", std::ios::trunc);
    }
    // Whether an answer to `path` has been sent whole since the log was cleared.
    bool answered(const std::string& path) const {
        std::ifstream in(m_dir + "/answered");
        for (std::string line; std::getline(in, line);)
            if (line == path) return true;
        return false;
    }

private:
    std::string log() const { return m_dir + "/requests.log"; }
    std::string m_dir;
    pid_t m_pid = -1;
    int m_port = 0;
};

// The app's event loop, for the main queue's completions.
class MainLoop {
public:
    static MainLoop& shared() {
        static MainLoop* loop = [] {
            auto* made = new MainLoop;
            Platform::DispatchQueue::setMainExecutor([made](Platform::DispatchQueue::Work work) {
                std::lock_guard<std::mutex> lock(made->m_mutex);
                made->m_posted.push_back(std::move(work));
                made->m_wake.notify_all();
            });
            return made;
        }();
        return *loop;
    }
    // Runs posted work until `until` holds (true) or the time is up (false).
    bool runUntil(const std::function<bool()>& until, double seconds = 10) {
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        std::unique_lock<std::mutex> lock(m_mutex);
        while (!until()) {
            // What it waits for may come from outside the main queue (a request the server
            // logged, an answer nothing posts for): it is asked again every few milliseconds.
            if (m_posted.empty()) {
                if (std::chrono::steady_clock::now() >= end) return false;
                auto slice = std::min(end, decltype(end)(std::chrono::steady_clock::now() +
                                                         std::chrono::milliseconds(20)));
                m_wake.wait_until(lock, slice, [&] { return !m_posted.empty(); });
                continue;
            }
            auto work = std::move(m_posted.front());
            m_posted.pop_front();
            lock.unlock();
            work();
            ++m_ran;
            lock.lock();
        }
        return true;
    }
    // How many posted works have run: what a wait on a completion's arrival counts.
    std::uint64_t ran() const { return m_ran; }
    // Waits, running nothing, until work is posted (true) or the time is up (false).
    bool waitForPosted(double seconds) {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_wake.wait_for(lock, std::chrono::duration<double>(seconds),
                               [&] { return !m_posted.empty(); });
    }
    // Runs what arrives within `seconds`.
    void runFor(double seconds) {
        runUntil([] { return false; }, seconds);
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Platform::DispatchQueue::Work> m_posted;
    std::atomic<std::uint64_t> m_ran{0};
};

}  // namespace CloudTest
