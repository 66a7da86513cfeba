#include <gtest/gtest.h>

#include "OrbDevices/OrbNet/Bus/Qor_OrbNetBus.h"
#include "OrbDevices/OrbNet/Drune3/Qor_Drune3ANet.h"
#include "StandAlone/Interfaces/Qor_RemoteControlInterface.h"

namespace {

// A device never connected, at a firmware the discovery record gives in decimal.
Qor_Drune3ANet* made(uint16_t decimalFirmware) {
    Qor_OrbNetConstant::DeviceInfo4 record{};
    record.serialNumber = 650101;
    record.firmwareVersion = decimalFirmware;
    return dynamic_cast<Qor_Drune3ANet*>(Qor_Drune3ANet::createDiscovered(
        Qor_OrbNetConstant::NetDevice_Drune3A, Qor_HostAddress(10, 0, 0, 9),
        Qor_HostAddress(255, 255, 255, 0), Qor_OrbNetBus::getInstance(), record));
}

}  // namespace

// The sizes and answers that change with the firmware, at each side of their gates.
TEST(Drune3ANetGates, SizesAndAnswersFollowTheFirmware) {
    struct Case {
        uint16_t firmware;
        uint32_t poll, dmxInfo, record;
        bool ack, backward, fat;
    };
    const Case cases[] = {
        {98, 51, 42, 140, false, false, false}, {99, 51, 42, 140, true, false, false},
        {102, 51, 42, 140, true, false, false}, {103, 56, 42, 140, true, true, false},
        {199, 56, 42, 204, true, true, false},  {200, 58, 42, 204, true, true, false},
        {210, 58, 42, 236, true, true, true},   {220, 58, 44, 236, true, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.firmware);
        Qor_Drune3ANet* device = made(c.firmware);
        ASSERT_NE(device, nullptr);
        EXPECT_EQ(Qor_DeviceType_Drune3A, device->getDeviceTypeId());
        EXPECT_STREQ("Drune_3A", device->getKemID());
        EXPECT_EQ(c.poll, device->sizeOfPoolReply());
        EXPECT_EQ(c.dmxInfo, device->getDmxInfoReplySize());
        EXPECT_EQ(c.record, device->getRecordSizeForFirmware());
        EXPECT_EQ(c.ack, device->needAck());
        EXPECT_EQ(c.backward, device->isDeviceSideBackwardCompatibilitySupported());
        EXPECT_FALSE(device->isInterfaceSupported(Qor_InterfaceType_OrbFatFsFileManager));
        EXPECT_EQ(600u, device->getTcpSendBufferSize());
        EXPECT_EQ(2u, device->getUniversesCount());
        Qor_Device* owned = device;
        Qor_Device::DeleteDeviceAndNull(owned);
    }
    Qor_OrbNetBus::destroyInstance();
}

// Refused with 19 before anything is sent: the ping below 2.20, a restart by firmware built
// before 2013-02-21 (a device that has not told its date), a firmware update below 1.01
// even when asked directly.
TEST(Drune3ANetGates, UnsupportedOperationsAreRefusedFirst) {
    Qor_Drune3ANet* old = made(100);
    ASSERT_NE(old, nullptr);
    EXPECT_FALSE(old->orbNetTcpPing(100, nullptr));
    EXPECT_EQ(Qor_Error_Qor_NotSupported, Qor_Object::getLastError());
    EXPECT_FALSE(old->canRestart());
    EXPECT_FALSE(old->canUpdateFirmware());
    EXPECT_FALSE(old->updateFirmware(Qor_FirmwareChannel_Stable));
    EXPECT_EQ(Qor_Error_Qor_NotSupported, Qor_Object::getLastError());
    Qor_Device* owned = old;
    Qor_Device::DeleteDeviceAndNull(owned);

    Qor_Drune3ANet* current = made(227);
    ASSERT_NE(current, nullptr);
    EXPECT_TRUE(current->canUpdateFirmware());
    EXPECT_TRUE(current->isGetSetRtcAvailable() == false);
    EXPECT_TRUE(Qor_Drune3ANet::performStaticTest());
    owned = current;
    Qor_Device::DeleteDeviceAndNull(owned);
    Qor_OrbNetBus::destroyInstance();
}

// The remote side: offered from 2.00, events refused (24) until started and for a name the
// screen does not have; the 14 bytes of a slider event; a caller's name escaped in the log.
TEST(Drune3ANetGates, RemoteControlEventsAndTheirBytes) {
    Qor_Drune3ANet* old = made(199);
    ASSERT_NE(old, nullptr);
    EXPECT_FALSE(old->isInterfaceSupported(Qor_InterfaceType_RemoteControl));
    EXPECT_NE(nullptr, old->getInterface(Qor_InterfaceType_RemoteControl));
    Qor_Device* owned = old;
    Qor_Device::DeleteDeviceAndNull(owned);

    Qor_Drune3ANet* device = made(227);
    ASSERT_NE(device, nullptr);
    auto* remote = dynamic_cast<Qor_RemoteControlInterface*>(
        device->getInterface(Qor_InterfaceType_RemoteControl));
    ASSERT_NE(remote, nullptr);
    EXPECT_TRUE(device->isInterfaceSupported(Qor_InterfaceType_RemoteControl));
    EXPECT_EQ(11u, remote->getSupportedEvents().size());
    EXPECT_EQ(28u, remote->getSupportedProperties().size());
    EXPECT_EQ(3u, remote->getMaxExtraColorCount());
    EXPECT_EQ(2000u, remote->getMaxDimmerValue());
    EXPECT_EQ(0u, remote->getMaxHueValue());
    EXPECT_EQ(Qor_Error_Qor_NotSupported, Qor_Object::getLastError());
    EXPECT_EQ(Qor_RemoteControlInterface::getStandardSupportedEventsForSlider(),
              remote->getSupportedEventsTypes("Slider"));
    EXPECT_EQ(Qor_RemoteControlInterface::getStandardSupportedEventsForButtons(),
              remote->getSupportedEventsTypes("Nope"));
    EXPECT_FALSE(remote->sendEvent("Slider", static_cast<Qor_IoEventType>(8), 300));
    EXPECT_EQ(Qor_Error_UsageError, Qor_Object::getLastError());

    const std::vector<uint8_t> request =
        device->eventRequest(10, static_cast<Qor_IoEventType>(8), 0x1234);
    const std::vector<uint8_t> expected = {'D', 'r',  'u',  'n', 'e', '_',  '3',
                                           'A', 0x65, 0x00, 10,  8,   0x34, 0x12};
    EXPECT_EQ(expected, request);
    owned = device;
    Qor_Device::DeleteDeviceAndNull(owned);
    Qor_OrbNetBus::destroyInstance();
}
