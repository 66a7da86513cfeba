#include <string>
#include <vector>

#include "ObjectModel/Qor_SettingItem.h"
#include "Parvo7BNetFixture.h"

using Bytes = Qor_ToolRunner::Bytes;

class Parvo7BNetModel : public Parvo7BNetFixture {
protected:
    // The listed device, found again after the device's record changed; firmware older
    // than the library's is kept.
    Qor_Parvo7BNet* enumerated() {
        bus()->setEnumerationDelay(400);
        EXPECT_TRUE(bus()->enumerate(true, false));
        EXPECT_EQ(1u, bus()->getDeviceCount()) << errorLines() << emulator->errors();
        return listedParvo();
    }
};

// Input needs firmware 1.22; output is always there; self test and RDM never.
TEST_F(Parvo7BNetModel, UniverseModesFollowTheFirmware) {
    startParvo({{"firmware", "121"}});
    Qor_Parvo7BNet* device = enumerated();
    ASSERT_NE(device, nullptr);
    struct Case {
        const char* firmware;
        bool input;
    };
    for (const Case& c : {Case{"121", false}, Case{"122", true}, Case{"124", true}}) {
        SCOPED_TRACE(c.firmware);
        ASSERT_TRUE(emulator->commandOk(std::string("set firmware ") + c.firmware));
        device = enumerated();
        ASSERT_NE(device, nullptr);
        std::unique_ptr<Qor_DmxUniverse> universe(device->buildDmxUniverse(2));
        ASSERT_NE(universe, nullptr);
        EXPECT_EQ(c.input, universe->isIoModeSupported(Qor_DmxUniverse::IoMode_Input));
        EXPECT_EQ(c.input, universe->isIoModeSupported(Qor_DmxUniverse::IoMode_EventInput));
        EXPECT_TRUE(universe->isIoModeSupported(Qor_DmxUniverse::IoMode_Output));
        EXPECT_FALSE(universe->isIoModeSupported(Qor_DmxUniverse::IoMode_SelfTest));
        EXPECT_FALSE(universe->isIoModeSupported(Qor_DmxUniverse::IoMode_Rdm));
    }
    EXPECT_EQ(nullptr, device->buildDmxUniverse(3));
    EXPECT_EQ(Qor_Error_UsageError, Qor_Object::getLastError());
}

// Without the model's key the open fails with the secret's error and no DMX leaves.
TEST_F(Parvo7BNetModel, MissingKeyFailsTheOpen) {
    startParvo({}, false);
    Qor_Parvo7BNet* device = enumerated();
    ASSERT_NE(device, nullptr);
    EXPECT_FALSE(device->open(true));
    EXPECT_NE(Qor_Error_NoError, Qor_Object::getLastError());
    EXPECT_FALSE(device->isOpen());
    Qor_DmxSecuredBuffer buffer(512);
    std::unique_ptr<Qor_DmxUniverse> universe(device->buildDmxUniverse(0));
    ASSERT_NE(universe, nullptr);
    EXPECT_FALSE(universe->sendDmx(buffer));
    Qor_Thread::msleep(200);
    EXPECT_TRUE(emulator->records("dmx").empty());
}

// The firmware table, what the network does not carry, and the external record.
TEST_F(Parvo7BNetModel, FirmwareAnswersAndRecordsFromElsewhere) {
    startParvo();
    Qor_Parvo7BNet* device = enumerated();
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(0x124u, device->getLibraryFirmwareVersion(Qor_FirmwareChannel(0)));
    EXPECT_EQ(1569397132, device->getLibraryFirmwareDate(Qor_FirmwareChannel(0)));
    EXPECT_EQ(1544699583, device->getLibraryFirmwareDate(Qor_FirmwareChannel(2)));
    EXPECT_EQ(0u, device->getLibraryFirmwareVersion(Qor_FirmwareChannel(3)));
    EXPECT_EQ(Qor_Error_InvalidArgument, Qor_Object::getLastError());
    EXPECT_EQ(nullptr, device->getFirmware(Qor_FirmwareChannel(3)));
    EXPECT_EQ(Qor_Error_InvalidArgument, Qor_Object::getLastError());
    EXPECT_EQ("OLD KEYS", device->getUserFirmwareChannelName(Qor_FirmwareChannel(3)));
    EXPECT_FALSE(device->updateFirmware(Qor_FirmwareChannel(0)));
    EXPECT_EQ(Qor_Error_Qor_NotSupported, Qor_Object::getLastError());
    EXPECT_NE(std::string::npos,
              errorLines().find("Orb net devices don't support firmware updating"));
    EXPECT_FALSE(device->isDeviceSideBackwardCompatibilitySupported());
    std::vector<uint8_t> raw;
    EXPECT_FALSE(device->getRawConfiguration(raw));
    EXPECT_EQ(Qor_Error_Qor_NotSupported, Qor_Object::getLastError());
    EXPECT_FALSE(device->storeSettings(true));
    EXPECT_TRUE(Qor_Parvo7BNet::performStaticTest());

    // Another instance's record, as the intercom check passes it on: too short, then whole.
    std::vector<uint8_t> record(112);
    std::memcpy(record.data(), &Qor_Parvo7B::DefaultConfiguration, 112);
    EXPECT_FALSE(
        device->loadExternalConfiguration(std::vector<uint8_t>(record.begin(), record.end() - 1)));
    EXPECT_EQ(Qor_Error_InvalidArgument, Qor_Object::getLastError());
    const uint32_t serial = device->getSerialNumber(), product = device->getHwProductCode();
    std::memcpy(record.data(), &serial, 4);
    std::memcpy(record.data() + 4, &product, 4);
    record[32] = 0x34;
    record[33] = 0x12;
    const uint32_t memory = 777;
    std::memcpy(record.data() + 36, &memory, 4);
    // Another device's record would take its identity: refused, nothing taken.
    std::vector<uint8_t> other = record;
    other[0] ^= 1;
    EXPECT_FALSE(device->loadExternalConfiguration(other));
    EXPECT_EQ(Qor_Error_OperationNotPermitted, Qor_Object::getLastError());
    EXPECT_EQ(serial, device->getSerialNumber());
    EXPECT_NE(0x1234, device->getConfigurationWord());
    ASSERT_TRUE(device->loadExternalConfiguration(record));
    EXPECT_EQ(0x1234, device->getConfigurationWord());
    EXPECT_EQ(777u, device->getStoredMemorySize());
    EXPECT_EQ("Parvo_7B", device->getName());
}

// The settings file as the device keeps it: missing or short means the default (not
// dirty), 13 bytes or more are taken as they are; the items map onto its bytes.
TEST_F(Parvo7BNetModel, SettingsFileBytesAndItems) {
    startParvo();
    Qor_Parvo7BNet* device = enumerated();
    ASSERT_NE(device, nullptr);
    ASSERT_TRUE(device->open(true)) << Qor_Object::getLastErrorDescription();
    const Bytes defaults(Qor_Parvo7B::DefaultConfIniBuf, Qor_Parvo7B::DefaultConfIniBuf + 13);
    Bytes twenty(20);
    for (size_t i = 0; i < twenty.size(); ++i) twenty[i] = static_cast<uint8_t>(i < 13 ? 0 : i);
    struct Case {
        const char* name;
        Bytes file;
        bool present;
        Bytes expected;
    };
    const Case cases[] = {{"missing", {}, false, defaults},
                          {"12 bytes", Bytes(12, 0), true, defaults},
                          {"13 bytes", Bytes(13, 0), true, Bytes(13, 0)},
                          {"20 bytes", twenty, true, twenty}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.present) {
            ASSERT_TRUE(
                emulator->commandOk("file-put Show1\\conf.ini " + Qor_ToolRunner::toHex(c.file)));
        }
        device->reloadSettings();
        EXPECT_EQ(c.expected, device->getConfIniBuffer());
        EXPECT_FALSE(device->isConfIniDirty());
    }

    // Items over the 20-byte file; bytes 13 to 19 stay.
    Qor_Variant value;
    device->setSettingValue(Qor_Parvo7B::SUID_StartSceneNumber, Qor_Variant(7));
    device->getSettingValue(Qor_Parvo7B::SUID_StartScene, value);
    EXPECT_TRUE(value.toBool());
    device->getSettingValue(Qor_Parvo7B::SUID_StartSceneNumber, value);
    EXPECT_EQ(7, value.toInt());
    device->setSettingValue(Qor_Parvo7B::SUID_StartScene, Qor_Variant(false));
    device->getSettingValue(Qor_Parvo7B::SUID_StartSceneNumber, value);
    EXPECT_EQ(0, value.toInt());
    EXPECT_TRUE(device->isConfIniDirty());
    struct Fade {
        int seconds;
        uint8_t low, high;
    };
    for (const Fade& f : {Fade{2621, 0xF5, 0xFF}, Fade{3, 75, 0}}) {
        SCOPED_TRACE(f.seconds);
        device->setSettingValue(Qor_Parvo7B::SUID_ForceFadeDuration, Qor_Variant(f.seconds));
        EXPECT_EQ(f.low, device->getConfIniBuffer()[6]);
        EXPECT_EQ(f.high, device->getConfIniBuffer()[7]);
        device->getSettingValue(Qor_Parvo7B::SUID_ForceFadeDuration, value);
        EXPECT_EQ(f.seconds, value.toInt());
    }
    device->setSettingValue(Qor_Parvo7B::SUID_ForceFade, Qor_Variant(false));
    EXPECT_EQ(0, device->getConfIniBuffer()[6]);
    device->getSettingValue(Qor_Parvo7B::SUID_ForceFade, value);
    EXPECT_FALSE(value.toBool());
    device->setSettingValue(Qor_Parvo7B::SUID_ForceFade, Qor_Variant(true));
    device->getSettingValue(Qor_Parvo7B::SUID_ForceFadeDuration, value);
    EXPECT_EQ(1, value.toInt());
    device->setSettingValue(Qor_Parvo7B::SUID_PagesPriority, Qor_Variant(1));
    device->getSettingValue(Qor_Parvo7B::SUID_PagesPriority, value);
    EXPECT_EQ(1, value.toInt());
    EXPECT_EQ(Bytes(twenty.begin() + 13, twenty.end()),
              Bytes(device->getConfIniBuffer().begin() + 13, device->getConfIniBuffer().end()));
    device->close(Qor_DeviceState_Closed, Qor_Error_NoError);
}

// An input frame from any other address is never taken as the device's; nor one too short
// for a header.
TEST_F(Parvo7BNetModel, DatagramsOnlyFromTheDevice) {
    startParvo();
    Qor_Parvo7BNet* device = enumerated();
    ASSERT_NE(device, nullptr);
    ASSERT_TRUE(device->open(true)) << Qor_Object::getLastErrorDescription();
    Qor_DmxUniverse* universe = device->getDmxUniverse(1);
    ASSERT_NE(universe, nullptr);
    ASSERT_TRUE(universe->setIoMode(Qor_DmxUniverse::IoMode_Input))
        << Qor_Object::getLastErrorDescription();
    Bytes input(528, 0);
    std::memcpy(input.data(), "Parvo_7B", 8);
    input[8] = 21;
    input[12] = 1;  // universe 1
    input[14] = 1;
    input[16] = 0x5A;
    const Qor_HostAddress own = Qor_HostAddress::getHostByName(DeviceAddress);
    device->dispatchUdpDatagram(input, Qor_HostAddress(10, 77, 0, 6));
    device->dispatchUdpDatagram(Bytes(input.begin(), input.begin() + 9), own);
    Qor_DmxSecuredBuffer in(512);
    EXPECT_FALSE(universe->receiveDmx(in));
    device->dispatchUdpDatagram(input, own);
    ASSERT_TRUE(universe->receiveDmx(in)) << Qor_Object::getLastErrorDescription();
    EXPECT_EQ(0x5A, in.getValue(0));
    device->close(Qor_DeviceState_Closed, Qor_Error_NoError);
}
