// A Parvo7B found and driven across a namespace pair, the emulator playing
// the device: its status after each command, the shared socket, and the
// emulator's faults.
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

#include "OlderDeviceNamespace.h"
#include "Parvo7BTestSupport.h"
#include "Tarnwick/Enumerator.h"
#include "Tarnwick/Parvo7B.h"
#include "Tarnwick/SocketManager.h"

using namespace OlderDeviceTest;
using namespace Tarnwick;

namespace {

class Found : public EnumeratorListener {
public:
    void onDeviceFound(std::shared_ptr<NetworkDevice> device) override {
        std::lock_guard lock(mutex);
        devices.push_back(std::move(device));
        changed.notify_all();
    }
    void onEnumerationError(std::error_code) override {}
    void onEndEnumerate() override {
        std::lock_guard lock(mutex);
        ended = true;
        changed.notify_all();
    }
    bool waitForEnd() {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(20), [&] { return ended; });
    }
    // The run's last cycle is sent as it ends: its replies come later. Until they are in, the
    // device would take them for statuses once connected to the shared port.
    bool waitForEveryReply() {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(20),
                                [&] { return devices.size() >= repliesPerRun; });
    }
    // Each cycle (the first and one for each later one) is broadcast twice, and answered each
    // time.
    static constexpr std::size_t repliesPerRun = 2 * (1 + Enumerator::lastCycle);
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::shared_ptr<NetworkDevice>> devices;
    bool ended = false;
};

std::string part() {
    const char* value = std::getenv(insideVariable);
    return value ? value : "";
}

const std::string device = "10.77.0.2";
// The emulator's state before any command: scene 0 of zone A, dimmer 1000,
// speed 500, no colour, alpha 127.
const std::string initial = "1 109 0 0 0 1000 500 0 0 0 127";

}  // namespace

TEST(OlderDeviceInside, Parvo7BDriven) {
    if (part() != "parvo") GTEST_SKIP() << runInsideByItsParent;
    installMainQueue();
    auto found = std::make_shared<Found>();
    auto enumerator = Enumerator::make();
    enumerator->enumerate(found, NetworkDeviceKind::parvo7B);
    ASSERT_TRUE(found->waitForEnd());
    std::shared_ptr<Parvo7B> parvo;
    {
        std::lock_guard lock(found->mutex);
        ASSERT_FALSE(found->devices.empty());
        parvo = std::dynamic_pointer_cast<Parvo7B>(found->devices.front());
    }
    ASSERT_TRUE(parvo);
    EXPECT_EQ(parvo->ipAddress, device);
    EXPECT_EQ(parvo->getSerial(), 4242u);
    ASSERT_TRUE(found->waitForEveryReply());

    auto events = std::make_shared<Parvo7BEvents>();
    parvo->delegate = events->listener("a");
    parvo->delegates = {events->listener("b")};
    parvo->connect();
    EXPECT_TRUE(parvo->authentified);
    ASSERT_TRUE(events->waitForCount(2));
    EXPECT_EQ(events->all(), (std::vector<std::string>{"a " + initial, "b " + initial}));

    struct Step {
        const char* what;
        std::function<void(Parvo7B&)> send;
        std::string status;  // valid op zone scene state dimmer speed r g b a
    };
    const Step steps[] = {
        {"trigger", [](Parvo7B& d) { d.triggerScene(3, 1); }, "1 109 1 3 1 1000 500 0 0 0 127"},
        {"pause", [](Parvo7B& d) { d.pauseScene(3, 1); }, "1 109 1 3 3 1000 500 0 0 0 127"},
        {"resume", [](Parvo7B& d) { d.unPauseScene(3, 1); }, "1 109 1 3 2 1000 500 0 0 0 127"},
        {"reset", [](Parvo7B& d) { d.resetScene(49, 9); }, "1 109 9 49 4 1000 500 0 0 0 127"},
        {"blackout", [](Parvo7B& d) { d.blackoutScene(0, 0); }, "1 109 0 0 8 1000 500 0 0 0 127"},
        {"blackout off", [](Parvo7B& d) { d.unBlackoutScene(0, 0); },
         "1 109 0 0 9 1000 500 0 0 0 127"},
        {"stop", [](Parvo7B& d) { d.stopScene(10, 2); }, "1 109 2 10 0 1000 500 0 0 0 127"},
        {"colour", [](Parvo7B& d) { d.editColorScenecommand(255, 128, 1, 10, 2); },
         "1 109 2 10 0 1000 500 255 128 1 127"},
        {"dimmer 300",
         [](Parvo7B& d) {
             d.editScenecommand(5, {0x2C, 0x01}, 10, 2);
         },
         "1 109 2 10 0 300 500 255 128 1 127"},
        {"dimmer 1001 reads 1000",
         [](Parvo7B& d) {
             d.editScenecommand(5, {0xE9, 0x03}, 10, 2);
         },
         "1 109 2 10 0 1000 500 255 128 1 127"},
        {"speed 65535 reads 1000",
         [](Parvo7B& d) {
             d.editScenecommand(6, {0xFF, 0xFF}, 10, 2);
         },
         "1 109 2 10 0 1000 1000 255 128 1 127"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        events->clear();
        step.send(*parvo);
        ASSERT_TRUE(events->waitForCount(2));
        EXPECT_EQ(events->all(),
                  (std::vector<std::string>{"a " + step.status, "b " + step.status}));
    }

    // Only the device that connected last hears the port.
    auto other = Parvo7B::make("Other", device);
    other->delegate = events->listener("other");
    events->clear();
    other->connect();
    parvo->triggerScene(1, 0);
    ASSERT_TRUE(events->waitFor("other 1 109 0 1 1 1000 1000 255 128 1 127"));
    for (const auto& event : events->all()) EXPECT_EQ(event.rfind("other ", 0), 0u) << event;

    // A disconnect closes the shared socket: nobody hears until a later discovery
    // receives on the replacement and a device connects. The discovery object made
    // before the disconnect runs again (it once kept the closed socket: "Bad file
    // descriptor" for good).
    other->disconnect();
    events->clear();
    parvo->connect();
    parvo->triggerScene(2, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    EXPECT_TRUE(events->all().empty());
    auto again = std::make_shared<Found>();
    enumerator->enumerate(again, NetworkDeviceKind::parvo7B);
    EXPECT_TRUE(again->waitForEnd());
    {
        std::lock_guard lock(again->mutex);
        EXPECT_FALSE(again->devices.empty()) << "the earlier discovery finds the device again";
    }
    EXPECT_TRUE(again->waitForEveryReply());
    parvo->connect();
    parvo->triggerScene(4, 0);
    EXPECT_TRUE(events->waitFor("a 1 109 0 4 1 1000 1000 255 128 1 127"));
    parvo->disconnect();
}

TEST(OlderDeviceInside, Parvo7BFaults) {
    const std::string fault = part();
    if (fault.rfind("parvo-", 0) != 0) GTEST_SKIP() << runInsideByItsParent;
    installMainQueue();
    // Made by hand, its port receiving as a discovery run would leave it.
    std::error_code error;
    ASSERT_TRUE(SocketManager::sharedInstance().getUdpSocket(Parvo7B::PORT)->beginReceiving(error));
    auto parvo = Parvo7B::make("Hall", device);
    auto events = std::make_shared<Parvo7BEvents>();
    parvo->delegate = events->listener("a");
    parvo->connect();
    parvo->triggerScene(3, 1);
    if (fault == "parvo-silence") {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        EXPECT_TRUE(events->all().empty());
        return;
    }
    ASSERT_TRUE(events->waitForCount(2));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    std::vector<std::string> expected;
    if (fault == "parvo-split")
        // The 16-byte first piece is read up to its opcode; the 8-byte rest is dropped.
        expected = {"a 1 109 0 0 0 0 0 0 0 0 0", "a 1 109 0 0 0 0 0 0 0 0 0"};
    else if (fault == "parvo-merged")
        expected = {"a " + initial, "a 1 109 1 3 1 1000 500 0 0 0 127"};
    else if (fault == "parvo-bad-id")
        expected = {"a 0 109 0 0 0 1000 500 0 0 0 127", "a 0 109 1 3 1 1000 500 0 0 0 127"};
    EXPECT_EQ(events->all(), expected);
}

namespace {

class OlderDeviceParvo7BNamespace : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::getenv(insideVariable)) GTEST_SKIP() << runOutsideOnly;
        const std::string reason = OlderDeviceNamespaces::unavailableReason();
        if (!reason.empty()) GTEST_SKIP() << reason;
        ns = std::make_unique<OlderDeviceNamespaces>();
        ASSERT_TRUE(ns->ready());
    }
    std::unique_ptr<OlderDeviceNamespaces> ns;
};

const std::string fromHost = "udp 10.77.0.1 " + hex(bytes("Parvo_7B"));

}  // namespace

TEST_F(OlderDeviceParvo7BNamespace, DiscoveredDeviceIsDrivenByScene) {
    const EmulatorRun run = runWithEmulator(*ns, "parvo", "OlderDeviceInside.Parvo7B*", {});
    EXPECT_EQ(run.exitCode, 0) << run.log;
    EXPECT_NE(run.log.find("[       OK ] OlderDeviceInside.Parvo7BDriven"), std::string::npos);
    // The initialisation alone, then commands and edits as sent.
    for (const std::string tail :
         {"", "6d0003000100010001000000", "6d000a00020007000180ff00", "6d000a0002000500e903"}) {
        EXPECT_NE(run.log.find(fromHost + tail + "\n"), std::string::npos) << tail;
    }
}

TEST_F(OlderDeviceParvo7BNamespace, SilentSplitMergedAndForeignStatuses) {
    for (const std::string fault : {"silence", "split", "merged", "bad-id"}) {
        SCOPED_TRACE(fault);
        const EmulatorRun run = runWithEmulator(*ns, "parvo-" + fault, "OlderDeviceInside.Parvo7B*",
                                                {"--fault", fault});
        EXPECT_EQ(run.exitCode, 0) << run.log;
        EXPECT_NE(run.log.find("[       OK ] OlderDeviceInside.Parvo7BFaults"), std::string::npos);
        EXPECT_NE(run.log.find(fromHost + "6d0003000100010001000000\n"), std::string::npos);
    }
}
