// The post-production steps of the newer producers: drives, bootloader, NTP and clock.
#include <gtest/gtest.h>

#include <iterator>
#include <map>
#include <memory>

#include "Firmware/Qor_FirmwareManagementInterface.h"
#include "Interfaces/Qor_MultiDriveInterface.h"
#include "Production/PostSteps/Qor_ProductionStepPostCheckDrive.h"
#include "Production/Procedure/Qor_ProductionStep.h"
#include "StepFixture.h"
#include "support/ProductionServer/ProductionProcess.h"
#include "support/ProductionServer/TestFirmwareInterface.h"
#include "support/ProductionServer/TestInterfaceDevice.h"
#include "support/ProductionServer/TestProducer.h"
#include "support/ProductionServer/TestStepDevices.h"
#include "support/ProductionServer/TestStepsProducer.h"

namespace {

// An in-memory drive; a present card may still be unformatted (size 0).
class TestDrive : public TestFileManager {
public:
    bool isAvailableSupported() override { return true; }
    bool isAvailableRequest(bool& available) override {
        available = true;
        return true;
    }
    // Replaces earlier content with everything left in the stream; the size argument is ignored.
    bool writeFile(const std::string& name, std::istream& stream, uint64_t) override {
        files[name].assign(std::istreambuf_iterator<char>(stream), {});
        ++writes;
        return true;
    }
    // False stands for a file that is not there. Only successful reads are counted.
    bool readFile(const std::string& name, std::vector<unsigned char>& content, bool) override {
        const auto found = files.find(name);
        if (found == files.end()) return false;
        content = found->second;
        ++reads;
        return true;
    }
    // Formatting drops the files and gives an unformatted card its size, 1 << 20 or 1048576 bytes,
    // so size 0 does not come back by itself.
    bool formatMemory() override {
        files.clear();
        size = 1 << 20;
        ++formats;
        return true;
    }
    uint64_t getMemorySize() override { return size; }

    std::map<std::string, std::vector<unsigned char>> files;
    uint64_t size = 1 << 20;
    int writes = 0, reads = 0, formats = 0;
};

class TestMultiDrive : public Qor_MultiDriveInterface {
public:
    using Qor_MultiDriveInterface::Qor_MultiDriveInterface;
    Qor_WString getDriveName(uint64_t) const override { return Qor_WString(L"drive"); }
};

// Drive 0 the SD card, drive 1 the flash; the current drive is the test's.
class DriveDevice : public TestDevice {
public:
    // The order in the list gives the drive numbers, sd 0 and flash 1. Both members are already
    // constructed when the constructor body runs.
    DriveDevice() : TestDevice("drives") { setFileManagerInterface({&sd, &flash}); }
    bool isInterfaceSupported(Qor_InterfaceType type) const override {
        return type == Qor_InterfaceType_MultiDrive || type == Qor_InterfaceType_FileManager ||
               TestDevice::isInterfaceSupported(type);
    }
    // The file manager is whatever current points to, so a test switches the active drive by
    // changing that pointer alone.
    Qor_Interface* getInterface(Qor_InterfaceType type) override {
        if (type == Qor_InterfaceType_MultiDrive) return &drives;
        if (type == Qor_InterfaceType_FileManager) return current;
        return TestDevice::getInterface(type);
    }
    TestDrive sd, flash;
    TestMultiDrive drives{this};
    Qor_FileManagerInterface* current = &flash;
};

using PostSteps = StepFixture;

// The current drive passes the wait at once; an empty drive is formatted before the test
// file is written, a drive holding the right file is only read, and a card never
// inserted fails after 20 s.
TEST_F(PostSteps, DrivesWaitThenCheck) {
    DriveDevice device;
    device.current = &device.sd;
    device.sd.size = 0;
    // Size 0 makes the step format first and then write its file, so one run gives one format and
    // one write.
    ASSERT_TRUE(run(P::PostCheckSdCard, &device)) << description;
    EXPECT_TRUE(progress.asked.empty());
    EXPECT_EQ(device.sd.formats, 1);
    EXPECT_EQ(device.sd.writes, 1);
    ASSERT_EQ(device.sd.files["test.vorn"].size(), 1024u);

    // The file from the first run is still right, so both counters must stay at 1.
    ASSERT_TRUE(run(P::PostCheckSdCard, &device));
    EXPECT_EQ(device.sd.writes, 1);
    EXPECT_EQ(device.sd.formats, 1);

    // A file of another pattern left by an earlier run fails the comparison, never as 0.
    device.sd.files["test.vorn"][10] ^= 1;
    // One bit differs and the length is still 1024, so only comparing the contents can tell.
    EXPECT_FALSE(run(P::PostCheckSdCard, &device));
    EXPECT_EQ(description, "Error during compare test file");
    EXPECT_NE(code, 0);

    // The formatting variant passes over the wrong file and ends with an empty drive, with no test
    // file left behind.
    ASSERT_TRUE(run(P::PostCheckAndFormatSdCard, &device));
    EXPECT_EQ(device.sd.formats, 2);
    EXPECT_TRUE(device.sd.files.empty());

    // The flash is asked for while the card stays current, so the step waits until its time is up.
    // The prompt counts down, and 1s is the last one shown.
    device.current = &device.sd;
    const uint64_t start = clock.monotonicMs();
    EXPECT_FALSE(run(P::PostCheckFlash, &device));
    EXPECT_EQ(code, Qor_Error_Qor_TestFailed);
    EXPECT_EQ(description, "Post Production failed : SDCard not removed");
    EXPECT_GE(clock.monotonicMs() - start, 20000u);
    EXPECT_EQ(progress.asked.back(), "Please remove SD Card 1s");

    device.current = &device.flash;
    // Here the flash is the current drive but not available, and the step ends with the same
    // message.
    device.flash.setIsAvailable(false);
    EXPECT_FALSE(run(P::PostCheckAndFormatFlash, &device));
    EXPECT_EQ(description, "Post Production failed : SDCard not removed");
    // Without a multi-drive interface there is nothing to wait for, and the step fails with a
    // message of its own.
    TestDevice plain("plain");
    EXPECT_FALSE(run(P::PostCheckSdCard, &plain));
    EXPECT_EQ(description, "Can't get multiDrive interface");
}

class BootloaderDevice
    : public TestInterfaceDevice<TestFirmwareInterface, Qor_InterfaceType_FirmwareManagement> {
public:
    BootloaderDevice() : TestInterfaceDevice("bootloader") {}
};

// The step's name tells what the bootloader needed; a device refusing to open because its
// firmware is too old is still updated.
TEST_F(PostSteps, BootloaderNamesItsOutcome) {
    // bootloader is the version before the run and after the one expected when it ends. text is
    // what the step adds to its name, and firmwareWrites tells whether the firmware was written
    // too.
    struct Case {
        const char* name;
        bool updatable;
        uint16_t bootloader;
        bool firmwareAfter;
        const wchar_t* text;
        uint16_t after;
        int firmwareWrites;
    };
    const Case cases[] = {
        {"current", true, 0x0200, false, L" (Update NOT need)", 0x0200, 0},
        {"impossible", false, 0x0100, false, L" (Update impossible)", 0x0100, 0},
        {"older", true, 0x0100, false, L" (Update need)", 0x0200, 0},
        {"older, firmware after", true, 0x0100, true, L" (Update need)", 0x0200, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BootloaderDevice device;
        // Opening fails in every row, yet every run must return true, even the one where no update
        // is possible.
        device.failOpenCommunication(Qor_Error_Qor_FirmwareTooOld);
        device.updatable = c.updatable;
        device.bootloader = c.bootloader;
        // The producer is shared by all rows, so the flag is set again for each one.
        producer.firmwareAfterBl = c.firmwareAfter;
        EXPECT_TRUE(run(P::PostUpdateBootloader, &device)) << description;
        EXPECT_EQ(text, std::wstring(L"Post Production Update Bootloader") + c.text);
        EXPECT_EQ(device.bootloader, c.after);
        EXPECT_EQ(device.firmwareWrites, c.firmwareWrites);
    }
    TestDevice refusing("refusing");
    // Any other reason for not opening, here a timeout, must stop the step.
    refusing.failOpenCommunication(Qor_Error_Qor_TimeOut);
    EXPECT_FALSE(run(P::PostUpdateBootloader, &refusing));
    EXPECT_EQ(description, "Can't open device");
    EXPECT_NE(code, 0);
}

// The clock is set to the computer's local time; NTP needs the device's settings.
TEST_F(PostSteps, ClockAndNtp) {
    TestStepClockDevice device;
    ASSERT_TRUE(run(P::PostSetClock, &device));
    // One write is enough; a second one would mean that the step had set the clock twice.
    ASSERT_EQ(device.written.size(), 1u);
    Qor_RtcInterface::RtcData now{};
    // The expected value is built from the test's own clock, and both sides go through the same
    // toEpoch call, so the comparison does not depend on the computer's time.
    now.fromEpoch(clock.now, nullptr);
    EXPECT_EQ(device.written[0].toEpoch(false), now.toEpoch(false));
    device.writable = false;
    EXPECT_FALSE(run(P::PostSetClock, &device));
    EXPECT_EQ(description, "Can't set clock");
    EXPECT_NE(code, 0);
    // A device without a clock gets NotSupported, unlike the failed write above, which only has to
    // give a code other than 0.
    TestDevice plain("plain");
    EXPECT_FALSE(run(P::PostSetClock, &plain));
    EXPECT_EQ(code, Qor_Error_Qor_NotSupported);
    // Both directions need the settings interface, so both must fail on the plain device with the
    // same message.
    for (P::ProductionStepUid id : {P::PostNtpDisable, P::PostNtpEnable}) {
        EXPECT_FALSE(run(id, &plain));
        EXPECT_EQ(description, "Can't get Settings interface");
    }
}

}  // namespace
