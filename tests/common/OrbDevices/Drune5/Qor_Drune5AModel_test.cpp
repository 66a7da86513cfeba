#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ObjectModel/Qor_NamedVariant.h"
#include "ObjectModel/Qor_SettingItem.h"
#include "common/OrbDevices/Drune5/Drune5ATestLeaf.h"
#include "support/Qor_ToolRunner.h"

namespace {

using Conf = Qor_Drune5A::Configuration;

std::vector<uint8_t> bytesOf(const Conf& record) {
    return std::vector<uint8_t>(reinterpret_cast<const uint8_t*>(&record),
                                reinterpret_cast<const uint8_t*>(&record) + sizeof(record));
}

}  // namespace

// The default record read back by python3's struct with the layout the device keeps.
TEST(Drune5AModel, DefaultRecordMatchesTheDeviceLayout) {
    Qor_ToolRunner::TempDir dir;
    Qor_ToolRunner::writeFile(dir.file("record.bin"), bytesOf(Qor_Drune5A::DefaultConfiguration));
    const std::string script =
        "import struct\n"
        "b=open('" +
        dir.file("record.bin") +
        "','rb').read()\n"
        "f=struct.unpack('<III10s10s4B24s4si4xddx5BHBBBxB32sBBBB32s32sHHHB',b)\n"
        "print(len(b),f[3].rstrip(b'\\0').decode(),f[11],f[12],f[13],f[15],f[19],f[20],f[22],"
        "f[25],f[31],f[32],f[33],f[34])\n";
    bool ok = false;
    const std::string out = Qor_ToolRunner::runPython(dir.path(), script, &ok);
    ASSERT_TRUE(ok) << out;
    EXPECT_EQ("208 Drune5A -300 40.75 -73.95 2 52 3 1 1 2430 2431 2431 1\n", out);
}

TEST(Drune5AModel, ExternalRecordIsTakenWhole) {
    Drune5ATestLeaf device;
    Conf record = device.getConfiguration();
    record.timeZone = 120;
    record.centerButton = 3;
    std::vector<uint8_t> image = bytesOf(record);
    EXPECT_FALSE(
        device.loadExternalConfiguration(std::vector<uint8_t>(image.begin(), image.end() - 1)));
    EXPECT_EQ(Qor_Error_InvalidArgument, Qor_Object::getLastError());
    EXPECT_EQ(-300, +device.getConfiguration().timeZone);
    ASSERT_TRUE(device.loadExternalConfiguration(image));
    // The working record is the loaded one: the settings show it.
    EXPECT_EQ(120, +device.getConfiguration().timeZone);
    Qor_Variant value;
    device.getSettingValue(32, value);
    EXPECT_EQ(L"select scene", static_cast<std::wstring>(value.to_Qor_StringVariant().getName()));
    record.header.serialNumber = 601501;
    EXPECT_FALSE(device.loadExternalConfiguration(bytesOf(record)));
    EXPECT_EQ(Qor_Error_OperationNotPermitted, Qor_Object::getLastError());
    EXPECT_EQ(601500u, device.getSerialNumber());
}

// A level outside the list is refused with 23 and the stored level kept.
TEST(Drune5AModel, SceneLedLevelStaysInItsList) {
    Drune5ATestLeaf device;
    EXPECT_TRUE(device.setSettingValue(37, Qor_Variant(std::string("51"))));
    EXPECT_EQ(51, +device.getConfiguration().sceneLedLevel);
    EXPECT_FALSE(device.setSettingValue(37, Qor_Variant(std::string("256"))));
    EXPECT_EQ(Qor_Error_OutOfBoundsParameter, Qor_Object::getLastError());
    EXPECT_EQ(51, +device.getConfiguration().sceneLedLevel);
    Conf record = device.getConfiguration();
    record.sceneLedLevel = 300;
    ASSERT_TRUE(device.loadExternalConfiguration(bytesOf(record)));
    Qor_Variant value(std::string("x"));
    device.getSettingValue(37, value);
    EXPECT_EQ("", value.toString());
    EXPECT_EQ(Qor_Error_OutOfBoundsParameter, Qor_Object::getLastError());
}

TEST(Drune5AModel, PanelFieldsAndLedBits) {
    Drune5ATestLeaf device;
    device.setSettingValue(39, Qor_Variant(false));
    EXPECT_EQ(1, device.getConfiguration().ledFlags);
    device.setSettingValue(38, Qor_Variant(false));
    device.setSettingValue(39, Qor_Variant(true));
    EXPECT_EQ(2, device.getConfiguration().ledFlags);
    device.setSettingValue(35, Qor_Variant(true));
    EXPECT_EQ(1, device.getConfiguration().resetDimmer);
    device.setSettingValue(10, Qor_Variant(1));
    EXPECT_EQ(1, device.getConfiguration().rgbWMode);
    EXPECT_FALSE(static_cast<const Qor_OrbDevice&>(device).isConfigUpToDate(false));
    Qor_Variant value;
    device.getSettingValue(33, value);
    EXPECT_EQ(L"Reset to default values after selecting a new scene",
              static_cast<std::wstring>(value.to_Qor_StringVariant().getName()));
    EXPECT_EQ(5u, Qor_Drune5A::handleModeValues().size());
    EXPECT_EQ(4u, Qor_Drune5A::reSelectSceneValues().size());
    EXPECT_EQ(256u, Qor_Drune5A::sceneLedLightLevels().size());
}

TEST(Drune5AModel, StoreOnceCredentialAfterTheWrite) {
    Drune5ATestLeaf device;
    device.setCredential("old");
    Conf record = device.getConfiguration();
    record.softwarePasswordLength = 5;
    std::memcpy(record.softwarePassword, "fresh", 5);
    ASSERT_TRUE(device.loadExternalConfiguration(bytesOf(record)));
    device.setSettingValue(2, Qor_Variant(60));
    device.failWrite = true;
    EXPECT_FALSE(device.storeSettings(false));
    EXPECT_EQ("old", device.getCredential());
    EXPECT_FALSE(static_cast<const Qor_OrbDevice&>(device).isConfigUpToDate(false));
    device.failWrite = false;
    EXPECT_TRUE(device.storeSettings(false));
    EXPECT_EQ("fresh", device.getCredential());
    EXPECT_TRUE(device.storeSettings(false));
    EXPECT_EQ(std::vector<uint32_t>{208}, device.writeSizes);
    EXPECT_EQ(1, device.restarts);
    device.setSettingValue(34, Qor_Variant(true));
    EXPECT_TRUE(device.storeSettings(true));
    EXPECT_EQ(2u, device.writeSizes.size());
    EXPECT_EQ(1, device.restarts);
}

TEST(Drune5AModel, DefaultsKeepTheIdentity) {
    Drune5ATestLeaf device;
    ASSERT_TRUE(device.restoreDefaultSettings(true));
    Conf written;
    std::memcpy(&written, device.stored.data(), sizeof(written));
    EXPECT_EQ(601500u, +written.header.serialNumber);
    EXPECT_EQ(Drune5ATestLeaf::ProductCode, +written.header.productCode);
    EXPECT_EQ(0xC0FFEE03u, +written.header.headerWord);
    EXPECT_EQ(0, std::memcmp(written.header.name, "Drune5A", 7));
    EXPECT_EQ(0, device.restarts);
}

TEST(Drune5AModel, IdentityTables) {
    struct Case {
        uint32_t serial;
        uint32_t kind;
    };
    for (const Case& c : {Case{600000, 0}, Case{600001, 1}, Case{601000, 1}, Case{601001, 2},
                          Case{610000, 2}, Case{610001, 0}})
        EXPECT_EQ(c.kind, Qor_Drune5A::getWifiAdapterTypeFromSn(c.serial)) << c.serial;
    Drune5ATestLeaf device;
    EXPECT_EQ("ESP82xx", device.getPeripheralName(0));
    EXPECT_EQ("Capsens", device.getPeripheralName(1));
    EXPECT_EQ("", device.getPeripheralName(2));
    EXPECT_EQ(Qor_Error_OutOfBoundsParameter, Qor_Object::getLastError());
    // "White" is declared on every firmware.
    EXPECT_NE(nullptr, device.getSettingItemByUID(10));
    EXPECT_NE(nullptr, device.getSettingItemByUID(37));
}
