/*
 * Tests the C++ address, network and Ethernet classes over the C library they wrap. Address forms
 * and broadcast addresses are compared with python's ipaddress module as an independent reference,
 * and those tests are skipped without python3. The Ethernet tests open a simulated device, wrap
 * its interface by handle and count the raw writes that reach it. Several checks clear the
 * library's last error, make a call that must fail and then read the code, in that order.
 */
#include <gtest/gtest.h>

#include <array>
#include <sstream>
#include <string>
#include <vector>

#include "Qorvane/Interfaces/Qor_EthernetInterface.h"
#include "Qorvane/Interfaces/Qor_HostAddress.h"
#include "Qorvane/Interfaces/Qor_Network.h"
#include "Wrapper/C/Qor_C_wrapperFrame.h"
#include "Wrapper/C/Qor_C_wrapperTestSupport.h"
#include "support/OrbDevices/TestOrbDevice.h"
#include "support/ToolRun.h"

namespace {

using Address = Qorvane::Qor_HostAddress;

// Values spread over the whole range, the corners included.
std::vector<uint32_t> sampleValues() {
    std::vector<uint32_t> values = {0u,          1u,          0x7F000001u, 0x7FFFFFFFu,
                                    0x80000000u, 0xC0A8010Au, 0xFFFFFFFEu, 0xFFFFFFFFu,
                                    0x0A000001u, 0x7E000001u};
    // A xorshift generator with a fixed seed adds 40 values that are the same on every run, so a
    // failure can be repeated. Its state must not be zero, or it would stay zero.
    uint32_t x = 2463534242u;
    for (int i = 0; i < 40; ++i) {
        x ^= x << 13, x ^= x >> 17, x ^= x << 5;
        values.push_back(x);
    }
    return values;
}

// Per value, python's ipaddress: the dotted form, the four bytes, loopback or not.
std::vector<std::string> pythonRows(const std::vector<uint32_t>& values) {
    std::ostringstream list;
    // The comma after the last value is harmless, since python allows one at the end of a list.
    for (uint32_t v : values) list << v << ",";
    const std::string script =
        "import ipaddress\n"
        "for v in [" +
        list.str() +
        "]:\n"
        "    a = ipaddress.IPv4Address(v)\n"
        "    print(str(a), ' '.join(str(b) for b in a.packed), int(a.is_loopback))\n";
    bool ok = false;
    // The quoted marker of the here-document stops the shell from expanding anything in the
    // script.
    const std::string out = runTool("python3 - <<'PY'\n" + script + "PY\n", &ok);
    std::vector<std::string> rows;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) rows.push_back(line);
    // A failed run gives no rows at all, so partial output cannot pass for a result; the caller's
    // size check then fails.
    return ok ? rows : std::vector<std::string>{};
}

TEST(QorvaneHostAddress, FormsAgreeWithPythonIpaddress) {
    if (!toolAvailable("python3")) GTEST_SKIP() << "no python3";
    CWrapperFixture library;
    const std::vector<uint32_t> values = sampleValues();
    const std::vector<std::string> rows = pythonRows(values);
    // Must be an ASSERT: the loop below indexes rows by the position in values.
    ASSERT_EQ(rows.size(), values.size());
    for (size_t i = 0; i < values.size(); ++i) {
        std::istringstream row(rows[i]);
        std::string dotted;
        unsigned b[4];
        int loopback;
        row >> dotted >> b[0] >> b[1] >> b[2] >> b[3] >> loopback;
        // The same address is built in three ways: from one number, from four wide integers and by
        // assigning bytes to an empty object. The three must agree in every form.
        Address whole(uint64_t{values[i]});
        // Bytes with junk above the low eight bits: narrowed to a byte each.
        Address bytes(b[0] | 0x100u, b[1], b[2] | 0xFF00u, uint64_t{b[3]} | (uint64_t{1} << 40));
        Address assigned;
        assigned.assignFrom(static_cast<uint8_t>(b[0]), static_cast<uint8_t>(b[1]),
                            static_cast<uint8_t>(b[2]), static_cast<uint8_t>(b[3]));
        for (const Address* a : {&whole, &bytes, &assigned}) {
            EXPECT_EQ(a->toString(), dotted) << rows[i];
            EXPECT_EQ(a->toIPv4Address(), values[i]) << rows[i];
            EXPECT_TRUE(a->isIpv4());
            EXPECT_FALSE(a->isIpv6());
            EXPECT_EQ(a->isLoopbackAddress(), loopback == 1) << rows[i];
        }
        // Only the low 32 bits of the wide form count.
        EXPECT_EQ(Address(uint64_t{values[i]} | (uint64_t{7} << 32)).toString(), dotted);
        // Resolving dotted text must lead back to the same number.
        EXPECT_EQ(whole.getHostByName(dotted)->toIPv4Address(), values[i]);
    }
}

TEST(QorvaneHostAddress, EmptyAddressesAndRelease) {
    CWrapperFixture library;
    // Kept outside the block so that the library can be asked about the handle after its owner is
    // gone.
    uint64_t handle = 0;
    {
        Address empty;
        handle = empty.getHandle();
        EXPECT_FALSE(empty.isValid());
        // An empty address already has data although it is not valid, unlike the one below that
        // adopts handle 0 and returns null.
        EXPECT_NE(empty.getData(), nullptr);
        // The highest byte comes first in the text: 0x0A is 10, followed by 1, 2 and 3.
        empty.assignFrom(0x0A010203u);
        EXPECT_TRUE(empty.isValid());
        EXPECT_EQ(empty.toString(), "10.1.2.3");
    }
    // The library's address went with its object.
    CWrapperFixture::clearError();
    EXPECT_EQ(Qor_HostAddress_isValid(handle), 0);
    // Error 68 is also what the Ethernet test reads after its device has been deleted.
    EXPECT_EQ(CWrapperFixture::lastError(), 68);

    Address adoptedNothing(Address::NewHandle{0});
    EXPECT_FALSE(adoptedNothing.isValid());
    EXPECT_EQ(adoptedNothing.toString(), "");
    EXPECT_EQ(adoptedNothing.getData(), nullptr);
}

// Networks against python's view of the same network: broadcast and membership.
TEST(QorvaneNetwork, NetworksAndTheirMembers) {
    if (!toolAvailable("python3")) GTEST_SKIP() << "no python3";
    CWrapperFixture library;
    Qorvane::Qor_Network none;
    // Without a handle, queries must give empty results instead of failing: an invalid address
    // object, an empty name and an unreachable host.
    EXPECT_EQ(none.handle, 0u);
    EXPECT_FALSE(none.getAddress()->isValid());
    EXPECT_EQ(none.getName(), "");
    EXPECT_FALSE(none.isReachable(Address(uint64_t{0x7F000001})));

    const auto networks = Qorvane::Qor_Network::getLocalNetworks();
    ASSERT_FALSE(networks.empty());
    int loopbacks = 0;
    for (const auto& network : networks) {
        const std::string address = network->getAddress()->toString();
        const std::string mask = network->getNetworkMask()->toString();
        bool ok = false;
        const std::string expected =
            runTool("python3 -c 'import ipaddress; n = ipaddress.IPv4Network(\"" + address + "/" +
                        mask + "\", strict=False); print(n.broadcast_address)'",
                    &ok);
        ASSERT_TRUE(ok) << address << "/" << mask;
        // The line break is added because python's print ends its output with one.
        EXPECT_EQ(network->getNetworkBroadcastAddress()->toString() + "\n", expected);
        EXPECT_TRUE(network->isReachable(*network->getAddress()));
        if (!network->isLoopBack()) continue;
        ++loopbacks;
        EXPECT_EQ(network->getName(), "lo");
        EXPECT_TRUE(network->isReachable(Address(127, 1, 2, 3)));
        EXPECT_FALSE(network->isReachable(Address(128, 0, 0, 1)));
    }
    EXPECT_EQ(loopbacks, 1);
    // A network the caller names by a handle of its own: nothing is handed back for it.
    const uint64_t handle = networks.front()->handle;
    {
        Qorvane::Qor_Network named;
        named.handle = handle;
        EXPECT_EQ(named.getName(), networks.front()->getName());
    }
    EXPECT_EQ(Qorvane::Qor_Network().getName(), "");
    // A second object on the same handle still reads the name, which shows that the destruction of
    // the first one did not release it.
    Qorvane::Qor_Network again;
    again.handle = handle;
    EXPECT_EQ(again.getName(), networks.front()->getName());
}

// The wrapper fixture is a base class, so it is constructed before the device member and destroyed
// after it. Its error helpers can also be called here without a qualifier.
class QorvaneEthernet : public ::testing::Test, public CWrapperFixture {
protected:
    void SetUp() override {
        // A fatal failure in SetUp skips the test body, but googletest still runs TearDown, so the
        // device is deleted in that case too.
        ASSERT_TRUE(orb->open(true));
        const uint64_t handle = Qor_Device_getInterface(Qor_CWrapper::handleFor(orb), 1);
        ASSERT_NE(handle, QOR_NO_HANDLE);
        ethernet = std::make_shared<Qorvane::Qor_EthernetInterface>(handle);
    }
    // One test deletes the device itself, so this can be the second call on the same pointer.
    void TearDown() override { Qor_Device::DeleteDeviceAndNull(orb); }

    TestOrbDevice* orb = new TestOrbDevice();
    std::shared_ptr<Qorvane::Qor_EthernetInterface> ethernet;
};

// The caller's address objects stay the same objects and read what the library assigned.
TEST_F(QorvaneEthernet, IpConfigurationAssignsIntoTheCallersAddresses) {
    EXPECT_EQ(ethernet->getInterfaceType(), Qorvane::Qor_InterfaceType::Ethernet);
    const std::vector<uint8_t> mac = {2, 0, 0, 0, 0, 1};
    const auto dns = std::make_shared<Address>(9, 9, 9, 9);
    ASSERT_TRUE(ethernet->setIpConf(0, true, false, Address(192, 168, 1, 10),
                                    Address(uint64_t{0xFFFFFF00}), Address(192, 168, 1, 1), mac,
                                    {dns}));
    // Address, mask, gateway, MAC and DNS server reach the device together in one write.
    EXPECT_EQ(orb->rawWrites, 1);

    Address address, mask, gateway;
    const auto first = std::make_shared<Address>(), second = std::make_shared<Address>();
    // Both flags start as the opposite of what is expected, so a call that leaves them alone would
    // be noticed.
    bool enabled = false, dhcp = true;
    std::vector<uint8_t> macOut(6, 7);
    ASSERT_TRUE(
        ethernet->getIpConf(0, enabled, dhcp, address, mask, gateway, macOut, {first, second}));
    EXPECT_TRUE(enabled);
    EXPECT_FALSE(dhcp);
    EXPECT_EQ(address.toString(), "192.168.1.10");
    EXPECT_EQ(mask.toString(), "255.255.255.0");
    EXPECT_EQ(gateway.toString(), "192.168.1.1");
    EXPECT_EQ(first->toString(), "9.9.9.9");
    // One DNS server was set but two objects were passed; the one left over must stay invalid.
    EXPECT_FALSE(second->isValid());

    // No DNS objects: the call succeeds and receives none.
    EXPECT_TRUE(ethernet->getIpConf(0, enabled, dhcp, address, mask, gateway, macOut, {}));
    bool enableUsed = false, dhcpUsed = false, gatewayUsed = false;
    uint32_t dnsCount = 0;
    ethernet->getIpConfUsedField(0, enableUsed, dhcpUsed, gatewayUsed, dnsCount);
    EXPECT_TRUE(enableUsed && dhcpUsed && gatewayUsed);
    EXPECT_EQ(dnsCount, 1u);
    EXPECT_EQ(ethernet->getNetworkAdapterName(0), "Default adapter");
}

TEST_F(QorvaneEthernet, MacsOfTheWrongLengthAreRefused) {
    // Zero, one too few and one too many around the required six bytes.
    for (size_t length : {0u, 5u, 7u}) {
        clearError();
        EXPECT_FALSE(ethernet->setMac(0, std::vector<uint8_t>(length, 1))) << length;
        EXPECT_EQ(lastError(), 67) << length;
        Address a, m, g;
        bool enabled = false, dhcp = false;
        std::vector<uint8_t> mac(length, 0xAB);
        EXPECT_FALSE(ethernet->getIpConf(0, enabled, dhcp, a, m, g, mac, {})) << length;
        // A refused read must not touch or resize the caller's buffer.
        EXPECT_EQ(mac, std::vector<uint8_t>(length, 0xAB));
    }
    // Wrong lengths are turned down before anything is sent; the valid MAC that follows accounts
    // for the single write.
    EXPECT_EQ(orb->rawWrites, 0);
    EXPECT_TRUE(ethernet->setMac(0, {2, 4, 6, 8, 10, 12}));
    EXPECT_EQ(orb->rawWrites, 1);

    // A failed read leaves the caller's values as they were.
    std::array<uint8_t, 6> mac{1, 2, 3, 4, 5, 6};
    // Mixed flags and an unusual count reveal a failed call that resets its outputs to one common
    // value.
    bool enableUsed = true, dhcpUsed = false, gatewayUsed = true;
    uint32_t dnsCount = 77;
    // The interface object outlives its device here and still holds the old handle, so the calls
    // below must fail cleanly.
    Qor_Device::DeleteDeviceAndNull(orb);
    ethernet->getIpConfUsedField(0, enableUsed, dhcpUsed, gatewayUsed, dnsCount);
    EXPECT_TRUE(enableUsed && !dhcpUsed && gatewayUsed);
    EXPECT_EQ(dnsCount, 77u);
    clearError();
    EXPECT_FALSE(ethernet->getMac(mac));
    EXPECT_EQ(lastError(), 68);
    // Even on failure an address object comes back, an invalid one, so it can be queried without a
    // null check.
    EXPECT_FALSE(ethernet->getLocalNetworkAddress()->isValid());
    EXPECT_EQ(ethernet->getNetworkAdapterName(0), "");
}

}  // namespace
