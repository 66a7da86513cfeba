#include <gtest/gtest.h>

#include "ObjectModel/Qor_SettingItem.h"
#include "OrbDevices/OrbNet/Varn/Qor_Varn1ANet.h"
#include "VarnNetFixture.h"

class VarnNetSettings : public VarnNetFixture {
protected:
    // An emulated Varn 1A, found and opened; null on failure.
    Qor_Varn1ANet* openedVarn() {
        startVarn("Varn__1A");
        if (!emulator->waitReady() || enumerateQuickly(600) != 1) return nullptr;
        auto* device = listedVarn<Qor_Varn1ANet>();
        const bool opened = device && device->open(true);
        EXPECT_TRUE(opened) << Qor_Object::getLastErrorDescription() << errorLines();
        return opened ? device : nullptr;
    }
};

// Settings changed on an open device and not yet stored survive the device's information
// arriving again (an enumeration, a connection check): the store writes them, name included.
TEST_F(VarnNetSettings, ChangesAwaitingTheStoreOutliveAnEnumeration) {
    Qor_Varn1ANet* device = openedVarn();
    ASSERT_NE(device, nullptr);
    ASSERT_TRUE(device->setSettingValue(2, Qor_Variant(720)));
    ASSERT_TRUE(device->setSettingValue(7, Qor_Variant(std::string(32, 'n'))));
    device->setName("Ten chars!");

    ASSERT_EQ(1u, enumerateQuickly(600)) << errorLines();
    ASSERT_EQ(device, listedVarn<Qor_Varn1ANet>());
    uint64_t replyUs = 0;
    ASSERT_TRUE(device->checkNetworkConnection(replyUs)) << Qor_Object::getLastErrorDescription();
    EXPECT_GT(replyUs, 0u) << "a poll's round trip, in microseconds";
    ASSERT_TRUE(device->storeSettings(true)) << Qor_Object::getLastErrorDescription();
    // Time zone at 88 (little-endian), the NTP server at 228, the name at 12.
    EXPECT_EQ("ok d0020000", emulator->command("config-memory 88 4"));
    std::string ntp;
    for (int i = 0; i < 32; ++i) ntp += "6e";
    EXPECT_EQ("ok " + ntp, emulator->command("config-memory 228 32"));
    EXPECT_EQ("ok 54656e20636861727321", emulator->command("config-memory 12 10"));
    device->close(Qor_DeviceState_Closed, Qor_Error_NoError);
}

// Reading the clock's and the network's settings back before the store shows the changes
// made, and does not trade them for the device's record.
TEST_F(VarnNetSettings, ReadingBackBeforeTheStoreKeepsTheChanges) {
    Qor_Varn1ANet* device = openedVarn();
    ASSERT_NE(device, nullptr);
    ASSERT_TRUE(device->setSunriseSunsetParam(-720, -89.5, 179.75));
    int timeZone = 0;
    double latitude = 0, longitude = 0;
    ASSERT_TRUE(device->getSunriseSunsetParam(timeZone, latitude, longitude));
    EXPECT_EQ(-720, timeZone);
    EXPECT_EQ(-89.5, latitude);
    EXPECT_EQ(179.75, longitude);
    ASSERT_TRUE(device->setSettingValue(13, Qor_Variant(Qor_HostAddress(192, 168, 0, 255))));
    bool enabled = false, dhcp = false;
    Qor_HostAddress address, mask, gateway;
    std::vector<uint8_t> mac;
    std::list<Qor_HostAddress> dns;
    ASSERT_TRUE(device->getIpConf(0, enabled, dhcp, address, mask, gateway, mac, dns));
    EXPECT_EQ("192.168.0.255", address.toString());
    ASSERT_TRUE(device->storeSettings(true)) << Qor_Object::getLastErrorDescription();
    EXPECT_EQ("ok 30fdffff", emulator->command("config-memory 88 4"));
    EXPECT_EQ("ok c0a800ff", emulator->command("config-memory 130 4"));
    device->close(Qor_DeviceState_Closed, Qor_Error_NoError);
}

// A device added by its address (discovery does not reach it) and lost with changes not yet
// stored keeps them: found again, a store on the closed device fails, and once it is open
// again the store writes them.
TEST_F(VarnNetSettings, ChangesPendingWhenAManualDeviceIsLostAreStoredOnceItIsBack) {
    startVarn("Varn__1A", "flash,sd", {{"fault", "silence via=udp op=0"}});
    ASSERT_TRUE(emulator->waitReady());
    const Qor_OrbNetBusConfiguration::ManualDeviceReference reference(
        Qor_HostAddress::getHostByName(DeviceAddress), 24310, "software", "");
    auto* device = dynamic_cast<Qor_Varn1ANet*>(bus()->addManualDevice(reference));
    ASSERT_NE(device, nullptr) << Qor_Object::getLastErrorDescription() << errorLines();
    ASSERT_EQ(1u, enumerateQuickly(600)) << errorLines();
    ASSERT_EQ(device, listedVarn<Qor_Varn1ANet>());
    ASSERT_TRUE(device->open(true)) << Qor_Object::getLastErrorDescription() << errorLines();
    ASSERT_TRUE(device->setSettingValue(2, Qor_Variant(720)));
    // Lost as the bus closes a device whose alive went unanswered.
    device->close(Qor_DeviceState_ErrorDisconnected, Qor_Error_Qor_DeviceDisconnected);
    EXPECT_FALSE(device->storeSettings(true));

    ASSERT_EQ(1u, enumerateQuickly(600)) << errorLines();
    ASSERT_EQ(device, listedVarn<Qor_Varn1ANet>());
    EXPECT_FALSE(device->storeSettings(true));
    EXPECT_EQ("ok 3c000000", emulator->command("config-memory 88 4"));

    ASSERT_TRUE(device->open(true)) << Qor_Object::getLastErrorDescription() << errorLines();
    EXPECT_EQ(720, device->getSettingItemByUID(2)->getValue().toInt());
    ASSERT_TRUE(device->storeSettings(true)) << Qor_Object::getLastErrorDescription();
    EXPECT_EQ("ok d0020000", emulator->command("config-memory 88 4"));
    device->close(Qor_DeviceState_Closed, Qor_Error_NoError);
    bus()->removeManualDevice(device);
}
