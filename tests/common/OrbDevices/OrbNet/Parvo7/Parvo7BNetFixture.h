#pragma once

#include <memory>
#include <string>
#include <vector>

#include "OrbDevices/OrbNet/Parvo7/Qor_Parvo7BNet.h"
#include "common/OrbDevices/OrbNet/Bus/OrbNetBusFixture.h"
#include "support/Network/TestNetNamespace.h"
#include "support/OrbNetEmulator/OrbNetEmulatorSettings.h"
#include "support/Qor_ToolRunner.h"

// The library in the bus fixture's namespace and one emulated Parvo 7B in a namespace of
// its own behind the veth, where tshark reads what crosses va. The device takes its DMX
// under the fixed AES key, acknowledges neither mode nor erase, and keeps its files itself.
class Parvo7BNetFixture : public OrbNetBusFixture {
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

    // The emulated device; extra settings win. With `keyed` the library holds the model's
    // key and IV, which the emulator's fixed AES link uses.
    void startParvo(const Settings& extra = {}, bool keyed = true) {
        if (keyed) {
            secrets.set("parvo7b.aes_key", aesKey);
            secrets.set("parvo7b.aes_iv", linkIv);
            secrets.write();
        }
        Settings settings{{"family", "Parvo_7B"},  {"mode-ack", "0"},        {"erase-ack", "none"},
                          {"serial", "107005"},    {"firmware", "124"},      {"memory-kib", "4096"},
                          {"record-version", "2"}, {"poll-reply-size", "51"}};
        emulator = startDevice(5, overlaidSettings(settings, extra), deviceSide->name());
    }
    // The listed Parvo 7B at the emulator's address, or null.
    Qor_Parvo7BNet* listedParvo() {
        return dynamic_cast<Qor_Parvo7BNet*>(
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

    // The zero bytes that followed the last frame of an opcode on its connection, in all the
    // pieces they arrived in: the rest of the block the frame was sent in.
    size_t paddingAfter(int opCode) const {
        size_t padding = 0;
        bool after = false;
        std::string conn;
        for (const auto& record : emulator->records()) {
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
    std::unique_ptr<OrbNetEmulatorProcess> emulator;
    Qor_ToolRunner::TempDir temp;
};
