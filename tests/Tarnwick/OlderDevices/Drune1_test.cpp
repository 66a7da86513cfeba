#include "Tarnwick/Drune1.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <system_error>
#include <vector>

#include "OlderDeviceLoopback.h"
#include "RewiringListener.h"

using namespace OlderDeviceTest;
using namespace Tarnwick;

TEST(OlderDeviceDrune1Status, FieldsReachedByTheDatagramAndValidityPerDatagram) {
    struct Case {
        Bytes data;
        bool valid;
        std::uint16_t opCode, mode, state;
    };
    const Bytes id = bytes("Drune_U1");
    // Fields are 16-bit, low byte first, after the 8-byte id: {2, 0, 5, 1} gives opCode 2 and mode
    // 0x105. A field of which only one byte arrived stays 0, and bytes past the state are ignored.
    // A wrong id makes the request invalid, yet its fields are still read.
    const Case cases[] = {
        {id + Bytes{2}, false, 0, 0, 0},
        {id + Bytes{2, 0}, true, 2, 0, 0},
        {id + Bytes{2, 0, 5}, true, 2, 0, 0},
        {id + Bytes{2, 0, 5, 1}, true, 2, 0x105, 0},
        {id + Bytes{2, 0, 5, 1, 7}, true, 2, 0x105, 0},
        {id + Bytes{2, 0, 5, 1, 7, 0}, true, 2, 0x105, 7},
        {id + Bytes{2, 0, 5, 1, 7, 0, 9, 9}, true, 2, 0x105, 7},
        {bytes("Drune_X1") + Bytes{2, 0, 5, 1, 7, 0}, false, 2, 0x105, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(hex(c.data));
        RequestDrune1 request;
        // The same request object is used twice, so a field the second datagram does not reach
        // must go back to 0 and not keep 3 or 0x909 from this one.
        request.dataToRequest(id + Bytes{3, 0, 9, 9, 9, 9});  // a valid one first
        request.dataToRequest(c.data);
        EXPECT_EQ(request.valid, c.valid);
        EXPECT_EQ(request.opCode, c.opCode);
        EXPECT_EQ(request.mode, c.mode);
        EXPECT_EQ(request.state, c.state);
    }
}

namespace {

// All instances write to one static log, so the order in which different listeners were told can
// be compared; m_who tells their entries apart.
class Statuses : public Drune1Delegate {
public:
    explicit Statuses(std::string who) : m_who(std::move(who)) {}
    void onRequest(const RequestDrune1& request) override {
        add(m_who + " " + std::to_string(request.opCode) + " " + std::to_string(request.mode) +
            " " + std::to_string(request.state));
    }
    void onError(std::error_code) override { add(m_who + " error"); }
    static std::vector<std::string> all() {
        std::lock_guard lock(mutex());
        return events();
    }
    // Returns true as soon as at least that many events are logged, so a surplus does not fail
    // here; callers compare the whole log afterwards. The predicate reads events() directly
    // because the lock is already held, and all() would lock the same mutex again.
    static bool waitForCount(std::size_t count) {
        std::unique_lock lock(mutex());
        return changed().wait_for(lock, std::chrono::seconds(5),
                                  [&] { return events().size() >= count; });
    }
    static void clear() {
        std::lock_guard lock(mutex());
        events().clear();
    }

private:
    static void add(const std::string& event) {
        std::lock_guard lock(mutex());
        events().push_back(event);
        changed().notify_all();
    }
    static std::mutex& mutex() {
        static std::mutex shared;
        return shared;
    }
    static std::condition_variable& changed() {
        static std::condition_variable shared;
        return shared;
    }
    static std::vector<std::string>& events() {
        static std::vector<std::string> shared;
        return shared;
    }
    std::string m_who;
};

using Drune1Loopback = DevicePortLoopback<Drune1>;

}  // namespace

TEST_F(Drune1Loopback, ConnectStatusFromTheDeviceOnlyAndTheLastConnectedHears) {
    receiveOnPort();
    Statuses::clear();
    auto device = Drune1::make("Hall", "127.0.0.2");
    device->delegate = std::make_shared<Statuses>("first");
    device->addDelegate(std::make_shared<Statuses>("second"));
    device->connect();
    // Without a password the device counts as authenticated at once; with "pw" set, connecting
    // leaves it unauthenticated. The datagram sent is the same in both cases: the id and opcode
    // 0x6C.
    EXPECT_TRUE(device->authentified);
    auto sent = peer->receive(2000);
    ASSERT_TRUE(sent);
    EXPECT_EQ(hex(*sent), hex(bytes("Drune_U1") + Bytes{0x6C, 0}));
    device->password = "pw";
    device->connect();
    EXPECT_FALSE(device->authentified);
    sent = peer->receive(2000);
    ASSERT_TRUE(sent);
    EXPECT_EQ(hex(*sent), hex(bytes("Drune_U1") + Bytes{0x6C, 0}));

    // A complete status from another address and a 9-byte one from the right address go first. Had
    // either been passed on, the log would hold more than the two entries that the one good status
    // gives, one per listener.
    UdpPeer stranger("127.0.0.3", 0);
    stranger.sendTo(bytes("Drune_U1") + Bytes{2, 0, 1, 0, 1, 0}, port);
    peer->sendTo(bytes("Drune_U1") + Bytes{2}, port);  // under 10 bytes
    peer->sendTo(bytes("Drune_U1") + Bytes{2, 0, 4, 0, 0xFF, 0}, port);
    ASSERT_TRUE(Statuses::waitForCount(2));
    settle();
    EXPECT_EQ(Statuses::all(), (std::vector<std::string>{"first 2 4 255", "second 2 4 255"}));

    // A second device at the same address takes over on connect, so the listeners of the first
    // hear nothing more. The 12-byte status stops after the mode, hence the state 0 in the
    // expected entry.
    auto other = Drune1::make("Other", "127.0.0.2");
    other->delegate = std::make_shared<Statuses>("other");
    other->connect();
    Statuses::clear();
    peer->sendTo(bytes("Drune_U1") + Bytes{2, 0, 1, 0}, port);
    ASSERT_TRUE(Statuses::waitForCount(1));
    settle();
    EXPECT_EQ(Statuses::all(), std::vector<std::string>{"other 2 1 0"});
    while (peer->receive(100)) {
    }
}

// The named button operations: scene button n is bit n-1 of the scene mask, the zone buttons
// their bits of the zone mask; every press or release sends the whole state.
TEST_F(Drune1Loopback, NamedButtonsSendTheirBits) {
    auto device = Drune1::make("Hall", "127.0.0.2");
    struct Press {
        void (Drune1::*push)();
        void (Drune1::*release)();
        std::uint8_t scene, zone;
    };
    const Press presses[] = {
        {&Drune1::pushButton1, &Drune1::releaseButton1, 1, 0},
        {&Drune1::pushButton2, &Drune1::releaseButton2, 2, 0},
        {&Drune1::pushButton3, &Drune1::releaseButton3, 4, 0},
        {&Drune1::pushButton4, &Drune1::releaseButton4, 8, 0},
        {&Drune1::pushButton5, &Drune1::releaseButton5, 16, 0},
        {&Drune1::pushButton6, &Drune1::releaseButton6, 32, 0},
        {&Drune1::pushButton7, &Drune1::releaseButton7, 64, 0},
        {&Drune1::pushButton8, &Drune1::releaseButton8, 128, 0},
        {&Drune1::pushButtonPrev, &Drune1::releaseButtonPrev, 0, 1},
        {&Drune1::pushButtonNext, &Drune1::releaseButtonNext, 0, 2},
        {&Drune1::pushButtonSelect, &Drune1::releaseButtonSelect, 0, 4},
        {&Drune1::pushButtonOnOff, &Drune1::releaseButtonOnOff, 0, 8},
    };
    const Bytes head = bytes("Drune_U1") + Bytes{101, 0};
    for (const Press& press : presses) {
        // The trace number names the failing row: button 3 shows as 4 * 256 + 0 = 1024, the next
        // button as 2.
        SCOPED_TRACE(int(press.scene) * 256 + press.zone);
        (device.get()->*press.push)();
        auto sent = peer->receive(2000);
        ASSERT_TRUE(sent);
        // The last byte is the slider level, still 0xFF because nothing has moved the slider.
        EXPECT_EQ(hex(*sent), hex(head + Bytes{press.scene, press.zone, 0xFF}));
        (device.get()->*press.release)();
        // The release must clear the bit again, since the same device goes on to the next row and
        // a leftover bit would show in its datagram.
        sent = peer->receive(2000);
        ASSERT_TRUE(sent);
        EXPECT_EQ(hex(*sent), hex(head + Bytes{0, 0, 0xFF}));
    }
    // Held together: both bits in one datagram.
    device->pushButton8();
    device->pushButton1();
    // The first datagram carries button 8 alone and is dropped; the second has 0x80 | 0x01 = 0x81.
    peer->receive(2000);
    auto both = peer->receive(2000);
    ASSERT_TRUE(both);
    EXPECT_EQ(hex(*both), hex(head + Bytes{0x81, 0, 0xFF}));
}

namespace {

class Rewiring : public RewiringListener<Rewiring, Drune1, Drune1Delegate> {
public:
    using RewiringListener::RewiringListener;
    void onRequest(const RequestDrune1&) override { told("request"); }
    void onError(std::error_code) override { told("error"); }
};

}  // namespace

// Listeners changed from inside a listener: this telling reaches those there when it began,
// each once, and the next one reaches the listeners as they were left.
TEST(OlderDeviceDrune1Listeners, ChangedWhileToldTakeEffectOnTheNextTelling) {
    const Bytes status = bytes("Drune_U1") + Bytes{2, 0, 4, 0, 0xFF, 0};
    struct Case {
        const char* what;
        std::function<void(Drune1&)> tell;
    };
    const Case cases[] = {
        {"request", [&](Drune1& d) { d.didReceiveData(status, "127.0.0.2"); }},
        {"error",
         [](Drune1& d) { d.didNotSendData(0, std::make_error_code(std::errc::host_unreachable)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> heard;
        auto device = Drune1::make("Hall", "127.0.0.2");
        // The single delegate is told before those in the list, which fixes the order expected
        // below.
        device->delegate = std::make_shared<Rewiring>(device, heard, "main");
        device->delegates = {std::make_shared<Rewiring>(device, heard, "listed")};
        c.tell(*device);
        const std::string w = c.what;
        EXPECT_EQ(heard, (std::vector<std::string>{"main " + w, "listed " + w}));
        EXPECT_EQ(device->delegate, nullptr);
        // One listener was in the list and two were told; 17 is that one plus eight for each of
        // the two.
        ASSERT_EQ(device->delegates.size(), 17u);
        heard.clear();
        c.tell(*device);
        // The list grows to 17 + 128 = 145 during this second telling, yet only the 17 present
        // when it began are heard.
        ASSERT_EQ(heard.size(), 17u);
        EXPECT_EQ(heard.front(), "listed " + w);
        EXPECT_EQ(heard.back(), "added7 " + w);
        EXPECT_EQ(device->delegates.size(), 17u + 8u * 16u);
    }
}
