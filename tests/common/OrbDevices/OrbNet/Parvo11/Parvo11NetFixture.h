#pragma once

#include <memory>
#include <string>
#include <vector>

#include "OrbDevices/OrbNet/Parvo11/Qor_Parvo11ANet.h"
#include "OrbDevices/OrbNet/Parvo11/Qor_Parvo11BNet.h"
#include "OrbDevices/OrbNet/Parvo11/Qor_Parvo11DNet.h"
#include "common/OrbDevices/OrbNet/Bus/OrbNetBusFixture.h"
#include "support/Network/TestNetNamespace.h"
#include "support/Qor_FatImage.h"
#include "support/Qor_ToolRunner.h"

// The library in the bus fixture's namespace and one emulated Parvo 11 in a namespace of
// its own, joined by the veth: every datagram to the device crosses va, where tshark can
// read it. The device listens for discovery and takes its direct connection and its DMX
// on port 2430 (TCP and UDP), with its SD card as a FAT image of the test's.
class Parvo11NetFixture : public OrbNetBusFixture {
protected:
    static constexpr const char* DeviceAddress = "10.77.0.5";

    void SetUp() override {
        OrbNetBusFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        deviceSide = splitDeviceSide(5);
        ASSERT_NE(deviceSide, nullptr);
    }
    void TearDown() override {
        OrbNetBusFixture::TearDown();
        emulator.reset();
        deviceSide.reset();
    }

    // The emulated device; extra settings win. With `card` its drive 0 is a fresh image.
    void startParvo(const Settings& extra = {}, bool card = false) {
        Settings settings{{"family", "Parvo11A"},  {"login", "software"}, {"tcp-port", "2430"},
                          {"record-port", "2430"}, {"serial", "1000005"}, {"firmware", "200"}};
        if (card) {
            image = temp.file("card.img");
            ASSERT_TRUE(Qor_FatImage::make(image, 16, 16, 512));
            settings.push_back({"disk-image", image});
        }
        settings.insert(settings.end(), extra.begin(), extra.end());
        emulator = startDevice(5, settings, deviceSide->name());
    }
    // The device the bus lists at the emulator's address, as the transport, or null.
    Qor_Parvo11Net* listedParvo() {
        return dynamic_cast<Qor_Parvo11Net*>(
            bus()->getDeviceWithIp(Qor_HostAddress::getHostByName(DeviceAddress)));
    }
    // The frames of one opcode the device received on its command channel, in order.
    std::vector<Qor_ToolRunner::Bytes> framesOf(int opCode) const {
        std::vector<Qor_ToolRunner::Bytes> found;
        for (const auto& record : emulator->records("tcp-in"))
            if (record.number("op") == opCode)
                found.push_back(Qor_ToolRunner::fromHex(record.get("hex")));
        return found;
    }

    std::unique_ptr<TestNetNamespace> deviceSide;
    std::unique_ptr<OrbNetEmulatorProcess> emulator;
    Qor_ToolRunner::TempDir temp;
    std::string image;
};
