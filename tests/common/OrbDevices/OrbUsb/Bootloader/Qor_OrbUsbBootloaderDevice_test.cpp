#include "OrbDevices/OrbUsb/Bootloader/Qor_OrbUsbBootloaderDevice.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <functional>

#include "Firmware/Qor_FirmwareRegistry.h"
#include "OrbDevices/OrbUsb/Bootloader/Qor_OrbUsbBootloaderClasses.h"
#include "Runtime/Qor_MasterObject.h"
#include "Runtime/Qor_WString.h"
#include "support/Firmware/TestFirmwareImages.h"
#include "support/Qor_ToolRunner.h"
#include "support/Usb/ScriptedUsbTransfert.h"
#include "support/Usb/TestUsbModel.h"

namespace {

using Reply = ScriptedUsbTransfert::Reply;
using Control = ScriptedUsbTransfert::Control;

class Progress : public Qor_BootloaderInterface::CallBackOnProgress {
public:
    struct Step {
        uint32_t step, count;
        std::wstring text;
    };
    void onFirmwareUpdatingProgress(const Qor_Device*, uint32_t step, uint32_t count,
                                    const Qor_WString& text) override {
        steps.push_back({step, count, std::wstring(text)});
    }
    size_t count(const std::wstring& text) const {
        size_t n = 0;
        for (const Step& s : steps) n += s.text == text;
        return n;
    }
    std::vector<Step> steps;
};

std::vector<uint8_t> le32(uint32_t value) {
    return {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
            static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
}

// A bootloader object of class T on a scripted connection, opened partially, with its
// progress recorded; the firmware folder is the fixture's own.
template <typename T>
struct Bench {
    // Scripts the connection needs from the open on go in before it.
    explicit Bench(uint16_t bcd = 0x0200,
                   const std::function<void(ScriptedUsbTransfert&)>& before = {}) {
        ScriptedUsbIdentity identity;
        identity.pid = T::Facts.pid;
        identity.bcd = bcd;
        transfer = std::make_shared<ScriptedUsbTransfert>(identity);
        if (before) before(*transfer);
        device = new T(transfer, nullptr);
        device->addCallBackOnProgress(&progress);
        EXPECT_TRUE(device->open(false));
        transfer->clearLog();
    }
    ~Bench() {
        device->removeCallBackOnProgress(&progress);
        Qor_Device::DeleteDeviceAndNull(device);
    }
    std::vector<Control> requests(uint8_t code) const {
        std::vector<Control> found;
        for (const auto& control : transfer->controls())
            if (control.request == code) found.push_back(control);
        return found;
    }
    // The bytes the blocks of one request carried, in order.
    std::vector<uint8_t> written(uint8_t code) const {
        std::vector<uint8_t> bytes;
        for (const auto& control : requests(code))
            bytes.insert(bytes.end(), control.data.begin(), control.data.end());
        return bytes;
    }
    std::shared_ptr<ScriptedUsbTransfert> transfer;
    T* device;
    Progress progress;
};

class OrbUsbBootloader : public ::testing::Test {
protected:
    void SetUp() override {
        Qor_MasterObject::instance();
        Qor_FirmwareRegistry::setFirmwareDirectory(folder.path());
    }
    void TearDown() override { Qor_FirmwareRegistry::setFirmwareDirectory(std::string()); }
    static void clear() { Qor_Object::setErrorD(Qor_Error_NoError, std::string()); }
    static Qor_ErrorCode error() { return Qor_Object::getLastError(); }

    Qor_ToolRunner::TempDir folder;
};

}  // namespace

TEST_F(OrbUsbBootloader, PlainWriteSplitsIntoBlocksWithTheOffsetInValueAndIndex) {
    struct Case {
        size_t length;
        size_t requests;
        size_t reports;
    } const cases[] = {{0, 0, 0}, {255, 1, 0}, {256, 1, 1}, {65792, 257, 257}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        Bench<Qor_Parvo7A_BL> bench;
        const auto image = Qor_ToolRunner::randomBytes(c.length, 3);
        ASSERT_TRUE(bench.device->test_writeFirmwareFlashBuffer(image));
        const auto sent = bench.requests(0x10);
        ASSERT_EQ(sent.size(), c.requests);
        EXPECT_EQ(bench.transfer->controls().size(), c.requests);
        EXPECT_EQ(bench.progress.steps.size(), c.reports);
        for (size_t i = 0; i < sent.size(); ++i) {
            EXPECT_EQ(sent[i].requestType, 0x40);
            EXPECT_EQ(sent[i].value, (256 * i) & 0xFFFF);
            EXPECT_EQ(sent[i].index, (256 * i) >> 16);
            ASSERT_EQ(sent[i].data.size(), 256u);
        }
        auto padded = image;
        padded.resize(c.requests * 256, 0);
        EXPECT_EQ(bench.written(0x10), padded);
        if (c.length == 65792) {
            EXPECT_EQ(sent[256].value, 0);
            EXPECT_EQ(sent[256].index, 1);
            EXPECT_EQ(bench.progress.steps.back().step, 256u);
            EXPECT_EQ(bench.progress.steps.back().count, 257u);
        }
    }
}

TEST_F(OrbUsbBootloader, FailedBlocksAndTheDevicesOwnCode) {
    struct Case {
        const char* name;
        std::vector<Reply> blockReplies;
        std::vector<Reply> errorReplies;
        bool ok;
        Qor_ErrorCode error;
        Qor_DeviceState state;
        size_t blockTries;
    };
    const Reply pipe{{}, Qor_Error_Qor_InternalUsbPipeError};
    const Reply fine{};
    const std::vector<Case> cases = {
        {"two pipe errors then taken",
         {pipe, pipe, fine},
         {},
         true,
         Qor_Error_NoError,
         Qor_DeviceState_OpenPartial,
         3},
        {"three pipe errors",
         {pipe, pipe, pipe},
         {{le32(87)}},
         false,
         Qor_Error_IAP_SectorIsNotBlank,
         Qor_DeviceState_OpenPartial,
         3},
        {"time-out not retried",
         {{{}, Qor_Error_Qor_TimeOut}},
         {},
         false,
         Qor_Error_Qor_TimeOut,
         Qor_DeviceState_OpenPartial,
         1},
        {"internal error, device says 87",
         {{{}, Qor_Error_Qor_InternalUsbError}},
         {{le32(87)}},
         false,
         Qor_Error_IAP_SectorIsNotBlank,
         Qor_DeviceState_OpenPartial,
         1},
        {"device code above 197",
         {{{}, Qor_Error_Qor_InternalUsbError}},
         {{le32(250)}},
         false,
         Qor_Error_UnknownError,
         Qor_DeviceState_OpenPartial,
         1},
        {"device code unreadable",
         {{{}, Qor_Error_Qor_InternalUsbError}},
         {{{}, Qor_Error_Qor_TimeOut}},
         false,
         Qor_Error_Qor_TimeOut,
         Qor_DeviceState_Error,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bench<Qor_Parvo7A_BL> bench;
        bench.transfer->script(0x10, c.blockReplies);
        if (!c.errorReplies.empty()) bench.transfer->script(0x09, c.errorReplies);
        clear();
        EXPECT_EQ(bench.device->test_writeFirmwareFlashBuffer(std::vector<uint8_t>(256, 1)), c.ok);
        if (!c.ok) {
            EXPECT_EQ(error(), c.error);
        }
        EXPECT_EQ(bench.device->getDeviceState(), c.state);
        EXPECT_EQ(bench.requests(0x10).size(), c.blockTries);
    }
}

TEST_F(OrbUsbBootloader, PlainIdentityAndExit) {
    Bench<Qor_Parvo7A_BL> bench;
    clear();
    EXPECT_EQ(bench.device->getUid(), "ORB:PARVO7A_BL:0");
    EXPECT_EQ(error(), Qor_Error_Qor_NotSupported);
    EXPECT_EQ(bench.device->getDevicePath(), "USB-BL");
    EXPECT_EQ(bench.device->getVid(), 0x6244);
    EXPECT_EQ(bench.device->getDeviceBlVersion(), 0x0200);
    EXPECT_TRUE(bench.device->isInterfaceSupported(Qor_InterfaceType_Bootloader));
    EXPECT_NE(bench.device->getInterface<11>(), nullptr);
    EXPECT_NE(bench.device->getInterface<0>(), nullptr);
    EXPECT_FALSE(bench.device->isInterfaceSupported(Qor_InterfaceType_FirmwareManagement));
    // The device may reset before it answers the exit.
    bench.transfer->script(0x01, {{{}, Qor_Error_Qor_USBTransferWasCanceled}});
    EXPECT_TRUE(bench.device->exitBootloaderMode(false));
    ASSERT_EQ(bench.requests(0x01).size(), 1u);
    EXPECT_EQ(bench.requests(0x01)[0].data, std::vector<uint8_t>{0});
    EXPECT_FALSE(bench.transfer->mustEmitHotPlugEvent());
    // Only a USB device of the family can be synchronised.
    TestUsbModel* none = nullptr;
    bench.transfer->clearLog();
    clear();
    EXPECT_FALSE(bench.device->exitBootloaderModeAndSynchronizeDevice(false, none));
    EXPECT_EQ(error(), Qor_Error_InvalidArgument);
    EXPECT_TRUE(bench.transfer->controls().empty());
    // A plain bootloader takes no production buffer.
    clear();
    EXPECT_FALSE(bench.device->writeFlashProductionBuffer(nullptr, {1, 2}));
    EXPECT_EQ(error(), Qor_Error_Qor_NotSupported);
}

TEST_F(OrbUsbBootloader, CipheredUpdateWritesTheKeyThenTheImageWithThrottledProgress) {
    const auto stable = TestFirmwareImages::write(folder.path(), "Qor_Parvo11A_Firmware", 0);
    const auto old = TestFirmwareImages::write(folder.path(), "Qor_Parvo11A_Firmware", 3);
    struct Case {
        uint16_t bcd;
        const TestFirmwareImages::Made* image;
    } const cases[] = {{0x0200, &stable}, {0x01FF, &old}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bcd);
        Bench<Qor_Parvo11A_BL> bench(c.bcd);
        ASSERT_TRUE(bench.device->updateFirmware(Qor_FirmwareChannel_Stable));
        const auto all = bench.transfer->controls();
        ASSERT_FALSE(all.empty());
        EXPECT_EQ(all[0].request, 0x22);
        EXPECT_EQ(all[0].data, c.image->key);
        auto padded = c.image->image;
        padded.resize((padded.size() + 255) / 256 * 256, 0);
        EXPECT_EQ(bench.written(0x10), padded);
        // A status poll after the key and after every block.
        EXPECT_EQ(bench.requests(0x26).size(), 1 + padded.size() / 256);
        const size_t blocks = c.image->image.size() / 256;
        const size_t step = std::max<size_t>((blocks + 199) / 200, 1);
        const uint32_t total = static_cast<uint32_t>(blocks / step - 1);
        ASSERT_GE(bench.progress.steps.size(), 2u);
        EXPECT_EQ(bench.progress.steps[0].text, L"Initialize Communication");
        EXPECT_EQ(bench.progress.steps[1].step, 0u);
        EXPECT_EQ(bench.progress.steps[1].count, total);
        EXPECT_EQ(bench.progress.steps.back().step, total - 1);
        EXPECT_EQ(bench.progress.steps.size(), 1 + total);
        EXPECT_EQ(bench.progress.steps[1].text, L"Updating firmware");
    }
    // 243228 bytes: 950 whole blocks, step 5, reports (0, 189) to (188, 189).
    EXPECT_EQ(stable.image.size(), 243228u);
}

TEST_F(OrbUsbBootloader, KeyRefusedThreeTimesSendsNoBlock) {
    TestFirmwareImages::write(folder.path(), "Qor_Parvo9S_Firmware", 0);
    Bench<Qor_Parvo9S_BL> bench;
    bench.transfer->script(0x22, {{{}, Qor_Error_Qor_TimeOut}});
    clear();
    EXPECT_FALSE(bench.device->updateFirmware(Qor_FirmwareChannel_Stable));
    EXPECT_EQ(error(), Qor_Error_Qor_TimeOut);
    EXPECT_EQ(bench.requests(0x22).size(), 3u);
    EXPECT_TRUE(bench.requests(0x10).empty());
    EXPECT_EQ(bench.progress.count(L"Initialize Communication"), 3u);
    EXPECT_EQ(bench.progress.count(L"Flash writing failed, will try again"), 0u);
}

// Every block stalls and the device has no error of its own (its last error reads 0): the
// update fails with the pipe error, on the plain bootloader as on a ciphered one.
TEST_F(OrbUsbBootloader, BlocksStalledWithoutADeviceErrorKeepThePipeError) {
    TestFirmwareImages::write(folder.path(), "Qor_Drune4A_Firmware", 0);
    const auto check = [](auto& bench, const std::function<bool()>& update) {
        bench.transfer->script(0x10, {{{}, Qor_Error_Qor_InternalUsbPipeError}});
        bench.transfer->script(0x09, {{le32(0)}});
        clear();
        EXPECT_FALSE(update());
        EXPECT_EQ(error(), Qor_Error_Qor_InternalUsbPipeError);
        EXPECT_EQ(bench.requests(0x10).size(), 3u);
        EXPECT_EQ(bench.device->getDeviceState(), Qor_DeviceState_OpenPartial);
    };
    Bench<Qor_Parvo7A_BL> plain;
    check(plain, [&] {
        return plain.device->test_writeFirmwareFlashBuffer(std::vector<uint8_t>(256, 1));
    });
    Bench<Qor_Drune4A_BL> ciphered;
    check(ciphered, [&] { return ciphered.device->updateFirmware(Qor_FirmwareChannel_Stable); });
}

TEST_F(OrbUsbBootloader, AFailedAttemptStartsAgainWithTheKeyAndBlockZero) {
    TestFirmwareImages::write(folder.path(), "Qor_Drune4A_Firmware", 0);
    Bench<Qor_Drune4A_BL> bench;
    std::atomic<int> blocks{0};
    // The fifth block of the first attempt fails; everything else is taken.
    bench.transfer->setResponder([&](const Control& control, Reply& reply) {
        if (control.request != 0x10) return false;
        if (++blocks == 5) reply.error = Qor_Error_Qor_TimeOut;
        return true;
    });
    ASSERT_TRUE(bench.device->updateFirmware(Qor_FirmwareChannel_Stable));
    EXPECT_EQ(bench.requests(0x22).size(), 2u);
    const auto sent = bench.requests(0x10);
    EXPECT_EQ(sent[0].value, 0);
    EXPECT_EQ(sent[5].value, 0);
    EXPECT_EQ(sent.size(), 5 + (40028 + 255) / 256);
    EXPECT_EQ(bench.progress.count(L"Initialize Communication"), 2u);
    EXPECT_EQ(bench.progress.count(L"Flash writing failed, will try again"), 1u);
}

TEST_F(OrbUsbBootloader, ADeviceLeavingMidImageGives14AndTheNextUpdateSucceeds) {
    TestFirmwareImages::write(folder.path(), "Qor_Parvo11B_Firmware", 0);
    Bench<Qor_Parvo11B_BL> bench;
    std::atomic<int> blocks{0};
    auto first = bench.transfer;
    first->setResponder([&](const Control& control, Reply&) {
        if (control.request == 0x10 && ++blocks == 100) first->unplug();
        return false;
    });
    clear();
    EXPECT_FALSE(bench.device->updateFirmware(Qor_FirmwareChannel_Stable));
    EXPECT_EQ(error(), Qor_Error_Qor_DeviceDisconnected);
    EXPECT_EQ(bench.device->getDeviceState(), Qor_DeviceState_ErrorDisconnected);
    // The device comes back on a new connection: the object can be opened and written again.
    ScriptedUsbIdentity identity = first->identity();
    identity.path = "1-2";
    auto second = first->reappear(identity);
    bench.device->pSetUsbTransfer(second);
    EXPECT_EQ(bench.device->getDeviceState(), Qor_DeviceState_Closed);
    bench.transfer = second;
    ASSERT_TRUE(bench.device->open(false));
    EXPECT_TRUE(bench.device->updateFirmware(Qor_FirmwareChannel_Stable));
    EXPECT_EQ(bench.requests(0x10).size(), (241624 + 255) / 256u);
}

TEST_F(OrbUsbBootloader, MissingOrForeignImagesAreRefusedBeforeAnyRequest) {
    // Parvo 11D images of the wrong size, and none at all for the Varn 2A.
    const auto made = TestFirmwareImages::write(folder.path(), "Qor_Parvo11D_Firmware", 0);
    auto file = Qor_ToolRunner::readFile(made.path);
    file.push_back(0);
    Qor_ToolRunner::writeFile(made.path, file);
    {
        Bench<Qor_Parvo11D_BL> bench;
        clear();
        EXPECT_FALSE(bench.device->updateFirmware(Qor_FirmwareChannel_Stable));
        EXPECT_EQ(error(), Qor_Error_InvalidArgument);
        EXPECT_TRUE(bench.transfer->controls().empty());
    }
    {
        Bench<Qor_Varn2A_BL> bench;
        clear();
        EXPECT_FALSE(bench.device->updateFirmware(Qor_FirmwareChannel_Beta));
        EXPECT_EQ(error(), Qor_Error_Qor_NotSupported);
        EXPECT_TRUE(bench.transfer->controls().empty());
    }
    {
        // A channel the model does not carry: 28, nothing sent (no "sends nothing, true").
        Bench<Qor_Drune5A_BL> bench;
        clear();
        EXPECT_FALSE(bench.device->updateFirmware(Qor_FirmwareChannel_OldKeys));
        EXPECT_EQ(error(), Qor_Error_InvalidArgument);
        EXPECT_TRUE(bench.transfer->controls().empty());
        EXPECT_TRUE(bench.progress.steps.empty());
    }
}

TEST_F(OrbUsbBootloader, Varn1AWritesTheExternalImageFromA0000000) {
    TestFirmwareImages::writeAll(folder.path(), "Qor_Varn1A_Firmware");
    const auto& oldKeys = Qor_FirmwareRegistry::holder("Qor_Varn1A_Firmware")->channels[3];
    {
        Bench<Qor_Varn1A_BL> bench(0x0114);
        ASSERT_TRUE(bench.device->updateFirmware(Qor_FirmwareChannel_Beta));
        const auto sent = bench.requests(0x10);
        const size_t internal = (oldKeys.size + 255) / 256;
        const size_t external = (oldKeys.externalSize + 255) / 256;
        ASSERT_EQ(sent.size(), internal + external);
        EXPECT_EQ(sent[internal].value, 0x0000);
        EXPECT_EQ(sent[internal].index, 0xA000);
        EXPECT_EQ(sent[internal + 1].value, 0x0100);
        EXPECT_EQ(sent[internal + 1].index, 0xA000);
        EXPECT_EQ(bench.progress.count(L"Updating flash memory"), external - 1 - 1);
    }
    {
        // The internal image fails: no block reaches the external flash.
        Bench<Qor_Varn1A_BL> bench(0x0200);
        bench.transfer->script(0x22, {{{}, Qor_Error_Qor_TimeOut}});
        EXPECT_FALSE(bench.device->updateFirmware(Qor_FirmwareChannel_Stable));
        for (const auto& control : bench.requests(0x10)) EXPECT_LT(control.index, 0xA000);
    }
}

TEST_F(OrbUsbBootloader, Varn1AProductionBufferSplitsAtItsTrailer) {
    const std::vector<uint8_t> key(33, 0x11);
    struct Case {
        const char* name;
        std::vector<uint8_t> buffer;
        bool ok;
    };
    auto build = [](uint32_t first, uint32_t second, uint32_t gap, uint32_t l1, uint32_t l2) {
        std::vector<uint8_t> buffer = Qor_ToolRunner::randomBytes(first + second + gap, 5);
        for (uint8_t b : le32(l1)) buffer.push_back(b);
        for (uint8_t b : le32(l2)) buffer.push_back(b);
        return buffer;
    };
    const std::vector<Case> cases = {
        {"parts and trailer", build(600, 300, 4, 600, 300), true},
        {"shorter than its trailer", {1, 2, 3}, false},
        {"lengths past the trailer", build(600, 300, 0, 600, 301), false},
        {"lengths that wrap", build(600, 300, 0, 0xFFFFFFFF, 2), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bench<Qor_Varn1A_BL> bench;
        clear();
        EXPECT_EQ(bench.device->writeFlashProductionBuffer(key.data(), c.buffer), c.ok);
        if (!c.ok) {
            EXPECT_EQ(error(), Qor_Error_InvalidArgument);
            EXPECT_TRUE(bench.transfer->controls().empty());
            continue;
        }
        auto first = std::vector<uint8_t>(c.buffer.begin(), c.buffer.begin() + 600);
        first.resize(768, 0);
        EXPECT_EQ(bench.written(0x16), first);
        const auto plain = bench.requests(0x10);
        ASSERT_EQ(plain.size(), 2u);
        EXPECT_EQ(plain[0].index, 0xA000);
        EXPECT_EQ(std::vector<uint8_t>(plain[0].data.begin(), plain[0].data.end()),
                  std::vector<uint8_t>(c.buffer.begin() + 600, c.buffer.begin() + 856));
        EXPECT_EQ(bench.progress.steps[1].text, L"Production Progress");
    }
}

TEST_F(OrbUsbBootloader, ReadinessPollAfterABlockIsBounded) {
    TestFirmwareImages::write(folder.path(), "Qor_Parvo9M_Firmware", 0);
    Bench<Qor_Parvo9M_BL> bench;
    std::atomic<bool> afterBlock{false};
    // Ready after the key, never after a block.
    bench.transfer->setResponder([&](const Control& control, Reply& reply) {
        if (control.request == 0x10) afterBlock = true;
        if (control.request == 0x22) afterBlock = false;
        if (control.request != 0x26) return false;
        reply.data = {static_cast<uint8_t>(afterBlock ? 5 : 0)};
        return true;
    });
    clear();
    EXPECT_FALSE(bench.device->updateFirmware(Qor_FirmwareChannel_Stable));
    EXPECT_EQ(error(), Qor_Error_Qor_TimeOut);
    EXPECT_EQ(bench.requests(0x10).size(), 3u);
    EXPECT_EQ(bench.device->getDeviceState(), Qor_DeviceState_OpenPartial);
}

TEST_F(OrbUsbBootloader, AsyncAlgorithmZeroWaitsForStatusOne) {
    TestFirmwareImages::write(folder.path(), "Qor_Drune2C_Firmware", 0);
    Bench<Qor_Drune2C_BL> bench;
    bench.transfer->script(0x26, {{{0}}, {{0}}, {{1}}});
    // Polled after the key only; every block is given 100 ms.
    ASSERT_TRUE(bench.device->test_writeFirmwareFlashBuffer(std::vector<uint8_t>(512, 7)));
    EXPECT_EQ(bench.requests(0x26).size(), 3u);
    EXPECT_EQ(bench.requests(0x10).size(), 2u);
    EXPECT_EQ(bench.requests(0x22)[0].data.size(), 128u);
    EXPECT_EQ(bench.requests(0x01).size(), 0u);
    EXPECT_TRUE(bench.device->exitBootloaderMode(true));
    EXPECT_TRUE(bench.requests(0x01)[0].data.empty());
}

TEST_F(OrbUsbBootloader, CipheredIdentityRequests) {
    // The open asks for the serial number once (the device's unique text).
    Bench<Qor_GrendleW1_BL> bench(0x0200, [](ScriptedUsbTransfert& transfer) {
        transfer.script(0x24, {{{}, Qor_Error_Qor_TimeOut}});
    });
    bench.transfer->script(0x24, {{{}, Qor_Error_Qor_TimeOut}, {le32(0x1234)}});
    clear();
    EXPECT_EQ(bench.device->getSerialNumber(), 0u);
    EXPECT_EQ(error(), Qor_Error_Qor_TimeOut);
    EXPECT_EQ(bench.device->getSerialNumber(), 0x1234u);
    EXPECT_EQ(bench.device->getSerialNumber(), 0x1234u);
    EXPECT_EQ(bench.requests(0x24).size(), 2u);
    EXPECT_EQ(bench.device->getUid(), "ORB:GRENDLEW1_BL:4660");

    std::vector<uint8_t> hardware;
    for (uint32_t w : {1u, 2u, 3u, 4u})
        for (uint8_t b : le32(w)) hardware.push_back(b);
    bench.transfer->scriptAt(0x23, 0, 0, {{hardware}});
    bench.transfer->scriptAt(0x23, 0, 2, {{le32(0xABCD)}});
    EXPECT_EQ(bench.device->getHwUidsJson(),
              "{\"NXPUID\":\"00000001-00000002-00000003-00000004\",\"FLASH\":\"0000ABCD\"}");
    EXPECT_EQ(bench.requests(0x23).back().index, 2);
    bench.transfer->stallNext(0x23);
    std::vector<uint32_t> words;
    clear();
    EXPECT_FALSE(bench.device->getComponentUID(words, Qor_BootloaderInterface::ComponentUid_Ram));
    EXPECT_EQ(error(), Qor_Error_Qor_NotSupported);
    bench.transfer->stallNext(0x28);
    clear();
    EXPECT_FALSE(bench.device->installBackupFirmware());
    EXPECT_EQ(error(), Qor_Error_Qor_NotSupported);
    EXPECT_TRUE(bench.device->installBackupFirmware());
    EXPECT_EQ(bench.device->getBakcupFirmwareName(), Qor_WString(L"Grendle Standalone"));

    // Without flash-id support only the processor's id; a short reply is no id.
    Bench<Qor_Parvo9B_BL> other;
    other.transfer->script(0x23, {{std::vector<uint8_t>(hardware.begin(), hardware.end() - 1)}});
    EXPECT_TRUE(other.device->getHwUids().empty());
    other.transfer->script(0x23, {{hardware}});
    const auto ids = other.device->getHwUids();
    ASSERT_EQ(ids.size(), 1u);
    EXPECT_EQ(ids.begin()->second.size(), 4u);
}

#include <random>

#include "fuzz/FirmwareImageFuzzOne.h"

namespace {

// The fuzz entry over random replies and over mutated firmware files.
TEST(OrbUsbBootloaderFuzz, RepliesAndFilesSurviveArbitraryBytes) {
    Qor_MasterObject::instance();
    std::mt19937 random(12);
    const auto good = Qor_FirmwareRegistry::buildImageFile({1, 2, 3}, {4, 5, 6, 7, 8});
    for (int round = 0; round < 200; ++round) {
        std::vector<uint8_t> input(random() % 400);
        for (auto& byte : input) byte = static_cast<uint8_t>(random());
        fuzzFirmwareImageOne(input.data(), input.size());
        auto file = good;
        file[random() % file.size()] = static_cast<uint8_t>(random());
        file.resize(file.size() - random() % 3);
        fuzzFirmwareImageOne(file.data(), file.size());
    }
    fuzzFirmwareImageOne(good.data(), good.size());
}

}  // namespace
