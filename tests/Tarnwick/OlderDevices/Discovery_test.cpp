#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "OlderDeviceLoopback.h"
#include "OlderDeviceNamespace.h"
#include "Platform/DispatchQueue.h"
#include "Tarnwick/Drune1.h"
#include "Tarnwick/Drune3.h"
#include "Tarnwick/Enumerator.h"
#include "Tarnwick/NetworkUtility.h"
#include "Tarnwick/OlderDeviceSettings.h"
#include "Tarnwick/Parvo7B.h"
#include "Tarnwick/SocketManager.h"
#include "support/ChildTest.h"
#include "support/Network/TestNetNamespace.h"
#include "support/RefusedThreads.h"

using namespace OlderDeviceTest;
using namespace Tarnwick;

namespace {

class Recorder : public EnumeratorListener, public Drune1Delegate {
public:
    void onDeviceFound(std::shared_ptr<NetworkDevice> device) override {
        std::lock_guard lock(mutex);
        devices.push_back(std::move(device));
        changed.notify_all();
    }
    void onEnumerationError(std::error_code error) override {
        std::lock_guard lock(mutex);
        errors.push_back(error);
    }
    void onEndEnumerate() override {
        std::lock_guard lock(mutex);
        ++ends;
        changed.notify_all();
    }
    void onRequest(const RequestDrune1& request) override {
        std::lock_guard lock(mutex);
        statuses.push_back({request.opCode, request.mode, request.state});
        changed.notify_all();
    }
    void onError(std::error_code) override {}

    // A run's eleven cycles take 2.75 s; a loaded host stretches them.
    template <typename Done>
    bool waitFor(Done done, int seconds = 20) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(seconds), done);
    }

    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::shared_ptr<NetworkDevice>> devices;
    std::vector<std::array<std::uint16_t, 3>> statuses;
    std::vector<std::error_code> errors;
    int ends = 0;
    // Each cycle of a run (the first and one for each later one) is broadcast twice and each
    // broadcast answered; the last cycle's answers come after the run's end.
    static constexpr std::size_t repliesPerRun = 2 * (1 + Enumerator::lastCycle);
};

// What the namespace part checks from the outside.
struct InsideRun {
    std::string emulatorLog;
    std::string capture;
    int exitCode = -1;
};

InsideRun runInside(OlderDeviceNamespaces& ns, const std::string& part,
                    const std::vector<std::string>& emulatorArgs) {
    InsideRun run;
    const std::string log = ns.folder + "/emulator-" + part + ".log";
    const std::string capture = ns.folder + "/capture-" + part + ".txt";
    const std::string captureErrors = capture + ".err";
    std::vector<std::string> emulator = {
        "ip",      "netns",   "exec",
        ns.device, "python3", QOR_SOURCE_DIR "/tests/support/OlderDevices/older_devices.py",
        "--log",   log,       "--lifetime",
        "30"};
    emulator.insert(emulator.end(), emulatorArgs.begin(), emulatorArgs.end());
    // The capture first, and known to run before anything it must see is sent: "Capturing
    // on" comes before it sees packets, so a probe datagram has to show in it.
    Spawned tshark({"sh", "-c",
                    "exec ip netns exec " + ns.host +
                        " tshark -l -n -i va -f 'udp port 2430' -T fields -e " +
                        "frame.time_epoch -e ip.src -e ip.dst -e udp.length -e data > " + capture +
                        " 2> " + captureErrors});
    if (!waitForText(captureErrors, "Capturing on", 15000)) return run;
    // A datagram of `tag` from port `from` to `to` of the device, sent until it shows in the
    // capture (bounded).
    const auto seen = [&](const std::string& tag, int from, int to) {
        const std::string send =
            "import socket; s = socket.socket(socket.AF_INET, "
            "socket.SOCK_DGRAM); s.bind(('10.77.0.1', " +
            std::to_string(from) + ")); s.sendto(b'" + tag + "', ('10.77.0.2', " +
            std::to_string(to) + "))";
        for (int i = 0; i < 50; ++i) {
            OlderDeviceNamespaces::sh("ip netns exec " + ns.host + " python3 -c \"" + send + "\"");
            if (waitForText(capture, hex(bytes(tag)), 200)) return true;
        }
        return false;
    };
    if (!seen("capture-probe", 0, 2430)) return run;
    Spawned device(emulator);
    if (!device.started() || !waitForText(log, "ready", 20000)) return run;
    ::setenv(insideVariable, part.c_str(), 1);
    Spawned inside(
        insideCommand(ns.host, "OlderDeviceInside.*", ns.folder + "/inside-" + part + ".log"));
    ::unsetenv(insideVariable);
    run.exitCode = inside.wait(40);
    // Sent last, it shows in the capture once everything sent before it does; from the port
    // and not to it, so that the emulator's log never has it.
    seen("capture-end", 2430, 2431);
    tshark.stop();
    run.emulatorLog = readFile(log) + readFile(ns.folder + "/inside-" + part + ".log");
    run.capture = readFile(capture);
    return run;
}

std::vector<std::vector<std::string>> lines(const std::string& text) {
    std::vector<std::vector<std::string>> out;
    std::stringstream all(text);
    std::string line;
    while (std::getline(all, line)) {
        std::vector<std::string> fields;
        std::stringstream parts(line);
        std::string field;
        while (std::getline(parts, field, '\t')) fields.push_back(field);
        out.push_back(fields);
    }
    return out;
}

bool inside(const std::string& part) {
    const char* value = std::getenv(insideVariable);
    return value && part == value;
}

}  // namespace

// The parts below run only in a child process started inside the test's
// namespace, so every thread of the library is there.
TEST(OlderDeviceInside, Discovery) {
    if (!inside("discovery")) GTEST_SKIP() << runInsideByItsParent;
    installMainQueue();
    auto recorder = std::make_shared<Recorder>();
    auto enumerator = Enumerator::make();
    enumerator->enumerate(recorder, NetworkDeviceKind::drune1);
    // A reply from the host's own address is not a device.
    Bytes self = bytes("Drune_U1") + Bytes{1, 0} + bytes("Self");
    self.resize(34, 0);
    UdpPeer(NetworkUtility::getLocalAddress().c_str(), 0)
        .sendTo(self, NetworkDevice::PORT_ENUMERATION, "10.77.0.1");
    ASSERT_TRUE(recorder->waitFor([&] { return recorder->ends == 1; }));
    // The end is told once the last cycle's requests are handed to the socket thread; this
    // process must not end before that thread has put them on the wire, which their answers
    // show. A device that answers nothing has none to wait for.
    EXPECT_TRUE(recorder->waitFor([&] {
        return recorder->devices.empty() || recorder->devices.size() >= Recorder::repliesPerRun;
    }));
    // A class that is not a device class sends nothing and calls nothing.
    enumerator->enumerate(recorder, std::nullopt);
    std::lock_guard lock(recorder->mutex);
    ASSERT_FALSE(recorder->devices.empty());
    for (const auto& device : recorder->devices) {
        EXPECT_EQ(device->kind(), NetworkDeviceKind::drune1);
        EXPECT_EQ(device->name, "Hall");
        EXPECT_EQ(device->ipAddress, "10.77.0.2");
        EXPECT_EQ(device->getSerial(), 4242u);
        EXPECT_EQ(device->password.value_or("?"), "pw");
        EXPECT_EQ(device->iconName, "drune1Icon");
    }
    EXPECT_EQ(NetworkUtility::getLocalAddress(), "10.77.0.1");
    EXPECT_EQ(NetworkUtility::getNetworkIPBroadcast(), "10.77.0.255");
}

TEST(OlderDeviceInside, KindsAndDrune1Buttons) {
    if (!inside("kinds")) GTEST_SKIP() << runInsideByItsParent;
    installMainQueue();
    auto recorder = std::make_shared<Recorder>();
    auto enumerator = Enumerator::make();
    enumerator->enumerate(recorder, NetworkDeviceKind::drune3);
    enumerator->enumerate(recorder, NetworkDeviceKind::parvo7B);
    ASSERT_TRUE(recorder->waitFor([&] { return recorder->ends == 2; }));
    std::shared_ptr<NetworkDevice> drune3, parvo;
    {
        std::lock_guard lock(recorder->mutex);
        for (const auto& device : recorder->devices) {
            if (device->kind() == NetworkDeviceKind::drune3) drune3 = device;
            if (device->kind() == NetworkDeviceKind::parvo7B) parvo = device;
            EXPECT_NE(device->kind(), NetworkDeviceKind::drune1);  // not asked for
        }
    }
    ASSERT_TRUE(drune3 && parvo);
    EXPECT_FLOAT_EQ(drune3->getFirmwareVersion(), 2.01f);
    EXPECT_EQ(drune3->getSerial(), 4242u);
    EXPECT_FLOAT_EQ(parvo->getFirmwareVersion(), 2.01f);
    EXPECT_EQ(parvo->password.value_or("?"), "");  // a Parvo7B reply's password is not taken

    // Late replies of the last cycle would reach the device too: it takes
    // every datagram from its address. Both runs' replies are in first.
    EXPECT_TRUE(
        recorder->waitFor([&] { return recorder->devices.size() >= 2 * Recorder::repliesPerRun; }));
    auto drune1 = Drune1::make("Hall", "10.77.0.2");
    drune1->password = "";
    drune1->delegate = recorder;
    drune1->delegates.push_back(recorder);
    drune1->connect();
    EXPECT_TRUE(drune1->authentified);
    drune1->pushButton3();
    drune1->pushButtonNext();
    drune1->releaseButton3();
    drune1->beganSlide(128);
    drune1->onSlide(255);
    // Init and five button datagrams, each answered; two listeners each.
    EXPECT_TRUE(recorder->waitFor([&] { return recorder->statuses.size() == 12; }));
    std::lock_guard lock(recorder->mutex);
    const std::array<std::uint16_t, 3> afterButton3 = {2, 4, 0xFF00};
    EXPECT_NE(std::find(recorder->statuses.begin(), recorder->statuses.end(), afterButton3),
              recorder->statuses.end());
}

class OlderDeviceNamespaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::getenv(insideVariable)) GTEST_SKIP() << runOutsideOnly;
        const std::string reason = OlderDeviceNamespaces::unavailableReason();
        if (!reason.empty()) GTEST_SKIP() << reason;
        if (!NamespaceHasTshark()) GTEST_SKIP() << "no tshark";
        ns = std::make_unique<OlderDeviceNamespaces>();
        ASSERT_TRUE(ns->ready());
    }
    static bool NamespaceHasTshark() {
        return std::system("command -v tshark >/dev/null 2>&1") == 0;
    }
    std::unique_ptr<OlderDeviceNamespaces> ns;
};

TEST_F(OlderDeviceNamespaceTest, DiscoverySendsElevenCyclesToBothBroadcastAddresses) {
    const InsideRun result = runInside(*ns, "discovery", {"--password", "pw"});
    ASSERT_EQ(result.exitCode, 0) << result.emulatorLog << result.capture;
    std::vector<std::vector<std::string>> requests;
    for (const auto& fields : lines(result.capture))
        if (fields.size() >= 5 && fields[1] == "10.77.0.1" &&
            fields[4] == hex(bytes("Drune_U1") + Bytes{0, 0}))
            requests.push_back(fields);
    ASSERT_EQ(requests.size(), 22u) << result.capture;
    std::vector<double> gaps;
    for (std::size_t i = 0; i < requests.size(); ++i) {
        EXPECT_EQ(requests[i][2], i % 2 == 0 ? "10.77.0.255" : "255.255.255.255");
        EXPECT_EQ(requests[i][3], "18");  // 8 header bytes and 10 of request
        if (i >= 2 && i % 2 == 0) {
            const double gap = std::stod(requests[i][0]) - std::stod(requests[i - 2][0]);
            // A cycle never comes early; a loaded host may hold one back now and then.
            EXPECT_GE(gap, 0.17) << i;
            EXPECT_LE(gap, 1.0) << i;
            gaps.push_back(gap);
        }
    }
    std::sort(gaps.begin(), gaps.end());
    EXPECT_NEAR(gaps[gaps.size() / 2], 0.25, 0.08);
}

TEST_F(OlderDeviceNamespaceTest, OtherKindsAndDrune1ButtonDatagrams) {
    const InsideRun result =
        runInside(*ns, "kinds", {"--firmware", "201", "--opcode", "513", "--password", "pp"});
    ASSERT_EQ(result.exitCode, 0) << result.emulatorLog << result.capture;
    const std::string prefix = "udp 10.77.0.1 " + hex(bytes("Drune_U1"));
    for (const std::string tail :
         {"6c00", "6500040 0ff", "650004 02ff", "650000 02ff", "6500000080", "65000000ff"}) {
        std::string wanted = tail;
        wanted.erase(std::remove(wanted.begin(), wanted.end(), ' '), wanted.end());
        EXPECT_NE(result.emulatorLog.find(prefix + wanted + "\n"), std::string::npos)
            << wanted << "\n"
            << result.emulatorLog;
    }
}

TEST_F(OlderDeviceNamespaceTest, SilentAndForeignDevicesGiveNoDevices) {
    for (const std::string fault : {"silence", "bad-id"}) {
        const InsideRun result = runInside(*ns, "discovery", {"--fault", fault});
        EXPECT_NE(result.exitCode, 0) << fault;  // no device found: the inside part fails
        EXPECT_NE(result.emulatorLog.find("udp 10.77.0.1"), std::string::npos) << fault;
    }
}

// The adapter the settings name is down, keeping its address: the run tells its listener the
// network is down, once, as it starts, and still goes through its cycles to their end; the
// adapter up again, a run tells nothing.
TEST(OlderDeviceDiscovery, ANamedAdapterDownIsToldAndTheRunGoesOn) {
    const std::string reason = OlderDeviceNamespaces::unavailableReason();
    if (!reason.empty()) GTEST_SKIP() << reason;
    TestNetNamespace ns;
    ASSERT_TRUE(ns.isReady());
    ASSERT_TRUE(ns.addVethPair({"10.6.0.1/24"}));
    installMainQueue();
    for (const bool up : {false, true}) {
        SCOPED_TRACE(up ? "up" : "down");
        ASSERT_TRUE(ns.ip(std::string("link set va ") + (up ? "up" : "down")));
        auto recorder = std::make_shared<Recorder>();
        std::vector<std::error_code> atStart;
        std::shared_ptr<UdpSocket> inside;
        OlderDeviceSettings::setInterfaceName("va");
        ASSERT_TRUE(ns.run([&] {
            // The port's socket is made anew in here, so every poll stays in the namespace.
            auto& sockets = SocketManager::sharedInstance();
            sockets.getUdpSocket(NetworkDevice::PORT_ENUMERATION)->close();
            inside = sockets.getUdpSocket(NetworkDevice::PORT_ENUMERATION);
            Enumerator::make()->enumerate(recorder, NetworkDeviceKind::drune1);
            std::lock_guard lock(recorder->mutex);
            atStart = recorder->errors;
        }));
        EXPECT_TRUE(recorder->waitFor([&] { return recorder->ends == 1; }));
        OlderDeviceSettings::setInterfaceName("");
        inside->close();
        const std::vector<std::error_code> told =
            up ? std::vector<std::error_code>{}
               : std::vector<std::error_code>{std::make_error_code(std::errc::network_down)};
        EXPECT_EQ(atStart, told);
        std::lock_guard lock(recorder->mutex);
        EXPECT_EQ(recorder->errors, told);
    }
}

// The child: a run whose next cycle gets no thread, then one once threads can be made again.
TEST(OlderDeviceDiscovery, ChildEnumeratesWhileNoThreadCanBeMade) {
    if (!std::getenv("TARNWICK_ENUMERATE_NO_THREAD_CHILD")) GTEST_SKIP() << "run by the parent";
    TestNetNamespace ns;
    ASSERT_TRUE(ns.isReady());
    ASSERT_TRUE(ns.addVethPair({"10.6.0.1/24"}));
    installMainQueue();
    auto recorder = std::make_shared<Recorder>();
    std::shared_ptr<UdpSocket> inside;
    ASSERT_TRUE(ns.run([&] {
        auto& sockets = SocketManager::sharedInstance();
        sockets.getUdpSocket(NetworkDevice::PORT_ENUMERATION)->close();
        inside = sockets.getUdpSocket(NetworkDevice::PORT_ENUMERATION);
        // The sockets' own threads are made before threads run out.
        Enumerator::make()->enumerate(recorder, NetworkDeviceKind::drune1);
        ASSERT_TRUE(recorder->waitFor([&] { return recorder->ends == 1; }));
        RefusedThreads refused;
        ASSERT_TRUE(refused.active());
        Enumerator::make()->enumerate(recorder, NetworkDeviceKind::drune1);
        refused.restore();
        std::lock_guard lock(recorder->mutex);
        EXPECT_EQ(recorder->ends, 2);
        EXPECT_EQ(recorder->errors,
                  std::vector<std::error_code>{std::error_code(EAGAIN, std::generic_category())});
    }));
    ASSERT_TRUE(
        ns.run([&] { Enumerator::make()->enumerate(recorder, NetworkDeviceKind::drune1); }));
    EXPECT_TRUE(recorder->waitFor([&] { return recorder->ends == 3; }));
    inside->close();
}

// A discovery run whose next cycle the system gives no thread (memory or the thread limit run
// out, a long session) ends with the system's reason: the refusal went out of the first
// cycle's call, or, from a later cycle, was dropped on the timer's queue, and the run never
// ended for its listener.
TEST(OlderDeviceDiscovery, ARunWhoseCycleGetsNoThreadEndsWithTheReason) {
    const std::string reason = OlderDeviceNamespaces::unavailableReason();
    if (!reason.empty()) GTEST_SKIP() << reason;
    const int status = ChildTest::run("OlderDeviceDiscovery.ChildEnumeratesWhileNoThreadCanBeMade",
                                      "TARNWICK_ENUMERATE_NO_THREAD_CHILD");
    EXPECT_TRUE(ChildTest::exitedCleanly(status)) << "status " << status;
}
