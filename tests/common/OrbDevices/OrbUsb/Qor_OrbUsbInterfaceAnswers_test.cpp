#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "ObjectModel/Qor_Device.h"
#include "OrbDevices/OrbUsb/Bus/Qor_OrbUsbDeviceFactory.h"
#include "OrbDevices/OrbUsb/Parvo11/Qor_Parvo11AUsb.h"
#include "OrbDevices/Qor_OrbDevice.h"
#include "support/Usb/ScriptedUsbTransfert.h"
#include "support/Usb/TestOrbUsbBus.h"
#include "support/Usb/TestUsbModel.h"

namespace {

// Sets the firmware version a device would have read from its record.
struct FirmwareOf : Qor_OrbDevice {
    static void set(Qor_OrbDevice& device, uint32_t version) {
        (device.*&FirmwareOf::pSetFirmwareVersion)(version);
    }
};

// Each type answered as "type:SG": S whether it is supported, G what getInterface gives (-
// nothing, @ a part of the device itself, x another object). Types with neither are left out.
std::string answers(Qor_Device* device) {
    const void* self = dynamic_cast<const void*>(device);
    std::string text;
    for (int32_t value = 0; value <= Qor_InterfaceType_Screen; ++value) {
        const auto type = static_cast<Qor_InterfaceType>(value);
        const bool supported = device->isInterfaceSupported(type);
        Qor_Interface* got = device->getInterface(type);
        if (!supported && !got) continue;
        text += std::to_string(value) + ":" + (supported ? "1" : "0");
        if (!got)
            text += "-";
        else if (dynamic_cast<const void*>(got) == self)
            text += "@";
        else
            text += "x";
        text += " ";
    }
    return text;
}

// What every USB model answered before its interfaces became one table, for each release
// number that picks a model, for the oldest and newest firmware, closed, open and waiting for
// a firmware upgrade. No device here has sent its record, so the rows gated on its show
// channels are seen on one side only.
const std::vector<std::string> kExpected = {
#include "OrbUsbInterfaceAnswers.inc"
};

}  // namespace

TEST(OrbUsbInterfaceAnswers, EveryTypeAnswersAsBefore) {
    TestOrbUsbBus bus(false);
    const Qor_DeviceState states[] = {Qor_DeviceState_Closed, Qor_DeviceState_Open,
                                      Qor_DeviceState_NeedFirmwareUpgrade};
    std::vector<std::string> seen;
    for (unsigned pid = 0; pid < 0x1000; ++pid) {
        // The bus tests lend the Parvo 11A's ids to a test model: its bootloader is left out
        // and the model built by itself.
        if (!Qor_OrbUsbDeviceFactory::isTablePid(pid) || pid == TestUsbModel::BootPid) continue;
        for (const uint16_t release : {uint16_t(0x0080), uint16_t(0x0100)}) {
            ScriptedUsbIdentity identity;
            identity.pid = pid;
            identity.bcd = release;
            identity.serial = "00001A2B";
            auto transfer = std::make_shared<ScriptedUsbTransfert>(identity);
            std::unique_ptr<Qor_Device> device(
                pid == TestUsbModel::Pid ? Qor_Parvo11AUsb::create(transfer, &bus)
                                         : Qor_OrbUsbDeviceFactory::create(transfer, &bus));
            if (!device) continue;
            // A bootloader has no firmware of its own to gate on.
            auto* orb = dynamic_cast<Qor_OrbDevice*>(device.get());
            for (const uint32_t firmware : {0u, 0xFFFFu}) {
                if (!orb && firmware) break;
                if (orb) FirmwareOf::set(*orb, firmware);
                for (const Qor_DeviceState state : states) {
                    device->setDeviceState(state);
                    char head[64];
                    std::snprintf(head, sizeof head, "%03x %04x %04x %d | ", pid, release,
                                  unsigned(firmware), int(state));
                    seen.push_back(head + device->getDeviceTypeName() + " | " +
                                   answers(device.get()));
                }
            }
            device->setDeviceState(Qor_DeviceState_Closed);
        }
    }
    if (kExpected.size() != seen.size()) {
        std::string all;
        for (const std::string& line : seen) all += "\"" + line + "\",\n";
        FAIL() << "answers:\n" << all;
    }
    for (size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(kExpected[i], seen[i]);
}
