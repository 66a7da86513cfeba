#pragma once

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "common/OrbDevices/OrbNet/Bus/OrbNetBusFixture.h"
#include "support/OrbDevices/TestOrbNetDiskModel.h"
#include "support/Qor_FatImage.h"
#include "support/Qor_ToolRunner.h"
#include "support/ToolRun.h"

// The bus fixture with the storage test model registered for the families used here, a
// FAT image made by mkfs.fat for the emulator's drive, and the emulator's record read
// back as the frames it received.
class OrbNetStorageFixture : public OrbNetBusFixture {
protected:
    using Bytes = Qor_ToolRunner::Bytes;

    void SetUp() override {
        OrbNetBusFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        for (auto type :
             {Qor_OrbNetConstant::NetDevice_Varn1A, Qor_OrbNetConstant::NetDevice_Drune3A})
            registrations.push_back(std::make_unique<TestOrbNetDiskModel::Registration>(type));
    }
    void TearDown() override {
        OrbNetBusFixture::TearDown();
        registrations.clear();
    }

    // A 64 MiB image as `mkfs.fat -C image 65536` makes it.
    std::string makeImage(const std::string& name = "card.img") {
        const std::string path = temp.file(name);
        bool ok = false;
        const std::string said =
            runTool("mkfs.fat -C " + Qor_FatImage::quote(path) + " 65536 2>&1", &ok);
        EXPECT_TRUE(ok) << said;
        return path;
    }

    // The emulated device at 10.77.0.5, opened as the storage model.
    TestOrbNetDiskModel* openModel() {
        if (enumerateQuickly(400) == 0) return nullptr;
        auto* device = dynamic_cast<TestOrbNetDiskModel*>(bus()->getDevice(0u));
        return device && device->open(true) ? device : nullptr;
    }

    // The frames of one opcode the device received, in order.
    static std::vector<Bytes> frames(const OrbNetEmulatorProcess& emulator, int opCode) {
        std::vector<Bytes> found;
        for (const auto& record : emulator.records("tcp-in"))
            if (record.number("op") == opCode)
                found.push_back(Qor_ToolRunner::fromHex(record.get("hex")));
        return found;
    }
    static uint32_t u32(const Bytes& bytes, size_t at) {
        return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
               uint32_t(bytes[at + 3]) << 24;
    }
    static uint64_t u64(const Bytes& bytes, size_t at) {
        return uint64_t(u32(bytes, at)) | uint64_t(u32(bytes, at + 4)) << 32;
    }
    static uint16_t u16(const Bytes& bytes, size_t at) {
        return uint16_t(bytes[at] | bytes[at + 1] << 8);
    }
    static Bytes pattern(size_t size, uint8_t seed) {
        Bytes bytes(size);
        for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(seed + i * 7 + i / 251);
        return bytes;
    }
    // The image's bytes of a sector range.
    static Bytes imageSectors(const std::string& image, uint64_t first, uint64_t count) {
        std::ifstream in(image, std::ios::binary);
        Bytes bytes(count * 512);
        in.seekg(std::streamoff(first * 512));
        in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()));
        return in ? bytes : Bytes();
    }
    void expectClean(const std::string& image) {
        std::string report;
        EXPECT_TRUE(Qor_FatImage::clean(image, &report)) << report;
    }
    Bytes mcopyOut(const std::string& image, const std::string& name) {
        const std::string out = temp.file("out.bin");
        runTool("rm -f " + Qor_FatImage::quote(out));
        bool ok = false;
        const std::string said = Qor_FatImage::mtools(
            "mcopy -n", image, Qor_FatImage::quote("::/" + name) + " " + Qor_FatImage::quote(out),
            &ok);
        EXPECT_TRUE(ok) << said;
        return Qor_ToolRunner::readFile(out);
    }

    Qor_ToolRunner::TempDir temp;
    std::vector<std::unique_ptr<TestOrbNetDiskModel::Registration>> registrations;
};
