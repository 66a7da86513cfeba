/*
 * Checks an IPv4 network's broadcast address, reachability, loopback test, equality, copy and MAC
 * text, on one sample network and a few variants.
 */
#include "Network/Qor_Network.h"

#include <gtest/gtest.h>

namespace {

Qor_Network lan(const std::string& name = "eth0") {
    return Qor_Network(name, Qor_HostAddress(192, 168, 1, 20), Qor_HostAddress(255, 255, 255, 0),
                       {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E});
}

TEST(Qor_Network, SubnetBroadcastAndReach) {
    const Qor_Network network = lan();
    EXPECT_EQ(network.getNetworkBroadcastAddress().toString(), "192.168.1.255");
    EXPECT_TRUE(network.isReachable(Qor_HostAddress(192, 168, 1, 200)));
    EXPECT_FALSE(network.isReachable(Qor_HostAddress(192, 168, 2, 1)));
    EXPECT_FALSE(network.isReachable(Qor_HostAddress::Ipv6LoopbackAddress()));
    EXPECT_FALSE(network.isLoopBack());
    EXPECT_TRUE(Qor_Network("lo", Qor_HostAddress(127, 0, 0, 1), Qor_HostAddress(255, 0, 0, 0), {})
                    .isLoopBack());

    // Without a mask the host part is unknown, so the broadcast address is not valid.
    const Qor_Network noMask("x", Qor_HostAddress(10, 0, 0, 1), Qor_HostAddress(), {});
    EXPECT_FALSE(noMask.getNetworkBroadcastAddress().isValid());
    EXPECT_FALSE(Qor_Network().isReachable(Qor_HostAddress(10, 0, 0, 1)));
}

TEST(Qor_Network, EqualityIgnoresNameAndMac) {
    EXPECT_TRUE(lan("eth0") == lan("wlan0"));
    const Qor_Network other("eth0", Qor_HostAddress(192, 168, 1, 20),
                            Qor_HostAddress(255, 255, 0, 0), {});
    EXPECT_FALSE(lan() == other);
    const Qor_Network copy(lan());
    EXPECT_EQ(copy.getName(), "eth0");
    EXPECT_EQ(copy.getMacAddress().size(), 6u);
}

TEST(Qor_Network, MacText) {
    EXPECT_EQ(Qor_Network::stringifyMac({0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E}), "00:1A:2B:3C:4D:5E");
    // Each byte takes two uppercase hex digits, so 0x0A keeps its zero, and a single byte gets no
    // colon.
    EXPECT_EQ(Qor_Network::stringifyMac({0x0A}), "0A");
    EXPECT_EQ(Qor_Network::stringifyMac({}), "Invalid Mac Address");
}

}  // namespace
