#include <gtest/gtest.h>
#include <libxml/tree.h>

#include <cstring>
#include <fstream>
#include <sstream>

#include "ObjectModel/Qor_SettingItem.h"
#include "OrbDevices/Qor_OrbBus.h"
#include "support/OrbDevices/TestOrbDevice.h"
#include "support/Qor_ToolRunner.h"

namespace {

TEST(OrbConfiguration, WriteRefusesAnotherDeviceAndSendsNothing) {
    TestOrbDevice device;
    ASSERT_TRUE(device.open(true));
    TestOrbRecord foreign = device.record;
    foreign.header.productCode ^= 1;
    EXPECT_FALSE(device.writeConfig(foreign));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_OperationNotPermitted);
    foreign = device.record;
    foreign.header.serialNumber += 1;
    EXPECT_FALSE(device.writeConfig(foreign));
    EXPECT_EQ(device.rawWrites, 0);
    EXPECT_EQ(device.getSerialNumber(), 1000u);
}

TEST(OrbConfiguration, WriteKeepsTheHeaderWordAndTheDevicesNameAndPassword) {
    TestOrbDevice device;
    ASSERT_TRUE(device.open(true));
    EXPECT_EQ(device.getHeaderWord(), 0xC0FFEE01u);
    TestOrbRecord edited = device.record;
    std::memcpy(edited.header.name, "Other", 6);
    edited.header.headerWord = 0;
    device.setName("Renamed");
    EXPECT_FALSE(static_cast<const TestOrbDevice&>(device).isConfigUpToDate(false));
    ASSERT_TRUE(device.writeConfig(edited));
    EXPECT_EQ(device.stored.header.headerWord, 0xC0FFEE01u);
    EXPECT_EQ(std::string(device.stored.header.name), "Renamed");
    EXPECT_EQ(std::string(device.stored.header.password), "secret");
    // A word the device changed itself is taken again on the next read.
    device.stored.header.headerWord = 0xC0FFEE02;
    device.setConfigDirty();
    ASSERT_TRUE(device.reloadSettings());
    EXPECT_EQ(device.getHeaderWord(), 0xC0FFEE02u);
}

TEST(OrbConfiguration, DefaultRecordCarriesTheIdentityAndTheDefaultMac) {
    TestOrbDevice device(0x1234);
    device.serialMax = 0x10000;
    ASSERT_TRUE(device.open(true));
    ASSERT_TRUE(device.restoreDefaultSettings(false));
    EXPECT_EQ(device.stored.header.serialNumber, 0x1234u);
    EXPECT_EQ(device.stored.header.headerWord, 0xC0FFEE01u);
    EXPECT_EQ(std::string(device.stored.header.name), "Default");
    const uint8_t* mac = reinterpret_cast<const uint8_t*>(&device.stored) + 158;
    const uint8_t expected[6] = {Qor_OrbDevice::MAC_OUI_0,
                                 Qor_OrbDevice::MAC_OUI_1,
                                 Qor_OrbDevice::MAC_OUI_2,
                                 0x00,
                                 0x12,
                                 0x34};
    EXPECT_EQ(std::memcmp(mac, expected, 6), 0);
}

TEST(OrbConfiguration, RawReadNeedsAnOpenDevice) {
    TestOrbDevice device;
    std::vector<uint8_t> raw;
    EXPECT_FALSE(device.getRawConfiguration(raw));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_DeviceNotOpened);
    ASSERT_TRUE(device.open(true));
    EXPECT_TRUE(device.getRawConfiguration(raw));
    EXPECT_EQ(raw.size(), 284u);
}

TEST(OrbConfiguration, LogGroup) {
    TestOrbDevice device;
    device.withSyslog = false;
    ASSERT_TRUE(device.open(true));
    EXPECT_EQ(device.getSettingItemByUID(29), nullptr);
    EXPECT_NE(device.getSettingItemByUID(28), nullptr);
    EXPECT_EQ(device.getLogTypeValues().size(), 2u);
    device.declareLogSettings(&device, true);
    device.declareLogSettings(&device, true);
    EXPECT_EQ(device.getLogTypeValues().size(), 4u);

    TestOrbRecord record{};
    const auto& fields = Qor_OrbDevice::LogFields_Parvo11_100;
    Qor_OrbDevice::setSettingValueLog(record, fields, 31, Qor_Variant(70000u));
    Qor_Variant port;
    Qor_OrbDevice::getSettingValueLog(record, fields, 31, port, device.getLogTypeValues());
    EXPECT_EQ(port.toUint32(), 4464u);
    reinterpret_cast<uint8_t*>(&record)[fields.logsType] = 7;
    Qor_Variant type;
    Qor_OrbDevice::getSettingValueLog(record, fields, 29, type, device.getLogTypeValues());
    EXPECT_TRUE(type == device.getLogTypeValues().front());
}

struct FirmwareCase {
    uint32_t version;
    int mode;
    bool compatible;
};

class OrbFirmwareMode : public ::testing::TestWithParam<FirmwareCase> {};

// Library 0x0105, compatible 0x0100 to 0x0110.
TEST_P(OrbFirmwareMode, VersionGivesMode) {
    TestOrbDevice device;
    device.deviceSideCompatibility = true;
    device.masterVersionAccepts = GetParam().version != 0x0112;
    device.compatibleMin = GetParam().version == 0x0200 ? 0x0300 : 0x0100;
    device.compatibleMax = GetParam().version == 0x0200 ? 0x0310 : 0x0110;
    device.libraryVersion = GetParam().version == 0x0200 ? 0x0200 : 0x0105;
    device.setFirmware(GetParam().version);
    bool compatible = !GetParam().compatible;
    EXPECT_TRUE(device.checkDeviceFirmwareCompatible(compatible));
    EXPECT_EQ(device.getCompatibilityMode(), GetParam().mode);
    EXPECT_EQ(compatible, GetParam().compatible);
}

INSTANTIATE_TEST_SUITE_P(
    Table, OrbFirmwareMode,
    ::testing::Values(FirmwareCase{0x0200, 0, true}, FirmwareCase{0x0110, 1, true},
                      FirmwareCase{0x0100, 1, true}, FirmwareCase{0x0111, 2, true},
                      FirmwareCase{0x0112, 3, false}, FirmwareCase{0x00FF, 4, false}));

TEST(OrbFirmware, IncompatibleOpenSetsStateAndError) {
    TestOrbDevice old;
    old.setFirmware(0x0001);
    EXPECT_FALSE(old.open(true));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_FirmwareTooOld);
    EXPECT_EQ(old.getDeviceState(), Qor_DeviceState_NeedFirmwareUpgrade);
    TestOrbDevice recent;
    recent.setFirmware(0x0900);
    EXPECT_FALSE(recent.open(true));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_FirmwareTooRecent);
    EXPECT_EQ(recent.getDeviceState(), Qor_DeviceState_NeedFirmwareDowngrade);
}

TEST(OrbFirmware, VerdictIsCachedUntilInvalidatedAndAFailedExchangeIsRetried) {
    TestOrbDevice device;
    device.deviceSideCompatibility = true;
    device.setFirmware(0x0111);
    device.masterVersionOk = false;
    bool compatible = false;
    EXPECT_FALSE(device.checkDeviceFirmwareCompatible(compatible));
    EXPECT_EQ(device.getCompatibilityMode(), -1);
    device.masterVersionOk = true;
    EXPECT_TRUE(device.checkDeviceFirmwareCompatible(compatible));
    EXPECT_EQ(device.masterVersionChecks, 2);
    EXPECT_TRUE(device.checkDeviceFirmwareCompatible(compatible));
    EXPECT_EQ(device.masterVersionChecks, 2);
    device.invalidCompatibilityModeCache();
    EXPECT_TRUE(device.checkDeviceFirmwareCompatible(compatible));
    EXPECT_EQ(device.masterVersionChecks, 3);
}

TEST(OrbFirmware, FileEndsWithTheDigestSha256sumComputes) {
    TestOrbDevice device;
    device.firmwareKey = Qor_ToolRunner::randomBytes(128, 1);
    device.firmwareImage = Qor_ToolRunner::randomBytes(1000, 2);
    std::ostringstream plain, digested;
    ASSERT_TRUE(device.generateFirmwareBinFile(Qor_FirmwareChannel_Stable, plain, false));
    ASSERT_TRUE(device.generateFirmwareBinFile(Qor_FirmwareChannel_Stable, digested, true));
    const std::string body = plain.str();
    ASSERT_EQ(body.size(), 136u + 1000u);
    EXPECT_EQ(static_cast<uint8_t>(body[0]), 128);
    EXPECT_EQ(static_cast<uint8_t>(body[132]), 1000 & 0xFF);
    EXPECT_EQ(static_cast<uint8_t>(body[133]), 1000 >> 8);
    const std::string file = digested.str();
    ASSERT_EQ(file.substr(0, body.size()), body);
    Qor_ToolRunner::TempDir dir;
    Qor_ToolRunner::writeFile(dir.file("body"), Qor_ToolRunner::Bytes(body.begin(), body.end()));
    if (!toolAvailable("sha256sum")) GTEST_SKIP() << "sha256sum unavailable";
    bool ok = false;
    const std::string output = runTool("sha256sum " + dir.file("body"), &ok);
    ASSERT_TRUE(ok);
    const auto tail = Qor_ToolRunner::Bytes(file.end() - 32, file.end());
    EXPECT_EQ(output.substr(0, 64), Qor_ToolRunner::toHex(tail));
}

// A key shorter than the field is never read past its end: zeros fill the field. A channel
// without an image writes nothing.
TEST(OrbFirmware, ShortKeyIsZeroFilledAndAnAbsentImageWritesNothing) {
    TestOrbDevice device;
    device.firmwareKey = Qor_ToolRunner::randomBytes(48, 3);
    device.firmwareImage = Qor_ToolRunner::randomBytes(200, 4);
    std::ostringstream out;
    ASSERT_TRUE(device.generateFirmwareBinFile(Qor_FirmwareChannel_Stable, out, false));
    const std::string file = out.str();
    ASSERT_EQ(file.size(), 136u + 200u);
    EXPECT_EQ(Qor_ToolRunner::Bytes(file.begin() + 4, file.begin() + 52), device.firmwareKey);
    EXPECT_EQ(std::string(80, '\0'), file.substr(52, 80));

    device.firmwareImage.clear();
    std::ostringstream none;
    EXPECT_FALSE(device.generateFirmwareBinFile(Qor_FirmwareChannel_Stable, none, true));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_NotSupported);
    EXPECT_TRUE(none.str().empty());
}

// Two peripherals; the calls are recorded in order.
class UpdatingDevice : public TestOrbDevice,
                       public Qor_FirmwareManagementInterface::CallBackOnProgress {
public:
    UpdatingDevice() : Qor_OrbInternetInterface(this) { addCallBackOnProgress(this); }
    ~UpdatingDevice() override { removeCallBackOnProgress(this); }
    bool canUpdateFirmware() override { return true; }
    bool updateFirmware(Qor_FirmwareChannel) override { return log("firmware", firmwareOk); }
    uint32_t getPeripheralFirmwareCount() override { return 2; }
    bool needUpdatePeripheral(uint32_t i) override { return needs[i]; }
    bool canUpdatePeripheral(uint32_t) override { return true; }
    bool updatePeripheral(uint32_t i, bool) override {
        return log("peripheral " + std::to_string(i), true);
    }
    bool canUpdateBootloader() override { return true; }
    bool getDeviceBootloaderVersion(uint16_t&) override { return false; }
    bool updateBootloader() override { return log("bootloader", true); }
    bool postUpdateAll() override { return log("post", true); }
    void onFirmwareUpdatingProgress(const Qor_Device*, uint32_t, uint32_t,
                                    const Qor_WString& text) override {
        calls.push_back(text.toUtf8String());
    }
    bool firmwareOk = true;
    bool needs[2] = {false, false};
    std::vector<std::string> calls;

protected:
    bool pRestart(bool, bool) override { return log("restart", true); }

private:
    bool log(const std::string& call, bool result) {
        calls.push_back(call);
        return result;
    }
};

TEST(OrbFirmware, UpdateAllRunsTheStepsInOrder) {
    using V = std::vector<std::string>;
    UpdatingDevice forced;
    forced.needs[1] = true;
    ASSERT_TRUE(forced.updateAllFirmwares(Qor_FirmwareChannel_Stable, true));
    // An unreadable bootloader version counts as an old one; force updates every peripheral.
    EXPECT_EQ(forced.calls, (V{"Update bootloader ...", "bootloader", "firmware", "peripheral 0",
                               "peripheral 1", "Restarting the device ...", "restart", "post"}));

    UpdatingDevice idle;
    ASSERT_TRUE(idle.updateAllFirmwares(Qor_FirmwareChannel_Stable, false));
    EXPECT_EQ(idle.calls, (V{"Update bootloader ...", "bootloader", "firmware", "post"}));

    UpdatingDevice failing;
    failing.firmwareOk = false;
    EXPECT_FALSE(failing.updateAllFirmwares(Qor_FirmwareChannel_Stable, true));
    EXPECT_EQ(failing.calls, (V{"Update bootloader ...", "bootloader", "firmware", "post"}));
    // The step failed without a word: the update still says it failed inside.
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_InternalError);
}

// One peripheral left to the defaults: it needs an update and cannot have one.
class OnePeripheralDevice : public TestOrbDevice {
public:
    OnePeripheralDevice() : Qor_OrbInternetInterface(this) {}
    bool canUpdateFirmware() override { return true; }
    uint32_t getPeripheralFirmwareCount() override { return 1; }
    bool updateFirmware(Qor_FirmwareChannel) override { return ++firmwareWrites > 0; }
    int firmwareWrites = 0;
};

TEST(OrbFirmware, RefusedUpdateAllSetsItsError) {
    TestOrbDevice plain;
    for (bool force : {false, true}) {
        Qor_Object::setErrorD(Qor_Error_NoError, std::string());
        EXPECT_FALSE(plain.updateAllFirmwares(Qor_FirmwareChannel_Stable, force));
        EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_NotSupported);
    }
    OnePeripheralDevice one;
    EXPECT_FALSE(one.updateAllFirmwares(Qor_FirmwareChannel_Stable, true));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_UsageError);
    EXPECT_EQ(one.firmwareWrites, 0);
}

class ScriptedBus : public Qor_OrbBus {
public:
    bool enumerate(bool, bool) override { return true; }
    unsigned int getDeviceCount() override { return 0; }
    Qor_Device* getDevice(unsigned int) override { return nullptr; }
    using Qor_Bus::getDevice;
    void closeAndCleanDeviceList() override {}
    Qor_BusType getBusType() const override { return Qor_BusType_OrbNet; }
    bool isValidDevice(const Qor_Device*) const override { return true; }
    Qor_BusConfiguration* getBusConfiguration() override { return nullptr; }
    bool refreshDeviceList(DeviceListChangeCause) override { return true; }
};

class FailingOpen : public TestOrbDevice {
public:
    FailingOpen() : Qor_OrbInternetInterface(this) {}
    Qor_ErrorCode code = Qor_Error_NoError;
    bool initialize(bool) override {
        QOR_SET_ERROR(code, std::string());
        return false;
    }
};

TEST(OrbBus, CheckTurnsTheOpenIntoASupportState) {
    ScriptedBus bus;
    Qor_SupportState state = Qor_SupportState_NotSupported;
    TestOrbDevice good;
    EXPECT_TRUE(bus.checkDevice(&good, state, false, false, false));
    EXPECT_EQ(state, Qor_SupportState_Usable);
    EXPECT_FALSE(good.isCommunicationOpen());

    struct Case {
        Qor_ErrorCode code;
        bool tooRecent, tooOld;
        Qor_SupportState state;
        bool reported;
    } cases[] = {
        {Qor_Error_InvalidLoginPassword, false, false, Qor_SupportState_Usable, true},
        {Qor_Error_Qor_DeviceAlreadyInUse, false, false, Qor_SupportState_UsedByAnotherProgram,
         true},
        {Qor_Error_Qor_FirmwareTooOld, false, false, Qor_SupportState_FirmwareTooOld, false},
        {Qor_Error_Qor_FirmwareTooOld, false, true, Qor_SupportState_FirmwareTooOld, true},
        {Qor_Error_Qor_FirmwareTooRecent, true, false, Qor_SupportState_FirmwareTooRecent, true},
        {Qor_Error_System_PermissionDenied, false, false, Qor_SupportState_AccessDenied, false},
        {Qor_Error_OperationNotPermitted, false, false, Qor_SupportState_AccessDenied, false},
        {Qor_Error_Qor_NotSupported, false, false, Qor_SupportState_NotSupported, false},
        {Qor_Error_NoError, false, false, Qor_SupportState_NotSupported, false},
        {Qor_Error_System_BadFileNumber, false, false, Qor_SupportState_FirmwareTooRecent, true},
    };
    for (const Case& c : cases) {
        FailingOpen device;
        device.code = c.code;
        state = Qor_SupportState_FirmwareTooRecent;
        EXPECT_EQ(bus.checkDevice(&device, state, false, c.tooRecent, c.tooOld), c.reported)
            << c.code;
        EXPECT_EQ(state, c.state) << c.code;
        EXPECT_FALSE(device.isCommunicationOpen());
        EXPECT_EQ(Qor_Object::getLastError(), c.code);
    }
    EXPECT_FALSE(bus.checkDevice(nullptr, state, false, true, true));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_InternalError);
}

TEST(OrbSettings, DeclaredOnceLookedUpAndCleared) {
    TestOrbDevice device;
    const Qor_OrbSettingsInterface& constFace = device;
    EXPECT_EQ(constFace.getSettingsCount(), 0u);
    EXPECT_EQ(device.declareCalls, 0);
    const uint32_t count = device.getSettingsCount();
    EXPECT_GT(count, 0u);
    device.getSettingsCount();
    EXPECT_EQ(device.declareCalls, 1);
    EXPECT_EQ(device.getSettingItem(count), nullptr);
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_OutOfBoundsParameter);
    EXPECT_EQ(device.getSettingItemByUID(99), nullptr);
    // "Enabled" names both uid 17 and uid 18: the lower uid wins.
    ASSERT_NE(device.getSettingItemByName("Enabled"), nullptr);
    EXPECT_EQ(device.getSettingItemByName("Enabled")->getID(), 17u);
    EXPECT_FALSE(device.fromXmlNode(nullptr));
    device.clearSetting();
    EXPECT_EQ(constFace.getSettingsCount(), 0u);
    EXPECT_EQ(device.getSettingsCount(), count);
}

TEST(OrbSettings, XmlIsWellFormedAndMasksThePasswords) {
    TestOrbDevice device;
    ASSERT_TRUE(device.open(true));
    ASSERT_TRUE(device.setInternetPassword("software", Qor_WString(L"hunter22")));
    ASSERT_TRUE(device.setInternetPassword("remote", Qor_WString(L"letmein7")));
    xmlNode* node = device.toXmlNode();
    xmlDoc* doc = xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0"));
    xmlDocSetRootElement(doc, node);
    Qor_ToolRunner::TempDir dir;
    const std::string path = dir.file("settings.xml");
    ASSERT_GT(xmlSaveFormatFileEnc(path.c_str(), doc, "UTF-8", 1), 0);
    xmlFreeDoc(doc);
    std::ifstream in(path);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.find("hunter22"), std::string::npos);
    EXPECT_EQ(text.find("letmein7"), std::string::npos);
    EXPECT_EQ(text.find("secret"), std::string::npos) << "the device password";
    size_t masked = 0;
    for (size_t at = text.find(Qor_OrbSettingsInterface::MaskedValueText); at != std::string::npos;
         at = text.find(Qor_OrbSettingsInterface::MaskedValueText, at + 1))
        ++masked;
    EXPECT_EQ(masked, 2u);
    EXPECT_NE(text.find("deviceTypeId=\"61\""), std::string::npos);
    EXPECT_NE(text.find("<categoryName>Internet &amp; Remote</categoryName>"), std::string::npos);
    if (!toolAvailable("xmllint")) GTEST_SKIP() << "xmllint unavailable";
    bool ok = false;
    const std::string output = runTool("xmllint --noout " + path + " 2>&1", &ok);
    EXPECT_TRUE(ok) << output;
}

}  // namespace
