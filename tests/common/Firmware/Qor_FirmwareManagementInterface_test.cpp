#include "Firmware/Qor_FirmwareManagementInterface.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "Runtime/Qor_MasterObject.h"
#include "Runtime/Qor_Object.h"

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

TEST_F(FirmwareManagementInterface, BcdVersionsAsTextAndNumber) {
    const std::pair<int, const char*> texts[] = {
        {0x0120, "1.20"}, {0x0026, "0.26"}, {0x0200, "2.00"}, {0x1000, "10.00"}, {0x000A, "0.0a"},
        {0x0100, "1.00"}, {0x0305, "3.05"}, {0x00AB, "0.ab"}, {-1, "0.ffffffff"}};
    for (const auto& [version, text] : texts)
        EXPECT_EQ(Qor_FirmwareManagementInterface::BCDVersionToString(version), text) << text;
    EXPECT_EQ(Qor_FirmwareManagementInterface::BCDVersionToInt(0x0227), 227);
    EXPECT_EQ(Qor_FirmwareManagementInterface::BCDVersionToInt(0x12345), 2345);
    EXPECT_EQ(Qor_FirmwareManagementInterface::BCDVersionToInt(0x00AB), 111);
}

namespace {

// Reports the versions it is given for the modules it supports; counts the questions.
class ModuleUpdater : public Updater {
public:
    bool isModuleVersionSupported(uint8_t module) const override {
        return supported.count(module) != 0;
    }
    Qor_Version askModuleVersion(uint8_t module) override {
        ++asked;
        auto found = supported.find(module);
        return found == supported.end() ? Qor_Version() : found->second;
    }
    std::map<uint8_t, Qor_Version> supported;
    int asked = 0;
};

}  // namespace

TEST_F(FirmwareManagementInterface, ModuleVersionsSkipZeroAndReadFromTheList) {
    using F = Qor_FirmwareManagementInterface;
    EXPECT_EQ(F::getModuleName(Qor_FirmwareModule_FatFs), "FatFs");
    EXPECT_EQ(F::getModuleName(static_cast<Qor_FirmwareModule>(5)), "Unknown Module");
    EXPECT_EQ(F::getModuleName(static_cast<Qor_FirmwareModule>(-1)), "Unknown Module");

    ModuleUpdater updater;
    updater.supported = {{0, Qor_Version(1, 2, 0)}, {3, Qor_Version(0, 0, 0)}};
    // Before the list exists the device is asked directly.
    EXPECT_EQ(updater.getModuleVersion(Qor_FirmwareModule_FatFs), Qor_Version());
    const auto items = updater.getModulesVersionsVector();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].module, Qor_FirmwareModule_VornSdk);
    EXPECT_EQ(items[0].name, "VORN_SDK");
    EXPECT_EQ(items[0].version, Qor_Version(1, 2, 0));
    const int asked = updater.asked;
    Qor_Object::setErrorD(Qor_Error_NoError, std::string());
    EXPECT_EQ(updater.getModuleVersion(Qor_FirmwareModule_FatFs), Qor_Version());
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_FirmwareTooOld);
    EXPECT_EQ(updater.getVornSdkVersion(), Qor_Version(1, 2, 0));
    EXPECT_EQ(updater.asked, asked);

    // Without the SDK module nothing is answered, even for a supported module.
    ModuleUpdater noSdk;
    noSdk.supported = {{2, Qor_Version(2, 0, 5)}};
    Qor_Object::setErrorD(Qor_Error_NoError, std::string());
    EXPECT_EQ(noSdk.getModuleVersion(Qor_FirmwareModule_Lwip), Qor_Version());
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_NotSupported);
}

TEST_F(FirmwareManagementInterface, OptionalOperationsAnswerNotSupported) {
    Updater updater;
    const std::vector<std::pair<const char*, std::function<bool()>>> refused = {
        {"bootloader size", [&] { return updater.getLibraryBootloaderSize() == 0; }},
        {"bootloader date", [&] { return updater.getLibraryBootloaderDate() == 0; }},
        {"library date",
         [&] { return updater.getLibraryFirmwareDate(Qor_FirmwareChannel_Stable) == 0; }},
        {"backup", [&] { return !updater.installBackupFirmware(); }},
        {"backup name", [&] { return updater.getBackupFirmwareName().empty(); }},
        {"enter", [&] { return !updater.enterBootloaderMode(false, 0); }},
        {"enter and get",
         [&] { return updater.enterBootloaderModeAndGetDevice(false) == nullptr; }},
    };
    for (const auto& [name, failed] : refused) {
        Qor_Object::setErrorD(Qor_Error_NoError, std::string());
        EXPECT_TRUE(failed()) << name;
        EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_NotSupported) << name;
    }
    EXPECT_EQ(updater.getUserFirmwareChannelName(Qor_FirmwareChannel_OldKeys), "OLD KEYS");
    Qor_Object::setErrorD(Qor_Error_NoError, std::string());
    EXPECT_EQ(updater.getUserFirmwareChannelName(static_cast<Qor_FirmwareChannel>(4)), "");
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_InvalidArgument);

    struct Backup : Updater {
        bool isBackupFirmwareSupported() override { return true; }
    } backup;
    EXPECT_EQ(backup.getBackupFirmwareName(), Qor_WString(L"backup"));
}
