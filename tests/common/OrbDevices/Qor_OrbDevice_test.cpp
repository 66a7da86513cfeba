/*
 * Exercises Qor_OrbDevice through TestOrbDevice, whose stored record and query answers the tests
 * set as plain fields. A typical case prepares those fields, opens the device with open(true),
 * acts on it, and compares both the return value and the error left behind. That error is read
 * through the static Qor_Object::getLastError, so it belongs to no single device and can outlive
 * the step that set it. Small derived models show which answers a model may replace and which the
 * base gives itself.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "ObjectModel/Qor_DeviceTypeNames.h"
#include "ObjectModel/Qor_SettingItem.h"
#include "support/OrbDevices/TestOrbDevice.h"

namespace {

// A serial number and whether open(true) is expected to succeed with it.
struct OpenCase {
    uint32_t serial;
    bool opens;
};

class OrbDeviceOpen : public ::testing::TestWithParam<OpenCase> {};

TEST_P(OrbDeviceOpen, SerialRangeIncludesBothEnds) {
    TestOrbDevice device(GetParam().serial);
    const bool opened = device.open(true);
    EXPECT_EQ(opened, GetParam().opens);
    if (opened) {
        EXPECT_EQ(device.getDeviceState(), Qor_DeviceState_Open);
        EXPECT_EQ(device.getMode(), Qor_OrbDevice::Mode_Unknown);
    } else {
        // Compared as a plain int, so the check is on the numeric code itself.
        EXPECT_EQ(static_cast<int>(Qor_Object::getLastError()), 65);
        EXPECT_EQ(device.getMode(), Qor_OrbDevice::Mode_Unknown);
        // A refused serial does not put the device back to closed: it is left open but not
        // initialised, so a caller has to look at the state as well as the result.
        EXPECT_EQ(device.getDeviceState(), Qor_DeviceState_OpenNotInitialized);
    }
}

// Two values on each side of the two limits: a strict comparison at the lower end, for example,
// would fail the 1000 case and leave the other three passing.
INSTANTIATE_TEST_SUITE_P(Bounds, OrbDeviceOpen,
                         ::testing::Values(OpenCase{1000, true}, OpenCase{2000, true},
                                           OpenCase{999, false}, OpenCase{2001, false}));

TEST(OrbDevice, ModeIsUnknownAfterEveryInitialisation) {
    TestOrbDevice device;
    ASSERT_TRUE(device.open(true));
    ASSERT_TRUE(device.setMode(Qor_OrbDevice::Mode_DmxInOut));
    // Shows that the mode had really changed; without it the final Unknown would prove nothing
    // about the second open.
    EXPECT_EQ(device.getMode(), Qor_OrbDevice::Mode_DmxInOut);
    device.close(Qor_DeviceState_Closed, Qor_Error_NoError);
    ASSERT_TRUE(device.open(true));
    EXPECT_EQ(device.getMode(), Qor_OrbDevice::Mode_Unknown);
}

TEST(OrbDevice, UidNeedsAValidSerial) {
    TestOrbDevice device;
    EXPECT_EQ(device.getUid(), "");
    // Zero counts as a valid serial here: before this call the UID is empty, after it the UID ends
    // in ":0". "Not set" is therefore a state of its own, not the value 0.
    device.pSetSerialNumber(0);
    EXPECT_EQ(device.getUid().substr(0, 4), "ORB:");
    EXPECT_EQ(device.getUid().substr(device.getUid().size() - 2), ":0");
    EXPECT_EQ(Qor_OrbDevice::generateUID(Qor_DeviceType_Parvo11A, 1234),
              "ORB:" + Qor_DeviceTypeNames::getDeviceTypeNameForTypeId(Qor_DeviceType_Parvo11A) +
                  ":1234");
}

TEST(OrbDevice, NameKeepsTheTailOfTheFieldAndTenCharactersHaveNoTerminator) {
    TestOrbDevice device;
    ASSERT_TRUE(device.open(true));
    // Ten characters fill the field to its last byte, so reading the name has to stop at the
    // field's length.
    device.setName("ABCDEFGHIJ");
    EXPECT_EQ(device.getName(), "ABCDEFGHIJ");
    // An empty name replaces just the first byte; the nine that follow keep "BCDEFGHIJ" from the
    // name before.
    device.setName("");
    EXPECT_EQ(device.getName(), "");
    EXPECT_EQ(std::memcmp(device.rawName() + 1, "BCDEFGHIJ", 9), 0);
    // Fourteen characters are cut to the ten that fit, so K to N are lost without an error.
    device.setName("ABCDEFGHIJKLMN");
    EXPECT_EQ(device.getName(), "ABCDEFGHIJ");
}

TEST(OrbDevice, NonPrintableNameBytesAreShownByValue) {
    TestOrbDevice device;
    // Three bytes are copied: 'A', the byte 1 and the terminator. They go into the stored record
    // before open, which is when the device takes its name from there.
    std::memcpy(device.stored.header.name, "A\x01", 3);
    ASSERT_TRUE(device.open(true));
    EXPECT_EQ(device.getName(), "A#1");
}

TEST(OrbDevice, SettingsFaceIsAnsweredOnlyWhileOpenButAlwaysHandedOut) {
    TestOrbDevice device;
    EXPECT_FALSE(device.isInterfaceSupported(Qor_InterfaceType_OrbSettings));
    // A pointer is handed out even while the support query says no, so a non-null result does not
    // tell a caller that the interface can be used yet.
    EXPECT_NE(device.getInterface<15>(), nullptr);
    ASSERT_TRUE(device.open(true));
    EXPECT_TRUE(device.isInterfaceSupported(Qor_InterfaceType_OrbSettings));
}

// A model that updates its firmware says so; the base offers no firmware management.
class FirmwareModel : public TestOrbDevice {
public:
    // Qor_OrbInternetInterface is a virtual base, so the most derived class has to construct it;
    // the initialiser in TestOrbDevice is not used for this object.
    FirmwareModel() : Qor_OrbInternetInterface(this) {}
    // Adds one type and passes the others on, so answers that depend on the open state still come
    // from the base.
    bool isInterfaceSupported(Qor_InterfaceType type) const override {
        return type == Qor_InterfaceType_FirmwareManagement ||
               TestOrbDevice::isInterfaceSupported(type);
    }
    // A model's own self-check hides the base's.
    static bool performStaticTest() { return false; }
};

TEST(OrbDevice, FirmwareFaceOnlyWhereTheModelOffersIt) {
    TestOrbDevice device;
    // The first pass asks a closed device, the second an open one: opening changes nothing for
    // firmware.
    for (bool open : {false, true}) {
        if (open) {
            ASSERT_TRUE(device.open(true));
        }
        EXPECT_FALSE(device.isInterfaceSupported(Qor_InterfaceType_FirmwareManagement));
        // Unlike the settings interface, this one comes back null, with an error to say why.
        EXPECT_EQ(device.getInterface<10>(), nullptr);
        EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_NotSupported);
    }
    // The model is not opened, so its answer comes from the type alone.
    FirmwareModel model;
    EXPECT_TRUE(model.isInterfaceSupported(Qor_InterfaceType_FirmwareManagement));
    ASSERT_NE(model.getInterface<10>(), nullptr);
    EXPECT_EQ(model.getInterface<10>()->getInterfaceName(), "Firmware Updater");
}

TEST(OrbDevice, SelfChecksAreStaticAndAModelKeepsItsOwn) {
    // Static calls are chosen by the class that is named, with no virtual dispatch: a call through
    // Qor_OrbDevice would not reach a model's version.
    EXPECT_TRUE(Qor_OrbDevice::performStaticTest());
    EXPECT_TRUE(TestOrbDevice::performStaticTest());
    EXPECT_FALSE(FirmwareModel::performStaticTest());
}

TEST(OrbDevice, HardwareUidsLeaveOutFailedQueries) {
    TestOrbDevice device;
    // A failed query leaves its key out of the map rather than adding an empty entry, so callers
    // must look a key up before using it.
    device.hardwareUidOk = false;
    EXPECT_TRUE(device.getHwUids().empty());
    device.hardwareUidOk = true;
    device.flashUidSupported = true;
    device.flashUid = {1, 2, 3};
    const auto uids = device.getHwUids();
    ASSERT_EQ(uids.size(), 2u);
    EXPECT_EQ(uids.at(Qor_OrbDevice::ComponentUid_Hardware)[0], 0x11223344u);
    EXPECT_EQ(uids.at(Qor_OrbDevice::ComponentUid_Flash).size(), 3u);
}

TEST(OrbDevice, DestructionEmptiesTheSettings) {
    // Allocated with new because DeleteDeviceAndNull deletes it.
    auto* device = new TestOrbDevice;
    ASSERT_TRUE(device->open(true));
    ASSERT_GT(device->getSettingsCount(), 0u);
    struct Removed : Qor_SettingItem::Listener {
        int removed = 0;
        void onValueChange(const Qor_SettingItem*, const Qor_Variant&) override {}
        void onRangeChange(const Qor_SettingItem*, const Qor_Variant&,
                           const Qor_Variant&) override {}
        void onEnabledChange(const Qor_SettingItem*, bool) override {}
        void onAllowedValuesChange(const Qor_SettingItem*, const std::list<Qor_Variant>&) override {
        }
        void onAboutToBeRemoved(Qor_SettingItem*) override { ++removed; }
    } listener;
    // Taken before the deletion, as the device cannot be asked afterwards.
    const uint32_t count = device->getSettingsCount();
    for (uint32_t i = 0; i < count; ++i) device->getSettingItem(i)->addListener(&listener);
    Qor_Device::DeleteDeviceAndNull(device);
    EXPECT_EQ(listener.removed, static_cast<int>(count));
}

// A record from another program is taken only when it is this device's, and never its password.
TEST(OrbDevice, BusyDeviceChecksTheAnnouncedRecord) {
    TestOrbDevice device;
    device.pSetSerialNumber(1500);
    TestOrbRecord offered = device.stored;
    offered.header.serialNumber = 1500;
    std::memcpy(offered.header.password, "stolen!", 8);
    const auto* bytes = reinterpret_cast<const uint8_t*>(&offered);
    device.externalAnswer = true;

    // One byte short of a full record: the length is checked although the content is right.
    device.externalRecord.assign(bytes, bytes + sizeof(offered) - 1);
    uint64_t instance = 0;
    EXPECT_FALSE(device.initializeBusyDeviceWithInterCom(instance));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_OperationNotPermitted);

    TestOrbRecord foreign = offered;
    // Full length again, with a serial that is one off from the device's 1500.
    foreign.header.serialNumber = 1501;
    const auto* other = reinterpret_cast<const uint8_t*>(&foreign);
    device.externalRecord.assign(other, other + sizeof(foreign));
    EXPECT_FALSE(device.initializeBusyDeviceWithInterCom(instance));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_OperationNotPermitted);

    TestOrbRecord product = offered;
    product.header.productCode = 0x80000000u | 3;  // not a Parvo 11A product
    const auto* wrong = reinterpret_cast<const uint8_t*>(&product);
    device.externalRecord.assign(wrong, wrong + sizeof(product));
    EXPECT_FALSE(device.initializeBusyDeviceWithInterCom(instance));

    device.externalRecord.assign(bytes, bytes + sizeof(offered));
    EXPECT_TRUE(device.initializeBusyDeviceWithInterCom(instance));
    EXPECT_EQ(instance, 77u);
    // The offered password was "stolen!", yet the device reports none after accepting the record.
    EXPECT_EQ(device.getPassword(), "");
    // Accepting an announced record does not make the configuration count as up to date.
    EXPECT_FALSE(device.isConfigUpToDate(false));
}

TEST(OrbDevice, BaseRefusesExternalRecords) {
    // Calls the Qor_OrbDevice version by name, past the override in TestOrbDevice that the
    // previous test relies on.
    struct Plain : TestOrbDevice {
        Plain() : Qor_OrbInternetInterface(this) {}
        bool loadExternalConfiguration(const std::vector<uint8_t>& bytes) override {
            return Qor_OrbDevice::loadExternalConfiguration(bytes);
        }
    } device;
    EXPECT_FALSE(device.loadExternalConfiguration({}));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_NotSupported);
}

}  // namespace
