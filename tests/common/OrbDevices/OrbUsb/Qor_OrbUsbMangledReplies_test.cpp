#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <random>
#include <string>

#include "OrbDevices/OrbUsb/Services/Qor_OrbUsbVrFileManagerInterface.h"
#include "OrbDevices/Qor_OrbFatFsFileManagerInterface.h"
#include "support/Qor_FatImage.h"
#include "support/Qor_ToolRunner.h"
#include "support/ToolRun.h"
#include "support/Usb/MangledUsbTransfert.h"
#include "support/Usb/TestUsbModel.h"
#include "support/Usb/UsbStoragePeers.h"

// Whole writes into a device's memory, one reply of each mangled (fixed seeds): a write that
// fails says why, the device holds the old content or the new one, never a mix, and the same
// write done again succeeds.

namespace {

using Bytes = std::vector<uint8_t>;
using Mangle = MangledUsbTransfert::Mangle;

// The test model over a mangling connection, opened; one closed on an error gets its
// connection back, as the bus gives it on the device's return.
struct MangledDevice {
    class Model : public TestUsbModel {
    public:
        using Qor_OrbUsbDevice::setDeviceMemorySize;
        using TestUsbModel::TestUsbModel;
    };
    MangledDevice() {
        TestUsbModel::scriptAnswers(*transfer, 0x1A2B);
        device = new Model(transfer, nullptr);
        device->setDeviceMemorySize(1 << 20);
        opened = device->open(true);
    }
    ~MangledDevice() { Qor_Device::DeleteDeviceAndNull(device); }
    bool reopen() {
        if (device->isCommunicationOpen()) return true;
        if (!device->getUsbTransfert()) device->pSetUsbTransfer(transfer);
        return device->open(true);
    }
    std::shared_ptr<MangledUsbTransfert> transfer =
        std::make_shared<MangledUsbTransfert>(TestUsbModel::identityOf(0x1A2B, "5-1"));
    Model* device = nullptr;
    bool opened = false;
};

struct Round {
    Mangle mangle;
    unsigned at;
    uint32_t seed;
};

// Each round mangles one of the transfers a clean run makes, chosen with the mangle by a
// fixed seed.
void runRounds(unsigned rounds, unsigned transfers,
               const std::function<void(const Round&)>& round) {
    ASSERT_GT(transfers, 0u);
    std::mt19937 random(1234);
    for (unsigned r = 0; r < rounds; ++r) {
        const Round one{static_cast<Mangle>(1 + random() % (MangledUsbTransfert::MangleCount - 1)),
                        unsigned(random() % transfers), uint32_t(random())};
        SCOPED_TRACE("round " + std::to_string(r) + ", mangle " + std::to_string(int(one.mangle)) +
                     " at " + std::to_string(one.at));
        const auto start = std::chrono::steady_clock::now();
        round(one);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
        if (::testing::Test::HasFatalFailure()) return;
    }
}

// The transfers of a clean run of the operation.
unsigned transfersOf(MangledDevice& dev, const std::function<bool()>& operation) {
    dev.transfer->disarm();
    EXPECT_TRUE(operation()) << Qor_Object::getLastError();
    return dev.transfer->seen();
}

// The operation under the round's mangle, an earlier call's "disconnected" still on the
// thread: a failure has an error of its own.
bool mangled(MangledDevice& dev, const Round& round, const std::function<bool()>& operation) {
    dev.transfer->arm(round.mangle, round.at, round.seed);
    Qor_Object::setErrorD(Qor_Error_Qor_DeviceDisconnected, std::string());
    const bool ok = operation();
    const Qor_ErrorCode error = Qor_Object::getLastError();
    dev.transfer->disarm();
    if (!ok) {
        EXPECT_NE(error, Qor_Error_NoError);
        EXPECT_NE(error, Qor_Error_Qor_DeviceDisconnected);
    }
    return ok;
}

TEST(OrbUsbMangledReplies, FilesOfTheVendorRequestStore) {
    MangledDevice dev;
    ASSERT_TRUE(dev.opened);
    VrFileStorePeer peer(*dev.transfer);
    Qor_OrbUsbVrFileManagerInterface store(true, dev.device);
    const Bytes first = Qor_ToolRunner::randomBytes(1500, 7);
    unsigned n = 0;
    const unsigned transfers = transfersOf(dev, [&] { return store.writeFile("SHOW.BIN", first); });
    runRounds(300, transfers, [&](const Round& round) {
        const Bytes old = peer.files()["SHOW.BIN"];
        const Bytes next = Qor_ToolRunner::randomBytes(1500, 100 + n++);
        const bool ok = mangled(dev, round, [&] { return store.writeFile("SHOW.BIN", next); });
        const Bytes now = peer.files()["SHOW.BIN"];
        EXPECT_TRUE(ok ? now == next : now == old || now == next);
        ASSERT_TRUE(dev.reopen()) << Qor_Object::getLastError();
        if (!ok) {
            EXPECT_TRUE(store.writeFile("SHOW.BIN", next)) << Qor_Object::getLastError();
            EXPECT_EQ(peer.files()["SHOW.BIN"], next);
        }
    });
}

// The card's FAT volume through the vendor-request disk. Sector data carries no check of its
// own, so no round flips or repeats a sector. The card stays clean but for the clusters a cut
// write leaves, which nothing reaches.
TEST(OrbUsbMangledReplies, FilesOfTheCardVolume) {
    if (!Qor_FatImage::toolsPresent()) GTEST_SKIP() << "dosfstools missing";
    Qor_ToolRunner::TempDir temp;
    const std::string image = temp.file("card.img");
    ASSERT_TRUE(Qor_FatImage::make(image, 4, 12, 512));
    MangledDevice dev;
    ASSERT_TRUE(dev.opened);
    VrCardPeer peer(*dev.transfer, image);
    Qor_OrbFatFsFileManagerInterface store(dev.device, false);
    Bytes current = Qor_ToolRunner::randomBytes(3000, 3);
    unsigned n = 0;
    const unsigned transfers =
        transfersOf(dev, [&] { return store.writeFile("/SHOW.BIN", current); });
    runRounds(300, transfers, [&](const Round& round) {
        if (round.mangle == Mangle::Flip || round.mangle == Mangle::Stale) return;
        const Bytes next = Qor_ToolRunner::randomBytes(1000 + (n * 37) % 4000, 100 + n);
        ++n;
        const bool ok = mangled(dev, round, [&] { return store.writeFile("/SHOW.BIN", next); });
        ASSERT_TRUE(dev.reopen()) << Qor_Object::getLastError();
        std::vector<unsigned char> back;
        EXPECT_TRUE(store.readFile("/SHOW.BIN", back, false)) << Qor_Object::getLastError();
        const Bytes got(back.begin(), back.end());
        EXPECT_TRUE(ok ? got == next : got == current || got == next) << got.size();
        if (got != next) {
            EXPECT_TRUE(store.writeFile("/SHOW.BIN", next)) << Qor_Object::getLastError();
        }
        current = next;
        ASSERT_TRUE(store.unmount());
        std::string report;
        if (!Qor_FatImage::clean(image, &report)) {
            EXPECT_NE(report.find("unused cluster"), std::string::npos) << report;
            EXPECT_EQ(report.find("orrupt"), std::string::npos) << report;
            EXPECT_EQ(report.find("ross-linked"), std::string::npos) << report;
            // Lost clusters freed, so that the next round's check is its own.
            runTool("fsck.fat -a " + Qor_FatImage::quote(image) + " 2>&1");
        }
    });
}

}  // namespace
