#include "Firmware/Qor_BootloaderInterface.h"

#include <gtest/gtest.h>

#include "Runtime/Qor_MasterObject.h"
#include "Runtime/Qor_Object.h"
#include "support/Qor_ToolRunner.h"

namespace {

// Only the pure operations, answering the ids it is given.
class Bootloader : public Qor_BootloaderInterface {
public:
    bool updateFirmware(Qor_FirmwareChannel) override { return false; }
    bool exitBootloaderMode(bool) override { return false; }
    bool exitBootloaderModeAndSynchronizeDevice(bool, Qor_Device*) override { return false; }
    bool exitBootloaderModeAndgetOldDevice(bool, Qor_Device*&, uint16_t) override { return false; }
    uint32_t getSerialNumber() override { return 0; }
    bool getHardwareUID(uint32_t words[4]) override {
        if (!hardware) {
            QOR_SET_ERROR(Qor_Error_Qor_TimeOut, std::string());
            return false;
        }
        for (int i = 0; i < 4; ++i) words[i] = static_cast<uint32_t>(i + 1);
        return true;
    }
    std::string getUserFirmwareChannelName(Qor_FirmwareChannel) const override { return {}; }
    int getProductionKey(uint16_t) const override { return -1; }
    bool writeFlashProductionBuffer(const uint8_t*, std::vector<uint8_t>) override { return false; }
    uint32_t getLibraryFirmwareVersion(Qor_FirmwareChannel) const override { return 0; }
    int64_t getLibraryFirmwareDate(Qor_FirmwareChannel) const override { return 0; }
    bool getComponentUID(std::vector<uint32_t>&, ComponentUid) override { return false; }
    HwUids getHwUids() override { return ids; }
    bool isGetFlashUIDSupported() override { return false; }
    bool installBackupFirmware() override { return false; }

    bool hardware = true;
    HwUids ids;
};

class BootloaderInterface : public ::testing::Test {
protected:
    void SetUp() override { Qor_MasterObject::instance(); }
};

}  // namespace

TEST_F(BootloaderInterface, HardwareIdTextBothWays) {
    const uint32_t words[4] = {1, 2, 256, 0xFFFFFFFF};
    EXPECT_EQ(Qor_BootloaderInterface::stringifyHWUID(words),
              "00000001-00000002-00000100-FFFFFFFF");
    struct Case {
        const char* text;
        bool ok;
        uint32_t first;
    } const cases[] = {{"00000001-00000002-00000003-00000004", true, 1},
                       {"0000abcd-00000002-00000003-00000004 and more", true, 0xABCD},
                       {"0000ABCD-00000002-00000003", false, 0xABCD},
                       {"zz", false, 0}};
    for (const Case& c : cases) {
        uint32_t read[4] = {};
        EXPECT_EQ(Qor_BootloaderInterface::unStringifyHWUID(c.text, read), c.ok) << c.text;
        EXPECT_EQ(read[0], c.first) << c.text;
    }
    Bootloader device;
    EXPECT_EQ(device.getStringifyHardwareUID(), "00000001-00000002-00000003-00000004");
    device.hardware = false;
    EXPECT_EQ(device.getStringifyHardwareUID(), "");
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_TimeOut);
}

TEST_F(BootloaderInterface, ComponentIdsAsJson) {
    Bootloader device;
    EXPECT_EQ(device.stringifyProductCode({0xABC}), "00000ABC");
    EXPECT_EQ(device.stringifyProductCode({1, 2}), "00000001-00000002");
    EXPECT_EQ(device.stringifyProductCode({}), "");
    EXPECT_EQ(device.getHwUidsJson(), "{}");
    device.ids[Qor_BootloaderInterface::ComponentUid_NxpUid] = {1, 2, 3, 4};
    EXPECT_EQ(device.getHwUidsJson(), "{\"NXPUID\":\"00000001-00000002-00000003-00000004\"}");
    device.ids[Qor_BootloaderInterface::ComponentUid_Flash] = {0xABCD};
    const std::string json = device.getHwUidsJson();
    EXPECT_EQ(json.size(), 67u);
    EXPECT_EQ(json, "{\"NXPUID\":\"00000001-00000002-00000003-00000004\",\"FLASH\":\"0000ABCD\"}");
    if (toolAvailable("jq")) {
        Qor_ToolRunner::TempDir dir;
        Qor_ToolRunner::writeFile(dir.file("ids.json"),
                                  std::vector<uint8_t>(json.begin(), json.end()));
        bool ok = false;
        const std::string out =
            runTool("jq -r '.NXPUID + \" \" + .FLASH' " + dir.file("ids.json"), &ok);
        EXPECT_TRUE(ok);
        EXPECT_EQ(out, "00000001-00000002-00000003-00000004 0000ABCD\n");
    }
    EXPECT_EQ(Qor_BootloaderInterface::getStringUid(Qor_BootloaderInterface::ComponentUid_Ram),
              "RAM");
    EXPECT_EQ(Qor_BootloaderInterface::getStringUid(
                  static_cast<Qor_BootloaderInterface::ComponentUid>(4)),
              "");
}

TEST_F(BootloaderInterface, DefaultsAnswerNotSupported) {
    Bootloader device;
    EXPECT_EQ(device.getInterfaceName(), "Firmware Updater");
    EXPECT_EQ(device.getInterfaceType(), Qor_InterfaceType_Bootloader);
    Qor_Object::setErrorD(Qor_Error_NoError, std::string());
    EXPECT_EQ(device.getDeviceBlVersion(), 0);
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_NotSupported);
    Qor_Object::setErrorD(Qor_Error_NoError, std::string());
    EXPECT_TRUE(device.getBakcupFirmwareName().empty());
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_NotSupported);
    Qor_Object::setErrorD(Qor_Error_NoError, std::string());
    EXPECT_FALSE(device.test_writeFirmwareFlashBuffer({1}));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_NotSupported);
}
