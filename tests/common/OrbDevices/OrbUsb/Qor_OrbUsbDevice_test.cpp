#include "OrbDevices/OrbUsb/Device/Qor_OrbUsbDevice.h"

#include <gtest/gtest.h>

#include <cstring>

#include "support/Usb/ScriptedUsbTransfert.h"
#include "support/Usb/TestUsbModel.h"

namespace {

using Reply = ScriptedUsbTransfert::Reply;

std::vector<uint8_t> word(uint32_t value) {
    std::vector<uint8_t> bytes(4);
    std::memcpy(bytes.data(), &value, 4);
    return bytes;
}

// A device on a scripted connection (no bus), opened as a caller would.
struct UsbDevice {
    explicit UsbDevice(uint32_t serial = 0x1A2B, std::string descriptorSerial = "00001A2B") {
        transfer = TestUsbModel::scripted(serial, "1-1", std::move(descriptorSerial));
        device = std::make_unique<TestUsbModel>(transfer, nullptr);
    }
    ~UsbDevice() {
        TestUsbModel* raw = device.release();
        Qor_Device::DeleteDeviceAndNull(raw);
    }
    bool open() { return device->open(true); }
    std::vector<ScriptedUsbTransfert::Control> requests(uint8_t code) const {
        std::vector<ScriptedUsbTransfert::Control> found;
        for (const auto& control : transfer->controls())
            if (control.request == code) found.push_back(control);
        return found;
    }

    std::shared_ptr<ScriptedUsbTransfert> transfer;
    std::unique_ptr<TestUsbModel> device;
};

TEST(OrbUsbDevice, OpensOverItsConnectionAndChecksTheDescriptorSerial) {
    UsbDevice good(0x1E240, "00000001E240");
    ASSERT_TRUE(good.open()) << Qor_Object::getLastErrorDescription();
    EXPECT_EQ(good.device->getDeviceState(), Qor_DeviceState_Open);
    EXPECT_EQ(good.device->getDescriptorSerialNumber(), "00000001E240");
    EXPECT_FALSE(good.device->hasDescriptorSerialFault());
    EXPECT_EQ(good.device->getDeviceFirmwareVersion(), 0x0100);  // the descriptor's bcdDevice
    EXPECT_EQ(good.device->getUsbPath(), "1-1");

    // A mismatch does not fail the open but marks the device.
    UsbDevice other(0x1E240, "00000001E241");
    ASSERT_TRUE(other.open());
    EXPECT_TRUE(other.device->hasDescriptorSerialFault());
    UsbDevice unreadable(0x1E240, "serial?");
    ASSERT_TRUE(unreadable.open());
    EXPECT_TRUE(unreadable.device->hasDescriptorSerialFault());
}

// The bus opens a connection for a moment to read its identity; a device opened during
// that look still opens its own communication, and the look's end leaves it open.
TEST(OrbUsbDevice, AnIdentityLookNeitherOpensNorClosesTheDevice) {
    UsbDevice usb;
    {
        Qor_UsbTransfert::Look look(*usb.transfer);
        ASSERT_TRUE(look.isOpen());
        EXPECT_FALSE(usb.device->isCommunicationOpen());
    }
    EXPECT_FALSE(usb.transfer->isOpen());
    ASSERT_TRUE(usb.open()) << Qor_Object::getLastErrorDescription();
    { Qor_UsbTransfert::Look look(*usb.transfer); }
    EXPECT_TRUE(usb.transfer->isOpen());
    EXPECT_TRUE(usb.device->isOpen());
}

TEST(OrbUsbDevice, OpeningADestroyedDeviceFailsWithoutTouchingTheConnection) {
    UsbDevice usb;
    usb.device->setDeviceState(Qor_DeviceState_DeviceDestroyed);
    EXPECT_FALSE(usb.device->openCommunication(true));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_InternalError);
    EXPECT_EQ(Qor_Object::getLastErrorDescription().find("Destroyed state") == std::string::npos,
              false);
    EXPECT_EQ(usb.transfer->openCount(), 0u);
    usb.device->setDeviceState(Qor_DeviceState_Closed);
}

TEST(OrbUsbDevice, CloseToClosedLeavesTheDeviceStandAloneAndKeepsTheConnection) {
    UsbDevice usb;
    ASSERT_TRUE(usb.open());
    usb.transfer->clearLog();
    usb.device->close(Qor_DeviceState_Closed, Qor_Error_NoError);
    const auto modes = usb.requests(0x06);
    ASSERT_EQ(modes.size(), 1u);
    EXPECT_EQ(modes[0].requestType, 0x40);
    EXPECT_EQ(modes[0].value, Qor_OrbDevice::Mode_StandAlone);
    EXPECT_FALSE(usb.transfer->isOpen());
    EXPECT_EQ(usb.device->getUsbTransfert(), usb.transfer);

    // Not open: only the connection is closed.
    usb.transfer->clearLog();
    usb.device->pClose(Qor_DeviceState_Closed, Qor_Error_NoError);
    EXPECT_TRUE(usb.requests(0x06).empty());
}

TEST(OrbUsbDevice, CatchUsbErrorTurnsTransportErrorsIntoStates) {
    enum LastErrorAnswer { NotAsked, Answers0, Answers44, Answers5, Stalls };
    struct Case {
        Qor_ErrorCode code;
        LastErrorAnswer device;
        bool unsupportedExpected;
        Qor_DeviceState state;
        Qor_ErrorCode error;  // the thread's error afterwards (NotSet: not checked)
    } cases[] = {
        {Qor_Error_Qor_DeviceDisconnected, NotAsked, false, Qor_DeviceState_ErrorDisconnected,
         Qor_Error_NotSet},
        {Qor_Error_Qor_TimeOut, NotAsked, false, Qor_DeviceState_Error, Qor_Error_NotSet},
        {Qor_Error_Qor_InternalUsbError, NotAsked, false, Qor_DeviceState_Error, Qor_Error_NotSet},
        {Qor_Error_System_GenFailure, NotAsked, false, Qor_DeviceState_Error, Qor_Error_NotSet},
        {Qor_Error_System_IoError, NotAsked, false, Qor_DeviceState_Error, Qor_Error_NotSet},
        {Qor_Error_Qor_InternalUsbPipeError, Answers0, true, Qor_DeviceState_Open,
         Qor_Error_Qor_NotSupported},
        {Qor_Error_Qor_InternalUsbPipeError, Answers0, false, Qor_DeviceState_Error,
         Qor_Error_NotSet},
        {Qor_Error_Qor_InternalUsbPipeError, Answers44, true, Qor_DeviceState_Open,
         Qor_Error_Qor_NotSupported},
        {Qor_Error_Qor_InternalUsbPipeError, Answers5, false, Qor_DeviceState_Open,
         Qor_Error_Qor_InternalUsbPipeError},
        {Qor_Error_Qor_InternalUsbPipeError, Stalls, true, Qor_DeviceState_Open,
         Qor_Error_Qor_NotSupported},
        {Qor_Error_Qor_InternalUsbPipeError, Stalls, false, Qor_DeviceState_Error,
         Qor_Error_NotSet},
        {Qor_Error_OutOfBoundsParameter, NotAsked, false, Qor_DeviceState_Open,
         Qor_Error_OutOfBoundsParameter},
    };
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(row++);
        UsbDevice usb;
        ASSERT_TRUE(usb.open());
        switch (c.device) {
            case Answers0:
                usb.transfer->script(0x09, {Reply{word(0)}});
                break;
            case Answers44:
                usb.transfer->script(0x09, {Reply{word(44)}});
                break;
            case Answers5:
                usb.transfer->script(0x09, {Reply{word(5)}});
                break;
            case Stalls:
                usb.transfer->stallNext(0x09);
                break;
            case NotAsked:
                break;
        }
        Qor_Object::setErrorD(c.code, std::string());
        usb.device->catchUsbError(Qor_Error_NotSet, c.unsupportedExpected);
        EXPECT_EQ(usb.device->getDeviceState(), c.state);
        if (c.error != Qor_Error_NotSet) {
            EXPECT_EQ(Qor_Object::getLastError(), c.error);
        }
        EXPECT_EQ(usb.requests(0x09).empty(), c.device == NotAsked);
        // Errors and losses unbind the connection, so the next open asks the bus again.
        if (c.state != Qor_DeviceState_Open) {
            EXPECT_EQ(usb.device->getUsbTransfert(), nullptr);
        }
    }
}

TEST(OrbUsbDevice, LastDeviceErrorAboveTheKnownCodesIsUnknown) {
    UsbDevice usb;
    ASSERT_TRUE(usb.open());
    usb.transfer->script(0x09, {Reply{word(250)}, Reply{{1, 2}}});
    Qor_ErrorCode code = Qor_Error_NoError;
    ASSERT_TRUE(usb.device->readLastDeviceError(code));
    EXPECT_EQ(code, Qor_Error_UnknownError);
    // A short answer is no answer.
    EXPECT_FALSE(usb.device->readLastDeviceError(code));
    EXPECT_EQ(code, Qor_Error_NotSet);
}

TEST(OrbUsbDevice, ReadsBy64ByteBlocks) {
    for (uint32_t length : {130u, 128u, 5u}) {
        SCOPED_TRACE(length);
        UsbDevice usb;
        ASSERT_TRUE(usb.open());
        usb.transfer->clearLog();
        std::vector<uint8_t> buffer(length + 8, 0xEE);
        usb.transfer->setResponder([](const ScriptedUsbTransfert::Control& c, Reply& r) {
            r.data.assign(c.length, static_cast<uint8_t>(c.value + 1));
            return true;
        });
        ASSERT_TRUE(usb.device->readCEP_by64(0x21, 7, length, buffer.data()));
        const auto blocks = usb.transfer->controls();
        ASSERT_EQ(blocks.size(), (length + 63) / 64);
        for (size_t k = 0; k < blocks.size(); ++k) {
            EXPECT_EQ(blocks[k].requestType, 0xC0);
            EXPECT_EQ(blocks[k].value, k);
            EXPECT_EQ(blocks[k].index, 7);
            EXPECT_EQ(blocks[k].length, std::min<size_t>(64, length - 64 * k));
        }
        EXPECT_EQ(buffer[length - 1], blocks.size());
        EXPECT_EQ(buffer[length], 0xEE);  // nothing written past the length
    }
    // A short block is an internal USB error.
    UsbDevice usb;
    ASSERT_TRUE(usb.open());
    usb.transfer->script(0x21, {Reply{std::vector<uint8_t>(64, 1)}, Reply{{1}}});
    uint8_t buffer[100];
    EXPECT_FALSE(usb.device->readCEP_by64(0x21, 0, sizeof buffer, buffer));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_InternalUsbError);
}

// A record that comes back short would be taken with the rest zero, and written back so by the
// next store: refused.
TEST(OrbUsbDevice, ShortRecordReadIsRefused) {
    UsbDevice usb;
    ASSERT_TRUE(usb.open());
    usb.transfer->script(0x02, {Reply{std::vector<uint8_t>(40, 7)}});
    std::vector<uint8_t> record(96, 0xEE);
    Qor_Object::setErrorD(Qor_Error_NoError, std::string());
    EXPECT_FALSE(usb.device->readRawConfig(record.data(), uint32_t(record.size())));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_InternalUsbError);
    usb.transfer->script(0x02, {Reply{std::vector<uint8_t>(96, 7)}});
    EXPECT_TRUE(usb.device->readRawConfig(record.data(), uint32_t(record.size())));
    EXPECT_EQ(record.back(), 7);
}

TEST(OrbUsbDevice, QueriesTheFirmwareDoesNotKnowStayOpen) {
    UsbDevice usb;
    ASSERT_TRUE(usb.open());
    usb.transfer->stallNext(0x25);
    EXPECT_EQ(usb.device->getDeviceFirmwareDate(), 0u);
    EXPECT_TRUE(usb.device->isOpen());

    usb.transfer->script(0x23, {Reply{{1, 0, 0, 0, 2, 0, 0, 0, 9, 9}}});
    std::vector<uint32_t> words;
    ASSERT_TRUE(usb.device->getComponentUID(words, Qor_OrbDevice::ComponentUid_Flash));
    EXPECT_EQ(words, (std::vector<uint32_t>{1, 2}));  // two whole words of ten bytes

    usb.transfer->script(0x23, {Reply{{}, Qor_Error_Qor_InternalUsbError}});
    EXPECT_FALSE(usb.device->getComponentUID(words, Qor_OrbDevice::ComponentUid_Hardware));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_NotSupported);
    EXPECT_TRUE(usb.device->isOpen());

    // The hardware identifier is four whole words: ten bytes are not one.
    usb.transfer->script(0x23, {Reply{{1, 0, 0, 0, 2, 0, 0, 0, 9, 9}}});
    uint32_t uid[4] = {7, 7, 7, 7};
    EXPECT_FALSE(usb.device->getHardwareUID(uid));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_InternalUsbError);
    EXPECT_EQ(uid[3], 7u);
    EXPECT_TRUE(usb.device->isOpen());

    usb.transfer->script(0x31, {Reply{word(0)}});
    bool accepted = true;
    EXPECT_TRUE(usb.device->checkMasterVersion(accepted));
    EXPECT_FALSE(accepted);
    // An answer cut short is a failed request, not a verdict on the version.
    usb.transfer->script(0x31, {Reply{{}}});
    EXPECT_FALSE(usb.device->checkMasterVersion(accepted));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_InternalUsbError);
    EXPECT_TRUE(usb.device->isOpen());
}

// A firmware answer cut short is refused: part of a date or version is another one.
TEST(OrbUsbDevice, ShortFirmwareAnswersAreRefusedAndLeaveTheDeviceOpen) {
    UsbDevice usb;
    ASSERT_TRUE(usb.open());
    usb.device->bootloaderKey.assign(16, 1);
    usb.transfer->script(0x25, {Reply{{0x8D, 0xA4, 0x8C, 0x52}}});
    EXPECT_EQ(usb.device->getDeviceFirmwareDate(), 0u);
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_InternalUsbError);
    usb.transfer->script(0x64, {Reply{{0x02}}});
    uint16_t version = 7;
    EXPECT_FALSE(usb.device->getDeviceBootloaderVersion(version));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_InternalUsbError);
    EXPECT_EQ(version, 0);
    usb.transfer->script(0x64, {Reply{{0x02, 0x01}}});
    ASSERT_TRUE(usb.device->getDeviceBootloaderVersion(version));
    EXPECT_EQ(version, 0x0102);
    usb.transfer->script(0x55, {Reply{{}}});
    Qor_Object::setErrorD(Qor_Error_NoError, std::string());
    EXPECT_FALSE(usb.device->needUpdateCapsens());
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_InternalUsbError);
    EXPECT_TRUE(usb.device->isOpen());
}

TEST(OrbUsbDevice, WaitingForTheNetworkSideIsBounded) {
    UsbDevice usb;
    ASSERT_TRUE(usb.open());
    usb.transfer->script(0x49, {Reply{{0xFF}}});
    usb.transfer->clearLog();
    EXPECT_TRUE(usb.device->pWaitOrbNetReady(0));
    EXPECT_EQ(usb.requests(0x49).size(), 1u);

    // A device that never becomes ready is given up on with a time-out.
    usb.transfer->script(0x49, {Reply{{0}}});
    EXPECT_FALSE(usb.device->pWaitOrbNetReady(250));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_TimeOut);
    EXPECT_TRUE(usb.device->isOpen());
}

TEST(OrbUsbDevice, WithoutAConnection) {
    UsbDevice usb;
    usb.device->pSetUsbTransfer(nullptr);
    EXPECT_EQ(usb.device->getUsbPath(), "");
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_InvalidUsbTransfer);
    EXPECT_FALSE(usb.open());
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_InvalidUsbTransfer);
}

}  // namespace
