#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "OrbDevices/OrbUsb/Belvo1/Qor_Belvo1A.h"
#include "OrbDevices/OrbUsb/Belvo1/Qor_Belvo1ATransition.h"
#include "OrbDevices/OrbUsb/Bootloader/Qor_OrbUsbBootloaderClasses.h"
#include "OrbDevices/OrbUsb/Bus/Qor_OrbUsbDeviceFactory.h"
#include "support/Cryptography/EccLinkDeviceKeys.h"
#include "support/Cryptography/ScriptedEccLinkAnswer.h"
#include "support/Cryptography/TestSecretsFile.h"
#include "support/Usb/ScriptedUsbTransfert.h"
#include "support/Usb/TestOrbUsbBus.h"
#include "support/Usb/UsbModelIdentity.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Reply = ScriptedUsbTransfert::Reply;
constexpr uint32_t Serial = 800200;

EccLinkDeviceKeys& deviceKeys() {
    static EccLinkDeviceKeys keys;
    return keys;
}

// The console's bootloader as the test plays it: a plain flash of a fixed image, or one
// that has lost its bootloader interface.
class TestBelvoBootloader
    : public Qor_OrbUsbModelBootloader<Qor_OrbUsbBootloaderDevice, Qor_BootloaderModel_Belvo1A> {
public:
    using Base = Qor_OrbUsbModelBootloader<Qor_OrbUsbBootloaderDevice, Qor_BootloaderModel_Belvo1A>;
    using Base::Base;
    static Qor_Device* make(std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus) {
        return new TestBelvoBootloader(std::move(transfer), bus);
    }
    bool isInterfaceSupported(Qor_InterfaceType type) const override {
        if (type == Qor_InterfaceType_Bootloader && !withFlash) return false;
        return Base::isInterfaceSupported(type);
    }
    const uint8_t* getFirmware(Qor_FirmwareChannel) const override { return image().data(); }
    uint32_t getFirmwareSize(Qor_FirmwareChannel) const override {
        return static_cast<uint32_t>(image().size());
    }
    static const Bytes& image() {
        static const Bytes bytes(300, 0x5A);
        return bytes;
    }
    static inline bool withFlash = true;
};

// The transition firmware is older than the library's Belvo1A firmware: this one opens.
class OpenTransition : public Qor_Belvo1ATransition {
public:
    OpenTransition(std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus)
        : Qor_Object("Qor_Belvo1ATransition"),
          Qor_XsaDevice<Qor_DmxComputedStandAloneInterface>(this),
          Qor_Belvo1ATransition(std::move(transfer), bus) {}
    uint32_t getBackwardCompatibleFirmwareMin() const override { return 1; }
};

// Keeps every device the bus finds, as an application listening to it would.
class KeepArrivals : public Qor_Bus::CallBackHotPlug {
public:
    bool onDeviceArrival(Qor_Device* device, Qor_SupportState, const Qor_BusType&,
                         const std::string&, const std::string&) override {
        std::lock_guard<std::mutex> guard(lock);
        arrivals.push_back(device);
        return true;
    }
    bool onDeviceLeft(Qor_Device*, const Qor_BusType&) override { return true; }
    void onDeviceListChanged() override {}
    std::vector<Qor_Device*> taken() {
        std::lock_guard<std::mutex> guard(lock);
        return arrivals;
    }
    std::mutex lock;
    std::vector<Qor_Device*> arrivals;
};

// A console on its transition firmware on a test bus: asked into its bootloader it leaves
// and the bootloader arrives; the bootloader asked out of it, the console comes back on the
// Belvo1A firmware on a connection of its own.
struct MoveFixture {
    MoveFixture() : bus(true) {
        secrets.set("belvo1atransition.ecc_qf", deviceKeys().fixedPublicCompressed());
        secrets.set("belvo1a.ecc_qf", deviceKeys().fixedPublicCompressed());
        secrets.write();
        Qor_OrbUsbDeviceFactory::registerModel(Qor_Belvo1A::BootPid, &TestBelvoBootloader::make);
        bus.addCallBackHotPlug(&arrivals);
        Qor_Belvo1AConfiguration record = Qor_Belvo1AConfiguration::Default;
        record.serialNumber = Serial;
        record.productCode = 0x8000002Eu;
        const auto* raw = reinterpret_cast<const uint8_t*>(&record);
        const Bytes bytes(raw, raw + sizeof record);
        // The console answers its record in 64-byte blocks, on either firmware.
        auto console = [&bytes](uint16_t release, const std::string& path) {
            ScriptedUsbIdentity identity = usbModelIdentity(Qor_Belvo1A::Pid, release, Serial);
            identity.path = path;
            auto transfer = std::make_shared<ScriptedUsbTransfert>(identity);
            for (uint16_t block = 0; block * 64u < bytes.size(); ++block) {
                const size_t from = block * 64u, to = std::min(bytes.size(), from + 64);
                transfer->scriptAt(
                    0x02, block, 0,
                    {Reply{Bytes(bytes.begin() + long(from), bytes.begin() + long(to))}});
            }
            transfer->script(0x26, {Reply{{0}}});
            return transfer;
        };
        application = console(5, "9-1");
        comeback = console(0x0101, "9-3");
        answerEccLink(*application, deviceKeys(), cryptoState);
        ScriptedUsbIdentity boot;
        boot.pid = Qor_Belvo1A::BootPid;
        boot.path = "9-2";
        boot.serial = "";
        bootloader = std::make_shared<ScriptedUsbTransfert>(boot);
        bootloader->setResponder([this](const ScriptedUsbTransfert::Control& c, Reply&) {
            if (c.request == Qor_OrbUsbBootloaderDevice::RequestExit) {
                bus.unplug(bootloader);
                bus.plug(comeback);
            }
            return false;
        });
        device = new OpenTransition(application, &bus);
        EXPECT_TRUE(device->open(true)) << Qor_Object::getLastErrorDescription();
        // The link is agreed: from now on the console only listens for its bootloader call.
        application->setResponder([this](const ScriptedUsbTransfert::Control& c, Reply&) {
            if (c.request == 0x01) {
                bus.unplug(application);
                bus.plug(bootloader);
            }
            return false;
        });
    }
    ~MoveFixture() {
        bus.settle();
        bus.removeCallBackHotPlug(&arrivals);
        Qor_Device* plain = device;
        Qor_Device::DeleteDeviceAndNull(plain);
        Qor_OrbUsbDeviceFactory::registerModel(Qor_Belvo1A::BootPid, &Qor_Belvo1A_BL::create);
        TestBelvoBootloader::withFlash = true;
    }
    Bytes flashed() const {
        Bytes bytes;
        for (const auto& control : bootloader->controls())
            if (control.request == Qor_OrbUsbBootloaderDevice::RequestFirmwareBlock)
                bytes.insert(bytes.end(), control.data.begin(), control.data.end());
        return bytes;
    }

    TestSecretsFile secrets;
    KeepArrivals arrivals;
    TestOrbUsbBus bus;
    int cryptoState = 1;
    std::shared_ptr<ScriptedUsbTransfert> application, bootloader, comeback;
    OpenTransition* device = nullptr;
};

}  // namespace

// The Belvo1A firmware goes in through the bootloader; the transition device ends closed as
// disconnected (14) and the console is found again as a Belvo1A on the release it was given.
TEST(Belvo1AFirmwareMove, TheTransitionConsoleComesBackAsABelvo1A) {
    MoveFixture move;
    ASSERT_TRUE(move.device->isOpen());
    ASSERT_TRUE(move.device->updateFirmware(Qor_FirmwareChannel_Stable))
        << Qor_Object::getLastErrorDescription();
    EXPECT_EQ(move.device->getDeviceState(), Qor_DeviceState_ErrorDisconnected);
    const Bytes& expected = TestBelvoBootloader::image();
    const Bytes flashed = move.flashed();
    ASSERT_GE(flashed.size(), expected.size());
    EXPECT_EQ(Bytes(flashed.begin(), flashed.begin() + long(expected.size())), expected);
    ASSERT_TRUE(move.bus.settle());
    const std::vector<Qor_Device*> found = move.arrivals.taken();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_NE(dynamic_cast<Qor_Belvo1A*>(found[0]), nullptr);
    EXPECT_EQ(found[0]->getDeviceTypeId(), 46);
    EXPECT_EQ(move.bus.getDeviceCount(), 1u);
}

// A bootloader that lacks its bootloader interface ends the move (54) with nothing written;
// the transition device is not closed by it.
TEST(Belvo1AFirmwareMove, ABootloaderWithoutItsInterfaceStopsTheMove) {
    MoveFixture move;
    TestBelvoBootloader::withFlash = false;
    EXPECT_FALSE(move.device->updateFirmware(Qor_FirmwareChannel_Stable));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_InternalError);
    EXPECT_TRUE(move.flashed().empty());
    EXPECT_NE(move.device->getDeviceState(), Qor_DeviceState_ErrorDisconnected);
}
