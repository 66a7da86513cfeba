#pragma once

#include <memory>
#include <string>
#include <vector>

#include "OrbDevices/OrbNet/Varn/Qor_Varn1ANet.h"
#include "OrbDevices/OrbNet/Varn/Qor_Varn2ANet.h"
#include "common/OrbDevices/OrbNet/Bus/OrbNetBusFixture.h"
#include "support/Network/TestNetNamespace.h"
#include "support/Qor_FatImage.h"
#include "support/Qor_ToolRunner.h"

// The library in the bus fixture's namespace and one emulated Varn controller in a namespace
// of its own, joined by the veth, so that tshark reads what crosses it. The device takes its
// direct connection and its DMX on the record's port (24310, not the bus port where it
// answers discovery), logs in
// "software", and keeps two drives: a flash disk and an SD card, FAT images of the test's.
class VarnNetFixture : public OrbNetBusFixture {
protected:
    static constexpr const char* DeviceAddress = "10.77.0.5";
    static constexpr const char* DirectPort = "24310";

    VarnNetFixture() : OrbNetBusFixture(false) {}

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

    // The emulated device of the family ("Varn__1A" or "Varn__2A"); drives: "flash,sd" for
    // both, "flash" without a card, "" for none. Extra settings win.
    void startVarn(const std::string& family, const std::string& drives = "flash,sd",
                   const Settings& extra = {}) {
        const bool one = family == "Varn__1A";
        Settings settings{{"family", family},
                          {"login", "software"},
                          {"tcp-port", DirectPort},
                          {"record-port", DirectPort},
                          {"serial", one ? "470005" : "50005"},
                          {"firmware", "200"}};
        std::string images;
        const std::vector<std::string> names =
            one ? std::vector<std::string>{"flash", "sd"} : std::vector<std::string>{"sd"};
        for (const std::string& name : names) {
            const std::string path = temp.file(name + ".img");
            if (drives.find(name) != std::string::npos) {
                EXPECT_TRUE(Qor_FatImage::make(path, 16, 16, 512));
                if (name == "sd") card = path;
                if (name == "flash") flash = path;
            }
            images += (images.empty() ? "" : ",") + path;
        }
        settings.push_back({"disk-image", images});
        settings.insert(settings.end(), extra.begin(), extra.end());
        emulator = startDevice(5, settings, deviceSide->name());
        // The model's own link settings: the device's public key and the IV.
        const std::string ready = emulator->readyLine();
        const size_t key = ready.find("public-key=");
        const std::string prefix = one ? "varn1a" : "varn2a";
        if (key != std::string::npos)
            secrets.set(prefix + ".ecc_qf", Qor_ToolRunner::fromHex(ready.substr(key + 11, 66)));
        secrets.set(prefix + ".link_iv", linkIv);
        secrets.write();
    }
    template <typename Model>
    Model* listedVarn() {
        return dynamic_cast<Model*>(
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
    std::string card, flash;
};
