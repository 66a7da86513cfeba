#include <gtest/gtest.h>

#include "Drune5ANetFixture.h"
#include "OrbDevices/Wifi/Qor_WifiEsp82xx.h"

class Drune5ANetSettings : public Drune5ANetFixture {};

// The Wi-Fi side's address change stores the record: the other changes made and not stored
// yet go with it instead of being traded for the device's record first.
TEST_F(Drune5ANetSettings, WifiAddressChangeStoresThePendingChanges) {
    startDrune("100");
    ASSERT_TRUE(emulator->waitReady());
    Qor_Drune5ANet* device = found();
    ASSERT_NE(device, nullptr) << errorLines();
    device->setCredential(Password);
    ASSERT_TRUE(device->open(true)) << Qor_Object::getLastErrorDescription() << errorLines();
    ASSERT_TRUE(device->setSettingValue(2, Qor_Variant(720)));
    Qor_WifiEsp82xx& wifi = *device;
    // The module is not scripted: the call ends after the record was stored.
    wifi.setIpConf(0, false, true, Qor_HostAddress(), Qor_HostAddress(), Qor_HostAddress(), {}, {});
    EXPECT_EQ("ok 00", emulator->command("config-memory 98 1"));
    EXPECT_EQ("ok d0020000", emulator->command("config-memory 64 4"));
    device->close(Qor_DeviceState_Closed, Qor_Error_NoError);
}
