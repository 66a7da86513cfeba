/*
 * Checks what Qor_EthernetInterface does by itself when a device class supplies little more than
 * its mandatory answers. MinimalEthernet builds on TestEthernetInterface, supplies the MAC and the
 * connection check, and can be told to fail its MAC. The tests cover the status texts, the
 * refusals of optional operations and the way getCurrentIpConf assembles its outputs. The last
 * error is read through static Qor_Object calls and so outlives a single operation, which is why
 * the tests clear it before calls whose own error matters.
 */
#include "Interfaces/Qor_EthernetInterface.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "support/TestEthernetInterface.h"

namespace {

// Compared as a whole string with the last error's description, so the wording here must follow
// the library's text exactly.
const char* const kNotSupported =
    "[Qor] Functionality not supported (by the current device, by current platform, ...)";

// Only the mandatory answers; every optional operation stays the base's.
class MinimalEthernet : public TestEthernetInterface {
public:
    // The failing branch still writes one byte into the vector and sets the error itself. A caller
    // that handed its own output straight through would therefore end up holding 0xEE.
    bool getMac(std::vector<uint8_t>& mac) override {
        if (!macAvailable) {
            // A device that cannot read its MAC says so and may leave scraps behind.
            mac = {0xEE};
            QOR_SET_ERROR(Qor_Error_Qor_NotSupported, std::string());
            return false;
        }
        mac = {0x02, 0x11, 0x22, 0x33, 0x44, 0x55};
        return true;
    }
    bool checkNetworkConnection(uint64_t&) override { return true; }
    // Public so that a test can switch the same object from failing to working between two calls.
    bool macAvailable = true;
};

TEST(QorEthernetInterface, StatusNames) {
    const std::pair<int, const char*> cases[] = {
        {0, "Device is booting"},
        {1, "Status feedback not supported"},
        {500, "Network peripheral cannot be initialized"},
        {1000, "Network peripheral is initialized"},
        {2000, "Network is disconnected"},
        {3000, "Network is connected"},
        {4000, "Device has an Ip address"},
        {10000, "Device is ready to communicate"},
        {42, "Unknown (42)"},
        {-5, "Unknown (-5)"},
    };
    // The cast lets plain integers in. 42 and -5 have no text of their own and come back as the
    // number in parentheses.
    for (const auto& [value, text] : cases)
        EXPECT_EQ(Qor_EthernetInterface::getNetworkStatusName(
                      static_cast<Qor_EthernetInterface::NetworkStatus>(value)),
                  text);
}

TEST(QorEthernetInterface, OptionalOperationsAreNotSupported) {
    MinimalEthernet ethernet;
    std::list<Qor_HostAddress> servers;
    // The lambdas capture by reference and run later in the loop, so ethernet and servers must
    // stay alive until it ends. The name identifies the row in a failure message.
    const std::pair<const char*, std::function<bool()>> calls[] = {
        {"releaseDhcp", [&] { return ethernet.releaseDhcp(); }},
        {"dnsDummyQuery", [&] { return ethernet.dnsDummyQuery(); }},
        {"setMac",
         [&] {
             return ethernet.setMac(0, {1, 2, 3, 4, 5, 6});
         }},
        {"setDnsServers", [&] { return ethernet.setDnsServers(0, servers); }},
        {"getDnsServers", [&] { return ethernet.getDnsServers(0, servers); }},
    };
    for (const auto& [name, call] : calls) {
        // Clears the error left by the previous row, so that a refusal has to set its own code and
        // description to pass.
        Qor_Object::setErrorD(Qor_Error_NoError, std::string());
        EXPECT_FALSE(call()) << name;
        EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_NotSupported) << name;
        EXPECT_EQ(Qor_Object::getLastErrorDescription(), kNotSupported) << name;
    }

    // Starting from Ready makes the write visible: this call returns false and still changes its
    // output.
    Qor_EthernetInterface::NetworkStatus status = Qor_EthernetInterface::NetworkStatus_Ready;
    EXPECT_FALSE(ethernet.getNetworkStatus(status));
    EXPECT_EQ(status, Qor_EthernetInterface::NetworkStatus_FeedbackNotSupported);
    // Set back to Ready because the call above already left the value that is expected again here.
    status = Qor_EthernetInterface::NetworkStatus_Ready;
    EXPECT_FALSE(ethernet.getNetworkStatusPartiallyOpened(status));
    EXPECT_EQ(status, Qor_EthernetInterface::NetworkStatus_FeedbackNotSupported);
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_NotSupported);

    EXPECT_FALSE(ethernet.isDnsSupported());
    EXPECT_FALSE(ethernet.canModifyMac(0));
    EXPECT_FALSE(ethernet.isSendAliveEnabled());
    // The base accepts both setters without keeping anything: after 500 the period still reads 0.
    ethernet.enabledSendAlive(true);
    ethernet.setSendAlivePeriod(500);
    EXPECT_EQ(ethernet.getSendAlivePeriod(), 0u);
    EXPECT_EQ(ethernet.getNetworkAdaptersCount(), 1u);
    EXPECT_EQ(ethernet.getNetworkAdapterName(0), "Default adapter");
    EXPECT_EQ(ethernet.getInterfaceName(), "Ethernet");
    EXPECT_EQ(ethernet.getInterfaceType(), Qor_InterfaceType_Ethernet);
    EXPECT_TRUE(ethernet.isGetCurrentIpConfSupported());
}

TEST(QorEthernetInterface, CurrentIpConfigurationFromTheDeviceAnswers) {
    MinimalEthernet ethernet;
    // The start values differ from what a successful call must deliver (enabled false to true,
    // dhcp true to false, one DNS entry to none), so both a change and its absence can be seen.
    bool enabled = false, dhcp = true;
    Qor_HostAddress address, mask, gateway(1, 1, 1, 1);
    std::vector<uint8_t> mac;
    std::list<Qor_HostAddress> dns{Qor_HostAddress(8, 8, 8, 8)};

    EXPECT_FALSE(ethernet.getCurrentIpConf(1, enabled, dhcp, address, mask, gateway, mac, dns));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_OutOfBoundsParameter);
    EXPECT_FALSE(enabled);
    EXPECT_EQ(gateway.toIPv4Address(), 0x01010101u);
    EXPECT_EQ(dns.size(), 1u);

    // Without its MAC the configuration is not reported: getMac's error, outputs untouched.
    ethernet.macAvailable = false;
    Qor_Object::setErrorD(Qor_Error_NoError, std::string());
    EXPECT_FALSE(ethernet.getCurrentIpConf(0, enabled, dhcp, address, mask, gateway, mac, dns));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_NotSupported);
    EXPECT_FALSE(enabled);
    // getMac wrote 0xEE into the vector it was given. An empty vector here shows that
    // getCurrentIpConf did not pass that on.
    EXPECT_TRUE(mac.empty());
    EXPECT_EQ(dns.size(), 1u);

    ethernet.macAvailable = true;
    // Stops the test on failure, since the values below mean something only after success. Success
    // overwrites old content: the gateway is no longer IPv4 and the DNS list is emptied.
    ASSERT_TRUE(ethernet.getCurrentIpConf(0, enabled, dhcp, address, mask, gateway, mac, dns));
    EXPECT_TRUE(enabled);
    EXPECT_FALSE(dhcp);
    EXPECT_EQ(address.toIPv4Address(), 0x0A010203u);
    EXPECT_EQ(mask.toIPv4Address(), 0xFFFF0000u);
    EXPECT_FALSE(gateway.isIpv4());
    EXPECT_EQ(mac.size(), 6u);
    EXPECT_TRUE(dns.empty());
}

}  // namespace
