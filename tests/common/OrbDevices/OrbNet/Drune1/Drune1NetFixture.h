#pragma once

#include <memory>
#include <string>
#include <vector>

#include "OrbDevices/OrbNet/Drune1/Qor_Drune1ANet.h"
#include "OrbDevices/OrbNet/Drune1/Qor_Drune1BNet.h"
#include "common/OrbDevices/OrbNet/Bus/OrbNetBusFixture.h"
#include "support/Network/TestNetNamespace.h"
#include "support/OrbNetEmulator/OrbNetEmulatorSettings.h"
#include "support/Qor_ToolRunner.h"

// The library in the bus fixture's namespace and emulated Drune 1 devices in the older
// dialect: no acknowledgements, 1460-byte blocks, the reverse connection only.
class Drune1NetFixture : public OrbNetBusFixture {
protected:
    Drune1NetFixture() : OrbNetBusFixture(false) {}

    void TearDown() override {
        OrbNetBusFixture::TearDown();
        devices.clear();
        deviceSide.reset();
    }

    // A Drune 1 at 10.77.0.<last> (5, 6, 7 or 9) with that serial and decimal firmware; extra
    // settings win. With `alone` it runs in a namespace of its own behind the veth, where tshark
    // reads va.
    OrbNetEmulatorProcess& startDrune(int last, unsigned serial, unsigned firmware = 121,
                                      const Settings& extra = {}, bool alone = false) {
        if (alone) deviceSide = splitDeviceSide(last);
        Settings settings{{"family", "Drune_U1"},
                          {"dialect", "drune1"},
                          {"serial", std::to_string(serial)},
                          {"firmware", std::to_string(firmware)},
                          {"memory-kib", "4096"}};
        devices.push_back(startDevice(last, overlaidSettings(settings, extra),
                                      alone && deviceSide ? deviceSide->name() : std::string()));
        return *devices.back();
    }
    Qor_OrbNetDevice* listedAt(int last) {
        return bus()->getDeviceWithIp(
            Qor_HostAddress::getHostByName("10.77.0." + std::to_string(last)));
    }
    // The frames of one opcode a device received on its command channel, in order.
    static std::vector<Qor_ToolRunner::Bytes> framesOf(const OrbNetEmulatorProcess& device,
                                                       int opCode) {
        std::vector<Qor_ToolRunner::Bytes> found;
        for (const auto& record : device.records("tcp-in"))
            if (record.number("op") == opCode)
                found.push_back(Qor_ToolRunner::fromHex(record.get("hex")));
        return found;
    }
    // The zero bytes that followed the last frame of an opcode on its connection: the rest of
    // the block it was sent in.
    static size_t paddingAfter(const OrbNetEmulatorProcess& device, int opCode) {
        size_t padding = 0;
        bool after = false;
        std::string conn;
        for (const auto& record : device.records()) {
            if (record.kind == "tcp-in") {
                after = record.number("op") == opCode;
                if (after) {
                    conn = record.get("conn");
                    padding = 0;
                }
            } else if (after && record.kind == "padding" && record.get("conn") == conn) {
                padding += static_cast<size_t>(record.number("len"));
            }
        }
        return padding;
    }

    std::unique_ptr<TestNetNamespace> deviceSide;
    std::vector<std::unique_ptr<OrbNetEmulatorProcess>> devices;
    Qor_ToolRunner::TempDir temp;
};
