#pragma once

#include <memory>
#include <string>
#include <vector>

#include "OrbDevices/OrbNet/Ek1/Qor_Ek1.h"
#include "common/OrbDevices/OrbNet/Bus/OrbNetBusFixture.h"
#include "support/Network/TestNetNamespace.h"
#include "support/OrbNetEmulator/OrbNetEmulatorSettings.h"
#include "support/Qor_ToolRunner.h"

// The library in the bus fixture's namespace and one emulated Ek1 in a namespace of its
// own behind the veth (where tshark reads va): serial word 3520, 128 pages of show memory,
// firmware 134, the 42-byte discovery reply.
class Ek1Fixture : public OrbNetBusFixture {
protected:
    static constexpr const char* DeviceAddress = "10.77.0.5";

    Ek1Fixture() : OrbNetBusFixture(false) {}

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

    void startEk1(const Settings& extra = {}) {
        Settings settings{
            {"family", "Ostrel__"}, {"serial", "3520"},           {"firmware", "134"},
            {"memory-kib", "128"},  {"record-version", "1"},      {"poll-reply-size", "42"},
            {"name", "Stage"},      {"device-password", "pass1"}, {"mode-ack", "0"}};
        emulator = startDevice(5, overlaidSettings(settings, extra), deviceSide->name());
    }
    Qor_Ek1* listedEk1() {
        return dynamic_cast<Qor_Ek1*>(
            bus()->getDeviceWithIp(Qor_HostAddress::getHostByName(DeviceAddress)));
    }
    // Found and opened; null (with a failure) otherwise.
    Qor_Ek1* openEk1() {
        EXPECT_EQ(1u, enumerateQuickly(600)) << errorLines() << emulator->errors();
        Qor_Ek1* device = listedEk1();
        EXPECT_NE(device, nullptr) << "the stand-in was built for family 1";
        if (!device) return nullptr;
        EXPECT_TRUE(device->open(true)) << Qor_Object::getLastErrorDescription() << errorLines();
        return device->isOpen() ? device : nullptr;
    }
    // The frames of one command the device received, in order.
    std::vector<Qor_ToolRunner::Bytes> framesOf(int opCode) const {
        std::vector<Qor_ToolRunner::Bytes> found;
        for (const auto& record : emulator->records("tcp-in"))
            if (record.number("op") == opCode)
                found.push_back(Qor_ToolRunner::fromHex(record.get("hex")));
        return found;
    }
    // The device's 62-byte record as it holds it now.
    Qor_ToolRunner::Bytes deviceRecord() const {
        const std::string answer = emulator->command("config-memory 0 62");
        return answer.rfind("ok ", 0) == 0 ? Qor_ToolRunner::fromHex(answer.substr(3))
                                           : Qor_ToolRunner::Bytes();
    }

    std::unique_ptr<TestNetNamespace> deviceSide;
    std::unique_ptr<OrbNetEmulatorProcess> emulator;
};
