// Drives of a device with several stores, and what a drive change does to them.
#include "Interfaces/Qor_MultiDriveInterface.h"

#include <gtest/gtest.h>

#include <memory>

#include "OrbDevices/Qor_OrbFatFsFileManagerInterface.h"
#include "Runtime/Qor_Object.h"
#include "support/Qor_FatImage.h"
#include "support/Qor_FileDisk.h"
#include "support/Qor_ToolRunner.h"
#include "support/TestDevice.h"

using Bytes = std::vector<unsigned char>;

namespace {

// Puts two formatted FAT stores, each over its own file-backed disk, behind one device and works
// them through the multi-drive interface. A drive index is looked up in the list of stores given
// to the device. A drive report goes in through emitChangeDriveReceived and comes out in two
// places: in the store's availability and kept status, and at the registered listeners. The swap
// test needs the image exchanged first and reported after, since the report is what makes the
// store drop what it remembers of the old card.
class Drives : public Qor_MultiDriveInterface {
public:
    using Qor_MultiDriveInterface::Qor_MultiDriveInterface;
    Qor_WString getDriveName(uint64_t drive) const override {
        return Qor_WString(drive == 0 ? L"Internal" : L"Card");
    }
};

class Changes : public Qor_MultiDriveInterface::ChangeDriveListener {
public:
    explicit Changes(std::vector<std::pair<int, int>>* log, int id) : _log(log), _id(id) {}
    void onDriveChanged(bool available, uint8_t drive) override {
        // Packs both arguments into one number: a drive present is its index, a drive gone is
        // -index - 1. Drive 0 gone is then -1 and stays distinct from drive 0 present, which is 0.
        _log->push_back({_id, available ? int(drive) : -int(drive) - 1});
    }

private:
    std::vector<std::pair<int, int>>* _log;
    int _id;
};

class MultiDrive : public testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < 2; ++i) {
            images[i] = temp.file("drive" + std::to_string(i) + ".img");
            ASSERT_TRUE(Qor_FatImage::blank(images[i], 4));
            // The store takes the disk over and destroys it with itself; this pointer is for
            // reading counters and swapping images while the store lives.
            disks[i] = new Qor_FileDisk(images[i], 512);
            stores[i] = std::make_unique<Qor_OrbFatFsFileManagerInterface>(
                nullptr, disks[i], Qor_FileManagerInterface::FatFsNet, true);
            ASSERT_TRUE(stores[i]->formatMemory());
        }
        // The position in this list is the drive number. The device gets bare pointers, and the
        // fixture keeps the ownership.
        device.setFileManagerInterface({stores[0].get(), stores[1].get()});
    }

    Qor_ToolRunner::TempDir temp;
    std::string images[2];
    Qor_FileDisk* disks[2] = {};
    // Declared before the device and the drives, so the stores are destroyed after both of them.
    std::unique_ptr<Qor_OrbFatFsFileManagerInterface> stores[2];
    TestDevice device{"multi"};
    Drives drives{&device};
};

TEST_F(MultiDrive, DrivesByIndex) {
    EXPECT_EQ(drives.getDriveCount(), 2u);
    EXPECT_EQ(drives.getDriveInterface(0), stores[0].get());
    EXPECT_EQ(drives.getDriveInterface(1), stores[1].get());
    // 2 equals the drive count and is the first index out of range.
    for (uint64_t index : {2u, 3u}) {
        EXPECT_EQ(drives.getDriveInterface(index), nullptr);
        EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_OutOfBoundsParameter);
    }
    TestDevice bare("bare");
    // A device without any stores gives a different error from an index that is too high.
    Drives none(&bare);
    EXPECT_EQ(none.getDriveInterface(0), nullptr);
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_InternalError);
    EXPECT_EQ(drives.getInterfaceName(), "MultiDrive");
    EXPECT_EQ(drives.getInterfaceType(), Qor_InterfaceType_MultiDrive);
}

TEST_F(MultiDrive, AReportSetsAvailabilityAndTellsListenersInOrder) {
    std::vector<std::pair<int, int>> log;
    Changes first(&log, 1), second(&log, 2);
    drives.addChangeDriveListener(&first);
    // A null listener is passed over: the log below shows just the two real ones.
    drives.addChangeDriveListener(nullptr);
    drives.addChangeDriveListener(&second);
    // Taken as a baseline, since the setup may have asked for the status already.
    const uint64_t statusBefore = disks[1]->requests(Qor_FileDisk::Status);

    drives.emitChangeDriveReceived(0, 1);
    bool available = true;
    ASSERT_TRUE(stores[1]->isAvailable(available));
    EXPECT_FALSE(available);
    // This store would normally ask its disk, but the report itself supplied the answer.
    EXPECT_EQ(disks[1]->mediumRequests(), 0u);
    // -2 stands for drive 1 gone: -1 - 1.
    EXPECT_EQ(log, (std::vector<std::pair<int, int>>{{1, -2}, {2, -2}}));
    // The next status read asks the device again.
    disks[1]->diskStatus();
    EXPECT_EQ(disks[1]->requests(Qor_FileDisk::Status), statusBefore + 1);

    // A drive the device does not have is ignored.
    drives.emitChangeDriveReceived(1, 7);
    EXPECT_EQ(log.size(), 2u);
    drives.removeChangeDriveListener(&first);
    drives.emitChangeDriveReceived(1, 0);
    // The listener left is told once, and 0 means drive 0 is present again.
    EXPECT_EQ(log.back(), (std::pair<int, int>{2, 0}));
}

TEST_F(MultiDrive, ASwappedCardIsReadAfreshAndNeverGetsTheOldFat) {
    ASSERT_TRUE(stores[0]->writeFile("old.txt", Bytes{'o'}));
    // Another card, prepared elsewhere.
    const std::string other = temp.file("other.img");
    ASSERT_TRUE(Qor_FatImage::blank(other, 4));
    {
        // The block destroys this store and its disk before the image goes into drive 0.
        Qor_OrbFatFsFileManagerInterface writer(nullptr, new Qor_FileDisk(other, 512),
                                                Qor_FileManagerInterface::FatFsNet, false);
        ASSERT_TRUE(writer.formatMemory());
        for (int i = 0; i < 20; ++i)
            ASSERT_TRUE(writer.writeFile(std::string("n").append(std::to_string(i)) + ".txt",
                                         Bytes(3000, 'n')));
    }
    // The card is swapped, and the device reports the drive out and in again.
    ASSERT_TRUE(disks[0]->swapImage(other));
    // A store that kept the old FAT would take the clusters of the n files for free and could put
    // after.txt on top of them.
    drives.emitChangeDriveReceived(0, 0);
    drives.emitChangeDriveReceived(1, 0);
    EXPECT_FALSE(stores[0]->exists("old.txt"));
    ASSERT_TRUE(stores[0]->writeFile("after.txt", Bytes(5000, 'a')));
    EXPECT_TRUE(stores[0]->isFile("n19.txt"));

    // A store of its own over the same image starts with empty caches, so it sees what really
    // reached the card.
    Qor_OrbFatFsFileManagerInterface check(nullptr, new Qor_FileDisk(other, 512),
                                           Qor_FileManagerInterface::FatFsNet, false);
    for (int i = 0; i < 20; ++i) {
        Bytes content;
        ASSERT_TRUE(
            check.readFile(std::string("n").append(std::to_string(i)) + ".txt", content, false))
            << i;
        EXPECT_EQ(content, Bytes(3000, 'n'));
    }
    EXPECT_TRUE(check.isFile("after.txt"));
    // The outside check runs where its tools are installed. Its last argument is the byte offset
    // of the volume: 64 KiB is sector 128 of 512 bytes.
    if (Qor_FatImage::toolsPresent()) {
        std::string report;
        EXPECT_TRUE(Qor_FatImage::clean(other, &report, 64 * 1024)) << report;
    }
}

}  // namespace
