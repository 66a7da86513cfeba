#include <gtest/gtest.h>

#include <cstring>
#include <mutex>

#include "OrbDevices/OrbUsb/Device/Qor_OrbUsbDevice.h"
#include "Runtime/Qor_WString.h"
#include "support/Usb/ScriptedUsbTransfert.h"
#include "support/Usb/TestUsbModel.h"

namespace {

using Reply = ScriptedUsbTransfert::Reply;

class Progress : public Qor_FirmwareManagementInterface::CallBackOnProgress {
public:
    struct Step {
        uint32_t step, count;
        std::wstring text;
    };
    void onFirmwareUpdatingProgress(const Qor_Device*, uint32_t step, uint32_t count,
                                    const Qor_WString& text) override {
        steps.push_back({step, count, std::wstring(text)});
    }
    std::vector<Step> steps;
};

struct UpdateFixture {
    UpdateFixture() {
        transfer = TestUsbModel::scripted(0x1A2B, "8-1");
        device = new TestUsbModel(transfer, nullptr);
        device->addCallBackOnProgress(&progress);
        EXPECT_TRUE(device->open(true));
        transfer->clearLog();
    }
    ~UpdateFixture() {
        device->removeCallBackOnProgress(&progress);
        Qor_Device::DeleteDeviceAndNull(device);
    }
    std::vector<ScriptedUsbTransfert::Control> requests(uint8_t code) const {
        std::vector<ScriptedUsbTransfert::Control> found;
        for (const auto& control : transfer->controls())
            if (control.request == code) found.push_back(control);
        return found;
    }
    std::shared_ptr<ScriptedUsbTransfert> transfer;
    TestUsbModel* device;
    Progress progress;
};

std::vector<uint8_t> pattern(size_t size) {
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i * 7 + i / 256);
    return bytes;
}

TEST(OrbUsbDeviceFirmware, AnUnknownChannelIsRefusedWithoutProgress) {
    UpdateFixture fixture;
    EXPECT_FALSE(fixture.device->updateFirmware(static_cast<Qor_FirmwareChannel>(4)));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_InvalidArgument);
    EXPECT_TRUE(fixture.progress.steps.empty());
    EXPECT_TRUE(fixture.transfer->controls().empty());
    EXPECT_TRUE(fixture.device->isEmitStateChange());
}

TEST(OrbUsbDeviceFirmware, TheBootloaderIsWrittenIn256ByteBlocksAfterItsKey) {
    for (size_t size : {size_t{4096}, size_t{0x10000 + 512}}) {
        SCOPED_TRACE(size);
        UpdateFixture fixture;
        fixture.device->bootloaderImage = pattern(size);
        fixture.device->bootloaderKey = std::vector<uint8_t>(33, 0x5A);
        ASSERT_TRUE(fixture.device->updateBootloader());
        const auto all = fixture.transfer->controls();
        ASSERT_EQ(all.size(), 1 + size / 256);
        EXPECT_EQ(all[0].request, 0x62);
        EXPECT_EQ(all[0].data, fixture.device->bootloaderKey);
        std::vector<uint8_t> written;
        for (size_t k = 1; k < all.size(); ++k) {
            const uint32_t offset = 256 * static_cast<uint32_t>(k - 1);
            EXPECT_EQ(all[k].request, 0x63);
            EXPECT_EQ(all[k].value, offset & 0xFFFF);
            EXPECT_EQ(all[k].index, offset >> 16);
            written.insert(written.end(), all[k].data.begin(), all[k].data.end());
        }
        EXPECT_EQ(written, fixture.device->bootloaderImage);
        ASSERT_EQ(fixture.progress.steps.size(), size / 256);
        EXPECT_EQ(fixture.progress.steps.back().step, size / 256 - 1);
        EXPECT_EQ(fixture.progress.steps.back().count, size / 256);
        EXPECT_EQ(fixture.progress.steps.back().text, L"Writing Bootloader");
        if (size == 4096) {
            EXPECT_EQ(all.back().value, 0x0F00);
            EXPECT_EQ(all.back().index, 0);
        }
    }
}

TEST(OrbUsbDeviceFirmware, BootloaderRefusals) {
    UpdateFixture fixture;
    EXPECT_FALSE(fixture.device->updateBootloader());  // no key: the model cannot
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_NotSupported);

    fixture.device->bootloaderKey = std::vector<uint8_t>(33, 1);
    fixture.device->bootloaderImage = pattern(1000);
    EXPECT_FALSE(fixture.device->updateBootloader());
    EXPECT_TRUE(fixture.transfer->controls().empty());

    // A stalled block: the device's own reason becomes the error; the device stays open.
    fixture.device->bootloaderImage = pattern(1024);
    fixture.transfer->stallNext(0x63);
    std::vector<uint8_t> reason(4, 0);
    reason[0] = Qor_Error_OutOfBoundsParameter;
    fixture.transfer->script(0x09, {Reply{reason}});
    EXPECT_FALSE(fixture.device->updateBootloader());
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_OutOfBoundsParameter);
    EXPECT_TRUE(fixture.device->isOpen());

    // A device with no reason of its own: the pipe error stays.
    fixture.transfer->stallNext(0x63);
    fixture.transfer->script(0x09, {Reply{std::vector<uint8_t>(4, 0)}});
    EXPECT_FALSE(fixture.device->updateBootloader());
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_InternalUsbPipeError);
    EXPECT_TRUE(fixture.device->isOpen());
}

TEST(OrbUsbDeviceFirmware, TheTouchImageIsSentInChunksWithAPaddedLastOne) {
    for (size_t size : {size_t{200}, size_t{192}}) {
        SCOPED_TRACE(size);
        UpdateFixture fixture;
        fixture.device->capsensImage = pattern(size);
        fixture.device->capsensSecurity = std::vector<uint8_t>(20, 0xA1);
        fixture.device->capsensChecksum = std::vector<uint8_t>(4, 0xC4);
        fixture.transfer->scriptAt(0x46, 0, 4, {Reply{{0}}});
        ASSERT_TRUE(fixture.device->updateCapsensFirmware());
        const auto sent = fixture.requests(0x46);
        const size_t chunks = size / 64, padded = size % 64 ? 1 : 0;
        ASSERT_EQ(sent.size(), 1 + chunks + padded + 3);
        std::vector<uint8_t> header(12);
        const uint32_t fields[3] = {static_cast<uint32_t>(size), 20, 4};
        std::memcpy(header.data(), fields, 12);
        EXPECT_EQ(sent[0].index, 0);
        EXPECT_EQ(sent[0].data, header);
        for (size_t k = 0; k < chunks + padded; ++k) {
            EXPECT_EQ(sent[1 + k].index, 1);
            ASSERT_EQ(sent[1 + k].data.size(), 64u);
        }
        if (padded) {
            const auto& last = sent[1 + chunks].data;
            EXPECT_TRUE(std::equal(last.begin(), last.begin() + size % 64,
                                   fixture.device->capsensImage.begin() + chunks * 64));
            EXPECT_TRUE(std::all_of(last.begin() + size % 64, last.end(),
                                    [](uint8_t b) { return b == 0; }));
        }
        EXPECT_EQ(sent[sent.size() - 3].index, 2);
        EXPECT_EQ(sent[sent.size() - 2].index, 3);
        EXPECT_EQ(sent.back().index, 4);
        EXPECT_EQ(sent.back().requestType, 0xC0);
        std::vector<std::pair<uint32_t, uint32_t>> steps;
        for (const auto& step : fixture.progress.steps) steps.emplace_back(step.step, step.count);
        std::vector<std::pair<uint32_t, uint32_t>> expected;
        const uint32_t total = static_cast<uint32_t>(chunks) + 2;
        for (uint32_t i = 0; i <= total; ++i) expected.emplace_back(i, total);
        EXPECT_EQ(steps, expected);
        EXPECT_EQ(fixture.progress.steps.back().text, L"Update CapSens DONE");
    }
}

TEST(OrbUsbDeviceFirmware, TheTouchControllersVerdictIsTheError) {
    UpdateFixture fixture;
    fixture.device->capsensImage = pattern(64);
    fixture.transfer->scriptAt(0x46, 0, 4, {Reply{{Qor_Error_Qor_TimeOut}}});
    EXPECT_FALSE(fixture.device->updateCapsensFirmware());
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_TimeOut);
    // An empty answer is an error of its own, not success, nor the last verdict's time-out.
    fixture.transfer->scriptAt(0x46, 0, 4, {Reply{{}}});
    EXPECT_FALSE(fixture.device->updateCapsensFirmware());
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_InternalUsbError);
}

}  // namespace
