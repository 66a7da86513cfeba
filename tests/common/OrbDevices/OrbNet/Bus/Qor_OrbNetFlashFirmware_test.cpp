#include <atomic>
#include <memory>
#include <thread>

#include "OrbNetFirmwareFixture.h"
#include "support/OrbDevices/TestOrbNetFlashFirmwareModel.h"

namespace {
constexpr int OpSetMode = 5, OpFirmwareDate = 46, OpBootloaderVersion = 280, OpWriteShow = 114;
// The show memory as the models of this family report it: a byte count.
constexpr size_t MemorySize = 16384;
}  // namespace

// A device with a show memory, opened as the flash-firmware model.
class OrbNetFlashFirmware : public OrbNetFirmwareFixture {
protected:
    void start(const Settings& extra = {}) {
        Settings settings{{"memory-kib", std::to_string(MemorySize)},
                          {"show-memory", std::to_string(MemorySize)},
                          {"restart-ms", "1000"}};
        settings.insert(settings.end(), extra.begin(), extra.end());
        device = startModel<TestOrbNetFlashFirmwareModel>(
            std::make_shared<TestOrbNetFlashFirmwareModel::Registration>(
                Qor_OrbNetConstant::NetDevice_Varn1A),
            settings);
        ASSERT_NE(device, nullptr) << errorLines();
        device->firmwareImage = Qor_ToolRunner::randomBytes(1000, 41);
        device->firmwareKey = Qor_ToolRunner::randomBytes(48, 42);
    }
    // The flash buffer the device's show memory holds, by its own length field.
    Bytes flashBuffer() {
        const Bytes head = show(*emulator, 8);
        if (head.size() < 8) return Bytes();
        return show(*emulator, u32(head, 4));
    }

    // A whole show memory holding a computed show of format 3.
    static Bytes computedShow(uint32_t seed) {
        Bytes show = Qor_ToolRunner::randomBytes(MemorySize, seed);
        show[0] = 3;
        return show;
    }
    // In mode 2 with `stored` in its memory, its bootloader older than the library's.
    void startForUpdateOfAll(const Bytes& stored) {
        start({{"show-data", Qor_ToolRunner::toHex(stored)}});
        if (HasFatalFailure()) return;
        ASSERT_TRUE(device->setDmxIoMode()) << Qor_Object::getLastErrorDescription();
        device->bootloaderUpdatable = true;
        device->libraryBootloaderVersion = 0x0200;
        device->bootloaderImage = Qor_ToolRunner::randomBytes(700, 44);
        device->bootloaderKey = Qor_ToolRunner::randomBytes(33, 45);
    }

    TestOrbNetFlashFirmwareModel* device = nullptr;
};

TEST_F(OrbNetFlashFirmware, FirmwareDateIsSixtyFourBitsAndZeroWithoutAReply) {
    start({{"firmware-date", "0x123456789A"}});
    if (HasFatalFailure()) return;
    EXPECT_EQ(0x123456789Aull, device->getDeviceFirmwareDate());
    ASSERT_TRUE(emulator->commandOk("fault silence op=46 count=1"));
    EXPECT_EQ(0u, device->getDeviceFirmwareDate());
    EXPECT_EQ(Qor_Error_Qor_TimeOut, Qor_Object::getLastError());
    // No waiter and no channel left behind: the next request is answered.
    EXPECT_FALSE(device->isTcpCommunicating());
    EXPECT_EQ(0x123456789Aull, device->getDeviceFirmwareDate());
    EXPECT_EQ(3, count(*emulator, OpFirmwareDate));
    EXPECT_TRUE(device->isOpen());
}

TEST_F(OrbNetFlashFirmware, BootloaderVersionAndLaunch) {
    start();
    if (HasFatalFailure()) return;
    uint16_t version = 0;
    EXPECT_FALSE(device->getDeviceBootloaderVersion(version));
    EXPECT_EQ(Qor_Error_Qor_NotSupported, Qor_Object::getLastError());
    EXPECT_EQ(0, count(*emulator, OpBootloaderVersion));

    device->bootloaderUpdatable = true;
    ASSERT_TRUE(device->getDeviceBootloaderVersion(version))
        << Qor_Object::getLastErrorDescription();
    EXPECT_EQ(0x0102, version);  // the emulated device's bootloader

    EXPECT_TRUE(device->launchBootloaderUpdate()) << Qor_Object::getLastErrorDescription();
    ASSERT_TRUE(emulator->commandOk("fault status op=281 param=7 count=1"));
    EXPECT_FALSE(device->launchBootloaderUpdate());
    EXPECT_EQ(Qor_ErrorCode(7), Qor_Object::getLastError());
    EXPECT_EQ(2u, emulator->records("bootloader-launch").size());
    EXPECT_TRUE(device->isOpen());
}

// Replies that are cut, answer another request or carry a status fail with a clear error;
// the device stays open and its channel free for the next request.
TEST_F(OrbNetFlashFirmware, MalformedBootloaderRepliesFailCleanly) {
    start();
    if (HasFatalFailure()) return;
    device->bootloaderUpdatable = true;
    struct Case {
        const char* fault;
        Qor_ErrorCode expected;
    };
    const Case cases[] = {
        {"fault short op=280 param=24 count=1", Qor_Error_Qor_TimeOut},
        {"fault wrong-stamp op=280 count=1", Qor_Error_Qor_TimeOut},
        {"fault status op=280 param=0xFFFFFFFF count=1", Qor_Error_UnknownError},
        {"fault status op=280 param=23 count=1", Qor_ErrorCode(23)},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(emulator->commandOk(c.fault)) << c.fault;
        uint16_t version = 0xABCD;
        EXPECT_FALSE(device->getDeviceBootloaderVersion(version)) << c.fault;
        EXPECT_EQ(c.expected, Qor_Object::getLastError()) << c.fault;
        EXPECT_EQ(0xABCD, version) << c.fault;
        EXPECT_TRUE(device->isOpen()) << c.fault;
        EXPECT_FALSE(device->isTcpCommunicating()) << c.fault;
        emulator->commandOk("clear");
        // What a late or cut reply left behind never answers the next request.
        ASSERT_TRUE(device->getDeviceBootloaderVersion(version)) << c.fault;
        EXPECT_EQ(0x0102, version) << c.fault;
    }
}

// Back from its bootloader with the firmware it had (the image not installed), the device is
// not up to date: error 36; back with the image's version, it is.
TEST_F(OrbNetFlashFirmware, ADeviceBackWithItsOldFirmwareIsNoSuccess) {
    start({{"firmware", "100"}});
    if (HasFatalFailure()) return;
    device->libraryVersion = 0x200;
    expectUpdateBackWith("");
    EXPECT_TRUE(device->isOpen());
    expectUpdateBackWith("200");
}

// Out of stand-alone mode the device is switched to mode 2 first; the show memory then holds
// the flash buffer (as sha256sum checks it) when the device restarts into its bootloader.
TEST_F(OrbNetFlashFirmware, FirmwareThroughTheShowMemory) {
    start();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(device->setMode(Qor_OrbDevice::Mode_StandAlone))
        << Qor_Object::getLastErrorDescription();
    const long modeRequests = count(*emulator, OpSetMode);
    ASSERT_TRUE(device->updateFirmware(Qor_FirmwareChannel_Stable))
        << Qor_Object::getLastErrorDescription();
    EXPECT_EQ(modeRequests + 1, count(*emulator, OpSetMode));
    EXPECT_EQ("2", emulator->command("mode").substr(3));

    const Bytes buffer = flashBuffer();
    ASSERT_EQ(1176u, buffer.size());
    EXPECT_EQ(Qor_ToolRunner::fromHex("FAFAFAFA9804000080000000"),
              Bytes(buffer.begin(), buffer.begin() + 12));
    EXPECT_EQ(device->firmwareKey, Bytes(buffer.begin() + 12, buffer.begin() + 60));
    EXPECT_EQ(Bytes(80, 0), Bytes(buffer.begin() + 60, buffer.begin() + 140));
    EXPECT_EQ(device->firmwareImage, Bytes(buffer.begin() + 144, buffer.end() - 32));
    EXPECT_EQ(digestOfBody(buffer), Qor_ToolRunner::toHex(Bytes(buffer.end() - 32, buffer.end())));
    EXPECT_EQ(1u, emulator->records("bootloader").size());
    // What the device's bootloader checks before installing.
    const auto installs = emulator->records("flash-install");
    ASSERT_EQ(1u, installs.size());
    EXPECT_EQ("1", installs[0].get("ok"));
    EXPECT_EQ(1000, installs[0].number("image"));
    EXPECT_TRUE(device->isOpen());

    ASSERT_FALSE(progress.steps.empty());
    EXPECT_EQ(L"Generating Data...", progress.steps.front().text);
    bool relayed = false;
    for (const Step& step : progress.steps)
        if (step.text.rfind(L"Sending Firmware ", 0) == 0) {
            relayed = true;
            EXPECT_GE(step.value, 2u);
            EXPECT_LE(step.value, 60u);
            EXPECT_EQ(100u, step.maximum);
        }
    EXPECT_TRUE(relayed);
    EXPECT_TRUE(progress.has(L"Device restart"));
    EXPECT_EQ(L"Device is up to date", progress.steps.back().text);
    EXPECT_EQ(100u, progress.steps.back().value);
}

// The update holds the device from the write to the device's return: a request of another
// thread made while the device restarts waits for the end and is answered by the device
// that came back.
TEST_F(OrbNetFlashFirmware, ConcurrencyRequestDuringTheRestartWaitsForTheUpdate) {
    start({{"firmware-date", "1614181423"}});
    if (HasFatalFailure()) return;
    std::atomic<bool> finishing{false}, finishedFirst{false};
    std::atomic<uint64_t> date{0};
    std::thread other;
    progress.hook = [&](const Step& step) {
        if (step.text == L"Device restart" && !other.joinable())
            other = std::thread([&] {
                date = device->getDeviceFirmwareDate();
                finishedFirst = finishing.load();
            });
        if (step.text == L"Device is up to date") finishing = true;
    };
    const bool updated = device->updateFirmware(Qor_FirmwareChannel_Stable);
    ASSERT_TRUE(other.joinable());
    other.join();
    ASSERT_TRUE(updated) << Qor_Object::getLastErrorDescription();
    EXPECT_TRUE(finishedFirst);
    EXPECT_EQ(1614181423u, date.load());
}

// An update of all firmwares in mode 2: no mode request before the restart; the bootloader
// goes first (it is older than the library's), and the show saved before is written back
// once the device is back (switched to mode 2 again, where its memory takes writes).
TEST_F(OrbNetFlashFirmware, UpdateOfAllKeepsTheShow) {
    const Bytes stored = computedShow(43);
    startForUpdateOfAll(stored);
    if (HasFatalFailure()) return;
    const size_t before = emulator->records().size();

    ASSERT_TRUE(device->updateAllFirmwares(Qor_FirmwareChannel_Stable, false))
        << Qor_Object::getLastErrorDescription();
    std::vector<std::string> kinds;
    const auto records = emulator->records();
    for (size_t i = before; i < records.size(); ++i)
        if (records[i].kind == "mode" || records[i].kind == "bootloader")
            kinds.push_back(records[i].kind);
    EXPECT_EQ((std::vector<std::string>{"bootloader", "mode"}), kinds);
    EXPECT_EQ(1u, emulator->records("bootloader-launch").size());
    EXPECT_EQ(1u, emulator->records("bootloader").size());
    const auto installs = emulator->records("flash-install");
    ASSERT_EQ(2u, installs.size());
    EXPECT_EQ("launch", installs[0].get("via"));
    EXPECT_EQ(700, installs[0].number("image"));
    EXPECT_EQ("bootloader", installs[1].get("via"));
    for (const auto& install : installs) EXPECT_EQ("1", install.get("ok")) << install.line;
    EXPECT_TRUE(progress.has(L"Bootloader is up to date"));
    EXPECT_TRUE(progress.has(L"Device is up to date"));
    EXPECT_EQ(stored, show(*emulator, MemorySize));
}

// A show written by another thread while an update of all firmwares runs (here between the
// backup and the bootloader) is not put back under the saved show: it waits for the update, and
// once it is acknowledged the device holds it whole.
TEST_F(OrbNetFlashFirmware, ConcurrencyShowWrittenDuringTheUpdateOfAllIsKept) {
    startForUpdateOfAll(computedShow(46));
    if (HasFatalFailure()) return;
    const Bytes written = computedShow(49);
    std::atomic<bool> done{false}, accepted{false};
    std::thread other;
    progress.hook = [&](const Step& step) {
        if (step.text != L"Update bootloader ..." || other.joinable()) return;
        other = std::thread([&] {
            accepted = device->showMemory().writeShow(written);
            done = true;
        });
        // Long enough for the write to end when nothing holds it back.
        for (int i = 0; i < 200 && !done; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    };
    const bool updated = device->updateAllFirmwares(Qor_FirmwareChannel_Stable, false);
    ASSERT_TRUE(other.joinable());
    other.join();
    ASSERT_TRUE(updated) << Qor_Object::getLastErrorDescription();
    ASSERT_TRUE(accepted);
    EXPECT_TRUE(show(*emulator, MemorySize) == written) << "the device went back to the saved show";
}

// A memory left holding a flash buffer is saved as erased memory; an unknown format is
// refused with error 1 before anything is read.
TEST_F(OrbNetFlashFirmware, ShowBackupOfAnInterruptedUpdateIsErasedMemory) {
    Bytes left(MemorySize, 0x5A);
    left[0] = left[1] = left[2] = left[3] = 0xFA;
    start({{"show-data", Qor_ToolRunner::toHex(left)}});
    if (HasFatalFailure()) return;
    ASSERT_TRUE(device->setDmxIoMode());
    ASSERT_TRUE(device->preUpdateAll()) << Qor_Object::getLastErrorDescription();
    ASSERT_TRUE(device->postUpdateAll()) << Qor_Object::getLastErrorDescription();
    EXPECT_EQ(Bytes(MemorySize, 0xFF), show(*emulator, MemorySize));
    for (const Step& step : progress.steps)
        EXPECT_TRUE(step.text.rfind(L"Backup Show Flash", 0) == 0 ||
                    step.text.rfind(L"Restoring Show", 0) == 0);

    ASSERT_TRUE(device->showMemory().writeShow(Bytes{0x07, 0x01}));
    EXPECT_FALSE(device->preUpdateAll());
    EXPECT_EQ(Qor_Error_UnknownError, Qor_Object::getLastError());
}

// The erased memory's backup is as large as the device's record says its memory is: a record
// claiming 4 GiB is refused before anything is allocated.
TEST_F(OrbNetFlashFirmware, ErasedMemoryBackupIsBoundedWhateverTheRecordClaims) {
    Bytes left(MemorySize, 0x5A);
    left[0] = left[1] = left[2] = left[3] = 0xFA;
    start({{"memory-kib", "4294967295"}, {"show-data", Qor_ToolRunner::toHex(left)}});
    if (HasFatalFailure()) return;
    ASSERT_TRUE(device->setDmxIoMode());
    EXPECT_FALSE(device->preUpdateAll());
    EXPECT_EQ(Qor_Error_UnknownError, Qor_Object::getLastError());
    EXPECT_EQ(left, show(*emulator, MemorySize));
}

// An image the show memory cannot hold and an absent image are refused before writing.
TEST_F(OrbNetFlashFirmware, RefusedImagesWriteNothing) {
    start();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(device->setDmxIoMode());
    device->firmwareImage = Qor_ToolRunner::randomBytes(MemorySize, 46);
    EXPECT_FALSE(device->updateFirmware(Qor_FirmwareChannel_Stable));
    EXPECT_EQ(Qor_Error_Qor_NotSupported, Qor_Object::getLastError());
    device->firmwareImage.clear();
    EXPECT_FALSE(device->updateFirmware(Qor_FirmwareChannel_Stable));
    EXPECT_EQ(Qor_Error_Qor_NotSupported, Qor_Object::getLastError());
    device->bootloaderUpdatable = true;
    EXPECT_FALSE(device->updateBootloader());
    EXPECT_EQ(Qor_Error_Qor_NotSupported, Qor_Object::getLastError());
    EXPECT_EQ(0, count(*emulator, OpWriteShow));
    EXPECT_TRUE(emulator->records("bootloader").empty());
    EXPECT_TRUE(device->isOpen());
}

// A restore that fails before it writes (its mode switch unanswered, the device cut off once
// the firmware is in, or already during the bootloader) leaves a flash buffer in the memory,
// and the update fails with the error of the step that failed first. The saved show is not let
// go for the erased backup: the next update of all, on a clean link, writes it back.
TEST_F(OrbNetFlashFirmware, UpdateOfAllWhoseRestoreFailsKeepsTheShowForTheNext) {
    // The emulator's command, run when the update reports the step.
    struct Case {
        const wchar_t* step;
        const char* command;
        Qor_ErrorCode expected;
    } const cases[] = {
        {L"Device is updating Bootloader", "drop", Qor_Error_System_Network_ConnectionResetByPeer},
        {L"Device is up to date", "fault silence op=5 count=1", Qor_Error_Qor_TimeOut},
        {L"Device is up to date", "drop", Qor_Error_System_Network_ConnectionResetByPeer},
    };
    const Bytes stored = computedShow(51);
    startForUpdateOfAll(stored);
    if (HasFatalFailure()) return;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        progress.hook = [&](const Step& step) {
            if (step.text == c.step) {
                EXPECT_TRUE(emulator->commandOk(c.command));
            }
        };
        EXPECT_FALSE(device->updateAllFirmwares(Qor_FirmwareChannel_Stable, false));
        EXPECT_EQ(c.expected, Qor_Object::getLastError()) << Qor_Object::getLastErrorDescription();
        EXPECT_EQ(Qor_ToolRunner::fromHex("FAFAFAFA"), show(*emulator, 4));
        progress.hook = nullptr;
        ASSERT_TRUE(emulator->commandOk("clear"));
        if (!device->isOpen()) {
            ASSERT_TRUE(device->open(true)) << Qor_Object::getLastErrorDescription();
        }
        ASSERT_TRUE(device->updateAllFirmwares(Qor_FirmwareChannel_Stable, false))
            << Qor_Object::getLastErrorDescription();
        EXPECT_EQ(stored, show(*emulator, MemorySize));
    }
}
