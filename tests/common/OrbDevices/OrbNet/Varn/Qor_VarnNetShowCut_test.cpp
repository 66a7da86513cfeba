#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "ObjectModel/Qor_Qorstack.h"
#include "OrbDevices/Qor_OrbFatFsFileManagerInterface.h"
#include "VarnNetFixture.h"
#include "common/StandAlone/Interfaces/NsaFatDevice.h"
#include "common/StandAlone/Interfaces/ShowFolderCheck.h"

// Write All on a Varn's SD card with the card losing power after each of the write's disk
// writes in turn: the card then holds the show it had or the new one, each whole.
class VarnNetShowCut : public VarnNetFixture {
protected:
    uint64_t diskWrites() {
        const std::string answer = emulator->command("disk-writes");
        return answer.rfind("ok ", 0) == 0 ? std::stoull(answer.substr(3)) : 0;
    }
    ShowFolderCheck::Files folder(Qor_OrbFatFsFileManagerInterface& store) {
        store.unmount();
        return ShowFolderCheck::read(card, "Show1", temp.file("copy"));
    }
    // The show on the card before a cut write.
    static NsaShowPtr previous() { return makeNsaShow(24, 3, 40); }
    // That show written and read back.
    ShowFolderCheck::Files writePrevious() {
        EXPECT_TRUE(nsa->writeShow(*previous(), "Show1", true))
            << Qor_Object::getLastErrorDescription();
        return folder(*store);
    }
    // The new show written whole: the disk writes it took and the files it left.
    uint64_t writeWhole(Qor_NsaShow& next, ShowFolderCheck::Files& fresh) {
        const uint64_t start = diskWrites();
        EXPECT_TRUE(nsa->writeShow(next, "Show1", true)) << Qor_Object::getLastErrorDescription();
        const uint64_t writes = diskWrites() - start;
        fresh = folder(*store);
        return writes;
    }
    // The emulated Varn 1A found, opened, with its NSA interface and its card's store.
    void openVarn() {
        startVarn("Varn__1A");
        ASSERT_TRUE(emulator->waitReady());
        Qor_Qorstack::getInstance()->setSoftware(static_cast<Qor_SoftwareCode>(2), "Plendra",
                                                 Qor_Qorstack::StandardSoftwareProfile());
        ASSERT_EQ(1u, enumerateQuickly(600)) << errorLines() << emulator->errors();
        device = listedVarn<Qor_Varn1ANet>();
        ASSERT_NE(device, nullptr);
        ASSERT_TRUE(device->open(true)) << Qor_Object::getLastErrorDescription();
        nsa = dynamic_cast<Qor_NsaInterface*>(device->getInterface(Qor_InterfaceType_Nsa));
        store = dynamic_cast<Qor_OrbFatFsFileManagerInterface*>(
            device->getInterface(Qor_InterfaceType_FileManager));
        ASSERT_NE(nsa, nullptr);
        ASSERT_NE(store, nullptr);
    }

    Qor_Varn1ANet* device = nullptr;
    Qor_NsaInterface* nsa = nullptr;
    Qor_OrbFatFsFileManagerInterface* store = nullptr;
};

TEST_F(VarnNetShowCut, AWriteAllCutAtEveryDiskWriteLeavesTheCardsShowOrTheNewOneWhole) {
    openVarn();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(store->writeFile("Show1/conf.ini", std::vector<unsigned char>{'d', '=', '1'}));

    const ShowFolderCheck::Files old = writePrevious();
    ASSERT_EQ(old.size(), 7u);
    const Qor_ToolRunner::Bytes before = Qor_ToolRunner::readFile(card);

    NsaShowPtr next = makeNsaShow(24, 2, 80);
    ShowFolderCheck::Files fresh;
    const uint64_t writes = writeWhole(*next, fresh);
    ASSERT_EQ(fresh.size(), 6u);
    ASSERT_GT(writes, 10u);

    unsigned oldOnes = 0, newOnes = 0;
    for (uint64_t cut = 0; cut < writes; ++cut) {
        SCOPED_TRACE("cut after " + std::to_string(cut) + " of " + std::to_string(writes));
        store->unmount();
        Qor_ToolRunner::writeFile(card, before);
        ASSERT_EQ("ok", emulator->command("disk-cut " + std::to_string(cut)));
        const bool written = nsa->writeShow(*next, "Show1", true);
        // The card stopped answering: the write says it was the card, a cut before its first
        // write included (no store answered then).
        if (!written) {
            EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_fatFS_DiskError)
                << Qor_Object::getLastErrorDescription();
        }
        ASSERT_EQ("ok", emulator->command("disk-cut clear"));
        const ShowFolderCheck::Files now = folder(*store);
        const std::string fromOld = ShowFolderCheck::differences(now, old);
        const std::string fromNew = ShowFolderCheck::differences(now, fresh);
        EXPECT_TRUE(fromOld.empty() || fromNew.empty()) << fromOld << " / " << fromNew;
        // Cut after the swap too, the write is not a success; it tells which show is there
        // (either, when the swap's own write went unconfirmed).
        EXPECT_FALSE(written);
        const Qor_NsaInterface::WriteLeft left = nsa->lastWriteLeft();
        EXPECT_TRUE(left == Qor_NsaInterface::WriteLeftEitherShow ||
                    left == (fromNew.empty() ? Qor_NsaInterface::WriteLeftNewShow
                                             : Qor_NsaInterface::WriteLeftPreviousShow))
            << int(left);
        oldOnes += fromOld.empty();
        newOnes += fromNew.empty();
        std::string report;
        EXPECT_TRUE(ShowFolderCheck::sound(card, &report)) << report;
        ASSERT_EQ(Qor_DeviceState_Open, device->getDeviceState());
    }
    EXPECT_GT(oldOnes, 0u);
    EXPECT_GT(newOnes, 0u);
    device->close(Qor_DeviceState_Closed, Qor_Error_NoError);
}

// The device's connections dropped in the middle of Write All: the link is rebuilt from
// inside a disk request, whose store lives on; the write fails with an error and the card
// still holds the show it had.
TEST_F(VarnNetShowCut, ADeviceGoneMidWriteLeavesTheCardsShowAndSaysSo) {
    openVarn();
    if (HasFatalFailure()) return;
    const ShowFolderCheck::Files old = writePrevious();
    // Gone once the new show's files are on their way.
    struct Gone : Qor_DmxComputedStandAloneInterface::CallBackOnProgress {
        void OnStandAloneWritingProgress(const Qor_Device*, uint32_t, uint32_t,
                                         const Qor_WString& text) override {
            if (done || std::wstring(text).find(L"Writing show_map.xml") == std::wstring::npos)
                return;
            done = true;
            emulator->commandOk("drop");
        }
        void OnStandAloneReadingProgress(const Qor_Device*, uint32_t, uint32_t,
                                         const Qor_WString&) override {}
        OrbNetEmulatorProcess* emulator = nullptr;
        bool done = false;
    } gone;
    gone.emulator = emulator.get();
    nsa->addCallBackOnProgress(&gone);
    NsaShowPtr next = makeNsaShow(24, 2, 80);
    Qor_Object::setErrorD(Qor_Error_NoError, std::string());
    EXPECT_FALSE(nsa->writeShow(*next, "Show1", true));
    EXPECT_NE(Qor_Object::getLastError(), Qor_Error_NoError);
    EXPECT_TRUE(gone.done);
    nsa->removeCallBackOnProgress(&gone);
    device->close(Qor_DeviceState_Closed, Qor_Error_NoError);
    EXPECT_EQ(
        ShowFolderCheck::differences(ShowFolderCheck::read(card, "Show1", temp.file("copy")), old),
        "");
}

// The card stops answering at Write All's first, a middle and its last disk write (the write
// lands, its answer never comes), or answers a middle one with another request's stamp: the
// write fails within the waits of the requests it made, the card holds the show it had or
// the new one whole, and the next Write All, with the store as the cut left it, writes the
// new show whole.
TEST_F(VarnNetShowCut, ACardThatStopsAnsweringOrForgesAStampLeavesAShowWholeAndTheRetryWrites) {
    openVarn();
    if (HasFatalFailure()) return;
    const ShowFolderCheck::Files old = writePrevious();
    const Qor_ToolRunner::Bytes before = Qor_ToolRunner::readFile(card);
    NsaShowPtr next = makeNsaShow(24, 2, 80);
    ShowFolderCheck::Files fresh;
    const uint64_t writes = writeWhole(*next, fresh);
    ASSERT_GT(writes, 10u);

    struct Cut {
        const char* when;
        std::string fault;
    };
    const std::string middle = " skip=" + std::to_string(writes / 2);
    const Cut cuts[] = {
        {"silent at the first write", "silence op=263 count=1"},
        {"silent at a middle write", "silence op=263 count=1" + middle},
        {"silent at the last write", "silence op=263 count=1 skip=" + std::to_string(writes - 1)},
        {"a middle write answered with another stamp", "wrong-stamp op=263 count=1" + middle},
    };
    for (const Cut& cut : cuts) {
        SCOPED_TRACE(cut.when);
        if (device->getDeviceState() != Qor_DeviceState_Open) {
            ASSERT_TRUE(device->open(true)) << Qor_Object::getLastErrorDescription();
        }
        store->unmount();
        Qor_ToolRunner::writeFile(card, before);
        ASSERT_TRUE(emulator->commandOk("fault " + cut.fault));
        const auto begun = std::chrono::steady_clock::now();
        EXPECT_FALSE(nsa->writeShow(*next, "Show1", true));
        EXPECT_NE(Qor_Object::getLastError(), Qor_Error_NoError);
        // One unanswered request's 10 s, not one for each request left.
        EXPECT_LT(std::chrono::steady_clock::now() - begun, std::chrono::seconds(40));
        ASSERT_TRUE(emulator->commandOk("clear"));
        const ShowFolderCheck::Files now = ShowFolderCheck::read(card, "Show1", temp.file("copy"));
        const std::string fromOld = ShowFolderCheck::differences(now, old);
        const std::string fromNew = ShowFolderCheck::differences(now, fresh);
        EXPECT_TRUE(fromOld.empty() || fromNew.empty()) << fromOld << " / " << fromNew;

        if (device->getDeviceState() != Qor_DeviceState_Open) {
            ASSERT_TRUE(device->open(true)) << Qor_Object::getLastErrorDescription();
        }
        ASSERT_TRUE(nsa->writeShow(*next, "Show1", true)) << Qor_Object::getLastErrorDescription();
        EXPECT_EQ(ShowFolderCheck::differences(folder(*store), fresh), "");
        std::string report;
        EXPECT_TRUE(ShowFolderCheck::sound(card, &report)) << report;
    }
    device->close(Qor_DeviceState_Closed, Qor_Error_NoError);
}

// Write All while the device's command connection carries a flood of disk-write answers to
// requests never sent (stamps no request had, each saying the sector was written): the card's
// own answers are still taken behind them, so the write is done, well within one request's
// wait, and leaves the new show whole; a card refusing every write is told failed however
// many such answers come, and holds the show it had.
TEST_F(VarnNetShowCut, AFloodOfForgedDiskAnswersIsNoAcknowledgement) {
    openVarn();
    if (HasFatalFailure()) return;
    NsaShowPtr next = makeNsaShow(24, 2, 80);
    ShowFolderCheck::Files fresh;
    ASSERT_GT(writeWhole(*next, fresh), 10u);
    const ShowFolderCheck::Files old = writePrevious();
    ASSERT_NE(ShowFolderCheck::differences(old, fresh), "");

    // One burst: answers of the card's drive, each written with status 0.
    Qor_ToolRunner::Bytes burst;
    for (uint32_t n = 0; n < 5; ++n) {
        Qor_ToolRunner::Bytes frame(36, 0);
        std::memcpy(frame.data(), "Varn__1A", 8);
        frame[8] = 263 & 0xFF;
        frame[9] = 263 >> 8;
        for (int b = 0; b < 8; ++b) frame[10 + b] = uint8_t(0xA0 + b + n);
        frame[18] = 1;
        frame[20] = 36;
        frame[22] = 1;
        frame[23] = uint8_t(n);
        frame[29] = 0x02;  // 512-byte sectors
        burst.insert(burst.end(), frame.begin(), frame.end());
    }
    const std::string command = "tcp-send " + Qor_ToolRunner::toHex(burst);
    std::atomic<bool> flooding{false};
    std::atomic<unsigned> bursts{0};
    struct Flooded {
        bool flooded = false;  // the flood was under way when the write began
        bool written = false;
        std::chrono::steady_clock::duration took{};
        std::string why;
    };
    // A write begun once the flood is under way; the flood lasts until the write ends.
    const auto underFlood = [&](Qor_NsaShow& show) {
        flooding = true;
        const unsigned start = bursts;
        std::thread flooder([&] {
            while (flooding)
                if (emulator->command(command).rfind("ok ", 0) == 0) ++bursts;
        });
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (bursts < start + 10 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        Flooded result;
        result.flooded = bursts >= start + 10;
        const auto begun = std::chrono::steady_clock::now();
        result.written = nsa->writeShow(show, "Show1", true);
        result.took = std::chrono::steady_clock::now() - begun;
        result.why = Qor_Object::getLastErrorDescription();
        flooding = false;
        flooder.join();
        return result;
    };
    const Flooded first = underFlood(*next);
    // The card made to refuse with no flood queued before the command, then flooded again.
    // The refused show is a third one: the card holds the old show or the new one, and a show
    // it already holds would need no write to be refused.
    const std::string refusing = emulator->command("fault status op=263 param=3", 20000);
    const Flooded refused = underFlood(*makeNsaShow(24, 4, 60));
    EXPECT_TRUE(first.flooded);
    EXPECT_TRUE(first.written) << first.why;
    // Unflooded a write takes a second at most; behind the flood the card's answers left its
    // reads waiting out their 5 s, one after another, and the write failed after half a minute.
    EXPECT_LT(first.took, std::chrono::seconds(15));
    EXPECT_EQ(refusing.rfind("ok", 0), 0u) << refusing;
    EXPECT_TRUE(refused.flooded);
    EXPECT_FALSE(refused.written);
    EXPECT_LT(refused.took, std::chrono::seconds(15));
    ASSERT_TRUE(emulator->commandOk("clear"));
    const ShowFolderCheck::Files now = ShowFolderCheck::read(card, "Show1", temp.file("copy"));
    const std::string fromOld = ShowFolderCheck::differences(now, old);
    const std::string fromNew = ShowFolderCheck::differences(now, fresh);
    EXPECT_TRUE(fromOld.empty() || fromNew.empty()) << fromOld << " / " << fromNew;
    EXPECT_TRUE(!first.written || fromNew.empty()) << fromNew;
    device->close(Qor_DeviceState_Closed, Qor_Error_NoError);
}
