#include <gtest/gtest.h>

#include "ObjectModel/Qor_SettingItem.h"
#include "OrbDevices/OrbNet/Varn/Qor_Varn1ANet.h"
#include "VarnNetFixture.h"

class VarnNetSettings : public VarnNetFixture {};

// Settings changed on an open device and not yet stored survive the device's information
// arriving again (an enumeration, a connection check): the store writes them, name included.
TEST_F(VarnNetSettings, ChangesAwaitingTheStoreOutliveAnEnumeration) {
    startVarn("Varn__1A");
    ASSERT_TRUE(emulator->waitReady());
    ASSERT_EQ(1u, enumerateQuickly(600)) << errorLines() << emulator->errors();
    auto* device = listedVarn<Qor_Varn1ANet>();
    ASSERT_NE(device, nullptr);
    ASSERT_TRUE(device->open(true)) << Qor_Object::getLastErrorDescription() << errorLines();
    ASSERT_TRUE(device->setSettingValue(2, Qor_Variant(720)));
    ASSERT_TRUE(device->setSettingValue(7, Qor_Variant(std::string(32, 'n'))));
    device->setName("Ten chars!");

    ASSERT_EQ(1u, enumerateQuickly(600)) << errorLines();
    ASSERT_EQ(device, listedVarn<Qor_Varn1ANet>());
    uint64_t replyMs = 0;
    ASSERT_TRUE(device->checkNetworkConnection(replyMs)) << Qor_Object::getLastErrorDescription();
    ASSERT_TRUE(device->storeSettings(true)) << Qor_Object::getLastErrorDescription();
    // Time zone at 88 (little-endian), the NTP server at 228, the name at 12.
    EXPECT_EQ("ok d0020000", emulator->command("config-memory 88 4"));
    std::string ntp;
    for (int i = 0; i < 32; ++i) ntp += "6e";
    EXPECT_EQ("ok " + ntp, emulator->command("config-memory 228 32"));
    EXPECT_EQ("ok 54656e20636861727321", emulator->command("config-memory 12 10"));
    device->close(Qor_DeviceState_Closed, Qor_Error_NoError);
}
