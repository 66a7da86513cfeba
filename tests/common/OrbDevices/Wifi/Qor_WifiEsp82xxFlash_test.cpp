// The module's firmware update through the scripted ROM loader; the bytes on the serial
// line are decoded again by a python3 reader written from the loader's framing.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "Ressources/Qor_AssetFile.h"
#include "Ressources/Qor_Ressources.h"
#include "support/Esp82xx/TestEsp82xxCarrier.h"
#include "support/Qor_ToolRunner.h"
#include "support/ResourceContainer.h"

using W = Qor_WifiEsp82xx;
using Qor_ToolRunner::Bytes;

namespace {

class ProgressRecorder : public Qor_FirmwareManagementInterface::CallBackOnProgress {
public:
    void onFirmwareUpdatingProgress(const Qor_Device*, uint32_t step, uint32_t count,
                                    const Qor_WString& text) override {
        steps.push_back({step, count, text.toString()});
    }
    struct Step {
        uint32_t value, total;
        std::string text;
    };
    std::vector<Step> steps;
};

// SLIP frames of the requests, checked field by field; each image's blocks written out.
const char* WireReader = R"(
import struct, sys
wire = open(sys.argv[1], 'rb').read()
frames, frame, escape, inside = [], bytearray(), False, False
for b in wire:
    if b == 0xC0:
        if inside and frame:
            frames.append(bytes(frame))
        frame, inside = bytearray(), True
    elif escape:
        frame.append({0xDC: 0xC0, 0xDD: 0xDB}[b]); escape = False
    elif b == 0xDB:
        escape = True
    else:
        frame.append(b)
images, current, syncs = [], None, 0
for f in frames:
    direction, command, length, checksum = struct.unpack('<BBHI', f[:8])
    data = f[8:]
    assert direction == 0 and len(data) == length
    if command == 0x08:
        assert data == bytes([7, 7, 0x12, 0x20]) + b'\x55' * 32 and checksum == 0
        syncs += 1
    elif command == 0x02:
        erase, blocks, size, address = struct.unpack('<IIII', data)
        assert size == 1024 and checksum == 0
        current = {'address': address, 'erase': erase, 'blocks': blocks, 'bytes': bytearray(), 'seq': 0}
        images.append(current)
    elif command == 0x03:
        size, seq, z1, z2 = struct.unpack('<IIII', data[:16])
        assert size == 1024 and len(data) == 1040 and z1 == 0 and z2 == 0
        assert seq == current['seq']; current['seq'] += 1
        x = 0xEF
        for b in data[16:]:
            x ^= b
        assert checksum == x
        current['bytes'] += data[16:]
    elif command == 0x04:
        assert data == b'\0\0\0\0'
for image in images:
    assert image['seq'] == image['blocks']
    open('%s/%x.bin' % (sys.argv[2], image['address']), 'wb').write(image['bytes'])
    print('%x %d %d' % (image['address'], image['erase'], image['blocks']))
print('syncs', syncs)
)";

class WifiFlash : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(carrier.open(true));
        carrier.addCallBackOnProgress(&progress);
        std::filesystem::create_directories(assets.path() + "/firmware");
        Qor_ToolRunner::writeFile(assets.path() + "/firmware/Esp82xx-boot.bin", boot);
        Qor_ToolRunner::writeFile(assets.path() + "/firmware/Esp82xx-user1.bin", user);
        Qor_ToolRunner::writeFile(assets.path() + "/firmware/esp_init_data_default.bin", init);
        previous = Qor_AssetFile::getDefaultAssetDirectory();
        Qor_WString folder;
        folder.fromString(assets.path() + "/");
        Qor_AssetFile::setDefaultAssetDirectory(folder);
        previousResources = Qor_Ressources::getInstance()->getRessourcePath();
        Qor_Ressources::getInstance()->setRessourcePath(assets.path() + "/");
        Qor_Ressources::getInstance()->setRessourceKey(key);
        sign();
    }
    // The digests as sha256sum writes them, in the signed container beside the images.
    void sign() {
        bool ok = false;
        const std::string list =
            runTool("cd " + assets.path() + " && sha256sum firmware/*.bin", &ok);
        ASSERT_TRUE(ok) << list;
        testsupport::writeFile(assets.file("firmware.xrc"),
                               testsupport::buildResourceContainer(
                                   {{"Esp82xx.sha256", Bytes(list.begin(), list.end())}}, key));
    }
    void TearDown() override {
        Qor_Ressources::getInstance()->setRessourcePath(previousResources);
        Qor_Ressources::getInstance()->setRessourceKey({});
        Qor_AssetFile::setDefaultAssetDirectory(previous);
        carrier.removeCallBackOnProgress(&progress);
        carrier.close(Qor_DeviceState_Closed, Qor_Error_NoError);
    }
    Qor_ToolRunner::TempDir assets;
    Qor_WString previous;
    std::string previousResources;
    const Bytes key = Qor_ToolRunner::randomBytes(32, 4);
    const Bytes boot = Qor_ToolRunner::randomBytes(4000, 1);
    const Bytes user = Qor_ToolRunner::randomBytes(300000, 2);
    const Bytes init = Qor_ToolRunner::randomBytes(128, 3);
    TestEsp82xxCarrier carrier;
    ProgressRecorder progress;
};

}  // namespace

TEST(WifiFlashFrames, ChecksumAndEraseSizes) {
    EXPECT_EQ(0x8Fu, W::espcomm_calc_checksum(reinterpret_cast<const uint8_t*>("abc"), 3));
    EXPECT_EQ(0xEFu, W::espcomm_calc_checksum(nullptr, 0));
    EXPECT_EQ(4096u, W::flashEraseSize(1500, 0x1000));
    EXPECT_EQ(241664u, W::flashEraseSize(300000, 0x1000));
    EXPECT_EQ(135168u, W::flashEraseSize(200000, 0x00000));
    EXPECT_EQ(4096u, W::flashEraseSize(128, 0xFC000));
}

// All three images land where they belong, each block's checksum right, the last block
// padded with 0xFF; the python3 reader finds the same fields and the same bytes.
TEST_F(WifiFlash, ImagesWrittenAndReadBackByAnOutsideReader) {
    carrier.module.syncsIgnored = 2;
    ASSERT_TRUE(carrier.updateEsp82xxFirmware(true)) << Qor_Object::getLastErrorDescription();
    ASSERT_EQ(3u, carrier.module.images.size());
    const struct {
        const Bytes& bytes;
        uint32_t address, erase, blocks;
    } expected[] = {
        {boot, 0x00000, 4096, 4}, {user, 0x01000, 241664, 293}, {init, 0xFC000, 4096, 1}};
    for (size_t i = 0; i < 3; ++i) {
        const ScriptedEsp8266::Image& image = carrier.module.images[i];
        EXPECT_EQ(expected[i].address, image.address);
        EXPECT_EQ(expected[i].erase, image.eraseSize);
        EXPECT_EQ(expected[i].blocks, image.blocks);
        EXPECT_EQ(0u, image.badChecksums);
        ASSERT_EQ(expected[i].blocks * 1024u, image.bytes.size());
        EXPECT_TRUE(
            std::equal(expected[i].bytes.begin(), expected[i].bytes.end(), image.bytes.begin()));
        for (size_t b = expected[i].bytes.size(); b < image.bytes.size(); ++b)
            ASSERT_EQ(0xFF, image.bytes[b]);
    }
    EXPECT_TRUE(carrier.module.flashEnded);
    EXPECT_EQ(3, carrier.module.syncs);
    EXPECT_FALSE(carrier.at.flashMode);
    EXPECT_TRUE(carrier.at.isAtStarted());
    EXPECT_FALSE(carrier.at.forwarding);
    EXPECT_TRUE(carrier.getCachedFirmwareInfo().valid);

    // Progress: the first of the boot image's 4 blocks reports 8 (of 0..33), the last
    // report is the end.
    auto first = std::find_if(progress.steps.begin(), progress.steps.end(),
                              [](const auto& s) { return s.text == "Flashing Esp82xx..."; });
    ASSERT_NE(first, progress.steps.end());
    EXPECT_EQ(8u, first->value);
    EXPECT_EQ(100u, first->total);
    EXPECT_EQ("Enter Esp82xx Flash Mode", progress.steps.front().text);
    EXPECT_EQ("ESP82xx firmware update done", progress.steps.back().text);
    EXPECT_EQ(100u, progress.steps.back().value);

    if (!toolAvailable("python3") || !toolAvailable("cmp"))
        GTEST_SKIP() << "python3 or cmp missing";
    Qor_ToolRunner::TempDir work;
    Qor_ToolRunner::writeFile(work.file("wire.bin"), carrier.at.wire);
    Qor_ToolRunner::writeFile(
        work.file("reader.py"),
        Bytes(WireReader, WireReader + std::char_traits<char>::length(WireReader)));
    bool ok = false;
    const std::string out = runTool(
        "python3 " + work.file("reader.py") + " " + work.file("wire.bin") + " " + work.path(), &ok);
    ASSERT_TRUE(ok) << out;
    EXPECT_EQ("0 4096 4\n1000 241664 293\nfc000 4096 1\nsyncs 3\n", out);
    const struct {
        const char* name;
        const char* file;
        size_t size;
    } files[] = {{"0.bin", "firmware/Esp82xx-boot.bin", boot.size()},
                 {"1000.bin", "firmware/Esp82xx-user1.bin", user.size()},
                 {"fc000.bin", "firmware/esp_init_data_default.bin", init.size()}};
    for (const auto& f : files) {
        runTool("cmp -n " + std::to_string(f.size) + " " + work.file(f.name) + " " + assets.path() +
                    "/" + f.file,
                &ok);
        EXPECT_TRUE(ok) << f.name;
    }
}

// Never answered: 5 rounds of 4 synchronisations, each round after a bootloader reset; the
// update still leaves flash mode, re-initialises and reports that it failed.
TEST_F(WifiFlash, SilentLoaderTriedTwentyTimes) {
    carrier.module.syncsIgnored = 1000;
    EXPECT_FALSE(carrier.updateEsp82xxFirmware(false));
    EXPECT_EQ(20, carrier.module.syncs);
    EXPECT_EQ(5, carrier.module.resets);
    EXPECT_TRUE(carrier.module.images.empty());
    EXPECT_FALSE(carrier.at.flashMode);
    EXPECT_TRUE(carrier.at.isAtStarted());
    ASSERT_GE(progress.steps.size(), 2u);
    EXPECT_EQ("Synchronizing Esp82xx (5) ....", progress.steps[progress.steps.size() - 2].text);
    EXPECT_EQ("ESP82xx firmware update failed", progress.steps.back().text);
    EXPECT_EQ(100u, progress.steps.back().value);
}

TEST_F(WifiFlash, NoFlashModeOrRefusedBegin) {
    carrier.at.flashModeSupported = false;
    EXPECT_FALSE(carrier.updateEsp82xxFirmware(false));
    EXPECT_EQ(0, carrier.module.syncs);
    EXPECT_EQ("Enter Esp82xx Flash Mode", progress.steps.front().text);
    EXPECT_EQ("ESP82xx firmware update failed", progress.steps.back().text);
    EXPECT_TRUE(carrier.at.isAtStarted());

    // A flash begin answered with value 0 is tried three times, then the image fails.
    carrier.at.flashModeSupported = true;
    carrier.module.failFlashBegin = true;
    EXPECT_FALSE(carrier.updateEsp82xxFirmware(false));
    EXPECT_EQ(Qor_Error_UnknownError, Qor_Object::getLastError());
    EXPECT_NE(std::string::npos,
              Qor_Object::getLastErrorDescription().find("Esp Command Reply: 0"));
}

// Checked before the module leaves its firmware: an image changed after signing, one that
// runs into the next image's address, a missing one or no signed digests; nothing is sent.
TEST_F(WifiFlash, ImagesCheckedBeforeFlashMode) {
    const auto refused = [&](const char* what) {
        progress.steps.clear();
        carrier.at.wire.clear();
        EXPECT_FALSE(carrier.updateEsp82xxFirmware(true)) << what;
        EXPECT_TRUE(progress.steps.empty()) << what;
        EXPECT_TRUE(carrier.at.wire.empty()) << what;
        EXPECT_TRUE(carrier.at.isAtStarted()) << what;
        EXPECT_FALSE(carrier.at.flashMode) << what;
    };
    Bytes changed = init;
    changed[5] ^= 1;
    Qor_ToolRunner::writeFile(assets.path() + "/firmware/esp_init_data_default.bin", changed);
    refused("changed after signing");
    EXPECT_EQ(Qor_Error_InvalidArgument, Qor_Object::getLastError());
    // Without the initialisation data that image is neither read nor checked.
    EXPECT_TRUE(carrier.updateEsp82xxFirmware(false)) << Qor_Object::getLastErrorDescription();
    EXPECT_EQ(2u, carrier.module.images.size());

    Qor_ToolRunner::writeFile(assets.path() + "/firmware/Esp82xx-boot.bin", Bytes(4097, 1));
    sign();
    refused("boot image into user1");
    EXPECT_NE(std::string::npos, Qor_Object::getLastErrorDescription().find("overlaps"));

    std::remove((assets.path() + "/firmware/Esp82xx-user1.bin").c_str());
    refused("missing image");
    std::remove(assets.file("firmware.xrc").c_str());
    Qor_ToolRunner::TempDir empty;
    Qor_Ressources::getInstance()->setRessourcePath(empty.path() + "/");
    refused("no digests");
    EXPECT_EQ(Qor_Error_Qor_NotSupported, Qor_Object::getLastError());
}

// Frames for another command, too short, or shorter than their announced data are passed.
TEST_F(WifiFlash, OddReplyFramesSkipped) {
    ASSERT_TRUE(carrier.at.enterFlashSlipMode());
    // Progress of a 10-block image over 0..33: the first block reports 3.
    const Bytes ten = Qor_ToolRunner::randomBytes(10 * 1024 - 3, 5);
    ASSERT_TRUE(
        carrier.espcomm_upload_mem(0x1000, ten.data(), uint32_t(ten.size()), "x", 0, 33, 100));
    EXPECT_EQ("Erasing Flash....", progress.steps.front().text);
    EXPECT_EQ(3u, progress.steps[1].value);
    EXPECT_EQ(33u, progress.steps.back().value);
    carrier.module.loaderNoise = {{0x01, 0x02, 0, 0, 1, 0, 0, 0, 0},
                                  {0x01, 0x08, 0, 0, 1},
                                  {0x00, 0x08, 0, 0, 1, 0, 0, 0, 0},
                                  {0x01, 0x08, 9, 0, 1, 0, 0, 0, 0}};
    W::Esp82xxFlashReply reply;
    ASSERT_TRUE(carrier.espcomm_send_command(W::SYNC, W::sync_frame, 36, 0, 2000, reply));
    EXPECT_EQ(0x20120707u, reply.value);
    EXPECT_EQ(2u, reply.data.size());
    carrier.module.syncsIgnored = 1;
    EXPECT_FALSE(carrier.espcomm_send_command(W::SYNC, W::sync_frame, 36, 0, 2000, reply));
    EXPECT_EQ(Qor_Error_Qor_TimeOut, Qor_Object::getLastError());
    std::vector<uint8_t> big(0x10000);
    EXPECT_FALSE(carrier.espcomm_send_command(W::FLASH_DATA, big.data(), 0x10000, 100, reply));
    EXPECT_EQ(Qor_Error_Qor_InternalError, Qor_Object::getLastError());
    carrier.at.leaveFlashSlipMode();
}

TEST_F(WifiFlash, VersionTest) {
    struct Case {
        const char* user;
        bool needed;
    } const cases[] = {{"0.1.2", true}, {"0.1.3", false}, {"0.2.0", false}};
    for (const Case& c : cases) {
        carrier.module.gmr = std::string(
                                 "AT version:1.3.0.0(x)\r\nSDK version:2.0.0(y)\r\n"
                                 "compile time:Aug  5 2018 10:20:30\r\nVORN user code version: ") +
                             c.user + "\r\n";
        carrier.deinitWifi();
        ASSERT_TRUE(carrier.initWifi());
        EXPECT_EQ(c.needed, carrier.needUpdateEsp82xxFirmware()) << c.user;
    }
    uint32_t major = 9, minor = 9, patch = 9;
    ASSERT_TRUE(carrier.getEspUserCodeVersion(major, minor, patch));
    EXPECT_EQ(0u, major);
    EXPECT_EQ(2u, minor);
    carrier.deinitWifi();
    EXPECT_TRUE(carrier.needUpdateEsp82xxFirmware());  // unreadable with AT stopped
}
