#include "Tarnwick/Drune1.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

#include "OlderDeviceLoopback.h"

using namespace OlderDeviceTest;
using namespace Tarnwick;

TEST(OlderDeviceDrune1Status, FieldsReachedByTheDatagramAndValidityPerDatagram) {
    struct Case {
        Bytes data;
        bool valid;
        std::uint16_t opCode, mode, state;
    };
    const Bytes id = bytes("Drune_U1");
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
        request.dataToRequest(id + Bytes{3, 0, 9, 9, 9, 9});  // a valid one first
        request.dataToRequest(c.data);
        EXPECT_EQ(request.valid, c.valid);
        EXPECT_EQ(request.opCode, c.opCode);
        EXPECT_EQ(request.mode, c.mode);
        EXPECT_EQ(request.state, c.state);
    }
}

namespace {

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

    UdpPeer stranger("127.0.0.3", 0);
    stranger.sendTo(bytes("Drune_U1") + Bytes{2, 0, 1, 0, 1, 0}, port);
    peer->sendTo(bytes("Drune_U1") + Bytes{2}, port);  // under 10 bytes
    peer->sendTo(bytes("Drune_U1") + Bytes{2, 0, 4, 0, 0xFF, 0}, port);
    ASSERT_TRUE(Statuses::waitForCount(2));
    settle();
    EXPECT_EQ(Statuses::all(), (std::vector<std::string>{"first 2 4 255", "second 2 4 255"}));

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
