#include "Qor_FirmwareManagementInterface.h"

#include <gtest/gtest.h>

#include "Qor_MasterObject.h"
#include "Qor_Object.h"

namespace {

// The last error lives in the master object; an interface alone does not make it.
class FirmwareManagementInterface : public ::testing::Test {
protected:
    void SetUp() override { Qor_MasterObject::instance(); }
};

// Only the pure operations filled: every optional one keeps the interface's default.
class Updater : public Qor_FirmwareManagementInterface {
public:
    uint16_t getDeviceFirmwareVersion() const override { return 0x0120; }
    bool checkDeviceFirmwareCompatible(bool& compatible) override { return compatible = true; }
    bool updateAllFirmwares(Qor_FirmwareChannel, bool) override { return false; }
    bool canUpdateFirmware() override { return firmware; }
    uint32_t getPeripheralFirmwareCount() override { return peripherals; }

    bool firmware = true;
    uint32_t peripherals = 0;
};

// One peripheral that says whether it needs and can have an update.
class PeripheralUpdater : public Updater {
public:
    bool needUpdatePeripheral(uint32_t) override { return needs; }
    bool canUpdatePeripheral(uint32_t) override { return can; }
    bool needs = true;
    bool can = true;
};

}  // namespace

TEST_F(FirmwareManagementInterface, NameAndPeripheralDefaults) {
    Updater updater;
    EXPECT_EQ(updater.getInterfaceName(), "Firmware Updater");
    EXPECT_EQ(updater.getInterfaceType(), Qor_InterfaceType_FirmwareManagement);
    EXPECT_TRUE(updater.needUpdatePeripheral(0));
    Qor_Object::setErrorD(Qor_Error_NoError, std::string());
    EXPECT_FALSE(updater.canUpdatePeripheral(0));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_UsageError);
    for (bool force : {false, true}) {
        Qor_Object::setErrorD(Qor_Error_NoError, std::string());
        EXPECT_FALSE(updater.updatePeripheral(0, force));
        EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_UsageError);
    }
}

TEST_F(FirmwareManagementInterface, CanUpdateAllAsksOnlyThePeripheralsThatNeedIt) {
    struct Case {
        bool firmware;
        bool needs;
        bool can;
        bool expected;
    } const cases[] = {{true, true, true, true},
                       {true, true, false, false},
                       {true, false, false, true},
                       {false, true, true, false}};
    for (const Case& c : cases) {
        PeripheralUpdater updater;
        updater.firmware = c.firmware;
        updater.peripherals = 1;
        updater.needs = c.needs;
        updater.can = c.can;
        EXPECT_EQ(updater.canUpdateAllFirmwares(), c.expected) << c.firmware << c.needs << c.can;
    }
    Updater none;
    EXPECT_TRUE(none.canUpdateAllFirmwares());
    // The defaults: a peripheral needs an update and cannot have one.
    Updater one;
    one.peripherals = 1;
    Qor_Object::setErrorD(Qor_Error_NoError, std::string());
    EXPECT_FALSE(one.canUpdateAllFirmwares());
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_UsageError);
}
