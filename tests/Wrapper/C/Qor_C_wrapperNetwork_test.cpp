/*
 * Drives the C wrapper's Ethernet, host address and network functions by handle, as a C caller
 * would, and checks returned values, the last error number and what reaches the device. The first
 * two tests share a fixture that opens a test device, takes interface handles from it and prepares
 * five empty addresses for the wrapper to fill. The remaining tests need no device: they build
 * addresses and networks directly, list the machine's own networks, or compare address reading
 * with Python. Error numbers are cleared just before a failing call, so that the number read
 * afterwards belongs to that call.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Network/Qor_HostAddress.h"
#include "Network/Qor_Network.h"
#include "Qor_C_wrapperHeld.h"
#include "Qor_C_wrapperTestSupport.h"
#include "Wrapper/C/Qor_C_wrapperFrame.h"
#include "support/OrbDevices/TestOrbDevice.h"
#include "support/ToolRun.h"

namespace {

std::string addressText(uint64_t address) { return takeText(Qor_HostAddress_toString(address)); }

// The device is created with the fixture object and opened in SetUp, which must succeed before
// interfaces are requested. googletest runs TearDown even after a fatal failure in SetUp, so the
// device is deleted in that case too.
class QorCWrapperEthernet : public ::testing::Test, public CWrapperFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(orb->open(true));
        ethernet = Qor_Device_getInterface(Qor_CWrapper::handleFor(orb), 1);
        ASSERT_NE(ethernet, QOR_NO_HANDLE);
        settings = Qor_Device_getInterface(Qor_CWrapper::handleFor(orb), 15);
        // These addresses are not valid until a call fills them, and the tests use that to see
        // whether a call wrote to one.
        for (uint64_t& a : addresses) a = keep(Qor_HostAddress_NewHandle());
    }
    void TearDown() override { Qor_Device::DeleteDeviceAndNull(orb); }

    HeldHandles keep;
    TestOrbDevice* orb = new TestOrbDevice();
    uint64_t ethernet = 0, settings = 0;
    uint64_t addresses[5] = {};  // address, mask, gateway, two DNS servers
};

TEST_F(QorCWrapperEthernet, IpConfigurationRoundTrip) {
    const uint8_t mac[6] = {2, 0, 0, 0, 0, 1};
    const uint64_t address = keep(Qor_HostAddress_Init_DividedIP(192, 168, 1, 10));
    // The highest byte is the first part of the address, so 0xFFFFFF00 reads back below as
    // 255.255.255.0.
    const uint64_t mask = keep(Qor_HostAddress_Init_IP(0xFFFFFF00));
    const uint64_t gateway = keep(Qor_HostAddress_Init_DividedIP(192, 168, 1, 1));
    const uint64_t dns = keep(Qor_HostAddress_Init_DividedIP(9, 9, 9, 9));
    ASSERT_EQ(
        Qor_EthernetInterface_setIpConf(ethernet, 0, 1, 0, address, mask, gateway, mac, 6, &dns, 1),
        1);
    // Address, mask, gateway, MAC and DNS server together cost a single raw write, and opening the
    // device has cost none.
    EXPECT_EQ(orb->rawWrites, 1);

    // Starting at 9, which is neither 0 nor 1, makes a flag that the call left alone fail the
    // checks below. The sevens in macOut do the reverse: they must survive.
    uint8_t enabled = 9, dhcp = 9;
    uint8_t macOut[6] = {7, 7, 7, 7, 7, 7};
    testing::internal::CaptureStderr();
    ASSERT_EQ(
        Qor_EthernetInterface_getIpConf(ethernet, 0, &enabled, &dhcp, addresses[0], addresses[1],
                                        addresses[2], macOut, 6, &addresses[3], 2),
        1);
    // Reading the captured text also ends the capture. That has to happen before the next
    // CaptureStderr, as googletest allows one stderr capture at a time.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(enabled, 1);
    EXPECT_EQ(dhcp, 0);
    EXPECT_EQ(addressText(addresses[0]), "192.168.1.10");
    EXPECT_EQ(addressText(addresses[1]), "255.255.255.0");
    EXPECT_EQ(addressText(addresses[2]), "192.168.1.1");
    EXPECT_EQ(addressText(addresses[3]), "9.9.9.9");
    EXPECT_EQ(Qor_HostAddress_isValid(addresses[4]), 0);  // the second is left as it was
    EXPECT_EQ(macOut[0], 7);                              // Orb devices give no MAC here

    // One element for one server: no complaint; none for one: one line.
    testing::internal::CaptureStderr();
    // A DNS list that does not fit is no failure: the result is still 1 and only the text on
    // stderr tells of the server left out.
    EXPECT_EQ(Qor_EthernetInterface_getIpConf(ethernet, 0, &enabled, &dhcp, addresses[0],
                                              addresses[1], addresses[2], macOut, 6, nullptr, 0),
              1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "[Qor_EthernetInterface_getIpConf] Not all DNS servers could be retrieved. Input "
              "array is too small\n");

    // One host address named for every part: the last part read wins.
    EXPECT_EQ(
        Qor_EthernetInterface_getIpConf(ethernet, 0, &enabled, &dhcp, addresses[4], addresses[4],
                                        addresses[4], macOut, 6, &addresses[4], 1),
        1);
    EXPECT_EQ(addressText(addresses[4]), "9.9.9.9");

    uint8_t enableUsed = 0, dhcpUsed = 0, gatewayUsed = 0;
    uint32_t dnsCount = 0;
    EXPECT_EQ(Qor_EthernetInterface_getIpConfUsedField(ethernet, 0, &enableUsed, &dhcpUsed,
                                                       &gatewayUsed, &dnsCount),
              1);
    // With flags of 0 or 1, a sum of 3 means that all three are set.
    EXPECT_EQ(enableUsed + dhcpUsed + gatewayUsed, 3);
    EXPECT_EQ(dnsCount, 1u);
    EXPECT_EQ(takeText(Qor_EthernetInterface_getNetworkAdapterName(ethernet, 5)),
              "Default adapter");
    EXPECT_EQ(Qor_EthernetInterface_isGetCurrentIpConfSupported(ethernet), 1);
    const uint64_t one = keep(Qor_EthernetInterface_getNetworkAddress(ethernet));
    const uint64_t two = keep(Qor_EthernetInterface_getLocalNetworkAddress(ethernet));
    // Both getters describe the same address but hand out separate handles, so each one is kept on
    // its own.
    EXPECT_NE(one, two);
    EXPECT_EQ(addressText(one), addressText(two));
}

TEST_F(QorCWrapperEthernet, BadArgumentsCallNothing) {
    // The array has seven bytes, so the cases that claim a length of 7 still stay inside it; the
    // accepted length is 6.
    uint8_t flag = 0, mac[7] = {};
    const uint64_t bogus = 123456789;
    struct Case {
        const char* what;
        uint8_t result;
        int32_t error;
    };
    // Clears the error before the call, so a number left by an earlier case cannot pass for this
    // one's. No DNS array is given, which is allowed with a count of 0.
    auto get = [&](uint8_t* enabled, uint8_t* dhcp, uint8_t* macOut, uint64_t length,
                   uint64_t gateway) {
        CWrapperFixture::clearError();
        return Qor_EthernetInterface_getIpConf(ethernet, 0, enabled, dhcp, addresses[0],
                                               addresses[1], gateway, macOut, length, nullptr, 0);
    };
    auto set = [&](const uint8_t* macIn, uint64_t length, const uint64_t* dns, uint64_t count) {
        CWrapperFixture::clearError();
        return Qor_EthernetInterface_setIpConf(ethernet, 0, 1, 1, addresses[0], addresses[1],
                                               addresses[2], macIn, length, dns, count);
    };
    // Members of a braced list are evaluated from left to right, so lastError() in each entry runs
    // after the call beside it and before the next entry's call.
    const std::vector<Case> cases = {
        {"get mac 5", get(&flag, &flag, mac, 5, addresses[2]), lastError()},
        {"get null dhcp", get(&flag, nullptr, mac, 6, addresses[2]), lastError()},
        {"get null mac", get(&flag, &flag, nullptr, 6, addresses[2]), lastError()},
        {"get foreign gateway", get(&flag, &flag, mac, 6, bogus), lastError()},
        {"set mac 7", set(mac, 7, nullptr, 0), lastError()},
        {"set foreign dns", set(mac, 6, &bogus, 1), lastError()},
        {"set null dns array", set(mac, 6, nullptr, 2), lastError()},
        {"set huge dns array", set(mac, 6, addresses, 1u << 30), lastError()},
        {"setMac 7",
         (CWrapperFixture::clearError(), Qor_EthernetInterface_setMac(ethernet, 0, mac, 7)),
         lastError()},
    };
    // Matched to the cases by position: 67 for a wrong length or a null pointer, 68 for a number
    // that is no handle, 23 for the count of 1073741824. The loop is bounded by cases alone, so a
    // new case needs its number at the same place here.
    const int32_t expected[] = {67, 67, 67, 68, 67, 68, 67, 23, 67};
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(cases[i].result, 0) << cases[i].what;
        EXPECT_EQ(cases[i].error, expected[i]) << cases[i].what;
    }
    // None of the refused calls reached the device or filled an address. The valid setMac below
    // then raises the count to 1, which proves that the counter does react.
    EXPECT_EQ(orb->rawWrites, 0);
    EXPECT_EQ(Qor_HostAddress_isValid(addresses[0]), 0);
    EXPECT_EQ(Qor_EthernetInterface_setMac(ethernet, 0, mac, 6), 1);
    EXPECT_EQ(orb->rawWrites, 1);
}

TEST(QorCWrapperHostAddress, FormsAndNetworks) {
    CWrapperFixture fixture;
    HeldHandles keep;
    // Only the low eight bits of a part count: 448 is 256 + 192, so the first part becomes 192.
    const uint64_t wide = keep(Qor_HostAddress_Init_DividedIP(448, 168, 1, 10));
    EXPECT_EQ(addressText(wide), "192.168.1.10");
    EXPECT_EQ(Qor_HostAddress_toIPv4Address(wide) >> 24, 192u);
    // Not passed to keep, because the test releases this handle itself further down to see how a
    // released one behaves.
    const uint64_t copy = Qor_HostAddress_Init_byCopy(wide);
    Qor_HostAddress_assignFrom1(wide, 0x7F000001);
    EXPECT_EQ(Qor_HostAddress_isLoopbackAddress(wide), 1);
    EXPECT_EQ(addressText(copy), "192.168.1.10");
    EXPECT_EQ(Qor_HostAddress_isLoopbackAddress(keep(Qor_HostAddress_Init_IP(0x80000001))), 0);
    const uint64_t numeric = keep(Qor_HostAddress_getHostByName(copy, "10.1.2.3"));
    EXPECT_EQ(addressText(numeric), "10.1.2.3");

    const uint64_t network = Qor_CWrapper::handleFor(new Qor_Network(
        "eth9", Qor_HostAddress(192, 168, 1, 10), Qor_HostAddress(255, 255, 255, 0), {}));
    EXPECT_EQ(takeText(Qor_Network_getName(network)), "eth9");
    EXPECT_EQ(addressText(keep(Qor_Network_getNetworkBroadcastAddress(network))), "192.168.1.255");
    EXPECT_EQ(
        Qor_Network_isReachable(network, keep(Qor_HostAddress_Init_DividedIP(192, 168, 1, 200))),
        1);
    EXPECT_EQ(
        Qor_Network_isReachable(network, keep(Qor_HostAddress_Init_DividedIP(192, 168, 2, 1))), 0);
    CWrapperFixture::clearError();
    // A live handle of the wrong class in the address position gives 67 here, whereas the released
    // handle further down gives 68.
    EXPECT_EQ(Qor_Network_isReachable(network, network), 0);
    EXPECT_EQ(CWrapperFixture::lastError(), 67);
    EXPECT_EQ(Qor_Network_isLoopBack(network), 0);

    Qor_dereferenceHandle(copy);
    CWrapperFixture::clearError();
    EXPECT_EQ(Qor_HostAddress_isValid(copy), 0);
    EXPECT_EQ(CWrapperFixture::lastError(), 68);
    cWrapperHandleManger.load()->releaseObject(network);
}

// The machine's loopback adapter is among its networks, as a network of its own.
TEST(QorCWrapperHostAddress, LocalNetworksHoldTheLoopback) {
    CWrapperFixture fixture;
    HeldHandles keep;
    int32_t count = -1;
    uint64_t* networks = Qor_NetworksManager_getLocalNetworks(&count);
    ASSERT_NE(networks, nullptr);
    int loopbacks = 0;
    for (int32_t i = 0; i < count; ++i) {
        // Kept before the loopback test, so that the handles skipped by continue are held as well.
        keep(networks[i]);
        if (!Qor_Network_isLoopBack(networks[i])) continue;
        ++loopbacks;
        EXPECT_EQ(addressText(keep(Qor_Network_getAddress(networks[i]))), "127.0.0.1");
        EXPECT_EQ(addressText(keep(Qor_Network_getNetworkBroadcastAddress(networks[i]))),
                  "127.255.255.255");
        EXPECT_EQ(Qor_Network_isReachable(networks[i], keep(Qor_HostAddress_Init_IP(0x7F000002))),
                  1);
    }
    // Also catches an empty list, for which the loop body and its checks would never run.
    EXPECT_EQ(loopbacks, 1);
    // The array is a buffer of its own, apart from the handles in it, and can go once the loop has
    // passed them all to keep.
    Qor_releaseCharBuffer(reinterpret_cast<char*>(networks));
    CWrapperFixture::clearError();
    EXPECT_EQ(Qor_NetworksManager_getLocalNetworks(nullptr), nullptr);
    EXPECT_EQ(CWrapperFixture::lastError(), 67);
}

// Python itself is not built with the address sanitizer, so the sanitizer's runtime has to be
// loaded ahead of the instrumented library. The shell that runs the command expands the $(...)
// parts, and the trailing space separates this prefix from the command.
std::string preload() {
#if defined(__SANITIZE_ADDRESS__)
    return "ASAN_OPTIONS=detect_leaks=0 LD_PRELOAD=\"$(gcc -print-file-name=libasan.so) "
           "$(gcc -print-file-name=libubsan.so)\" ";
#else
    return "";
#endif
}

// Python's own readers of the same addresses: ipaddress, inet_aton, numeric getaddrinfo.
TEST(QorCWrapperHostAddress, AgreesWithPython) {
#if defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the interpreter is not built for the thread sanitizer";
#endif
    if (!toolAvailable("python3")) GTEST_SKIP() << "python3 unavailable";
    bool ok = false;
    // Standard error is folded into the output, so the script's own message appears when a check
    // fails, and timeout ends a run that hangs after 120 seconds.
    const std::string output =
        runTool(preload() + "timeout 120 /usr/bin/python3 " + QOR_SOURCE_DIR +
                    "/tests/Wrapper/C/client/qor_ctypes_addresses.py " + QOR_BUILD_DIR +
                    "/libQorvane.so 2>&1",
                &ok);
    EXPECT_TRUE(ok) << output;
    // The line break is part of the search, so a longer number that begins with 413 does not
    // match.
    EXPECT_NE(output.find("addresses 413\n"), std::string::npos) << output;
}

}  // namespace
