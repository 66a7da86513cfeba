#include "OrbDevices/OrbUsb/Parvo5/Qor_Parvo5.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

#include "Dmx/Qor_DmxSecuredBuffer.h"
#include "OrbDevices/OrbUsb/Bus/Qor_OrbUsbDeviceFactory.h"
#include "OrbDevices/OrbUsb/Parvo5/Qor_Parvo5C.h"
#include "OrbDevices/OrbUsb/Parvo5/Qor_Parvo5D.h"
#include "support/HangGuard.h"
#include "support/Usb/ScriptedUsbLog.h"
#include "support/Usb/ScriptedUsbTransfert.h"
#include "support/Usb/UsbModelIdentity.h"

namespace {

using Reply = ScriptedUsbTransfert::Reply;
using Universe = Qor_Parvo5::Qor_Parvo5DmxUniverse;
constexpr uint16_t RecordAddress = 384;

// A Parvo 5 as the device answers: the record at 384 (0x01 0x80) holding the serial.
std::shared_ptr<ScriptedUsbTransfert> scriptedParvo5(unsigned pid, uint32_t serial,
                                                     uint16_t firmware = 136) {
    auto transfer = std::make_shared<ScriptedUsbTransfert>(usbModelIdentity(pid, firmware, serial));
    transfer->script(Qor_Parvo5::RequestConfigurationAddress, {Reply{{0x01, 0x80}}});
    transfer->scriptAt(
        Qor_Parvo5::RequestEeprom, (RecordAddress + 32) >> 1, 1,
        {Reply{{static_cast<uint8_t>(serial), static_cast<uint8_t>(serial >> 8),
                static_cast<uint8_t>(serial >> 16), static_cast<uint8_t>(serial >> 24)}}});
    return transfer;
}

struct Parvo5Device {
    explicit Parvo5Device(unsigned pid = Qor_Parvo5CTraits::Pid, uint32_t serial = 562180000)
        : transfer(scriptedParvo5(pid, serial, pid == Qor_Parvo5DTraits::Pid ? 137 : 136)),
          device(dynamic_cast<Qor_Parvo5*>(Qor_OrbUsbDeviceFactory::create(transfer, nullptr))) {}
    ~Parvo5Device() {
        transfer->drain();
        Qor_Device* plain = device;
        Qor_Device::DeleteDeviceAndNull(plain);
    }
    Universe* universe(uint32_t index) {
        return dynamic_cast<Universe*>(device->getDmxUniverse(index));
    }
    std::vector<ScriptedUsbTransfert::Control> requests(uint8_t request) const {
        return requestsOf(*transfer, request);
    }
    std::shared_ptr<ScriptedUsbTransfert> transfer;
    Qor_Parvo5* device;
};

TEST(Parvo5Models, ProductIdsBuildTheirModelsWithTheirIdentity) {
    struct Row {
        unsigned pid;
        const char* name;
        int type;
        uint32_t serialMin, serialMax;
        bool port;
        unsigned buttons;
    };
    const Row rows[] = {{0x0201, "Qor_Parvo5C", 7, 562173000, 562190000, true, 0},
                        {0x0303, "Qor_Parvo5D", 10, 61900001, 61901500, false, 3}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        expectSerialBounds(
            row.serialMin, row.serialMax,
            [&](uint32_t serial) { return std::make_unique<Parvo5Device>(row.pid, serial); },
            [&](Parvo5Device& parvo) {
                EXPECT_EQ(parvo.device->getDeviceTypeId(), row.type);
                EXPECT_EQ(parvo.device->getPid(), row.pid);
                EXPECT_EQ(parvo.device->getButtonCount(), row.buttons);
                EXPECT_EQ(parvo.device->getStoredConfigurationAddress(), RecordAddress);
                EXPECT_EQ(parvo.device->isInterfaceSupported(Qor_InterfaceType_IoPort), row.port);
                EXPECT_TRUE(parvo.device->isInterfaceSupported(Qor_InterfaceType_DmxIo));
                EXPECT_FALSE(parvo.device->isInterfaceSupported(Qor_InterfaceType_OrbSettings));
                // A full open ends in DMX mode with the single zero byte.
                const auto modes = parvo.requests(Qor_Parvo5::RequestMode);
                ASSERT_FALSE(modes.empty());
                EXPECT_EQ(modes.back().value, 2);
                EXPECT_EQ(modes.back().data, std::vector<uint8_t>{0x00});
                EXPECT_EQ(parvo.device->getMode(), Qor_OrbDevice::Mode_DmxInOut);
                // Loaded once: asking again reads nothing.
                parvo.transfer->clearLog();
                EXPECT_TRUE(parvo.device->isConfigUpToDate(false));
                EXPECT_TRUE(parvo.transfer->controls().empty());
            });
    }
}

TEST(Parvo5Models, NotOfferedOperationsFailWith19AndUniverseTwoWith24) {
    Parvo5Device parvo;
    std::vector<uint8_t> record;
    EXPECT_FALSE(parvo.device->getRawConfiguration(record));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_NotSupported);
    EXPECT_FALSE(parvo.device->storeSettings(true));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_NotSupported);
    // Not loaded, not open: no universe and no error of its own.
    QOR_SET_ERROR(Qor_Error_NoError, std::string());
    EXPECT_EQ(parvo.device->buildDmxUniverse(0), nullptr);
    EXPECT_EQ(parvo.device->buildDmxUniverse(2), nullptr);
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_UsageError);
    EXPECT_TRUE(parvo.transfer->controls().empty());
}

TEST(Parvo5Eeprom, ChunksOf1024WordAddressesAndRefusedWrites) {
    Parvo5Device parvo;
    ASSERT_TRUE(parvo.device->open(true));
    parvo.transfer->clearLog();
    std::vector<uint8_t> bytes(1500);
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(parvo.device->readEeprom(0x1000, 1500, bytes.data()));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(10));
    auto reads = parvo.requests(Qor_Parvo5::RequestEeprom);
    ASSERT_EQ(reads.size(), 2u);
    EXPECT_EQ(reads[0].length, 1024u);
    EXPECT_EQ(reads[0].value, 0x800);
    EXPECT_EQ(reads[1].length, 476u);
    EXPECT_EQ(reads[1].value, 0x800 + 512);
    for (const auto& read : reads) {
        EXPECT_EQ(read.requestType, 0xC0);
        EXPECT_EQ(read.index, 1);
    }
    // Reads wrap at 128 KiB like the device's word address.
    struct Row {
        uint32_t address;
        uint16_t value;
    };
    for (const Row row : {Row{0x20000, 0}, Row{0x10000, 0x8000}, Row{0x10001, 0x8000}}) {
        parvo.transfer->clearLog();
        uint8_t byte = 0;
        ASSERT_TRUE(parvo.device->readEeprom(row.address, 1, &byte));
        reads = parvo.requests(Qor_Parvo5::RequestEeprom);
        ASSERT_EQ(reads.size(), 1u);
        EXPECT_EQ(reads[0].value, row.value) << row.address;
    }
    // Writes off the word grid or past the top would land elsewhere: refused, nothing sent.
    parvo.transfer->clearLog();
    const uint8_t data[4] = {1, 2, 3, 4};
    EXPECT_FALSE(parvo.device->writeEeprom(0x101, 2, data));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_OutOfBoundsParameter);
    EXPECT_FALSE(parvo.device->writeEeprom(0x1FFFE, 4, data));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_OutOfBoundsParameter);
    EXPECT_TRUE(parvo.transfer->controls().empty());
    EXPECT_TRUE(parvo.device->writeEeprom(0x1FFFC, 4, data));
    // The name goes to the record's address, exactly 30 bytes.
    parvo.transfer->clearLog();
    uint8_t name[Qor_Parvo5::NameSize] = {'P', '5'};
    ASSERT_TRUE(parvo.device->writeName(name));
    const auto writes = parvo.requests(Qor_Parvo5::RequestEeprom);
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].requestType, 0x40);
    EXPECT_EQ(writes[0].value, RecordAddress >> 1);
    EXPECT_EQ(writes[0].data.size(), 30u);
}

TEST(Parvo5Eeprom, ClosedCommunicationFailsWith12) {
    Parvo5Device parvo;
    uint8_t byte = 0;
    EXPECT_FALSE(parvo.device->readEeprom(0, 1, &byte));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_DeviceNotOpened);
    EXPECT_EQ(parvo.device->getConfigurationAddress(), 0u);
    // A mode change too, whatever an earlier call left.
    EXPECT_EQ(parvo.device->getDmxUniverse(99), nullptr);
    EXPECT_FALSE(parvo.device->setMode(Qor_OrbDevice::Mode_DmxInOut));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_DeviceNotOpened);
}

// A reply shorter than asked leaves bytes the device never sent: a record address from one byte
// would send the name writes elsewhere in the EEPROM, a serial from two bytes names another
// device. Neither opens.
TEST(Parvo5Eeprom, ShortAddressOrRecordRepliesFailTheLoad) {
    {
        Parvo5Device parvo;
        parvo.transfer->script(Qor_Parvo5::RequestConfigurationAddress, {Reply{{0x01}}});
        EXPECT_FALSE(parvo.device->open(true));
        EXPECT_EQ(parvo.device->getConfigurationAddress(), 0u);
        EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_InternalUsbError);
    }
    {
        Parvo5Device parvo;
        parvo.transfer->scriptAt(Qor_Parvo5::RequestEeprom, (RecordAddress + 32) >> 1, 1,
                                 {Reply{{0x12, 0x34}}});
        EXPECT_FALSE(parvo.device->open(true));
        EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_InternalUsbError);
        EXPECT_NE(parvo.device->getSerialNumber(), 0x3412u);
    }
}

TEST(Parvo5Firmware, DecimalNumberPackedAsDigits) {
    struct Row {
        uint16_t bcd;
        uint16_t packed;
        Qor_ErrorCode refusal;
    };
    // 10.24 is newer than every bound: refused as too recent, never offered an upgrade.
    for (const Row row : {Row{100, 0x100, Qor_Error_Qor_FirmwareTooOld},
                          Row{305, 0x305, Qor_Error_Qor_FirmwareTooRecent},
                          Row{1024, 0x1024, Qor_Error_Qor_FirmwareTooRecent}}) {
        auto transfer = scriptedParvo5(0x0201, 562180000, row.bcd);
        std::unique_ptr<Qor_Device> device(Qor_OrbUsbDeviceFactory::create(transfer, nullptr));
        auto* parvo = dynamic_cast<Qor_Parvo5*>(device.get());
        ASSERT_NE(parvo, nullptr);
        EXPECT_FALSE(parvo->open(false)) << row.bcd;
        EXPECT_EQ(Qor_Object::getLastError(), row.refusal) << row.bcd;
        EXPECT_EQ(parvo->getDeviceFirmwareVersion(), row.packed) << row.bcd;
        Qor_Device* plain = device.release();
        Qor_Device::DeleteDeviceAndNull(plain);
    }
}

TEST(Parvo5Universe, PacedFramesPaddedTo512AndTheLatestHeldBack) {
    Parvo5Device parvo;
    ASSERT_TRUE(parvo.device->open(true)) << Qor_Object::getLastErrorDescription();
    Universe* out = parvo.universe(0);
    ASSERT_NE(out, nullptr);
    ASSERT_TRUE(out->setIoMode(Qor_DmxUniverse::IoMode_Output));
    Qor_DmxSecuredBuffer frame(24);
    for (uint32_t i = 0; i < 24; ++i) frame.setValue(i, i + 1);
    ASSERT_TRUE(out->sendDmx(frame));
    auto bulks = bulksOf(*parvo.transfer, 0x02);
    ASSERT_EQ(bulks.size(), 1u);
    ASSERT_EQ(bulks[0].data.size(), 512u);
    for (uint32_t i = 0; i < 512; ++i) EXPECT_EQ(bulks[0].data[i], i < 24 ? i + 1 : 0) << i;
    EXPECT_EQ(out->getFramesCount(), 1u);

    // Within the window: success with 29, nothing out, not counted, kept for later.
    frame.setValue(0, 0xAA);
    ASSERT_TRUE(out->sendDmx(frame));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_TryAgain);
    EXPECT_EQ(bulksOf(*parvo.transfer, 0x02).size(), 1u);
    EXPECT_EQ(out->getFramesCount(), 1u);
    EXPECT_TRUE(out->hasPendingFrame());
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    ASSERT_TRUE(out->flushPendingFrame());
    bulks = bulksOf(*parvo.transfer, 0x02);
    ASSERT_EQ(bulks.size(), 2u);
    EXPECT_EQ(bulks[1].data[0], 0xAA);
    EXPECT_FALSE(out->hasPendingFrame());

    // The input universe refuses to send but still opens a new window.
    Universe* in = parvo.universe(1);
    ASSERT_NE(in, nullptr);
    EXPECT_FALSE(in->sendDmx(frame));
    EXPECT_TRUE(bulksOf(*parvo.transfer, 0x06).empty());
    EXPECT_EQ(out->getIoGenders(),
              std::set<Qor_DmxUniverse::Qor_IoGender>{Qor_DmxUniverse::IoGender_XlrMale});
    EXPECT_EQ(in->getIoGenders(),
              std::set<Qor_DmxUniverse::Qor_IoGender>{Qor_DmxUniverse::IoGender_XlrFemale});
}

TEST(Parvo5Universe, InputThreadHandsOutTheLastFrameAndKeepsRunningOnARefusedMode) {
    Parvo5Device parvo;
    ASSERT_TRUE(parvo.device->open(true));
    Universe* in = parvo.universe(1);
    ASSERT_NE(in, nullptr);
    Qor_DmxSecuredBuffer received;
    EXPECT_FALSE(in->receiveDmx(received));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_UsageError);
    ASSERT_TRUE(in->setIoMode(Qor_DmxUniverse::IoMode_Input));
    EXPECT_TRUE(in->isReceivingThreadRunning());
    // Before the first frame: 512 zeros.
    ASSERT_TRUE(in->receiveDmx(received));
    EXPECT_EQ(received.getSize(), 512u);
    std::vector<uint8_t> packet(100, 0x5A);
    parvo.transfer->queueBulkIn(0x86, packet);
    bool arrived = false;
    for (int i = 0; i < 200 && !arrived; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        arrived = in->receiveDmx(received) && received.getSize() == 100;
    }
    ASSERT_TRUE(arrived);
    EXPECT_EQ(received.getValue(99), 0x5A);
    // An unsupported mode is refused before anything stops: the input keeps its thread.
    EXPECT_FALSE(in->setIoMode(Qor_DmxUniverse::IoMode_EventInput));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_NotSupported);
    EXPECT_EQ(in->getIoMode(), Qor_DmxUniverse::IoMode_Input);
    EXPECT_TRUE(in->isReceivingThreadRunning());
    // Same mode again: nothing changes.
    EXPECT_TRUE(in->setIoMode(Qor_DmxUniverse::IoMode_Input));
    EXPECT_TRUE(in->isReceivingThreadRunning());
}

TEST(Parvo5UniverseConcurrency, ClosingIntoErrorStopsTheInputThreadRestartingDoesNot) {
    struct Row {
        Qor_DeviceState state;
        bool stopped;
    };
    for (const Row row : {Row{Qor_DeviceState_Error, true}, Row{Qor_DeviceState_Closed, true},
                          Row{Qor_DeviceState_Restarting, false}}) {
        Parvo5Device parvo;
        ASSERT_TRUE(parvo.device->open(true));
        Universe* in = parvo.universe(1);
        ASSERT_NE(in, nullptr);
        ASSERT_TRUE(in->setIoMode(Qor_DmxUniverse::IoMode_Input));
        parvo.device->close(row.state, Qor_Error_NoError);
        EXPECT_EQ(!in->hasReceivingThread(), row.stopped) << row.state;
        in->stopRecevingThread();
    }
}

// A read that fails because the device went away closes the device. Done on the input thread,
// that close waited for the device mutex while a holder's close waited for the thread, or,
// with the device free, stopped and freed the very thread it ran on.
TEST(Parvo5UniverseConcurrency, AnInputLostOnItsThreadClosesTheDeviceWhetherItIsHeldOrNot) {
    for (const bool held : {true, false}) {
        SCOPED_TRACE(held);
        Parvo5Device parvo;
        ASSERT_TRUE(parvo.device->open(true));
        Universe* in = parvo.universe(1);
        ASSERT_NE(in, nullptr);
        ASSERT_TRUE(in->setIoMode(Qor_DmxUniverse::IoMode_Input));
        {
            HangGuard guard("a close while the input was lost", std::chrono::seconds(20));
            if (held) parvo.device->Qor_Mutex::lock();
            parvo.transfer->unplug();
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            if (held) {
                parvo.device->close(Qor_DeviceState_ErrorDisconnected,
                                    Qor_Error_Qor_DeviceDisconnected);
                parvo.device->Qor_Mutex::unlock();
            }
            for (int i = 0; i < 200 && parvo.device->isOpen(); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_FALSE(parvo.device->isOpen());
        EXPECT_FALSE(in->isReceivingThreadRunning());
    }
}

TEST(Parvo5Buttons, Parvo5DButtonsOnTheSecondPortByte) {
    Parvo5Device parvo(Qor_Parvo5DTraits::Pid, 61900100);
    ASSERT_TRUE(parvo.device->open(true));
    EXPECT_EQ(parvo.device->getButtonName(1), "Previous");
    EXPECT_EQ(parvo.device->getButtonName(3), "");
    parvo.transfer->script(Qor_Parvo5::RequestButtonByte, {Reply{{0xFD}}, Reply{{0xFF}}});
    bool pressed = false;
    ASSERT_TRUE(parvo.device->readButtonState(1, pressed));
    EXPECT_TRUE(pressed);
    ASSERT_TRUE(parvo.device->readButtonState(1, pressed));
    EXPECT_FALSE(pressed);
    // The port byte reads as its complement.
    parvo.transfer->script(Qor_Parvo5::RequestPortByte, {Reply{{0xF0}}});
    unsigned value = 0;
    ASSERT_TRUE(parvo.device->readPort(value));
    EXPECT_EQ(value, 0x0Fu);
    // A reply without its byte is no reading: the state it would hand out is the last one.
    parvo.transfer->script(Qor_Parvo5::RequestButtonByte, {Reply{{}}});
    EXPECT_FALSE(parvo.device->readButtonState(1, pressed));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_InternalUsbError);
}

}  // namespace
