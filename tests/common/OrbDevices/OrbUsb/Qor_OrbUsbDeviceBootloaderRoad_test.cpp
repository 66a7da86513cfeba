/*
 * Follows a device through its bootloader and back, for a firmware update, a backup install and a
 * restart. Three scripted connections stand for the stages: the application, the bootloader and
 * the application come back. Request 0x01 on either of the first two unplugs it and plugs in the
 * next, so the bus sees the departures and arrivals of a real restart. The firmware blocks are
 * read back from the bootloader's control log and compared with the test image. Model registration
 * and the bootloader's settings are shared by the whole process, so each test has to leave them as
 * it found them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <mutex>

#include "OrbDevices/OrbUsb/Bootloader/Qor_OrbUsbBootloaderDevice.h"
#include "OrbDevices/OrbUsb/Bootloader/Qor_OrbUsbModelBootloader.h"
#include "OrbDevices/OrbUsb/Bus/Qor_OrbUsbDeviceFactory.h"
#include "Runtime/Qor_WString.h"
#include "support/Usb/ScriptedUsbTransfert.h"
#include "support/Usb/TestOrbUsbBus.h"
#include "support/Usb/TestPendleModel.h"
#include "support/Usb/TestUsbModel.h"

namespace {

using Reply = ScriptedUsbTransfert::Reply;

// The 600 bytes do not fill a whole number of blocks, so the padding of the last one is tested
// too.
std::vector<uint8_t> testImage() {
    std::vector<uint8_t> bytes(600);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 13 + 5);
    return bytes;
}

// A plain bootloader (no serial: 0 with 19) carrying the test image on every channel.
class TestPlainBootloader
    : public Qor_OrbUsbModelBootloader<Qor_OrbUsbBootloaderDevice, Qor_BootloaderModel_Parvo7A> {
public:
    using Base = Qor_OrbUsbModelBootloader<Qor_OrbUsbBootloaderDevice, Qor_BootloaderModel_Parvo7A>;
    using Base::Base;
    static Qor_Device* make(std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus) {
        return new TestPlainBootloader(std::move(transfer), bus);
    }
    const uint8_t* getFirmware(Qor_FirmwareChannel) const override { return image().data(); }
    uint32_t getFirmwareSize(Qor_FirmwareChannel) const override {
        return static_cast<uint32_t>(image().size());
    }
    // 0: the plain bootloader's answer (none, 19).
    uint32_t getSerialNumber() override { return serial ? serial : Base::getSerialNumber(); }
    // Static because the factory builds the bootloader, leaving the test no object to set it on.
    // It carries over to later tests, so whoever changes it must put 0 back.
    static inline uint32_t serial = 0;
    // Only counts the call and reports success; nothing is written to the device.
    bool installBackupFirmware() override {
        ++backups;
        return true;
    }
    // Built once and kept for the life of the program, so the pointer handed out by getFirmware()
    // stays valid and agrees with the size.
    static const std::vector<uint8_t>& image() {
        static const std::vector<uint8_t> bytes = testImage();
        return bytes;
    }
    static inline int backups = 0;
};

class Progress : public Qor_FirmwareManagementInterface::CallBackOnProgress {
public:
    void onFirmwareUpdatingProgress(const Qor_Device* device, uint32_t, uint32_t,
                                    const Qor_WString& text) override {
        std::lock_guard<std::mutex> guard(lock);
        texts.push_back(std::wstring(text));
        devices.push_back(device);
    }
    std::mutex lock;
    std::vector<std::wstring> texts;
    std::vector<const Qor_Device*> devices;
};

// An application device on a test bus: asked into its bootloader it leaves and a
// bootloader connection arrives; asked out of it, the application comes back elsewhere.
struct RoadFixture {
    using Make =
        std::function<Qor_OrbUsbDevice*(std::shared_ptr<Qor_UsbTransfert>, Qor_OrbUsbBus*)>;
    // Without an argument the device is a TestUsbModel; a test passes its own maker to take
    // another model down the same road. The bootloader class must be registered before the road is
    // taken, since the bus builds the bootloader's device through the factory.
    explicit RoadFixture(const Make& make = {}) : bus(true) {
        Qor_OrbUsbDeviceFactory::registerModel(TestUsbModel::BootPid, &TestPlainBootloader::make);
        application = TestUsbModel::scripted(0x1A2B, "7-1", "00001A2B");
        ScriptedUsbIdentity identity;
        identity.pid = TestUsbModel::BootPid;
        identity.path = "7-2";
        identity.serial = "";
        bootloader = std::make_shared<ScriptedUsbTransfert>(identity);
        comeback = TestUsbModel::scripted(0x1A2B, "7-3", "00001A2B");
        // The path shows the stage: 7-1 is the application, 7-2 the bootloader, 7-3 the comeback.
        // The old connection is unplugged before the next is plugged, as on a real restart.
        application->setResponder([this](const ScriptedUsbTransfert::Control& c, Reply&) {
            if (c.request == 0x01) {
                bus.unplug(application);
                bus.plug(bootloader);
            }
            return false;
        });
        bootloader->setResponder([this](const ScriptedUsbTransfert::Control& c, Reply&) {
            if (c.request == 0x01) {
                bus.unplug(bootloader);
                bus.plug(comeback);
            }
            return false;
        });
        device = make ? make(application, &bus) : new TestUsbModel(application, &bus);
        device->addCallBackOnProgress(&progress);
        // A non-fatal check, as a constructor cannot hold a fatal one; a failed open still marks
        // the test as failed.
        EXPECT_TRUE(device->open(true));
    }
    ~RoadFixture() {
        // Lets pending bus work finish before the device is deleted, as such work may still refer
        // to it. The device in turn goes before the bus it was given, which is a member and is
        // destroyed after this body.
        bus.settle();
        device->removeCallBackOnProgress(&progress);
        Qor_Device::DeleteDeviceAndNull(device);
        // One test removes this registration itself, so this can be the second removal of the same
        // product id.
        Qor_OrbUsbDeviceFactory::unregisterModel(TestUsbModel::BootPid);
    }
    // Joins the data of the firmware block requests in the order they were sent and skips the
    // other control requests, so an empty result means that nothing was written.
    std::vector<uint8_t> flashed() const {
        std::vector<uint8_t> bytes;
        for (const auto& control : bootloader->controls())
            if (control.request == Qor_OrbUsbBootloaderDevice::RequestFirmwareBlock)
                bytes.insert(bytes.end(), control.data.begin(), control.data.end());
        return bytes;
    }

    TestOrbUsbBus bus;
    std::shared_ptr<ScriptedUsbTransfert> application, bootloader, comeback;
    Qor_OrbUsbDevice* device = nullptr;
    Progress progress;
};

TEST(OrbUsbDeviceBootloaderRoad, TheFirmwareGoesThroughTheBootloaderAndTheDeviceComesBackOpen) {
    RoadFixture fixture;
    ASSERT_TRUE(fixture.device->updateFirmware(Qor_FirmwareChannel_Stable))
        << Qor_Object::getLastError();
    EXPECT_TRUE(fixture.device->isOpen());
    // The device object is the same as before the update; only its connection has changed, from
    // 7-1 to 7-3.
    EXPECT_EQ(fixture.device->getUsbTransfert(), fixture.comeback);
    EXPECT_TRUE(fixture.comeback->mustEmitHotPlugEvent());
    EXPECT_TRUE(fixture.device->isEmitStateChange());

    // Whole blocks, then the rest zero padded to a block.
    auto expected = TestPlainBootloader::image();
    // The image's 600 bytes are followed by 168 zeros, which makes 768.
    expected.resize(768, 0);
    EXPECT_EQ(fixture.flashed(), expected);

    const std::vector<std::wstring> texts = {
        L"Enter in Bootloader", L"Waiting for device to be restarted in Bootloader mode.",
        L"Updating firmware", L"Updating firmware",
        L"Waiting for device to be restarted in normal mode."};
    EXPECT_EQ(fixture.progress.texts, texts);
    // The bootloader's own progress is shown as the application device's.
    for (const Qor_Device* shown : fixture.progress.devices) EXPECT_EQ(shown, fixture.device);
}

// Its uid asks for a serial the plain bootloader does not have (19): telling the
// other instances about a state change must not put that over the caller's error.
TEST(OrbUsbDeviceBootloaderRoad, AStateChangeKeepsTheCallersLastError) {
    // No bus and no road are needed here: the bootloader device is made directly, with a null bus.
    ScriptedUsbIdentity identity;
    identity.pid = TestUsbModel::BootPid;
    Qor_Device* boot =
        TestPlainBootloader::make(std::make_shared<ScriptedUsbTransfert>(identity), nullptr);
    // A recognisable error is planted first; both its code and its text must still be there after
    // the state change.
    Qor_Object::setErrorD(Qor_Error_Qor_TimeOut, "kept");
    boot->setDeviceState(Qor_DeviceState_Restarting);
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_TimeOut);
    EXPECT_NE(Qor_Object::getLastErrorDescription().find("kept"), std::string::npos);
    boot->setDeviceState(Qor_DeviceState_Closed);
    Qor_Device::DeleteDeviceAndNull(boot);
}

TEST(OrbUsbDeviceBootloaderRoad, TheBackupFirmwareLeavesTheDeviceToBeFoundAgain) {
    RoadFixture fixture;
    // The counter is static and may hold calls from earlier tests.
    TestPlainBootloader::backups = 0;
    ASSERT_TRUE(fixture.device->installBackupFirmware()) << Qor_Object::getLastError();
    EXPECT_EQ(TestPlainBootloader::backups, 1);
    // Unlike an update, this does not wait for the comeback: the call succeeds, yet the device is
    // left disconnected.
    EXPECT_EQ(fixture.device->getDeviceState(), Qor_DeviceState_ErrorDisconnected);
}

TEST(OrbUsbDeviceBootloaderRoad, ABootloaderWithoutItsDeviceFailsTheUpdate) {
    RoadFixture fixture;
    // No bootloader class for the product id: the factory builds nothing.
    Qor_OrbUsbDeviceFactory::unregisterModel(TestUsbModel::BootPid);
    EXPECT_FALSE(fixture.device->updateFirmware(Qor_FirmwareChannel_Stable));
    EXPECT_TRUE(fixture.flashed().empty());
    // State changes must be announced again after a failure too, or the device would stay mute for
    // its listeners.
    EXPECT_TRUE(fixture.device->isEmitStateChange());
}

TEST(OrbUsbDeviceBootloaderRoad, ABootloaderOfAnotherSerialIsNotWritten) {
    RoadFixture fixture;
    // The application's serial is 0x1A2B, so a bootloader that answers 0x9999 is another device
    // and must not receive a single block.
    TestPlainBootloader::serial = 0x9999;
    EXPECT_FALSE(fixture.device->updateFirmware(Qor_FirmwareChannel_Stable));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_InternalError);
    // Reached even when the checks above fail, because EXPECT does not leave the test; the next
    // tests rely on the 0.
    TestPlainBootloader::serial = 0;
    EXPECT_TRUE(fixture.flashed().empty());
}

TEST(OrbUsbDeviceBootloaderRoad, AnOlderDeviceRestartsThroughItsBootloaderAndIsReloaded) {
    RoadFixture fixture([](std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus) {
        return new TestPendleModel(std::move(transfer), bus);
    });
    ASSERT_TRUE(fixture.device->restart(false, true)) << Qor_Object::getLastError();
    EXPECT_TRUE(fixture.device->isOpen());
    EXPECT_EQ(fixture.device->getUsbTransfert(), fixture.comeback);
    // Into the bootloader on the old connection, straight out of it on the bootloader's.
    std::vector<uint8_t> asked;
    // The log holds every control request sent to the bootloader, so comparing the whole list
    // proves that it was asked to exit and nothing else.
    for (const auto& control : fixture.bootloader->controls()) asked.push_back(control.request);
    EXPECT_EQ(asked, std::vector<uint8_t>{Qor_OrbUsbBootloaderDevice::RequestExit});
    EXPECT_TRUE(fixture.flashed().empty());
}

}  // namespace
