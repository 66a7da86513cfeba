/*
 * Tests the WAN probe against servers on loopback: which address it builds from a host and port,
 * what counts as an answer and how long it takes. ProbeServer gives real HTTP answers and a record
 * of the requests, while HeldPort gives a refusal or silence. Their port goes through url() into
 * probeWanUrl(), and timedProbe() measures the call. The last test goes through
 * Qor_NetworksManager instead, with host and port set in the environment, which the whole process
 * shares.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "Network/Qor_NetworksManager.h"
#include "Qorvane/Qor_NetworksManager_isWanAvailable.h"
#include "support/Qor_ToolRunner.h"

namespace {

using Clock = std::chrono::steady_clock;
// "At once": under half the probe's 2 s time-out, which one that waited would take whole; a
// loaded host may stretch one that did not to a few hundred milliseconds.
constexpr double kAtOnce = 1.0;

// python3's http.server on loopback answering every GET with one status; the requests it
// served are read back from its output file.
class ProbeServer {
public:
    // Starts the script through the shell and waits up to ten seconds for its first line of
    // output, which is the port. If none comes the port stays empty, so tests assert on it before
    // they probe.
    explicit ProbeServer(const std::string& status, const std::string& location = "") {
        const std::string command = "python3 " + std::string(QOR_SOURCE_DIR) +
                                    "/tests/Qorvane/probe_server.py " + status + " " + location +
                                    " > " + _dir.file("out") + " 2>&1";
        // Opened for writing: the pipe is the script's input, while its output goes to a file that
        // can be read as it runs.
        _process = popen(command.c_str(), "w");
        const auto end = Clock::now() + std::chrono::seconds(10);
        while (Clock::now() < end && lines().empty())
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (!lines().empty()) _port = lines().front();
    }
    ~ProbeServer() {
        // Closes the script's input and waits for it to exit, so the script has to end when its
        // input does. The directory with the output file is removed only afterwards, as members go
        // after this body.
        if (_process) pclose(_process);
    }
    const std::string& port() const { return _port; }
    // Reads the file anew on each call and drops the first line, the port, so what is left is the
    // requests so far.
    std::vector<std::string> requests() const {
        std::vector<std::string> all = lines();
        if (!all.empty()) all.erase(all.begin());
        return all;
    }

private:
    std::vector<std::string> lines() const {
        std::ifstream file(_dir.file("out"));
        std::vector<std::string> all;
        for (std::string line; std::getline(file, line);) all.push_back(line);
        return all;
    }
    Qor_ToolRunner::TempDir _dir;
    FILE* _process = nullptr;
    std::string _port;
};

// A loopback socket bound and kept: listening it accepts and never answers; not
// listening it refuses, and no other test can take its port meanwhile.
class HeldPort {
public:
    explicit HeldPort(bool listening) {
        _socket = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // The port in the address is 0, so the system picks a free one, and getsockname() below
        // tells which.
        bind(_socket, reinterpret_cast<sockaddr*>(&address), sizeof address);
        // No accept() call is needed: the system completes connections waiting in the backlog, so
        // a client gets through and then hears nothing.
        if (listening) listen(_socket, 4);
        socklen_t size = sizeof address;
        getsockname(_socket, reinterpret_cast<sockaddr*>(&address), &size);
        _port = std::to_string(ntohs(address.sin_port));
    }
    ~HeldPort() { close(_socket); }
    const std::string& port() const { return _port; }

private:
    int _socket = -1;
    std::string _port;
};

std::string url(const std::string& port) { return Qorvane::wanProbeUrl("127.0.0.1", port.c_str()); }

// The time is taken on the steady clock, so a change of the system's time during a probe does not
// distort it.
struct Timed {
    bool answer;
    double seconds;
};
Timed timedProbe(const std::string& port) {
    const auto start = Clock::now();
    const bool answer = Qorvane::probeWanUrl(url(port));
    return {answer, std::chrono::duration<double>(Clock::now() - start).count()};
}

TEST(QorvaneWanProbe, AddressFromTheSettingsOnlyWhenItCarriesNothingElse) {
    struct Case {
        const char* host;
        const char* port;
        const char* url;
    };
    // An empty result means refused. A null or empty port becomes 80, and a bare IPv6 address gets
    // brackets while one that has them is left as it is. Ports run from 1 to 65535, so 0 and 65536
    // are refused; "000080" is too, although its value would be 80.
    const Case cases[] = {
        {nullptr, nullptr, ""},
        {"", "80", ""},
        {"127.0.0.1", nullptr, "http://127.0.0.1:80/"},
        {"127.0.0.1", "", "http://127.0.0.1:80/"},
        {"192.0.2.4", "8080", "http://192.0.2.4:8080/"},
        {"::1", "81", "http://[::1]:81/"},
        {"[::1]", "81", "http://[::1]:81/"},
        {"probe.example", "80", "http://probe.example:80/"},
        // User information, paths, queries, other schemes and spaces never get through.
        {"user@192.0.2.4", "80", ""},
        {"192.0.2.4/admin", "80", ""},
        {"192.0.2.4?x", "80", ""},
        {"https://192.0.2.4", "80", ""},
        {"192.0.2.4 ", "80", ""},
        {"[]", "80", ""},
        {"127.0.0.1", "0", ""},
        {"127.0.0.1", "65536", ""},
        {"127.0.0.1", "8o", ""},
        {"127.0.0.1", "-1", ""},
        {"127.0.0.1", "000080", ""},
        {"127.0.0.1", "65535", "http://127.0.0.1:65535/"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.url, Qorvane::wanProbeUrl(c.host, c.port))
            << (c.host ? c.host : "null") << " " << (c.port ? c.port : "null");
}

TEST(QorvaneWanProbe, AnyHttpAnswerIsTrueWithOneRequestOfTheRootAndNoRedirectFollowed) {
    for (const char* status : {"404", "500", "200"}) {
        // A new server for each status, so its record starts empty and must end with exactly one
        // request.
        ProbeServer server(status);
        ASSERT_FALSE(server.port().empty());
        EXPECT_TRUE(Qorvane::probeWanUrl(url(server.port()))) << status;
        EXPECT_EQ(server.requests(), std::vector<std::string>{"GET /"}) << status;
    }
    ProbeServer moved("302", "/elsewhere");
    ASSERT_FALSE(moved.port().empty());
    EXPECT_TRUE(Qorvane::probeWanUrl(url(moved.port())));
    // A followed redirect would show up only after the first answer; without the pause the check
    // could look too early and pass.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(moved.requests(), std::vector<std::string>{"GET /"});
}

TEST(QorvaneWanProbe, RefusedIsFalseAtOnceAndSilenceFalseWithinTheLimit) {
    HeldPort refusing(false);
    const Timed refused = timedProbe(refusing.port());
    EXPECT_FALSE(refused.answer);
    EXPECT_LT(refused.seconds, kAtOnce);

    HeldPort silent(true);
    const Timed hung = timedProbe(silent.port());
    EXPECT_FALSE(hung.answer);
    // The lower limit shows that the probe really waited for the silent port and did not fail for
    // another reason; the upper one leaves a second above the 2 s time-out.
    EXPECT_GE(hung.seconds, 1.5);
    EXPECT_LT(hung.seconds, 3.0);
}

TEST(QorvaneWanProbe, TwoProbesAtOnceEachGetTheirOwnAnswer) {
    ProbeServer server("404");
    ASSERT_FALSE(server.port().empty());
    HeldPort silent(true);
    // std::launch::async puts both probes on threads of their own; the default policy might put
    // each off until its get() and run them one after the other.
    auto answering = std::async(std::launch::async, [&] { return timedProbe(server.port()); });
    auto hanging = std::async(std::launch::async, [&] { return timedProbe(silent.port()); });
    const Timed answered = answering.get();
    const Timed hung = hanging.get();
    EXPECT_TRUE(answered.answer);
    // Below the 2 s time-out, so the answered probe cannot have waited for the silent one to
    // finish.
    EXPECT_LT(answered.seconds, 1.5);
    EXPECT_FALSE(hung.answer);
    EXPECT_LT(hung.seconds, 3.0);
}

// The library core asks the module by its exported name, with the host from the settings.
TEST(QorvaneWanProbe, TheNetworksManagerAsksTheModule) {
    ProbeServer server("404");
    ASSERT_FALSE(server.port().empty());
    Qor_NetworksManager manager;
    // A host left in the environment by whoever started the tests would otherwise be probed here.
    unsetenv("QOR_WAN_PROBE_HOST");
    const auto start = Clock::now();
    EXPECT_FALSE(manager.isWanAvailable());
    EXPECT_LT(std::chrono::duration<double>(Clock::now() - start).count(), kAtOnce);
    setenv("QOR_WAN_PROBE_HOST", "127.0.0.1", 1);
    setenv("QOR_WAN_PROBE_PORT", server.port().c_str(), 1);
    // The same manager has just answered false, so neither that answer nor the missing host may be
    // remembered between calls.
    EXPECT_TRUE(manager.isWanAvailable());
    // Cleared again so that tests run later in this process do not find a probe configured.
    unsetenv("QOR_WAN_PROBE_HOST");
    unsetenv("QOR_WAN_PROBE_PORT");
    // Without a host nothing was sent: the one request is the configured probe's.
    EXPECT_EQ(server.requests(), std::vector<std::string>{"GET /"});
}

}  // namespace
