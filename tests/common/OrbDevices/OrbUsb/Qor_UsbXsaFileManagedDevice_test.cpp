/*
 * Checks the erase and format requests of a USB device that keeps its show as files, using a
 * scripted transfer in place of the bus. The Device fixture opens a FileShowUsbModel and clears
 * the log, then the tests call the operation and inspect the vendor requests it sent and the error
 * it left. Formatting has two forms sharing one request code: one writes a byte, the other reads a
 * 4-byte result that decides success.
 */
#include "OrbDevices/OrbUsb/Device/Qor_UsbXsaFileManagedDevice.h"

#include <gtest/gtest.h>

#include "OrbDevices/Qor_SsaForFileManagerDevices.h"
#include "OrbDevices/Qor_XsaDevice.h"
#include "StandAlone/Interfaces/Qor_SsaSpecificationTemplate.h"
#include "support/Usb/ScriptedUsbTransfert.h"
#include "support/Usb/TestUsbModel.h"

namespace {

using Reply = ScriptedUsbTransfert::Reply;
using Xsa = Qor_UsbXsaFileManagedDevice<Qor_SsaForFileManagerDevices>;

// A USB model keeping a sampled show as files, without a file manager of its own.
class FileShowUsbModel : public TestUsbModel,
                         public Qor_XsaDevice<Qor_DmxSampledStandAloneInterface>,
                         public Qor_SsaSpecificationTemplate<Qor_Parvo7B>,
                         public Xsa {
public:
    // Qor_Object and Qor_SsaForFileManagerDevices are virtual bases, which this most derived class
    // must construct itself; they are built ahead of the direct bases.
    explicit FileShowUsbModel(std::shared_ptr<Qor_UsbTransfert> transfer)
        : Qor_Object("FileShowUsbModel"),
          Qor_SsaForFileManagerDevices(this),
          TestUsbModel(std::move(transfer), nullptr),
          Qor_XsaDevice<Qor_DmxSampledStandAloneInterface>(this),
          Qor_SsaSpecificationTemplate<Qor_Parvo7B>(this),
          Xsa(this) {}
    bool writeEmptyShow() override { return false; }
    bool writeDemoShow() override { return false; }
    // Forwards explicitly to the USB implementation, so a call to eraseShow() on the model ends in
    // the vendor request that the tests look for.
    bool eraseShow() override { return Xsa::eraseShow(); }
};

struct Device {
    Device() {
        transfer = TestUsbModel::scripted(0x2B3C, "1-2");
        model = new FileShowUsbModel(transfer);
        EXPECT_TRUE(model->open(true)) << Qor_Object::getLastErrorDescription();
        transfer->clearLog();
    }
    ~Device() {
        // The model is closed before it is deleted, while the complete object still exists and its
        // overrides can be called.
        model->close(Qor_DeviceState_Closed, Qor_Error_NoError);
        delete model;
    }
    // The vendor requests of one code the device received, as (direction, data).
    std::vector<ScriptedUsbTransfert::Control> requests(uint8_t request) const {
        std::vector<ScriptedUsbTransfert::Control> found;
        for (const auto& control : transfer->controls())
            if (control.request == request) found.push_back(control);
        return found;
    }
    std::shared_ptr<ScriptedUsbTransfert> transfer;
    FileShowUsbModel* model = nullptr;
};

}  // namespace

// Erase without a FAT store sends request 0x05 alone with one zero byte; the format requests
// send one zero byte or read the device's 4-byte result.
TEST(UsbXsaFileManagedDevice, EraseAndFormatRequests) {
    Device device;
    ASSERT_TRUE(device.model->eraseShow()) << Qor_Object::getLastErrorDescription();
    auto erase = device.requests(Xsa::RequestEraseShow);
    ASSERT_EQ(1u, erase.size());
    EXPECT_EQ(0x40, erase[0].requestType);
    EXPECT_EQ(std::vector<uint8_t>{0}, erase[0].data);
    EXPECT_EQ(0, erase[0].value);
    EXPECT_EQ(0, erase[0].index);

    // This form writes its zero byte and reads no result, so its success says only that the
    // transfer went through.
    ASSERT_TRUE(device.model->formatMemory_OldWay());
    auto format = device.requests(Xsa::RequestFormatMemory);
    ASSERT_EQ(1u, format.size());
    EXPECT_EQ(std::vector<uint8_t>{0}, format[0].data);

    struct Case {
        std::vector<uint8_t> code;
        bool ok;
        Qor_ErrorCode error;
    };
    // The result is a 32-bit code, least significant byte first. 0 means success and 23 becomes
    // the error with that number, while 0x2C, 0x01 is 300, which has to be reported as
    // UnknownError.
    for (const Case& c : {Case{{0, 0, 0, 0}, true, Qor_Error_NoError},
                          Case{{23, 0, 0, 0}, false, Qor_ErrorCode(23)},
                          Case{{0x2C, 0x01, 0, 0}, false, Qor_Error_UnknownError}}) {
        SCOPED_TRACE(int(c.code[0]));
        device.transfer->script(Xsa::RequestFormatMemory, {Reply{c.code}});
        EXPECT_EQ(c.ok, device.model->formatMemory_withStatus());
        if (!c.ok) {
            EXPECT_EQ(c.error, Qor_Object::getLastError());
        }
    }
    // The log also holds the earlier write with the same code, so the last entry is taken to check
    // that the status form reads from the device.
    EXPECT_EQ(0xC0, device.requests(Xsa::RequestFormatMemory).back().requestType);
    // A result shorter than its four bytes is no result: the missing bytes never said 0.
    for (const std::vector<uint8_t>& shortCode : {std::vector<uint8_t>{}, {0, 0, 0}}) {
        SCOPED_TRACE(shortCode.size());
        device.transfer->script(Xsa::RequestFormatMemory, {Reply{shortCode}});
        // Clears the error left by the previous case, so a non-zero error afterwards must come
        // from this call.
        Qor_Object::setErrorD(Qor_Error_NoError, std::string());
        EXPECT_FALSE(device.model->formatMemory_withStatus());
        EXPECT_NE(Qor_Error_NoError, Qor_Object::getLastError());
    }
}

// A failed transfer fails the operation; a closed device sends nothing.
TEST(UsbXsaFileManagedDevice, FailuresSendNothingFurther) {
    Device device;
    // The request itself fails with a timeout here, so eraseShow() must return false instead of
    // treating a sent request as done.
    device.transfer->script(Xsa::RequestEraseShow, {Reply{{}, Qor_Error_Qor_TimeOut}});
    EXPECT_FALSE(device.model->eraseShow());
    device.model->close(Qor_DeviceState_Closed, Qor_Error_NoError);
    // Emptied after the close, so the last check covers just the two format calls made on the
    // closed device.
    device.transfer->clearLog();
    EXPECT_FALSE(device.model->formatMemory_OldWay());
    EXPECT_FALSE(device.model->formatMemory_withStatus());
    EXPECT_TRUE(device.requests(Xsa::RequestFormatMemory).empty());
}
