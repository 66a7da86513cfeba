#pragma once

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "OrbDevices/OrbNet/Drune3/Qor_Drune3ANet.h"
#include "Ressources/Qor_AssetFile.h"
#include "common/OrbDevices/OrbNet/Bus/OrbNetBusFixture.h"
#include "support/Network/TestNetNamespace.h"
#include "support/Qor_FatImage.h"
#include "support/Qor_ToolRunner.h"

// The library in the bus fixture's namespace and one emulated Drune3A in a namespace of its
// own behind the veth, where tshark reads what crosses va. The device holds the model's
// record (serial 650105) in its configuration memory and an SD card, a FAT image of the
// test's; the link constants are the model's own secrets, set from the emulator.
class Drune3ANetFixture : public OrbNetBusFixture {
protected:
    static constexpr const char* DeviceAddress = "10.77.0.5";
    static constexpr uint32_t Serial = 650105;

    Drune3ANetFixture() : OrbNetBusFixture(false) {}
    void SetUp() override {
        OrbNetBusFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        deviceSide = splitDeviceSide(5);
        ASSERT_NE(deviceSide, nullptr);
        // The scene and zone name pictures need the asset folder's font.
        const char* font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
        ASSERT_TRUE(std::filesystem::exists(font)) << "fonts-dejavu-core is not installed";
        previousAssets = Qor_AssetFile::getDefaultAssetDirectory();
        std::filesystem::copy_file(font, temp.file("font.ttc"));
        Qor_WString folder;
        folder.fromUtf8String(temp.path() + "/");
        Qor_AssetFile::setDefaultAssetDirectory(folder);
    }
    void TearDown() override {
        OrbNetBusFixture::TearDown();
        emulator.reset();
        deviceSide.reset();
        Qor_AssetFile::setDefaultAssetDirectory(previousAssets);
    }

    // The emulated device at a firmware in decimal (210 is 2.10); extra settings win.
    void startDrune(const std::string& firmware, const Settings& extra = {}) {
        Qor_Drune3A::GeneralConf record = Qor_Drune3A::DefaultConfiguration;
        record.header.serialNumber = Serial;
        record.header.productCode = 0x80000000u | 41;
        std::vector<uint8_t> bytes(sizeof(record));
        std::memcpy(bytes.data(), &record, sizeof(record));
        card = temp.file("sd.img");
        EXPECT_TRUE(Qor_FatImage::make(card, 16, 16, 512));
        Settings settings{{"family", "Drune_3A"},
                          {"serial", std::to_string(Serial)},
                          {"firmware", firmware},
                          {"memory-kib", "16384"},
                          {"firmware-date", "1612164715"},
                          {"config-data", Qor_ToolRunner::toHex(bytes)},
                          {"disk-image", card}};
        settings.insert(settings.end(), extra.begin(), extra.end());
        emulator = startDevice(5, settings, deviceSide->name());
        const std::string ready = emulator->readyLine();
        const size_t key = ready.find("public-key=");
        if (key != std::string::npos)
            secrets.set("drune3a.ecc_qf", Qor_ToolRunner::fromHex(ready.substr(key + 11, 66)));
        secrets.set("drune3a.link_iv", linkIv);
        secrets.set("drune3a.ecc_cloud", Qor_ToolRunner::randomBytes(33, 23));
        secrets.write();
    }
    Qor_Drune3ANet* listedDrune() {
        return dynamic_cast<Qor_Drune3ANet*>(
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
    Qor_WString previousAssets;
    std::string card;
};
