#include "Tarnwick/NetworkUtility.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Tarnwick/OlderDeviceSettings.h"
#include "support/Network/TestNetNamespace.h"

namespace {

class TarnwickNetworkUtility : public NetNamespaceTest {};

// An address set without a broadcast attribute ("ip addr add 10.79.0.1/24") reports
// itself as its broadcast address, yet its subnet's broadcast is routed all the same:
// discovery takes it from the mask. /31 and /32 networks have none.
TEST_F(TarnwickNetworkUtility, BroadcastOfAnAddressSetWithoutOne) {
    const struct {
        std::vector<std::string> addresses;
        const char *local, *broadcast;
    } cases[] = {
        {{"10.79.0.1/24"}, "10.79.0.1", "10.79.0.255"},
        {{"2.0.0.9/8"}, "2.0.0.9", "2.255.255.255"},
        {{"10.79.0.1/24 brd 10.79.0.127"}, "10.79.0.1", "10.79.0.127"},
        {{"192.168.9.1/32"}, "error", "255.255.255.255"},
        {{"10.80.0.0/31"}, "error", "255.255.255.255"},
        {{"192.168.9.1/32", "169.254.7.7/16"}, "169.254.7.7", "169.254.255.255"},
    };
    Tarnwick::OlderDeviceSettings::setInterfaceName("");
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.addresses.front());
        // Each case on adapters of its own.
        ns = std::make_unique<TestNetNamespace>();
        ASSERT_TRUE(ns->isReady());
        ASSERT_TRUE(ns->addVethPair({}));
        for (const std::string& address : entry.addresses)
            ASSERT_TRUE(ns->ip("addr add " + address + " dev va"));
        std::string local, broadcast, named;
        ASSERT_TRUE(ns->run([&] {
            local = Tarnwick::NetworkUtility::getLocalAddress();
            broadcast = Tarnwick::NetworkUtility::getNetworkIPBroadcast();
            Tarnwick::OlderDeviceSettings::setInterfaceName("va");
            named = Tarnwick::NetworkUtility::getNetworkIPBroadcast();
            Tarnwick::OlderDeviceSettings::setInterfaceName("");
        }));
        EXPECT_EQ(local, entry.local);
        EXPECT_EQ(broadcast, entry.broadcast);
        EXPECT_EQ(named, entry.broadcast);
    }
}

// An adapter taken down keeps its address and its place first in the list, but carries no
// poll: unnamed, discovery takes the next adapter that is up; named, it gives the host no
// address, as an absent one, and is known to be down; up again, it is used.
TEST_F(TarnwickNetworkUtility, AnAdapterDownButKeepingItsAddressIsPassedOver) {
    ASSERT_TRUE(ns->addVethPair({"10.5.0.1/16"}));
    ASSERT_TRUE(ns->ip("link add h14c type veth peer name h14d"));
    ASSERT_TRUE(ns->ip("addr add 192.168.1.20/24 dev h14c"));
    ASSERT_TRUE(ns->ip("link set h14c up"));
    ASSERT_TRUE(ns->ip("link set h14d up"));
    const struct {
        const char* named;
        bool up;
        const char *local, *broadcast;
        bool down;
    } cases[] = {
        {"", false, "192.168.1.20", "192.168.1.255", false},
        {"va", false, "error", "255.255.255.255", true},
        {"va", true, "10.5.0.1", "10.5.255.255", false},
        {"nosuch", false, "error", "255.255.255.255", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.named) + (c.up ? " up" : " down"));
        ASSERT_TRUE(ns->ip(std::string("link set va ") + (c.up ? "up" : "down")));
        std::string local, broadcast;
        bool down = !c.down;
        Tarnwick::NetworkUtility::Reading reading;
        ASSERT_TRUE(ns->run([&] {
            Tarnwick::OlderDeviceSettings::setInterfaceName(c.named);
            local = Tarnwick::NetworkUtility::getLocalAddress();
            broadcast = Tarnwick::NetworkUtility::getNetworkIPBroadcast();
            down = Tarnwick::NetworkUtility::isNamedInterfaceDown();
            reading = Tarnwick::NetworkUtility::read();
            Tarnwick::OlderDeviceSettings::setInterfaceName("");
        }));
        EXPECT_EQ(local, c.local);
        EXPECT_EQ(broadcast, c.broadcast);
        EXPECT_EQ(down, c.down);
        // The discovery cycle's single reading gives both.
        EXPECT_EQ(reading.broadcast, c.broadcast);
        EXPECT_EQ(reading.namedDown, c.down);
    }
}

}  // namespace
