#include "Tarnwick/Parvo7B.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "OlderDeviceLoopback.h"
#include "OlderDeviceNamespace.h"
#include "Parvo7BTestSupport.h"
#include "Tarnwick/OlderDeviceSettings.h"
#include "Tarnwick/SocketManager.h"

using namespace OlderDeviceTest;
using namespace Tarnwick;

namespace {

// The fields a status gives, in the order of Parvo7BEvents::describe.
std::string fields(const RequestParvo7B& r) { return Parvo7BEvents::describe("", r); }

Bytes first(const Bytes& data, std::size_t count) {
    return Bytes(data.begin(), data.begin() + static_cast<long>(count));
}
Bytes from(const Bytes& data, std::size_t offset) {
    return Bytes(data.begin() + static_cast<long>(offset), data.end());
}

// A status preset with other values than a parse would give, to see which
// fields a datagram leaves alone.
RequestParvo7B preset() {
    RequestParvo7B r;
    r.valid = true;
    r.opCode = 9;
    r.mode = r.state = 9;
    r.currentScene = 7;
    r.currentZone = 8;
    r.stateScene = 9;
    r.dimmerValue = r.speedValue = 999;
    r.redValue = r.greenValue = r.blueValue = r.alphaValue = 9;
    return r;
}

}  // namespace

TEST(OlderDeviceParvo7BStatus, FieldsLengthBoundsAndClamps) {
    struct Case {
        const char* what;
        Bytes data;
        std::string expected;  // valid op zone scene state dimmer speed r g b a
    };
    const Case cases[] = {
        {"index 123 is zone 2 scene 23, dimmer 1000 stays",
         parvoStatus(123, 4, 0x03E8, 0x0102, 0x30, 0x20, 0x10, 0x40),
         "1 109 2 23 4 1000 258 48 32 16 64"},
        {"dimmer and speed above 1000 become 1000", parvoStatus(0, 0, 0x03E9, 0xFFFF, 0, 0, 0, 0),
         "1 109 0 0 0 1000 1000 0 0 0 0"},
        {"last scene of zone J", parvoStatus(499, 1, 0, 0, 1, 2, 3, 4), "1 109 9 49 1 0 0 1 2 3 4"},
        {"a merged datagram gives its first status only",
         parvoStatus(51, 1, 5, 6, 1, 1, 1, 1) + parvoStatus(2, 2, 9, 9, 2, 2, 2, 2),
         "1 109 1 1 1 5 6 1 1 1 1"},
        {"23 bytes of status: opcode only, levels reset",
         first(parvoStatus(51, 1, 5, 6, 1, 1, 1, 1), 23), "1 109 8 7 9 0 0 9 9 9 9"},
        {"the opcode alone", bytes("Parvo_7B") + Bytes{109, 0}, "1 109 8 7 9 0 0 9 9 9 9"},
        {"opcode 110 resets the levels and keeps the rest",
         bytes("Parvo_7B") + Bytes{110, 0} + Bytes(14, 0x55), "1 110 8 7 9 0 0 9 9 9 9"},
        {"another identifier is parsed but not valid",
         bytes("Parvo_X7") + from(parvoStatus(60, 3, 1, 2, 3, 4, 5, 6), 8),
         "0 109 1 10 3 1 2 3 4 5 6"},
        {"nine bytes: nothing past them is read", bytes("Parvo_7B") + Bytes{109},
         "1 0 8 7 9 0 0 9 9 9 9"},
        {"a cut identifier is not valid", bytes("Parvo_7"), "0 0 8 7 9 0 0 9 9 9 9"},
        {"nothing at all", Bytes{}, "0 0 8 7 9 0 0 9 9 9 9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RequestParvo7B request = preset();
        request.dataToRequest(c.data);
        EXPECT_EQ(fields(request), c.expected);
        EXPECT_EQ(request.mode, 0);
        EXPECT_EQ(request.state, 0);
    }
}

TEST(OlderDeviceParvo7B, ConstructionAndPickerLists) {
    OlderDeviceSettings::reset();
    auto plain = Parvo7B::make("Hall", "10.0.0.9");
    EXPECT_EQ(plain->list0To499.front(), "ER_CURRENT_SCENE");
    OlderDeviceSettings::setLocalizedText(
        [](const std::string& key) { return key == "ER_CURRENT_SCENE" ? "Current scene" : ""; });
    auto device = Parvo7B::make("Hall", "10.0.0.9");
    OlderDeviceSettings::reset();
    EXPECT_EQ(device->type, "Parvo7B");
    EXPECT_EQ(device->iconName, "parvoIcon");
    EXPECT_EQ(device->kind(), NetworkDeviceKind::parvo7B);
    EXPECT_EQ(device->sliderValue, 255);
    EXPECT_EQ(device->currentScene, 0);
    EXPECT_TRUE(device->zones.empty());
    ASSERT_EQ(device->letters.size(), 10u);
    EXPECT_EQ(device->letters.front(), "A");
    EXPECT_EQ(device->letters.back(), "J");
    ASSERT_EQ(device->list0To499.size(), 501u);
    EXPECT_EQ(device->list0To499[0], "Current scene");
    EXPECT_EQ(device->list0To499[1], "A 0");
    EXPECT_EQ(device->list0To499[50], "A 49");
    EXPECT_EQ(device->list0To499[51], "B 0");
    EXPECT_EQ(device->list0To499[500], "J 49");
    ASSERT_EQ(device->list0To255.size(), 256u);
    EXPECT_EQ(device->list0To255[0], "0");
    EXPECT_EQ(device->list0To255[255], "255");
    EXPECT_EQ(hex(Parvo7B::enumerate()), hex(bytes("Parvo_7B") + Bytes{0, 0}));
}

using Parvo7BLoopback = DevicePortLoopback<Parvo7B>;

TEST_F(Parvo7BLoopback, CommandsAndEditsGoOutAsTheirBytes) {
    auto device = Parvo7B::make("Hall", "127.0.0.2");
    const std::string id = hex(bytes("Parvo_7B"));
    struct Case {
        const char* what;
        std::function<void(Parvo7B&)> send;
        std::string tail;  // after the identifier
    };
    const Case cases[] = {
        {"connect sends the initialisation", [](Parvo7B& d) { d.connect(); }, ""},
        {"trigger scene 3 zone 1", [](Parvo7B& d) { d.triggerScene(3, 1); },
         "6d00030001000100"
         "01000000"},
        {"stop scene 0 zone 0", [](Parvo7B& d) { d.stopScene(0, 0); },
         "6d00000000000000"
         "01000000"},
        {"resume", [](Parvo7B& d) { d.unPauseScene(49, 9); },
         "6d00310009000200"
         "01000000"},
        {"pause", [](Parvo7B& d) { d.pauseScene(1, 0); },
         "6d00010000000300"
         "01000000"},
        {"reset", [](Parvo7B& d) { d.resetScene(2, 3); },
         "6d00020003000400"
         "01000000"},
        {"blackout on", [](Parvo7B& d) { d.blackoutScene(0, 0); },
         "6d00000000000800"
         "01000000"},
        {"blackout off", [](Parvo7B& d) { d.unBlackoutScene(0, 0); },
         "6d00000000000900"
         "01000000"},
        {"any command code", [](Parvo7B& d) { d.triggerScenecommand(0x1234, 0xFFFF, 0x0100); },
         "6d00ffff00013412"
         "01000000"},
        {"colour red 255 green 128 blue 0, scene 2 zone 0",
         [](Parvo7B& d) { d.editColorScenecommand(255, 128, 0, 2, 0); },
         "6d00020000000700"
         "0080ff00"},
        {"dimmer edit without values, scene 1 zone 2",
         [](Parvo7B& d) { d.editScenecommand(5, {}, 1, 2); }, "6d00010002000500"},
        {"speed edit with the caller's bytes",
         [](Parvo7B& d) {
             d.editScenecommand(6, {0x2C, 0x01, 0xAA}, 4, 9);
         },
         "6d00040009000600"
         "2c01aa"},
        {"any bytes after the identifier",
         [](Parvo7B& d) {
             d.sendDatagram({1, 2});
         },
         "0102"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.send(*device);
        const auto got = peer->receive(2000);
        ASSERT_TRUE(got);
        EXPECT_EQ(hex(*got), id + c.tail);
    }
    EXPECT_TRUE(device->authentified);  // a discovered device has an empty password
    device->password = "set by a client";
    device->connect();
    EXPECT_FALSE(device->authentified);
    device->password.reset();
    device->connect();
    EXPECT_FALSE(device->authentified);
    while (peer->receive(200)) {
    }
}

TEST_F(Parvo7BLoopback, StatusReachesTheListenersInOrderOnlyFromTheDevice) {
    receiveOnPort();
    auto device = Parvo7B::make("Hall", "127.0.0.2");
    auto events = std::make_shared<Parvo7BEvents>();
    device->delegate = events->listener("first");
    device->delegates = {events->listener("second"), events->listener("third")};
    device->connect();
    ASSERT_TRUE(peer->receive(2000));

    UdpPeer stranger("127.0.0.3", 0);
    stranger.sendTo(parvoStatus(7, 1, 2, 3, 4, 5, 6, 7), port);  // another sender
    peer->sendTo(bytes("Parvo_7B") + Bytes{109}, port);          // under 10 bytes
    peer->sendTo(parvoStatus(123, 1, 500, 20, 9, 8, 7, 6), port);
    peer->sendTo(bytes("Parvo_7B") + Bytes{109, 0, 1}, port);  // opcode only
    ASSERT_TRUE(events->waitForCount(6));
    settle();
    EXPECT_EQ(events->all(), (std::vector<std::string>{
                                 "first 1 109 2 23 1 500 20 9 8 7 6",
                                 "second 1 109 2 23 1 500 20 9 8 7 6",
                                 "third 1 109 2 23 1 500 20 9 8 7 6",
                                 "first 1 109 2 23 1 0 0 9 8 7 6",
                                 "second 1 109 2 23 1 0 0 9 8 7 6",
                                 "third 1 109 2 23 1 0 0 9 8 7 6",
                             }));
    EXPECT_EQ(device->request.currentZone, 2);
}

TEST_F(Parvo7BLoopback, LastConnectedDeviceHearsAndADisconnectLeavesThePortDeaf) {
    receiveOnPort();
    auto events = std::make_shared<Parvo7BEvents>();
    auto first = Parvo7B::make("One", "127.0.0.2");
    auto second = Parvo7B::make("Two", "127.0.0.2");
    first->delegate = events->listener("one");
    second->delegate = events->listener("two");
    first->connect();
    second->connect();
    peer->sendTo(parvoStatus(1, 1, 0, 0, 0, 0, 0, 0), port);
    ASSERT_TRUE(events->waitForCount(1));
    settle();
    EXPECT_EQ(events->all(), std::vector<std::string>{"two 1 109 0 1 1 0 0 0 0 0 0"});

    // The shared socket is closed; its replacement is bound but not receiving.
    auto closed = SocketManager::sharedInstance().getUdpSocket(port);
    second->disconnect();
    EXPECT_TRUE(closed->isClosed());
    first->connect();
    EXPECT_NE(SocketManager::sharedInstance().getUdpSocket(port), closed);
    peer->sendTo(parvoStatus(2, 1, 0, 0, 0, 0, 0, 0), port);
    settle(300);
    EXPECT_EQ(events->all().size(), 1u);

    // Once the port receives again (as a discovery run makes it), what waited
    // in the socket comes first.
    receiveOnPort();
    first->connect();
    peer->sendTo(parvoStatus(3, 1, 0, 0, 0, 0, 0, 0), port);
    ASSERT_TRUE(events->waitForCount(3));
    settle();
    EXPECT_EQ(events->all(), (std::vector<std::string>{"two 1 109 0 1 1 0 0 0 0 0 0",
                                                       "one 1 109 0 2 1 0 0 0 0 0 0",
                                                       "one 1 109 0 3 1 0 0 0 0 0 0"}));
    while (peer->receive(100)) {
    }
}

TEST_F(Parvo7BLoopback, SendFailuresReachEveryListener) {
    auto events = std::make_shared<Parvo7BEvents>();
    auto device = Parvo7B::make("Hall", "10.0.0.300");  // not an address: nothing leaves
    device->delegate = events->listener("first");
    device->addDelegate(events->listener("second"));
    device->connect();
    device->triggerScene(1, 1);
    ASSERT_TRUE(events->waitForCount(4));
    settle();
    const auto all = events->all();
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[0].rfind("first error ", 0), 0u) << all[0];
    EXPECT_EQ(all[1].rfind("second error ", 0), 0u) << all[1];
}

using Parvo7BConcurrency = DevicePortLoopback<Parvo7B>;

// Commands run on their callers' threads while statuses are told on the main queue.
TEST_F(Parvo7BConcurrency, CommandsFromSeveralThreadsWhileStatusesArrive) {
    receiveOnPort();
    auto device = Parvo7B::make("Hall", "127.0.0.2");
    auto events = std::make_shared<Parvo7BEvents>();
    device->delegate = events->listener("a");
    device->connect();
    ASSERT_TRUE(peer->receive(2000));
    constexpr int threads = 4, each = 25;
    std::thread echo([&] {
        for (int i = 0; i < threads * each; ++i) {
            const auto got = peer->receive(5000);
            if (!got) return;
            peer->sendTo(parvoStatus(static_cast<std::uint16_t>((*got)[10]), 1, 0, 0, 0, 0, 0, 0),
                         port);
        }
    });
    std::vector<std::thread> senders;
    for (int t = 0; t < threads; ++t)
        senders.emplace_back([&device, t] {
            for (int i = 0; i < each; ++i)
                device->triggerScene(static_cast<std::uint16_t>(t * each + i), 0);
        });
    for (auto& sender : senders) sender.join();
    echo.join();
    ASSERT_TRUE(events->waitForCount(threads * each));
    settle();
    EXPECT_EQ(events->all().size(), std::size_t{threads * each});
}
