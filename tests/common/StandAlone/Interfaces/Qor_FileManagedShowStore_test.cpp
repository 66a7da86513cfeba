#include "OrbDevices/Qor_FileManagedShowStore.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FatCardFiles.h"
#include "NsaFatDevice.h"
#include "Runtime/Qor_Object.h"
#include "ShowFolderCheck.h"
#include "support/Qor_FatImage.h"
#include "support/Qor_FileDisk.h"
#include "support/Qor_ToolRunner.h"
#include "support/ToolRun.h"

namespace {

using Bytes = std::vector<unsigned char>;

class ShowBeside : public testing::Test {
protected:
    void SetUp() override {
        if (!Qor_FatImage::toolsPresent()) GTEST_SKIP() << "dosfstools or mtools missing";
    }
    // The card: a FAT image of `kib` KiB with 512-byte clusters.
    void insert(uint32_t kib) {
        runTool("truncate -s " + std::to_string(kib) + "K " + Qor_FatImage::quote(card.image));
        bool ok = false;
        runTool("mkfs.fat -F 12 -S 512 -s 1 " + Qor_FatImage::quote(card.image) + " >/dev/null",
                &ok);
        ASSERT_TRUE(ok);
        disk = new Qor_FileDisk(card.image, 512);
        device.store = std::make_unique<Qor_OrbFatFsFileManagerInterface>(
            nullptr, disk, Qor_FileManagerInterface::FatFsNet, false);
    }
    ShowFolderCheck::Files folder() {
        device.store->unmount();
        return ShowFolderCheck::read(card.image, "Show1", card.temp.file("copy"));
    }
    void restore(const Bytes& image) {
        device.store->unmount();
        Qor_ToolRunner::writeFile(card.image, image);
    }

    // What the write said it left agrees with the card: the previous show, the new one, or
    // (told so) either of them whole; a write that succeeded left the new show and a card
    // fsck.fat finds clean.
    void expectToldAsLeft(bool written, const ShowFolderCheck::Files& old,
                          const ShowFolderCheck::Files& fresh) {
        using Left = Qor_NsaInterface::WriteLeft;
        const Left left = device.lastWriteLeft();
        const ShowFolderCheck::Files now = folder();
        const bool isOld = ShowFolderCheck::differences(now, old).empty();
        const bool isNew = ShowFolderCheck::differences(now, fresh).empty();
        EXPECT_NE(left, Qor_NsaInterface::WriteLeftNotTold);
        EXPECT_TRUE(isNew || (!written && left != Left::WriteLeftNewShow));
        EXPECT_TRUE(!written || left == Left::WriteLeftNewShow);
        EXPECT_TRUE(isOld || left != Left::WriteLeftPreviousShow);
        EXPECT_TRUE(isOld || isNew || left != Left::WriteLeftEitherShow);
        EXPECT_TRUE(isOld || isNew || left == Left::WriteLeftNoShow);
        std::string report;
        if (written) {
            EXPECT_TRUE(Qor_FatImage::clean(card.image, &report)) << report;
        } else {
            EXPECT_TRUE(ShowFolderCheck::sound(card.image, &report)) << report;
        }
    }
    // The next whole write puts the new show there and frees what the cut left: fsck.fat
    // finds the card clean.
    void expectNextWriteCleans(Qor_NsaShow& next, const ShowFolderCheck::Files& fresh) {
        device.store->unmount();
        ASSERT_TRUE(device.writeShow(next, "Show1", true)) << Qor_Object::getLastErrorDescription();
        EXPECT_EQ(ShowFolderCheck::differences(folder(), fresh), "");
        std::string report;
        EXPECT_TRUE(Qor_FatImage::clean(card.image, &report)) << report;
    }

    FatCardFiles card;
    Qor_FileDisk* disk = nullptr;  // owned by the store
    NsaFatDevice device;
};

// Every disk write of a Write All cut in turn: the card then plays the previous show or
// the new one, each whole with its conf.ini, never a mix; fsck.fat finds no damage beyond
// clusters that nothing uses (what any cut FAT write may leave).
TEST_F(ShowBeside, AWriteCutAtAnyDiskWriteLeavesThePreviousShowOrTheNewOneWhole) {
    insert(1024);
    ASSERT_TRUE(card.put("Show1/conf.ini", Bytes{'i', 'p', '=', '7'}));
    NsaShowPtr previous = makeNsaShow(24, 3, 40);
    ASSERT_TRUE(device.writeShow(*previous, "Show1", true))
        << Qor_Object::getLastErrorDescription();
    const ShowFolderCheck::Files old = folder();
    ASSERT_EQ(old.size(), 7u);  // three scenes, the map, Show.nsa, Triggers.nsa, conf.ini
    const Bytes before = Qor_ToolRunner::readFile(card.image);

    NsaShowPtr next = makeNsaShow(24, 2, 80);
    disk->resetCounters();
    ASSERT_TRUE(device.writeShow(*next, "Show1", true)) << Qor_Object::getLastErrorDescription();
    const uint64_t writes = disk->requests(Qor_FileDisk::Write);
    const ShowFolderCheck::Files fresh = folder();
    ASSERT_EQ(fresh.size(), 6u);
    ASSERT_EQ(fresh.at("conf.ini"), old.at("conf.ini"));
    ASSERT_GT(writes, 10u);

    // Cuts before, during and after the swap; after the swap the write fails all the same,
    // saying the new show is on the card.
    unsigned oldOnes = 0, newOnes = 0, failedAfterSwap = 0;
    for (uint64_t cut = 0; cut < writes; ++cut) {
        SCOPED_TRACE("cut after " + std::to_string(cut) + " of " + std::to_string(writes));
        restore(before);
        disk->cutAfter(Qor_FileDisk::Write, int64_t(cut));
        const bool written = device.writeShow(*next, "Show1", true);
        disk->cutAfter(Qor_FileDisk::Write, -1);
        EXPECT_FALSE(written);
        const ShowFolderCheck::Files now = folder();
        const std::string fromOld = ShowFolderCheck::differences(now, old);
        const std::string fromNew = ShowFolderCheck::differences(now, fresh);
        EXPECT_TRUE(fromOld.empty() || fromNew.empty()) << fromOld << " / " << fromNew;
        oldOnes += fromOld.empty();
        newOnes += fromNew.empty();
        failedAfterSwap += fromNew.empty() && !written;
        expectToldAsLeft(written, old, fresh);
        if (cut % 8 == 0 || (fromNew.empty() && cut % 2 == 0)) expectNextWriteCleans(*next, fresh);
    }
    EXPECT_GT(oldOnes, 0u);
    EXPECT_GT(newOnes, 0u);
    EXPECT_GT(failedAfterSwap, 0u);

    // What the last cut left beside the show goes with the next whole write.
    restore(before);
    disk->cutAfter(Qor_FileDisk::Write, int64_t(writes / 2));
    EXPECT_FALSE(device.writeShow(*next, "Show1", true));
    disk->cutAfter(Qor_FileDisk::Write, -1);
    device.store->unmount();
    ASSERT_TRUE(device.writeShow(*next, "Show1", true)) << Qor_Object::getLastErrorDescription();
    EXPECT_EQ(ShowFolderCheck::differences(folder(), fresh), "");
    EXPECT_FALSE(device.store->exists(Qor_FileManagedShowStore::StagingDirectory));
}

// One scene of `steps` steps of every channel, each unlike the one before: about 520 bytes
// a step; shows of another `seed` differ in every step.
NsaShowPtr wideShow(unsigned steps, unsigned seed = 0) {
    NsaShowPtr show = makeNsaShow(512, 1);
    for (unsigned s = 1; s < steps; ++s) {
        auto* step = new Qor_NsaStep(show.get());
        for (unsigned channel = 0; channel < 512; ++channel)
            step->setValue(channel, static_cast<unsigned char>(s * 7 + channel + seed));
        show->getScene(0)->addNsaStep(step);
    }
    return show;
}

// A show larger than the card, or than the room the card's other files leave it, is refused
// before the device is asked to erase anything, and says why.
TEST_F(ShowBeside, AShowThatCannotFitIsRefusedWithTheRoomItNeeds) {
    struct Case {
        const char* name;
        uint32_t cardKiB;
        unsigned previousSteps, steps;  // per scene, 512 channels each
        uint32_t otherKiB;              // a file of the card's beside the show
        const char* reason;
    };
    const Case cases[] = {
        {"a scene larger than a 64 KiB card", 64, 0, 200, 0, "KB, the device holds "},
        {"a show larger than a 2 MiB card over a working one", 2048, 200, 5000, 0,
         "KB, the device holds "},
        {"a show that fits the card but not what its other files leave", 2048, 200, 2400, 1400,
         "KB, the device has "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        device.store.reset();
        insert(c.cardKiB);
        ShowFolderCheck::Files old;
        if (c.previousSteps) {
            NsaShowPtr working = wideShow(c.previousSteps);
            ASSERT_TRUE(device.writeShow(*working, "Show1", true))
                << Qor_Object::getLastErrorDescription();
            old = folder();
        }
        if (c.otherKiB) {
            ASSERT_TRUE(card.put("other.bin", Bytes(c.otherKiB * 1024, 5)));
        }
        NsaShowPtr big = wideShow(c.steps);
        const int erases = device.erases;
        ProgressLog progress;
        device.addCallBackOnProgress(&progress);
        Qor_Object::setErrorD(Qor_Error_NoError, "");
        EXPECT_FALSE(device.writeShow(*big, "Show1", true));
        device.removeCallBackOnProgress(&progress);
        EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_DEVICE_NoSpaceLeftOnDevice);
        const std::string message = Qor_Object::getLastErrorDescription();
        EXPECT_NE(message.find("the show needs "), std::string::npos) << message;
        EXPECT_NE(message.find(c.reason), std::string::npos) << message;
        EXPECT_EQ(device.erases, erases);
        EXPECT_TRUE(progress.notices.empty());
        EXPECT_EQ(ShowFolderCheck::differences(folder(), old), "");
    }
}

// A show that fits the card but not beside the show on it takes its place the way it did
// before the write beside: the previous show is erased first, then the new one written.
TEST_F(ShowBeside, AShowWithoutRoomBesideTheCardsShowIsWrittenAfterItsErase) {
    const Bytes conf{'i', 'p', '=', '9'};
    NsaShowPtr next = wideShow(2400, 3);
    // The new show on an empty card of the same size: what the card must hold after.
    insert(2048);
    ASSERT_TRUE(card.put("Show1/conf.ini", conf));
    ASSERT_TRUE(device.writeShow(*next, "Show1", true)) << Qor_Object::getLastErrorDescription();
    const ShowFolderCheck::Files fresh = folder();
    ASSERT_EQ(fresh.size(), 5u);  // the scene, the map, Show.nsa, Triggers.nsa, conf.ini

    device.store.reset();
    insert(2048);
    ASSERT_TRUE(card.put("Show1/conf.ini", conf));
    NsaShowPtr previous = wideShow(2400);
    ASSERT_TRUE(device.writeShow(*previous, "Show1", true))
        << Qor_Object::getLastErrorDescription();
    ASSERT_NE(ShowFolderCheck::differences(folder(), fresh), "");
    // No room for the new show beside the previous one.
    uint64_t showBytes = 0;
    for (const auto& file : fresh) showBytes += file.second.size();
    bool counted = false;
    ASSERT_LT(device.store->getFreeBytesCount(&counted), showBytes);
    ASSERT_TRUE(counted);
    const int erases = device.erases;
    ASSERT_TRUE(device.writeShow(*next, "Show1", true)) << Qor_Object::getLastErrorDescription();
    EXPECT_EQ(device.erases, erases + 1);
    EXPECT_EQ(ShowFolderCheck::differences(folder(), fresh), "");
    EXPECT_FALSE(device.store->exists(Qor_FileManagedShowStore::StagingDirectory));
    device.store->unmount();
    std::string report;
    EXPECT_TRUE(Qor_FatImage::clean(card.image, &report)) << report;
}

// Only a card without room for both shows can lose its show to a cut: there the previous
// show is erased before the new one is written, so a cut after the erase leaves neither
// whole. Before the erase the card keeps its show; the card is sound after any cut, and
// the next whole write puts the new show there with the kept conf.ini.
TEST_F(ShowBeside, OnlyACardWithoutRoomForBothShowsLosesItsShowToACut) {
    insert(128);
    ASSERT_TRUE(card.put("Show1/conf.ini", Bytes{'i', 'p', '=', '4'}));
    NsaShowPtr previous = wideShow(128);
    ASSERT_TRUE(device.writeShow(*previous, "Show1", true))
        << Qor_Object::getLastErrorDescription();
    const ShowFolderCheck::Files old = folder();
    const Bytes before = Qor_ToolRunner::readFile(card.image);

    NsaShowPtr next = wideShow(128, 1);
    const int erases = device.erases;
    disk->resetCounters();
    ASSERT_TRUE(device.writeShow(*next, "Show1", true)) << Qor_Object::getLastErrorDescription();
    ASSERT_EQ(device.erases, erases + 1);
    const uint64_t writes = disk->requests(Qor_FileDisk::Write);
    const ShowFolderCheck::Files fresh = folder();
    ASSERT_EQ(fresh.at("conf.ini"), old.at("conf.ini"));

    unsigned oldOnes = 0, lost = 0;
    for (uint64_t cut = 0; cut < writes; ++cut) {
        SCOPED_TRACE("cut after " + std::to_string(cut) + " of " + std::to_string(writes));
        restore(before);
        disk->cutAfter(Qor_FileDisk::Write, int64_t(cut));
        const bool written = device.writeShow(*next, "Show1", true);
        disk->cutAfter(Qor_FileDisk::Write, -1);
        const ShowFolderCheck::Files now = folder();
        const bool isOld = ShowFolderCheck::differences(now, old).empty();
        const bool isNew = ShowFolderCheck::differences(now, fresh).empty();
        EXPECT_TRUE(isNew || !written);
        oldOnes += isOld;
        lost += !isOld && !isNew;
        expectToldAsLeft(written, old, fresh);
        if (cut % 16 == 0) expectNextWriteCleans(*next, fresh);
    }
    EXPECT_GT(oldOnes, 0u);
    EXPECT_GT(lost, 0u);

    restore(before);
    disk->cutAfter(Qor_FileDisk::Write, int64_t(writes / 2));
    EXPECT_FALSE(device.writeShow(*next, "Show1", true));
    disk->cutAfter(Qor_FileDisk::Write, -1);
    device.store->unmount();
    ASSERT_TRUE(device.writeShow(*next, "Show1", true)) << Qor_Object::getLastErrorDescription();
    EXPECT_EQ(ShowFolderCheck::differences(folder(), fresh), "");
}

// Asked before a write, the room a show would take touches nothing: beside the previous show
// on a card with room for both, only once it is erased on a tight one. A write not allowed to
// erase first is refused there, the card unchanged to the byte, until it is allowed. What an
// interrupted write left beside the show counts as free, so a card with room for both is not
// taken for a tight one.
TEST_F(ShowBeside, TheRoomIsToldBeforeAnythingIsTouchedAndAnEraseFirstWaitsForLeave) {
    struct Case {
        const char* name;
        uint32_t cardKiB;
        unsigned steps;
        bool cutBefore;  // a cut write left its folder beside the show
        Qor_NsaInterface::ShowRoom room;
    };
    const Case cases[] = {
        {"a roomy card", 1024, 40, false, Qor_NsaInterface::ShowRoomBeside},
        {"a roomy card a cut write left its folder on", 1024, 40, true,
         Qor_NsaInterface::ShowRoomBeside},
        {"a tight card", 128, 128, false, Qor_NsaInterface::ShowRoomOnlyOnceErased},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        device.store.reset();
        insert(c.cardKiB);
        ASSERT_TRUE(card.put("Show1/conf.ini", Bytes{'i', 'p', '=', '2'}));
        NsaShowPtr previous = wideShow(c.steps);
        ASSERT_TRUE(device.writeShow(*previous, "Show1", true))
            << Qor_Object::getLastErrorDescription();
        const ShowFolderCheck::Files old = folder();
        NsaShowPtr next = wideShow(c.steps, 1);
        if (c.cutBefore) {
            disk->resetCounters();
            disk->cutAfter(Qor_FileDisk::Write, 30);
            EXPECT_FALSE(device.writeShow(*next, "Show1", true));
            disk->cutAfter(Qor_FileDisk::Write, -1);
            device.store->unmount();
            ASSERT_EQ(ShowFolderCheck::differences(folder(), old), "");
        }
        const Bytes before = Qor_ToolRunner::readFile(card.image);
        const int erases = device.erases;
        disk->resetCounters();
        EXPECT_EQ(device.showRoom(*next, "Show1"), c.room) << Qor_Object::getLastErrorDescription();
        device.setEraseFirstAllowed(false);
        const bool written = device.writeShow(*next, "Show1", true);
        device.setEraseFirstAllowed(true);
        if (c.room == Qor_NsaInterface::ShowRoomOnlyOnceErased) {
            EXPECT_FALSE(written);
            EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_DEVICE_NoSpaceLeftOnDevice);
            EXPECT_NE(Qor_Object::getLastErrorDescription().find("only once the previous show"),
                      std::string::npos)
                << Qor_Object::getLastErrorDescription();
            EXPECT_EQ(device.lastWriteLeft(), Qor_NsaInterface::WriteLeftPreviousShow);
            EXPECT_EQ(disk->requests(Qor_FileDisk::Write), 0u);
            EXPECT_EQ(device.erases, erases);
            device.store->unmount();
            EXPECT_TRUE(Qor_ToolRunner::readFile(card.image) == before);
            ASSERT_TRUE(device.writeShow(*next, "Show1", true))
                << Qor_Object::getLastErrorDescription();
        } else {
            EXPECT_TRUE(written) << Qor_Object::getLastErrorDescription();
        }
        EXPECT_EQ(device.lastWriteLeft(), Qor_NsaInterface::WriteLeftNewShow);
        EXPECT_NE(ShowFolderCheck::differences(folder(), old), "");
        std::string report;
        EXPECT_TRUE(Qor_FatImage::clean(card.image, &report)) << report;
    }
}

}  // namespace
