#include <memory>

#include "OrbNetFirmwareFixture.h"
#include "support/OrbDevices/TestOrbNetFileFirmwareModel.h"
#include "support/Qor_FatImage.h"

namespace {
constexpr int OpWriteSector = 263;
}  // namespace

// A Parvo 11 A device with a mkfs.fat image as drive 0, opened as the file-firmware model.
class OrbNetFileFirmware : public OrbNetFirmwareFixture {
protected:
    void start(bool bootloaderMode, const Settings& extra = {}) {
        if (!Qor_FatImage::toolsPresent()) GTEST_SKIP() << "FAT tools unavailable";
        image = temp.file("card.img");
        bool ok = false;
        const std::string said =
            runTool("mkfs.fat -C " + Qor_FatImage::quote(image) + " 65536 2>&1", &ok);
        ASSERT_TRUE(ok) << said;
        Settings settings{{"disk-image", image}, {"restart-ms", "1000"}};
        settings.insert(settings.end(), extra.begin(), extra.end());
        device = startModel<TestOrbNetFileFirmwareModel>(
            std::make_shared<TestOrbNetFileFirmwareModel::Registration>(
                Qor_OrbNetConstant::NetDevice_Varn1A, bootloaderMode),
            settings);
        ASSERT_NE(device, nullptr) << errorLines();
        device->store()->disableCache();
        device->firmwareImage = Qor_ToolRunner::randomBytes(3000, 31);
        // The family's firmware holders keep 48 bytes per key.
        device->firmwareKey = Qor_ToolRunner::randomBytes(48, 32);
    }
    size_t fileLength() const { return 136 + device->firmwareImage.size() + 32; }
    std::string rootListing() {
        bool ok = false;
        const std::string listing = Qor_FatImage::mtools("mdir -b", image, "::/", &ok);
        return listing;
    }
    Bytes copyOut(const std::string& name) {
        const std::string out = temp.file("copied.bin");
        runTool("rm -f " + Qor_FatImage::quote(out));
        bool ok = false;
        Qor_FatImage::mtools("mcopy -n", image,
                             Qor_FatImage::quote("::/" + name) + " " + Qor_FatImage::quote(out),
                             &ok);
        return ok ? Qor_ToolRunner::readFile(out) : Bytes();
    }

    std::string image;
    TestOrbNetFileFirmwareModel* device = nullptr;
};

class OrbNetFileFirmwareRestart : public OrbNetFileFirmware,
                                  public ::testing::WithParamInterface<bool> {};

// The file is on the drive when the device restarts: as mtools copies it out, it holds the
// key length, the key (zeros after the model's 48 bytes), the size, the image and the
// SHA-256 of all of that; once the device is back the file is gone.
TEST_P(OrbNetFileFirmwareRestart, FileOnTheDriveAtTheRestartAndErasedOnceTheDeviceIsBack) {
    const bool bootloaderMode = GetParam();
    start(bootloaderMode);
    if (IsSkipped() || HasFatalFailure()) return;
    Bytes atRestart;
    progress.hook = [&](const Step& step) {
        if (step.text == L"Device restart") atRestart = copyOut("P11A.bin");
    };
    ASSERT_TRUE(device->updateFirmware(Qor_FirmwareChannel_Stable))
        << Qor_Object::getLastErrorDescription();

    ASSERT_EQ(fileLength(), atRestart.size());
    EXPECT_EQ(128u, u32(atRestart, 0));
    EXPECT_EQ(device->firmwareKey, Bytes(atRestart.begin() + 4, atRestart.begin() + 52));
    EXPECT_EQ(Bytes(80, 0), Bytes(atRestart.begin() + 52, atRestart.begin() + 132));
    EXPECT_EQ(3000u, u32(atRestart, 132));
    EXPECT_EQ(device->firmwareImage, Bytes(atRestart.begin() + 136, atRestart.end() - 32));
    EXPECT_EQ(digestOfBody(atRestart),
              Qor_ToolRunner::toHex(Bytes(atRestart.end() - 32, atRestart.end())));

    EXPECT_TRUE(device->isOpen());
    EXPECT_EQ(std::string::npos, rootListing().find("P11A")) << rootListing();
    std::string report;
    EXPECT_TRUE(Qor_FatImage::clean(image, &report)) << report;
    EXPECT_EQ(1u, emulator->records(bootloaderMode ? "bootloader" : "restart").size());

    ASSERT_GE(progress.steps.size(), 4u);
    EXPECT_EQ(L"Sending Firmware...", progress.steps.front().text);
    EXPECT_EQ(0u, progress.steps.front().maximum);
    bool relayed = false;
    for (const Step& step : progress.steps)
        relayed |= step.text.size() > 19 && step.text.rfind(L"Sending Firmware...", 0) == 0;
    EXPECT_TRUE(relayed);
    EXPECT_TRUE(progress.has(L"Device restart"));
    EXPECT_EQ(bootloaderMode, progress.has(L"Device is updating firmware"));
    EXPECT_EQ(100u, progress.steps.back().value);
    EXPECT_EQ(100u, progress.steps.back().maximum);
    EXPECT_EQ(L"Device is up to date", progress.steps.back().text);
}

// The device back from its restart still running the firmware it had (its bootloader did not
// take the file) is not up to date: the update fails with error 36, though the file is gone
// once the device is open.
TEST_P(OrbNetFileFirmwareRestart, ADeviceBackWithItsOldFirmwareIsNoSuccess) {
    start(GetParam(), {{"firmware", "100"}});
    if (IsSkipped() || HasFatalFailure()) return;
    device->libraryVersion = 0x200;
    expectUpdateBackWith("");
    EXPECT_TRUE(device->isOpen());
    EXPECT_EQ(std::string::npos, rootListing().find("P11A")) << rootListing();
}

INSTANTIATE_TEST_SUITE_P(BootloaderModeOrPlainRestart, OrbNetFileFirmwareRestart,
                         ::testing::Bool());

// Exactly the file's length and the 4096-byte margin free is not enough: refused before a
// sector is written. One byte more is.
TEST_F(OrbNetFileFirmware, FreeSpaceMustExceedTheFileAndItsMargin) {
    start(false);
    if (IsSkipped() || HasFatalFailure()) return;
    device->store()->freeBytes = int64_t(fileLength() + 4096);
    EXPECT_FALSE(device->updateFirmware(Qor_FirmwareChannel_Stable));
    EXPECT_EQ(Qor_Error_DEVICE_NoSpaceLeftOnDevice, Qor_Object::getLastError());
    EXPECT_EQ(0, count(*emulator, OpWriteSector));
    EXPECT_TRUE(device->isOpen());

    device->store()->freeBytes = int64_t(fileLength() + 4097);
    EXPECT_TRUE(device->updateFirmware(Qor_FirmwareChannel_Stable))
        << Qor_Object::getLastErrorDescription();
    EXPECT_GT(count(*emulator, OpWriteSector), 0);
}

// A refused sector fails the write: the partial file is erased, and the progress relay is
// gone (a later write of the store reports nothing as firmware progress).
TEST_F(OrbNetFileFirmware, WriteFailureLeavesNoFileAndNoRelay) {
    start(false);
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_TRUE(emulator->commandOk("fault status op=263 param=3 count=1"));
    EXPECT_FALSE(device->updateFirmware(Qor_FirmwareChannel_Stable));
    EXPECT_NE(Qor_Error_NoError, Qor_Object::getLastError());
    EXPECT_FALSE(progress.has(L"Device restart"));
    EXPECT_EQ(std::string::npos, rootListing().find("P11A")) << rootListing();
    EXPECT_TRUE(emulator->records("restart").empty());

    const size_t before = progress.steps.size();
    ASSERT_TRUE(device->store()->writeFile("OTHER.BIN", Qor_ToolRunner::randomBytes(2000, 5)))
        << Qor_Object::getLastErrorDescription();
    EXPECT_EQ(before, progress.steps.size());
}

// Back with the image's version (its bootloader flashed the file while it was away): up to
// date.
TEST_F(OrbNetFileFirmware, ADeviceBackWithTheNewFirmwareIsUpToDate) {
    start(false, {{"firmware", "100"}});
    if (IsSkipped() || HasFatalFailure()) return;
    device->libraryVersion = 0x200;
    expectUpdateBackWith("200");
}

// A reload that answers without the device open is no success: error 14, and the file
// stays for the device's bootloader.
TEST_F(OrbNetFileFirmware, DeviceNotOpenAfterTheReloadFails) {
    start(false);
    if (IsSkipped() || HasFatalFailure()) return;
    device->reloadLeavesClosed = true;
    EXPECT_FALSE(device->updateFirmware(Qor_FirmwareChannel_Stable));
    EXPECT_EQ(Qor_Error_Qor_DeviceDisconnected, Qor_Object::getLastError());
    EXPECT_FALSE(progress.has(L"Device is up to date"));
    EXPECT_NE(std::string::npos, rootListing().find("P11A")) << rootListing();
}

// Refusals before anything is written: no image, a drive smaller than the image and 100
// bytes, no file manager, a closed device.
TEST_F(OrbNetFileFirmware, RefusalsWriteNothing) {
    start(true);
    if (IsSkipped() || HasFatalFailure()) return;
    struct Case {
        const char* name;
        std::function<void()> arrange;
        Qor_ErrorCode expected;
    };
    const Case cases[] = {
        {"no image", [&] { device->firmwareImage.clear(); }, Qor_Error_Qor_NotSupported},
        {"drive too small",
         [&] {
             device->firmwareImage = Qor_ToolRunner::randomBytes(100, 1);
             device->store()->memorySize = 199;
         },
         Qor_Error_Qor_NotSupported},
        {"no file manager", [&] { device->offerFileManager = false; }, Qor_Error_Qor_NotSupported},
        {"closed device", [&] { device->close(Qor_DeviceState_Closed, Qor_Error_NoError); },
         Qor_Error_Qor_DeviceNotOpened},
    };
    for (const Case& c : cases) {
        c.arrange();
        EXPECT_FALSE(device->updateFirmware(Qor_FirmwareChannel_Stable)) << c.name;
        EXPECT_EQ(c.expected, Qor_Object::getLastError()) << c.name;
    }
    EXPECT_EQ(0, count(*emulator, OpWriteSector));
    EXPECT_TRUE(progress.steps.empty());
    EXPECT_TRUE(emulator->records("bootloader").empty());
}
