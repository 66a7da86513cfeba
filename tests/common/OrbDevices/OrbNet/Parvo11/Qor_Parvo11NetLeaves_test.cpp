/*
 * Builds the three Parvo 11 network leaves through the bus's own creators and checks what they
 * answer with no device behind them: model tables, first input state, limits, refusals and the
 * firmware gate. The fixture's build() makes a discovery record, hands it to the creator for the
 * wanted type and keeps the raw pointer, so a test borrows the leaf and must not delete it.
 * TearDown deletes the leaves first and the bus after them, because each was built with a pointer
 * to that bus. State bytes are handed in directly with updateAllIoPort.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "OrbDevices/OrbNet/Bus/Qor_OrbNetBus.h"
#include "OrbDevices/OrbNet/Parvo11/Qor_Parvo11ANet.h"
#include "OrbDevices/OrbNet/Parvo11/Qor_Parvo11BNet.h"
#include "OrbDevices/OrbNet/Parvo11/Qor_Parvo11DNet.h"

namespace {

// The fields not set here stay zero through the empty braces. The firmware number is
// decimal-coded: 104 stands for version 1.04, which the gate test below relies on.
Qor_OrbNetConstant::DeviceInfo4 record(uint32_t serial, uint16_t firmware) {
    Qor_OrbNetConstant::DeviceInfo4 info{};
    info.serialNumber = serial;
    info.firmwareVersion = firmware;
    info.hwProductCode = 0x80000005u;
    info.directPort = 2430;
    return info;
}

// Leaves of the bus's own builders, never connected.
class Parvo11NetLeaves : public ::testing::Test {
protected:
    void SetUp() override {
        bus = Qor_OrbNetBus::getInstance();
        ASSERT_NE(bus, nullptr);
    }
    void TearDown() override {
        // The loop variable is a reference to the pointer, so the vector's own entry is nulled and
        // no dangling pointer is left in it.
        for (Qor_OrbNetDevice*& device : devices) Qor_Device::DeleteDeviceAndNull(device);
        Qor_OrbNetBus::destroyInstance();
    }
    Qor_Parvo11Net* build(Qor_OrbNetConstant::NetDeviceType type, uint16_t firmware = 200) {
        const auto creator = Qor_OrbNetBus::discoveredCreator(type);
        Qor_OrbNetDevice* device =
            creator(type, Qor_HostAddress(10, 0, 0, 9), Qor_HostAddress(255, 255, 255, 0), bus,
                    record(1000123, firmware));
        // Stored before the cast: a leaf of an unexpected class makes build() return null, yet
        // TearDown still deletes it.
        devices.push_back(device);
        return dynamic_cast<Qor_Parvo11Net*>(device);
    }
    Qor_OrbNetBus* bus = nullptr;
    std::vector<Qor_OrbNetDevice*> devices;
};

}  // namespace

// The bus builds each family's own leaf, with the model's tables.
TEST_F(Parvo11NetLeaves, EachFamilyIsBuiltAsItsModel) {
    using C = Qor_OrbNetConstant;
    struct Case {
        C::NetDeviceType type;
        const char* name;
        Qor_DeviceTypeId id;
        const char* kemId;
        uint32_t universes, buttons;
        size_t outputs;
        const char* file;
    } const cases[] = {
        {C::NetDevice_Parvo11A, "Qor_Parvo11ANet", Qor_DeviceType_Parvo11A, "Parvo11A", 4, 13, 10,
         "P11A.bin"},
        {C::NetDevice_Parvo11B, "Qor_Parvo11BNet", Qor_DeviceType_Parvo11B, "Parvo11B", 4, 3, 0,
         "P11B.bin"},
        {C::NetDevice_Parvo11D, "Qor_Parvo11DNet", Qor_DeviceType_Parvo11D, "Parvo11D", 8, 3, 0,
         "P11D.bin"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Qor_Parvo11Net* device = build(c.type);
        ASSERT_NE(device, nullptr);
        EXPECT_EQ(c.name, device->getClassName());
        EXPECT_EQ(c.id, device->getDeviceTypeId());
        EXPECT_EQ(c.type, device->getOrbNetDeviceType());
        EXPECT_EQ(std::string(c.kemId), device->getKemID());
        EXPECT_EQ(c.universes, device->getUniversesCount());
        // The transport pointer is cast across to the port interface at run time, so a leaf that
        // does not implement it gives null here.
        auto* ports = dynamic_cast<Qor_IoPortInterface*>(device);
        ASSERT_NE(ports, nullptr);
        // The leaves answer 0xFFFF where the bare port mixin answers 255, so this also shows that
        // the model's override is in force.
        EXPECT_EQ(0xFFFFu, ports->getMaxPortCount());
        EXPECT_EQ(c.buttons, ports->getButtonCount());
        EXPECT_EQ(c.outputs, ports->getOutputCount());
        // One map entry per output: ten for model A, an empty map for B and D.
        EXPECT_EQ(c.outputs, ports->getButtonOutputMap().size());
        // Before any state every input reads released.
        unsigned port = 1;
        // The variable starts at 1, and pressed below at true, so a call that returned true
        // without writing its result would fail the check.
        ASSERT_TRUE(ports->readPort(port));
        EXPECT_EQ(0u, port);
        bool pressed = true;
        // The last button is the edge of the table: index 12 on model A, which lies in its second
        // button byte, and index 2 on B and D.
        ASSERT_TRUE(ports->readButtonState(c.buttons - 1, pressed));
        EXPECT_FALSE(pressed);

        // Only the universes the model has; each 512 channels on a female connector.
        Qor_Object::setErrorD(Qor_Error_NoError, std::string());
        // Indexes count from zero, so the universe count itself is the first one refused: 4 on
        // model A, where 3 is the last that builds. The error is cleared beforehand because an old
        // one would otherwise satisfy the next check.
        EXPECT_EQ(nullptr, device->buildDmxUniverse(c.universes));
        EXPECT_EQ(Qor_Error_UsageError, Qor_Object::getLastError());
        // The caller owns a universe built this way, hence the unique_ptr.
        std::unique_ptr<Qor_DmxUniverse> last(device->buildDmxUniverse(c.universes - 1));
        ASSERT_NE(last, nullptr);
        EXPECT_EQ(512u, last->getHwDmxBufferSize());
        EXPECT_EQ((std::set<Qor_DmxUniverse::Qor_IoGender>{Qor_DmxUniverse::IoGender_XlrFemale}),
                  last->getIoGenders());
        EXPECT_EQ(Qor_DmxUniverse::IoMode_Output, last->getIoMode());

        // Firmware channels 0 to 2 only.
        EXPECT_EQ(0x200u, device->getLibraryFirmwareVersion(Qor_FirmwareChannel_Testing));
        EXPECT_EQ(0u, device->getLibraryFirmwareVersion(Qor_FirmwareChannel_OldKeys));
        EXPECT_EQ(Qor_Error_InvalidArgument, Qor_Object::getLastError());
        EXPECT_EQ(nullptr, device->getFirmware(Qor_FirmwareChannel_Stable));  // not provisioned
        EXPECT_EQ(0u, device->getFirmwareSize(Qor_FirmwareChannel_Stable));

        // Fixed answers of the transport.
        EXPECT_EQ(Qor_WString(L"SdCard"), device->getDriveName(5));
        // The 7 is a marker: a refused index must leave the caller's buffer as it was.
        std::vector<uint8_t> mac = {7};
        EXPECT_FALSE(device->getMac(1, mac));
        EXPECT_EQ(Qor_Error_OutOfBoundsParameter, Qor_Object::getLastError());
        EXPECT_EQ(std::vector<uint8_t>{7}, mac);
        std::vector<uint8_t> raw;
        EXPECT_FALSE(device->getRawConfiguration(raw));
        EXPECT_EQ(Qor_Error_Qor_NotSupported, Qor_Object::getLastError());
        EXPECT_TRUE(device->isInterfaceSupported(Qor_InterfaceType_FirmwareManagement));
        EXPECT_FALSE(device->isInterfaceSupported(Qor_InterfaceType_Nsa));  // closed

        // Remote control is offered closed too, with the family's ranges.
        ASSERT_TRUE(device->isInterfaceSupported(Qor_InterfaceType_RemoteControl));
        auto* remote = dynamic_cast<Qor_RemoteControlInterface*>(
            device->getInterface(Qor_InterfaceType_RemoteControl));
        ASSERT_NE(remote, nullptr);
        EXPECT_EQ(393209u, remote->getMaxHueValue());
        EXPECT_EQ(6000u, remote->getMaxSpeedValue());
        EXPECT_EQ(3u, remote->getMaxExtraColorCount());
        EXPECT_FALSE(remote->sendEvent("Next", Qor_IoEventType_Press, 1));
        EXPECT_EQ(Qor_Error_Qor_NotSupported, Qor_Object::getLastError());
    }
}

TEST_F(Parvo11NetLeaves, ModelAButtonsUseTwoBytesAndBAndDOne) {
    auto* a = dynamic_cast<Qor_Parvo11ANet*>(build(Qor_OrbNetConstant::NetDevice_Parvo11A));
    auto* b = dynamic_cast<Qor_Parvo11BNet*>(build(Qor_OrbNetConstant::NetDevice_Parvo11B));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // Inputs are active low. Bytes 2 and 3 form the little-endian word 0xEFFF, whose only clear
    // bit is 12, so button 12 is pressed.
    ASSERT_TRUE(a->updateAllIoPort({0xFF, 0xFF, 0xFF, 0xEF}));
    ASSERT_FALSE(a->updateAllIoPort({0x00, 0x00, 0x00}));
    bool pressed = false;
    ASSERT_TRUE(a->readButtonState(12, pressed));
    EXPECT_TRUE(pressed);
    // Model B has one button byte: 0xFB is 11111011 in binary, bit 2 is clear and button 2 is
    // pressed.
    ASSERT_TRUE(b->updateAllIoPort({0xFE, 0xFF, 0xFB}));
    ASSERT_FALSE(b->updateAllIoPort({0x00, 0x00, 0x00, 0x00}));
    ASSERT_TRUE(b->readButtonState(2, pressed));
    EXPECT_TRUE(pressed);
    unsigned port = 0;
    ASSERT_TRUE(b->readPort(port));
    // Port bytes FE FF make the word 0xFFFE, which inverts to 0x0001. Had the refused four zero
    // bytes been stored, this would read 0xFFFF.
    EXPECT_EQ(0x0001u, port);
}

// A device at or below the old-keys firmware cannot be updated over the network to a newer
// one; above it the update goes on (and stops later for want of an image).
TEST_F(Parvo11NetLeaves, FirmwareGateOfTheOldKeys) {
    // 114 and 115 stand on the two sides of the gate; 100 is also below the module version limit
    // tested at the end of the loop.
    struct Case {
        uint16_t deviceDecimal;
        bool refused;
    } const cases[] = {{114, true}, {115, false}, {100, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.deviceDecimal);
        Qor_Parvo11Net* device = build(Qor_OrbNetConstant::NetDevice_Parvo11D, c.deviceDecimal);
        ASSERT_NE(device, nullptr);
        Qor_Object::setErrorD(Qor_Error_NoError, std::string());
        // The update fails in each case, so the return value cannot tell the gate from the absent
        // image. The error text does, which ties this test to the wording of that message.
        EXPECT_FALSE(device->updateAllFirmwares(Qor_FirmwareChannel_Stable, false));
        const bool gate =
            Qor_Object::getLastErrorDescription().find(
                "You can't update by ethernet for this firmware version") != std::string::npos;
        EXPECT_EQ(c.refused, gate) << Qor_Object::getLastErrorDescription();
        // Module versions are reported past 1.04, for the five modules.
        EXPECT_EQ(c.deviceDecimal > 104, device->isModuleVersionSupported(4));
        // Modules count from zero, so index 4 is the fifth and 5 is out of range whatever the
        // firmware.
        EXPECT_FALSE(device->isModuleVersionSupported(5));
    }
}
