// Start-up, the interface's own operations (versions, byte forms, released check) and the
// module's network view and settings items, on the scripted module.
#include <gtest/gtest.h>

#include <ctime>
#include <limits>
#include <string>
#include <vector>

#include "ObjectModel/Qor_SettingItem.h"
#include "ObjectModel/Qor_Variant.h"
#include "support/Esp82xx/PlainWifiInterface.h"
#include "support/Esp82xx/TestEsp82xxCarrier.h"

using W = Qor_WifiInterface;

namespace {

class WifiStartUp : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(carrier.open(true)); }
    void TearDown() override { carrier.close(Qor_DeviceState_Closed, Qor_Error_NoError); }
    TestEsp82xxCarrier carrier;
};

}  // namespace

TEST(WifiInterface, VersionsAndTimes) {
    const W::FirmwareVersion sdk(0, 1, 3);
    EXPECT_EQ(259u, sdk.getVersion());
    EXPECT_EQ("0.1.3", sdk.toString());
    const W::ExtendedFirmwareVersion at(1, 3, 0, 0);
    EXPECT_EQ(0x01030000u, at.getVersion());
    EXPECT_EQ("1.3.0.0", at.toString());
    EXPECT_EQ(2, W::FirmwareVersion(0xAB020304).getMajor());
    EXPECT_EQ(std::numeric_limits<int64_t>::max(), Qor_Time_t(~0ull));
    EXPECT_EQ(5, Qor_Time_t(5));
    // The plain interface: its own start-up answers true, the rest 19.
    PlainWifiInterface plain;
    EXPECT_TRUE(plain.reInitWifi());
    EXPECT_FALSE(plain.testAT());
    EXPECT_EQ(Qor_Error_Qor_NotSupported, Qor_Object::getLastError());
    EXPECT_FALSE(plain.isReleasedVersion());
}

// Status 0 until the limit or 500: defective; 1: no module; otherwise the AT channel starts.
TEST_F(WifiStartUp, InitWifiByAdapterStatus) {
    carrier.initLimitMs = 300;
    struct Case {
        int32_t status;
        bool started;
        bool defective;
        Qor_ErrorCode error;
    } const cases[] = {{0, false, true, Qor_Error_DEVICE_WifiAdapterIsDefective},
                       {500, false, true, Qor_Error_DEVICE_WifiAdapterIsDefective},
                       {1, false, false, Qor_Error_Qor_NotSupported},
                       {1000, true, false, Qor_Error_NoError}};
    for (const Case& c : cases) {
        carrier.networkStatus = c.status;
        Qor_Object::setErrorD(Qor_Error_NoError, std::string());
        EXPECT_EQ(c.started, carrier.initWifi()) << c.status;
        EXPECT_EQ(c.started, carrier.at.isAtStarted()) << c.status;
        EXPECT_EQ(c.defective, carrier.isEspDefective()) << c.status;
        EXPECT_EQ(c.error, Qor_Object::getLastError()) << c.status;
    }
    carrier.at.startResult = false;
    EXPECT_FALSE(carrier.initWifi());
    carrier.at.startResult = true;

    // After deinitWifi the version query fails with 153 and the cache stays invalid.
    ASSERT_TRUE(carrier.initWifi());
    ASSERT_TRUE(carrier.updateFirmwareInfoCache(false));
    ASSERT_TRUE(carrier.deinitWifi());
    EXPECT_FALSE(carrier.getCachedFirmwareInfo().valid);
    W::ExtendedFirmwareVersion at;
    W::FirmwareVersion sdk, user;
    uint64_t time = 0;
    EXPECT_FALSE(carrier.getFirmwareVersion(at, sdk, time, user));
    EXPECT_EQ(Qor_Error_DEVICE_WifiAdapterIsDefective, Qor_Object::getLastError());
}

TEST_F(WifiStartUp, ReleasedVersionAndTextForms) {
    EXPECT_TRUE(carrier.isReleasedVersion());
    std::string at, sdk, compiled;
    ASSERT_TRUE(carrier.getFirmwareVersion(at, sdk, compiled));
    EXPECT_EQ("1.3.0.0", at);
    EXPECT_EQ("2.0.0", sdk);
    ASSERT_FALSE(compiled.empty());
    EXPECT_EQ('\n', compiled.back());
    carrier.module.gmr =
        "AT version:1.3.0.0(x)\r\nSDK version:2.0.0(y)\r\n"
        "compile time:Aug  5 2018 10:20:30\r\nVORN user code version: 0.1.2\r\n";
    EXPECT_FALSE(carrier.isReleasedVersion());
    carrier.module.silent = true;
    EXPECT_FALSE(carrier.isReleasedVersion());
}

TEST_F(WifiStartUp, NetworkView) {
    Qor_WifiEsp82xx& w = carrier;  // the driver's own view
    EXPECT_EQ("Unknown adapter", w.getNetworkAdapterName(2));
    EXPECT_EQ(Qor_Error_OutOfBoundsParameter, Qor_Object::getLastError());
    EXPECT_EQ("Access point adapter", w.getNetworkAdapterName(1));
    EXPECT_EQ(0, w.getInternetPort());
    EXPECT_EQ(Qor_Error_Qor_NotSupported, Qor_Object::getLastError());

    bool enabled = false, dhcp = false;
    Qor_HostAddress ip, mask, gateway;
    std::vector<uint8_t> mac;
    std::list<Qor_HostAddress> dns;
    carrier.module.modeCurrent = 1;
    carrier.module.dhcpCurrent = 2;
    ASSERT_TRUE(w.getCurrentIpConf(0, enabled, dhcp, ip, mask, gateway, mac, dns));
    EXPECT_TRUE(enabled);
    EXPECT_TRUE(dhcp);
    EXPECT_EQ(Qor_HostAddress(192, 168, 1, 1), gateway);
    EXPECT_EQ((std::vector<uint8_t>{0x18, 0xFE, 0x34, 0, 0, 1}), mac);
    ASSERT_TRUE(w.getCurrentIpConf(1, enabled, dhcp, ip, mask, gateway, mac, dns));
    EXPECT_FALSE(enabled);
    EXPECT_FALSE(dhcp);
    EXPECT_EQ(Qor_HostAddress(192, 168, 4, 1), ip);
    EXPECT_EQ(Qor_HostAddress(255, 255, 255, 0), mask);
    EXPECT_FALSE(gateway.isValid());
    EXPECT_EQ((std::vector<uint8_t>{0x1A, 0xFE, 0x34, 0, 0, 1}), mac);
    ASSERT_TRUE(w.getIpConf(0, enabled, dhcp, ip, mask, gateway, mac, dns));
    EXPECT_EQ((std::vector<uint8_t>{0x18, 0xFE, 0x34, 0, 0, 1}), mac);

    // Setting the station: the DHCP flag, then the static address only without DHCP.
    carrier.module.commands.clear();
    const Qor_HostAddress a(10, 0, 0, 5), m(255, 0, 0, 0), g(10, 0, 0, 1);
    ASSERT_TRUE(w.setIpConf(0, true, true, a, m, g, {}, {}));
    EXPECT_EQ((std::vector<std::string>{"AT+CWDHCP_DEF=1,1\r\n"}), carrier.module.commands);
    carrier.module.commands.clear();
    ASSERT_TRUE(w.setIpConf(0, true, false, a, m, g, {}, {}));
    EXPECT_EQ(
        (std::vector<std::string>{"AT+CWDHCP_DEF=1,0\r\n",
                                  "AT+CIPSTA_DEF=\"10.0.0.5\",\"10.0.0.1\",\"255.0.0.0\"\r\n"}),
        carrier.module.commands);
    // A static configuration the module cannot take is refused before the enable flag is
    // stored or DHCP turned off: the module keeps what it had.
    const Qor_HostAddress none, zero(0, 0, 0, 0), ipv6 = Qor_HostAddress::Ipv6LoopbackAddress();
    const struct {
        const char* what;
        const Qor_HostAddress &ip, &mask, &gateway;
    } refused[] = {{"no address", none, m, g},
                   {"an IPv6 mask", a, ipv6, g},
                   {"gateway 0.0.0.0", a, m, zero},
                   {"mask 0.0.0.0", a, zero, g}};
    for (const auto& entry : refused) {
        SCOPED_TRACE(entry.what);
        const int writes = carrier.rawWrites;
        carrier.module.commands.clear();
        EXPECT_FALSE(w.setIpConf(0, false, false, entry.ip, entry.mask, entry.gateway, {}, {}));
        EXPECT_EQ(Qor_Error_InvalidArgument, Qor_Object::getLastError());
        EXPECT_TRUE(carrier.module.commands.empty());
        EXPECT_EQ(carrier.rawWrites, writes);
    }
    carrier.module.commands.clear();
    EXPECT_FALSE(w.setIpConf(1, true, false, a, m, g, {}, {}));
    EXPECT_EQ(Qor_Error_Qor_NotSupported, Qor_Object::getLastError());
    EXPECT_TRUE(carrier.module.commands.empty());

    Qor_InternetInterface::UpnpInformations upnp{};
    ASSERT_TRUE(w.getUpnpInformations(&upnp));
    {
        // From a listener-like caller already holding the device lock: 63, nothing sent.
        Qor_MutexLocker held(static_cast<Qor_Mutex*>(&carrier));
        carrier.module.commands.clear();
        EXPECT_FALSE(w.getUpnpInformations(&upnp));
        EXPECT_EQ(Qor_Error_Qor_OperationCannotBePerformedFromThisThread,
                  Qor_Object::getLastError());
        EXPECT_TRUE(carrier.module.commands.empty());
    }
    carrier.module.silent = true;
    carrier.clearAllCache();
    EXPECT_FALSE(w.getCurrentIpConf(1, enabled, dhcp, ip, mask, gateway, mac, dns));
}

TEST_F(WifiStartUp, SettingsItems) {
    // Six items of the group "Ethernet", the MAC disabled, then the UPnP items.
    ASSERT_GT(carrier.getSettingsCount(), 6u);
    EXPECT_NE("Ethernet", carrier.getSettingItem(6)->getCategoryName());
    for (uint32_t i = 0; i < 6; ++i) {
        Qor_SettingItem* item = carrier.getSettingItem(i);
        EXPECT_EQ(11 + i, item->getID());
        EXPECT_EQ("Ethernet", item->getCategoryName());
        EXPECT_EQ(i != 5, item->isEnabled());
    }
    Qor_Variant value;
    carrier.getSettingValue(13, value);
    EXPECT_EQ(0xC0A80114u, value.toUint32());
    carrier.enableByte() = 7;
    carrier.getSettingValue(11, value);
    EXPECT_TRUE(value.toBool());
    carrier.setSettingValue(11, Qor_Variant(true));
    EXPECT_EQ(1, carrier.enableByte());

    // A new mask goes with the stored address and gateway, and shows at once.
    carrier.module.commands.clear();
    carrier.setSettingValue(14, Qor_Variant(0xFFFF0000u));
    EXPECT_EQ((std::vector<std::string>{
                  "AT+CIPSTA_DEF=\"192.168.1.20\",\"192.168.1.1\",\"255.255.0.0\"\r\n"}),
              carrier.module.commands);
    carrier.getSettingValue(14, value);
    EXPECT_EQ(0xFFFF0000u, value.toUint32());

    carrier.module.commands.clear();
    carrier.setSettingValue(16, Qor_Variant(std::vector<unsigned char>{1, 2, 3, 4, 5, 6}));
    carrier.setSettingValue(17, Qor_Variant(true));
    Qor_Variant untouched(5);
    carrier.getSettingValue(10, untouched);
    EXPECT_EQ(5, untouched.toInt());
    EXPECT_TRUE(carrier.module.commands.empty());

    TestEsp82xxCarrier silent;
    ASSERT_TRUE(silent.open(true));
    silent.module.silent = true;
    silent.getSettingValue(13, value);
    EXPECT_EQ(Qor_Variant::VT_Qor_HostAddress, value.getInternalType());
    silent.close(Qor_DeviceState_Closed, Qor_Error_NoError);
}

// One stored station field is written with the other two as the module holds them: when
// they cannot be read, an earlier read's copy may be out of date, and nothing is sent (28).
TEST_F(WifiStartUp, AStationFieldIsNotWrittenWithFieldsThatCouldNotBeRead) {
    Qor_Variant value;
    carrier.getSettingValue(13, value);
    EXPECT_EQ(0xC0A80114u, value.toUint32());
    // Changed on the module since, and no longer readable once the copy has aged.
    carrier.module.staGatewayStored = "192.168.1.254";
    carrier.clearAllCache();
    carrier.module.replies["AT+CIPSTA_DEF?"] = "AT+CIPSTA_DEF?\r\n\r\nERROR\r\n";
    carrier.module.commands.clear();
    carrier.setSettingValue(14, Qor_Variant(0xFFFF0000u));
    for (const std::string& command : carrier.module.commands)
        EXPECT_NE(0u, command.rfind("AT+CIPSTA_DEF=", 0)) << command;
    EXPECT_EQ(Qor_Error_InvalidArgument, Qor_Object::getLastError());
    EXPECT_EQ("192.168.1.254", carrier.module.staGatewayStored);
    EXPECT_EQ("255.255.255.0", carrier.module.staMaskStored);
}

// A station enable flag the device refuses fails the configuration before anything is
// stored or sent: the module keeps its DHCP flag and address.
TEST(WifiStartUpRefusal, ARefusedEnableFlagStopsTheStationConfiguration) {
    class RefusingCarrier : public TestEsp82xxCarrier {
    public:
        RefusingCarrier() : Qor_Object("RefusingCarrier"), Qor_OrbInternetInterface(this) {}
        bool setSettingValue(uint32_t id, const Qor_Variant& value) override {
            if (id != 11) return TestEsp82xxCarrier::setSettingValue(id, value);
            Qor_Object::setErrorD(Qor_Error_OutOfBoundsParameter, "refused by the device");
            return false;
        }
    } carrier;
    ASSERT_TRUE(carrier.open(true));
    Qor_WifiEsp82xx& w = carrier;
    const int writes = carrier.rawWrites;
    carrier.module.commands.clear();
    EXPECT_FALSE(w.setIpConf(0, true, false, Qor_HostAddress(10, 0, 0, 5),
                             Qor_HostAddress(255, 0, 0, 0), Qor_HostAddress(10, 0, 0, 1), {}, {}));
    EXPECT_EQ(Qor_Error_OutOfBoundsParameter, Qor_Object::getLastError());
    EXPECT_TRUE(carrier.module.commands.empty());
    EXPECT_EQ(carrier.rawWrites, writes);
    carrier.close(Qor_DeviceState_Closed, Qor_Error_NoError);
}
