#include <list>
#include <string>
#include <vector>

#include "../OrbNet/Bus/OrbNetBusFixture.h"
#include "support/OrbDevices/TestOrbNetCloudModel.h"

// The driver walked over a network device's AT forwarding (requests 125 to 128) against the
// emulator's scripted ESP8266, the echo and final lines as the module writes them.
namespace {

class WifiOverNetwork : public OrbNetBusFixture {
protected:
    TestOrbNetCloudModel* openModel() {
        emulator = startDevice(5, {{"family", "Varn__1A"}});
        if (enumerateQuickly(400) == 0) return nullptr;
        auto* device = dynamic_cast<TestOrbNetCloudModel*>(listed("10.77.0.5"));
        if (!device || !device->open(true) || !device->startAt()) return nullptr;
        if (!emulator->commandOk("wifi-scripted on")) return nullptr;
        return device;
    }
    std::string state() { return emulator->command("wifi-scripted-state"); }
    std::string joined() {
        const std::string text = state();
        const size_t at = text.find("joined=");
        return at == std::string::npos ? "?" : text.substr(at + 7);
    }

    TestOrbNetCloudModel::Registration model{Qor_OrbNetConstant::NetDevice_Varn1A};
    std::unique_ptr<OrbNetEmulatorProcess> emulator;
};

}  // namespace

TEST_F(WifiOverNetwork, DriverWalksTheScriptedModule) {
    TestOrbNetCloudModel* device = openModel();
    ASSERT_NE(device, nullptr) << errorLines();
    auto* wifi = dynamic_cast<Qor_WifiInterface*>(device->getInterface(Qor_InterfaceType_Wifi));
    ASSERT_NE(wifi, nullptr);
    EXPECT_EQ("Wifi", wifi->getInterfaceName());
    ASSERT_TRUE(emulator->commandOk("wifi-scripted-ap 3 -71 aa:bb:cc:dd:ee:01 6 farpass01 far"));
    ASSERT_TRUE(emulator->commandOk("wifi-scripted-ap 4 -42 aa:bb:cc:dd:ee:02 11 homepass1 home"));

    EXPECT_TRUE(wifi->testAT()) << Qor_Object::getLastErrorDescription();
    std::string at, sdk, compiled;
    ASSERT_TRUE(wifi->getFirmwareVersion(at, sdk, compiled))
        << Qor_Object::getLastErrorDescription();
    EXPECT_EQ("1.3.0.0", at);
    EXPECT_EQ("2.0.0", sdk);
    EXPECT_TRUE(wifi->isReleasedVersion());

    // Mode: the current one changes alone, the stored one also sets the current.
    ASSERT_TRUE(wifi->setWifiMode(Qor_WifiInterface::STATION, false));
    Qor_WifiInterface::WifiMode mode = Qor_WifiInterface::NONE;
    ASSERT_TRUE(wifi->getWifiMode(mode, false));
    EXPECT_EQ(Qor_WifiInterface::STATION, mode);
    EXPECT_NE(std::string::npos, state().find("mode=1/3")) << state();

    // The maker's listing, strongest first; then a join with a wrong and a right passphrase.
    std::vector<Qor_WifiInterface::WifiAP> list;
    ASSERT_TRUE(wifi->STA_getListAccessPoint(list)) << Qor_Object::getLastErrorDescription();
    ASSERT_EQ(2u, list.size());
    EXPECT_EQ("home", list[0].ssid);
    EXPECT_EQ(Qor_WifiInterface::WPA_WPA2_PSK, list[0].encryption);
    EXPECT_EQ("far", list[1].ssid);
    EXPECT_FALSE(wifi->STA_joinAP("home", "wrongpass", false, false));
    EXPECT_EQ("", joined());
    ASSERT_TRUE(wifi->STA_joinAP("home", "homepass1", false, false))
        << Qor_Object::getLastErrorDescription();
    Qor_WifiInterface::WifiAP current;
    ASSERT_TRUE(wifi->STA_getCurrentAccessPoint(current, false))
        << Qor_Object::getLastErrorDescription();
    EXPECT_TRUE(current.valid);
    EXPECT_EQ("home", current.ssid);
    EXPECT_EQ(11, current.channel);

    // The network view of the module's station and access point.
    bool enabled = false, dhcp = false;
    Qor_HostAddress ip, mask, gateway;
    std::vector<uint8_t> mac;
    std::list<Qor_HostAddress> dns;
    ASSERT_TRUE(
        device->Qor_WifiEsp82xx::getCurrentIpConf(0, enabled, dhcp, ip, mask, gateway, mac, dns))
        << Qor_Object::getLastErrorDescription();
    EXPECT_TRUE(enabled);
    EXPECT_TRUE(dhcp);
    EXPECT_EQ(Qor_HostAddress(192, 168, 1, 20), ip);
    EXPECT_EQ(std::vector<uint8_t>({0x18, 0xFE, 0x34, 0x00, 0x00, 0x01}), mac);
    ASSERT_TRUE(
        device->Qor_WifiEsp82xx::getCurrentIpConf(1, enabled, dhcp, ip, mask, gateway, mac, dns));
    EXPECT_FALSE(enabled) << "station mode only";
    EXPECT_EQ(Qor_HostAddress(192, 168, 4, 1), ip);
    EXPECT_EQ(Qor_HostAddress(255, 255, 255, 0), mask);

    // Stored static station address: the DHCP flag goes first, the address last.
    ASSERT_TRUE(wifi->setStationDhcpState(false, true)) << Qor_Object::getLastErrorDescription();
    ASSERT_TRUE(wifi->STA_setIp(Qor_HostAddress(192, 168, 1, 77), Qor_HostAddress(192, 168, 1, 1),
                                Qor_HostAddress(255, 255, 255, 0), true));
    EXPECT_NE(std::string::npos, state().find("dhcp=3/1 sta-stored=192.168.1.77")) << state();

    // The maker's NAT report, asked by a thread that holds no device lock yet.
    Qor_InternetInterface::UpnpInformations upnp{};
    ASSERT_TRUE(device->Qor_WifiEsp82xx::getUpnpInformations(&upnp))
        << Qor_Object::getLastErrorDescription();
    EXPECT_EQ(1, upnp.enabled);
    EXPECT_EQ(0x0A000002u, upnp.externalIpv4Address);

    // A module that stays silent times the command out and leaves the channel usable.
    ASSERT_TRUE(emulator->commandOk("wifi-mute 1"));
    EXPECT_FALSE(wifi->getWifiMode(mode, true));
    EXPECT_EQ(Qor_Error_Qor_TimeOut, Qor_Object::getLastError());
    EXPECT_TRUE(wifi->testAT()) << Qor_Object::getLastErrorDescription();
    EXPECT_EQ("home", joined());
    EXPECT_TRUE(wifi->STA_quitAP()) << Qor_Object::getLastErrorDescription();
    EXPECT_EQ("", joined());
}
