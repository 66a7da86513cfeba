#include "OrbDevices/OrbUsb/Parvo5/Qor_Parvo5A.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <mutex>
#include <vector>

#include "OrbDevices/OrbUsb/Bus/Qor_OrbUsbDeviceFactory.h"
#include "support/Usb/ScriptedUsbLog.h"
#include "support/Usb/ScriptedUsbTransfert.h"
#include "support/Usb/UsbModelIdentity.h"

namespace {

using Reply = ScriptedUsbTransfert::Reply;
using Control = ScriptedUsbTransfert::Control;

// A Parvo 5A whose EEPROM answers at the word address: a 64 KiB part repeats itself.
struct Parvo5ADevice {
    explicit Parvo5ADevice(size_t eepromSize = 0x10000, uint32_t serial = 293750000)
        : eeprom(eepromSize, 0) {
        for (size_t i = 0; i < eeprom.size(); ++i)
            eeprom[i] = static_cast<uint8_t>(i * 7 + 3 + (i >> 16) * 50);
        // The record at 384, its serial at 416.
        for (int i = 0; i < 4; ++i) eeprom[416 + i] = static_cast<uint8_t>(serial >> (8 * i));
        transfer = std::make_shared<ScriptedUsbTransfert>(usbModelIdentity(0x0101, 136, serial));
        transfer->script(Qor_Parvo5::RequestConfigurationAddress, {Reply{{0x01, 0x80}}});
        transfer->setResponder([this](const Control& control, Reply& reply) {
            if (control.request != Qor_Parvo5::RequestEeprom) return false;
            std::lock_guard<std::mutex> guard(lock);
            if (failProbe && control.value == 0x8000) {
                reply.error = Qor_Error_Qor_NotSupported;
                return true;
            }
            const size_t at = size_t(control.value) * 2;
            if (control.requestType == 0xC0) {
                reply.data.resize(control.length);
                for (size_t i = 0; i < control.length; ++i)
                    reply.data[i] = eeprom[(at + i) % eeprom.size()];
            } else {
                for (size_t i = 0; i < control.data.size(); ++i)
                    eeprom[(at + i) % eeprom.size()] = control.data[i];
            }
            return true;
        });
        device = dynamic_cast<Qor_Parvo5A*>(Qor_OrbUsbDeviceFactory::create(transfer, nullptr));
    }
    ~Parvo5ADevice() {
        transfer->drain();
        Qor_Device* plain = device;
        Qor_Device::DeleteDeviceAndNull(plain);
    }
    std::mutex lock;
    bool failProbe = false;
    std::vector<uint8_t> eeprom;
    std::shared_ptr<ScriptedUsbTransfert> transfer;
    Qor_Parvo5A* device = nullptr;
};

TEST(Parvo5A, ProbedMemorySizeByPart) {
    struct Row {
        size_t part;
        bool fail;
        uint64_t size;
    };
    for (const Row row :
         {Row{0x10000, false, 52607}, Row{0x20000, false, 118143}, Row{0x10000, true, 0}}) {
        Parvo5ADevice parvo(row.part);
        parvo.failProbe = row.fail;
        ASSERT_NE(parvo.device, nullptr);
        EXPECT_EQ(parvo.device->getDeviceTypeId(), 6);
        ASSERT_TRUE(parvo.device->open(true)) << Qor_Object::getLastErrorDescription();
        EXPECT_EQ(parvo.device->getSerialNumber(), 293750000u);
        EXPECT_EQ(parvo.device->getHwMemorySize(), row.size) << row.part;
        if (row.size == 0) {
            EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_NullMemorySize);
        }
        // 0x20000 asks word address 0, 0x10000 word address 0x8000.
        const auto reads = requestsOf(*parvo.transfer, Qor_Parvo5::RequestEeprom);
        bool top = false, middle = false;
        for (const auto& read : reads) {
            top = top || (read.value == 0 && read.length == 10);
            middle = middle || (read.value == 0x8000 && read.length == 10);
        }
        EXPECT_TRUE(top);
        EXPECT_TRUE(middle);
    }
}

TEST(Parvo5A, ShowReadBySizeByteAndWritesBoundedByTheMemory) {
    Parvo5ADevice parvo;
    ASSERT_TRUE(parvo.device->open(true));
    struct Row {
        uint8_t kib;
        size_t length;
    };
    // 255 KiB would read past the part: no further than the probed memory.
    for (const Row row : {Row{0, 1024}, Row{3, 4096}, Row{255, 52607}}) {
        parvo.eeprom[Qor_Parvo5A::ShowSizeByteAddress] = row.kib;
        std::vector<unsigned char> image;
        ASSERT_TRUE(parvo.device->readBinaryShow(image));
        EXPECT_EQ(image.size(), row.length) << int(row.kib);
        EXPECT_EQ(image[0], parvo.eeprom[Qor_Parvo5A::ShowAddress]);
    }
    parvo.transfer->clearLog();
    std::vector<uint8_t> show(52608, 0x11);
    EXPECT_FALSE(parvo.device->writeFlashShow(static_cast<uint32_t>(show.size()), show.data()));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_ShowSizeTooBig);
    EXPECT_TRUE(requestsOf(*parvo.transfer, Qor_Parvo5::RequestEeprom).empty());
    show.resize(1500);
    ASSERT_TRUE(parvo.device->writeFlashShow(1500, show.data()));
    const auto writes = requestsOf(*parvo.transfer, Qor_Parvo5::RequestEeprom);
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[0].value, Qor_Parvo5A::ShowAddress >> 1);
    EXPECT_EQ(parvo.eeprom[Qor_Parvo5A::ShowAddress + 1499], 0x11);
    char buffer[4];
    EXPECT_FALSE(parvo.device->readBinaryShow(0, buffer, 4));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_NotSupported);
}

TEST(Parvo5A, StandAloneByRequest22AndInterfacesWhileOpen) {
    Parvo5ADevice parvo;
    EXPECT_FALSE(parvo.device->isInterfaceSupported(Qor_InterfaceType_IoPort));
    EXPECT_FALSE(parvo.device->isInterfaceSupported(Qor_InterfaceType_DmxComputedStandAlone));
    ASSERT_TRUE(parvo.device->open(true));
    EXPECT_TRUE(parvo.device->isInterfaceSupported(Qor_InterfaceType_IoPort));
    EXPECT_TRUE(parvo.device->isInterfaceSupported(Qor_InterfaceType_DmxComputedStandAlone));
    EXPECT_FALSE(parvo.device->isInterfaceSupported(Qor_InterfaceType_OrbSettings));
    EXPECT_NE(parvo.device->getInterface(Qor_InterfaceType_DmxComputedStandAlone), nullptr);
    ASSERT_TRUE(parvo.device->enterStandAloneMode());
    const auto modes = requestsOf(*parvo.transfer, 0x22);
    ASSERT_FALSE(modes.empty());
    EXPECT_EQ(modes.back().value, 3);
    EXPECT_EQ(modes.back().data, std::vector<uint8_t>{0x00});
    EXPECT_TRUE(requestsOf(*parvo.transfer, Qor_Parvo5::RequestMode).empty());
    EXPECT_EQ(parvo.device->getButtonName(2), "Zone");
}

}  // namespace
