#pragma once

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "OrbDevices/OrbNet/Parvo10/Qor_Parvo10ANet.h"
#include "common/OrbDevices/OrbNet/Bus/OrbNetBusFixture.h"
#include "support/Network/TestNetNamespace.h"
#include "support/OrbNetEmulator/OrbNetEmulatorSettings.h"
#include "support/Qor_ToolRunner.h"

// The library in the bus fixture's namespace and one emulated Parvo 10A in a namespace of its
// own behind the veth. The device takes its direct connection, its DMX and its discovery on
// port 2430, asks the login "software" and holds the model's record in its configuration
// memory.
class Parvo10ANetFixture : public OrbNetBusFixture {
protected:
    static constexpr const char* DeviceAddress = "10.77.0.5";
    static constexpr uint32_t Serial = 175005;
    static constexpr uint32_t ProductWord = 0x80000005;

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

    // The model's default record as this device holds it.
    static Qor_ToolRunner::Bytes deviceRecord() {
        Qor_Parvo10A::Configuration record = Qor_Parvo10A::DefaultConfiguration;
        record.header.serialNumber = Serial;
        record.header.productCode = ProductWord;
        Qor_ToolRunner::Bytes bytes(sizeof(record));
        std::memcpy(bytes.data(), &record, sizeof(record));
        return bytes;
    }
    void startParvo(const Settings& extra = {}) {
        Settings settings{{"family", "PARVO10A"},
                          {"login", "software"},
                          {"tcp-port", "2430"},
                          {"record-port", "2430"},
                          {"serial", std::to_string(Serial)},
                          {"firmware", "26"},
                          {"restart-ms", "300"},
                          // The record's memory field counts bytes for this family.
                          {"memory-kib", "102400"},
                          {"show-memory", "102400"},
                          {"config-data", Qor_ToolRunner::toHex(deviceRecord())}};
        emulator = startDevice(5, overlaidSettings(settings, extra), deviceSide->name());
    }
    Qor_Parvo10ANet* listedParvo() {
        return dynamic_cast<Qor_Parvo10ANet*>(
            bus()->getDeviceWithIp(Qor_HostAddress::getHostByName(DeviceAddress)));
    }

    std::unique_ptr<TestNetNamespace> deviceSide;
    std::unique_ptr<OrbNetEmulatorProcess> emulator;
    Qor_ToolRunner::TempDir temp;
};
