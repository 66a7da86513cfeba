#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <utility>

#include "Network/Qor_HostAddress.h"
#include "Network/Qor_Network.h"

namespace {

Qor_Network lan(const std::string& name = "eth0") {
    return Qor_Network(name, Qor_HostAddress(192, 168, 1, 20), Qor_HostAddress(255, 255, 255, 0),
                       {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E});
}

TEST(QorNetwork, BroadcastAddress) {
    EXPECT_EQ(lan().getNetworkBroadcastAddress().toIPv4Address(), 0xC0A801FFu);
    const Qor_Network noMask("eth1", Qor_HostAddress(10, 0, 0, 1), Qor_HostAddress(), {});
    EXPECT_FALSE(noMask.getNetworkBroadcastAddress().isIpv4());
    EXPECT_FALSE(Qor_Network().getNetworkBroadcastAddress().isIpv4());
}

TEST(QorNetwork, Reachability) {
    const Qor_Network network = lan();
    const std::pair<Qor_HostAddress, bool> cases[] = {
        {Qor_HostAddress(192, 168, 1, 200), true},
        {Qor_HostAddress(192, 168, 1, 20), true},
        {Qor_HostAddress(192, 168, 2, 1), false},
        {Qor_HostAddress(10, 168, 1, 200), false},
        {Qor_HostAddress(), false},
        {Qor_HostAddress(0xfe80, 0, 0, 0, 0, 0, 0, 1), false},
    };
    for (const auto& [address, reachable] : cases)
        EXPECT_EQ(network.isReachable(address), reachable) << address.toString();
    EXPECT_FALSE(Qor_Network().isReachable(Qor_HostAddress(192, 168, 1, 200)));
}

TEST(QorNetwork, MacText) {
    EXPECT_EQ(Qor_Network::stringifyMac({0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E}), "00:1A:2B:3C:4D:5E");
    EXPECT_EQ(Qor_Network::stringifyMac({0x0A}), "0A");
    EXPECT_EQ(Qor_Network::stringifyMac({}), "Invalid Mac Address");
}

TEST(QorNetwork, EqualityIgnoresNameAndMac) {
    const Qor_Network other("wlan0", Qor_HostAddress(192, 168, 1, 20),
                            Qor_HostAddress(255, 255, 255, 0), {});
    EXPECT_TRUE(lan() == other);
    const Qor_Network otherMask("eth0", Qor_HostAddress(192, 168, 1, 20),
                                Qor_HostAddress(255, 255, 0, 0), {});
    EXPECT_FALSE(lan() == otherMask);
}

TEST(QorNetwork, DefaultCopyAndLoopBack) {
    const Qor_Network empty;
    EXPECT_TRUE(empty.getName().empty());
    EXPECT_FALSE(empty.getAddress().isIpv4());
    EXPECT_FALSE(empty.getNetworkMask().isIpv4());
    EXPECT_TRUE(empty.getMacAddress().empty());
    EXPECT_FALSE(empty.isLoopBack());
    EXPECT_EQ(empty.getClassName(), "Qor_Network");

    const Qor_Network original = lan("enp3s0");
    const Qor_Network copy(original);
    EXPECT_EQ(copy.getName(), "enp3s0");
    EXPECT_EQ(copy.getAddress().toIPv4Address(), 0xC0A80114u);
    EXPECT_EQ(copy.getNetworkMask().toIPv4Address(), 0xFFFFFF00u);
    EXPECT_EQ(copy.getMacAddress(), original.getMacAddress());

    EXPECT_TRUE(Qor_Network("lo", Qor_HostAddress(127, 0, 0, 1), Qor_HostAddress(255, 0, 0, 0), {})
                    .isLoopBack());
    // The IPv6 loopback ::1 does not count as loopback here.
    EXPECT_FALSE(Qor_Network("v6", Qor_HostAddress(0, 0, 0, 0, 0, 0, 0, 1), Qor_HostAddress(), {})
                     .isLoopBack());
}

}  // namespace

namespace {

// Made before the first use of the broadcast address, so destroyed after it at exit (as the
// library's session is): it tells by its exit code whether the address was still there.
struct LaterAtExit {
    // _exit ends the process inside the destructor, so its code replaces the 1 passed to
    // std::exit.
    ~LaterAtExit() { _exit(Qor_HostAddress::Ipv4BroadcastAddress().isValid() ? 0 : 3); }
};

}  // namespace

// A library torn down at exit, after the statics made since its start are gone, still
// broadcasts: the named addresses are never destroyed.
TEST(QorHostAddress, NamedAddressesOutliveTheStaticsAtExit) {
    // Runs the child as a fresh start of the test program, so earlier tests cannot have made the
    // address before the static below.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            static LaterAtExit later;
            EXPECT_TRUE(Qor_HostAddress::Ipv4BroadcastAddress().isValid());
            std::exit(1);
        },
        ::testing::ExitedWithCode(0), "");
}
