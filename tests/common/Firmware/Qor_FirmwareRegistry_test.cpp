#include "Firmware/Qor_FirmwareRegistry.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <set>

#include "Firmware/Qor_FirmwareManagementInterface.h"
#include "Runtime/Qor_MasterObject.h"
#include "Runtime/Qor_Object.h"
#include "support/Firmware/TestFirmwareImages.h"
#include "support/Qor_ToolRunner.h"

namespace {

class FirmwareRegistry : public ::testing::Test {
protected:
    void SetUp() override {
        Qor_MasterObject::instance();
        Qor_FirmwareRegistry::setFirmwareDirectory(folder.path());
    }
    void TearDown() override { Qor_FirmwareRegistry::setFirmwareDirectory(std::string()); }
    static Qor_ErrorCode failedWith() { return Qor_Object::getLastError(); }
    static void clear() { Qor_Object::setErrorD(Qor_Error_NoError, std::string()); }

    Qor_ToolRunner::TempDir folder;
};

const Qor_FirmwareHolderEntry& holder(const char* name) {
    const Qor_FirmwareHolderEntry* entry = Qor_FirmwareRegistry::holder(name);
    EXPECT_NE(entry, nullptr) << name;
    static const Qor_FirmwareHolderEntry none{};
    return entry ? *entry : none;
}

}  // namespace

TEST_F(FirmwareRegistry, ModelsAndTheirBounds) {
    const auto& models = Qor_FirmwareRegistry::models();
    ASSERT_EQ(models.size(), Qor_FirmwareRegistry::ModelCount);
    std::set<int> types;
    for (const auto& m : models) {
        EXPECT_TRUE(types.insert(m.model).second) << m.holder;
        EXPECT_TRUE(m.keyLength == 0 || m.keyLength == 33 || m.keyLength == 128) << m.holder;
        EXPECT_EQ(m.channels[3].carried, m.channels[3].version != 0) << m.holder;
        // Only the Varn 1A carries a second image.
        EXPECT_EQ(m.channels[0].externalSize != 0, std::string(m.holder) == "Qor_Varn1A_Firmware");
    }
    // Maxima copied from a channel, constants kept, minimum above maximum kept as held.
    EXPECT_EQ(holder("Qor_Drune5A_Firmware").versionMax, 0x0100u);
    EXPECT_EQ(holder("Qor_Parvo11A_Firmware").versionMax,
              holder("Qor_Parvo11A_Firmware").channels[2].version);
    EXPECT_EQ(holder("Qor_Drune3A_Firmware").versionMax, 0x0227u);
    EXPECT_EQ(holder("Qor_Parvo7A_Firmware").versionMax, 0x0121u);
    EXPECT_GT(holder("Qor_Parvo9A_Firmware").versionMin, holder("Qor_Parvo9A_Firmware").versionMax);
    EXPECT_EQ(holder("Qor_Varn1A_Firmware").channels[3].externalSize, 32712u);
    EXPECT_EQ(Qor_FirmwareRegistry::bootloaderImages().size(), 5u);
    EXPECT_EQ(holder("Qor_Parvo10A_BL_Firmware").channels[0].size, 12288u);
    for (int channel = 0; channel < 4; ++channel)
        EXPECT_EQ(Qor_FirmwareRegistry::channelName(channel),
                  (std::vector<std::string>{"STABLE", "BETA", "TESTING", "OLD KEYS"}[channel]));
    EXPECT_EQ(Qor_FirmwareRegistry::channelName(4), "");
    EXPECT_EQ(Qor_FirmwareRegistry::fileName("Qor_Parvo11A_Firmware", 0, false),
              "Qor_Parvo11A_Firmware.STABLE.bin");
}

TEST_F(FirmwareRegistry, EmbeddedVersionsPerChannel) {
    using F = Qor_FirmwareManagementInterface;
    const auto stable = F::getEmbeddedFirmwareVersion(Qor_FirmwareChannel_Stable);
    ASSERT_EQ(stable.size(), 26u);
    EXPECT_EQ(stable.at(static_cast<Qor_DeviceTypeId>(61)).version, 0x0200);
    EXPECT_EQ(stable.at(static_cast<Qor_DeviceTypeId>(61)).date, 1618413463);
    EXPECT_EQ(stable.at(static_cast<Qor_DeviceTypeId>(12)).version, 0x0120);
    EXPECT_EQ(stable.at(static_cast<Qor_DeviceTypeId>(12)).date, 1390898263);
    // Keyed by the model, never by its bootloader.
    EXPECT_EQ(stable.count(static_cast<Qor_DeviceTypeId>(60)), 0u);
    const auto testing = F::getEmbeddedFirmwareVersion(Qor_FirmwareChannel_Testing);
    EXPECT_EQ(testing.at(static_cast<Qor_DeviceTypeId>(41)).version, 0x0300);
    EXPECT_EQ(testing.at(static_cast<Qor_DeviceTypeId>(55)).version, 0x0100);
    clear();
    EXPECT_TRUE(F::getEmbeddedFirmwareVersion(Qor_FirmwareChannel_OldKeys).empty());
    EXPECT_TRUE(F::getEmbeddedFirmwareVersion(static_cast<Qor_FirmwareChannel>(7)).empty());
    EXPECT_EQ(failedWith(), Qor_Error_NoError);
}

TEST_F(FirmwareRegistry, FileDigestIsSha256AsOpensslComputesIt) {
    if (!toolAvailable("openssl")) GTEST_SKIP() << "no openssl";
    const auto made = TestFirmwareImages::write(folder.path(), "Qor_Parvo11A_Firmware", 0);
    const auto file = Qor_ToolRunner::readFile(made.path);
    ASSERT_EQ(file.size(), 8 + 33 + 243228 + 32u);
    const std::vector<uint8_t> body(file.begin(), file.end() - 32);
    Qor_ToolRunner::writeFile(folder.file("body"), body);
    bool ok = false;
    const std::string out = runTool("openssl dgst -sha256 -r " + folder.file("body"), &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(out.substr(0, 64), Qor_ToolRunner::toHex(file.data() + body.size(), 32));
    // Little-endian lengths around the key.
    EXPECT_EQ(file[0], 33);
    EXPECT_EQ(file[4 + 33] | file[5 + 33] << 8 | file[6 + 33] << 16, 243228);

    const auto image = Qor_FirmwareRegistry::image(holder("Qor_Parvo11A_Firmware"), 0);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->image, made.image);
    EXPECT_EQ(image->key, made.key);
}

TEST_F(FirmwareRegistry, ImagesUnlikeTheirHolderAreRefused) {
    const auto& parvo = holder("Qor_Parvo11A_Firmware");
    const std::string path = folder.file("Qor_Parvo11A_Firmware.STABLE.bin");
    const auto good = TestFirmwareImages::write(folder.path(), parvo.holder, 0);
    const auto key33 = good.key;
    std::vector<uint8_t> shorter(good.image.begin(), good.image.end() - 1);
    std::vector<uint8_t> flipped = Qor_ToolRunner::readFile(path);
    flipped[100] ^= 1;
    std::vector<uint8_t> key32(key33.begin(), key33.end() - 1);
    std::vector<uint8_t> longer = good.image;
    longer.push_back(0);
    struct Case {
        const char* name;
        std::vector<uint8_t> file;  // empty: no file at all
        Qor_ErrorCode expected;
    };
    const std::vector<Case> cases = {
        {"absent", {}, Qor_Error_Qor_NotSupported},
        {"one byte short", Qor_FirmwareRegistry::buildImageFile(key33, shorter),
         Qor_Error_InvalidArgument},
        {"digest", flipped, Qor_Error_InvalidArgument},
        // Same file length, one key byte moved into the image.
        {"key length", Qor_FirmwareRegistry::buildImageFile(key32, longer),
         Qor_Error_InvalidArgument},
    };
    for (const auto& c : cases) {
        std::remove(path.c_str());
        if (!c.file.empty()) Qor_ToolRunner::writeFile(path, c.file);
        clear();
        EXPECT_EQ(Qor_FirmwareRegistry::image(parvo, 0), nullptr) << c.name;
        EXPECT_EQ(failedWith(), c.expected) << c.name;
    }
    clear();
    EXPECT_EQ(Qor_FirmwareRegistry::image(holder("Qor_Parvo7B_Firmware"), 3), nullptr);
    EXPECT_EQ(failedWith(), Qor_Error_InvalidArgument);
    Qor_FirmwareRegistry::setFirmwareDirectory(std::string());
    TestFirmwareImages::write(folder.path(), parvo.holder, 0);
    clear();
    EXPECT_EQ(Qor_FirmwareRegistry::image(parvo, 0), nullptr);
    EXPECT_EQ(failedWith(), Qor_Error_Qor_NotSupported);
}

TEST_F(FirmwareRegistry, RewrittenImageIsReloadedAndTheOldOneStaysValid) {
    const auto& parvo = holder("Qor_Parvo10A_BL_Firmware");
    TestFirmwareImages::write(folder.path(), parvo.holder, 0, false, 1);
    const auto first = Qor_FirmwareRegistry::image(parvo, 0);
    ASSERT_NE(first, nullptr);
    const uint8_t* bytes = first->image.data();
    EXPECT_EQ(Qor_FirmwareRegistry::image(parvo, 0), first);
    const auto again = TestFirmwareImages::write(folder.path(), parvo.holder, 0, false, 2);
    std::filesystem::last_write_time(
        again.path, std::filesystem::last_write_time(again.path) + std::chrono::seconds(2));
    const auto second = Qor_FirmwareRegistry::image(parvo, 0);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->image, again.image);
    EXPECT_EQ(bytes, first->image.data());
}

// An image replaced by another of the same size and modification time (copied with its
// times kept), by a new file or over the old one, is the new image once asked again.
TEST_F(FirmwareRegistry, AnImageReplacedWithItsTimeKeptIsReadAgain) {
    const auto& parvo = holder("Qor_Parvo10A_BL_Firmware");
    const std::string staged = folder.file("staged.bin");
    for (const bool sameFile : {true, false}) {
        SCOPED_TRACE(sameFile ? "written over" : "a new file");
        const auto before = TestFirmwareImages::write(folder.path(), parvo.holder, 0, false, 1);
        TestFirmwareImages::Made after;
        if (!sameFile) {
            after = TestFirmwareImages::write(folder.path(), parvo.holder, 0, false, 2);
            std::filesystem::rename(after.path, staged);
            Qor_ToolRunner::writeFile(
                before.path, Qor_FirmwareRegistry::buildImageFile(before.key, before.image));
        }
        const auto first = Qor_FirmwareRegistry::image(parvo, 0);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->image, before.image);
        const auto time = std::filesystem::last_write_time(before.path);
        if (sameFile) {
            after = TestFirmwareImages::write(folder.path(), parvo.holder, 0, false, 2);
            std::filesystem::last_write_time(after.path, time);
        } else {
            std::filesystem::last_write_time(staged, time);
            std::filesystem::rename(staged, after.path);
        }
        ASSERT_NE(after.image, before.image);
        const auto second = Qor_FirmwareRegistry::image(parvo, 0);
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(second->image, after.image);
    }
}

TEST_F(FirmwareRegistry, MalformedFilesGiveAnErrorNeverARead) {
    const auto good = Qor_FirmwareRegistry::buildImageFile({1, 2, 3}, {4, 5, 6, 7});
    auto hugeSize = good;
    hugeSize[4 + 3] = 0xFF;
    hugeSize[4 + 6] = 0xFF;
    auto hugeKey = good;
    hugeKey[3] = 0x80;
    const std::vector<std::vector<uint8_t>> bad = {
        {},
        std::vector<uint8_t>(good.begin(), good.begin() + 39),
        hugeSize,
        hugeKey,
        std::vector<uint8_t>(good.begin(), good.end() - 1)};
    for (size_t i = 0; i < bad.size(); ++i) {
        Qor_FirmwareImage out;
        clear();
        EXPECT_FALSE(Qor_FirmwareRegistry::parseImageFile(bad[i].data(), bad[i].size(), out)) << i;
        EXPECT_EQ(failedWith(), Qor_Error_InvalidArgument) << i;
    }
    Qor_FirmwareImage out;
    ASSERT_TRUE(Qor_FirmwareRegistry::parseImageFile(good.data(), good.size(), out));
    EXPECT_EQ(out.key, (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(out.image, (std::vector<uint8_t>{4, 5, 6, 7}));
}
