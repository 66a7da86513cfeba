#pragma once

#include <memory>
#include <string>

#include "OrbDevices/OrbNet/Drune5/Qor_Drune5ANet.h"
#include "common/OrbDevices/OrbNet/Bus/OrbNetBusFixture.h"
#include "support/Network/TestNetNamespace.h"
#include "support/OrbNetEmulator/OrbNetEmulatorSettings.h"
#include "support/Qor_ToolRunner.h"

// The library in the bus fixture's namespace and one emulated Drune5A in a namespace of its
// own behind the veth, where tshark reads what crosses va. The device takes its direct
// connection, its DMX and its discovery on port 2430, asks the login "software" with the
// password "s3cret", holds the emulator's own 208-byte Drune5A record and a compiled show
// memory of the model's size; the link constants are the model's secrets, set from the
// emulator.
class Drune5ANetFixture : public OrbNetBusFixture {
protected:
    static constexpr const char* DeviceAddress = "10.77.0.5";
    static constexpr uint32_t Serial = 601500;
    static constexpr const char* Password = "s3cret";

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

    // The emulated device at a firmware in decimal (100 is 1.00); extra settings win.
    void startDrune(const std::string& firmware = "100", const Settings& extra = {}) {
        Settings settings{{"family", "Drune_5A"},
                          {"login", "software"},
                          {"password", Password},
                          {"tcp-port", "2430"},
                          {"record-port", "2430"},
                          {"serial", std::to_string(Serial)},
                          {"firmware", firmware},
                          {"restart-ms", "300"},
                          // The record's memory field counts bytes for this family.
                          {"memory-kib", "376832"},
                          {"show-memory", "376832"}};
        emulator = startDevice(5, overlaidSettings(settings, extra), deviceSide->name());
        const std::string ready = emulator->readyLine();
        const size_t key = ready.find("public-key=");
        if (key != std::string::npos)
            secrets.set("drune5a.ecc_qf", Qor_ToolRunner::fromHex(ready.substr(key + 11, 66)));
        secrets.set("drune5a.link_iv", linkIv);
        secrets.set("drune5a.ecc_cloud", Qor_ToolRunner::randomBytes(33, 29));
        secrets.write();
    }
    Qor_Drune5ANet* found() {
        bus()->setEnumerationDelay(400);
        EXPECT_TRUE(bus()->enumerate(true, false));
        return dynamic_cast<Qor_Drune5ANet*>(
            bus()->getDeviceWithIp(Qor_HostAddress::getHostByName(DeviceAddress)));
    }

    std::unique_ptr<TestNetNamespace> deviceSide;
    std::unique_ptr<OrbNetEmulatorProcess> emulator;
    Qor_ToolRunner::TempDir temp;
};
