/*
 * Writes NSA and computed shows through a device onto a FAT card image, then inspects the card
 * with tools outside the library. The NsaFatWrite fixture makes an image for each test, opens a
 * disk and a file manager on it and gives both to a CardDevice, which can make an erase or the
 * following writes fail. A test usually puts files on the card, calls writeShow, calls flush and
 * then looks at the files, while the progress log tells which stages ran and in what order. The
 * last test needs no card and checks the errors of a device without a store.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "FatCardFiles.h"
#include "NsaFatDevice.h"
#include "Runtime/Qor_Object.h"
#include "ShowFolderCheck.h"
#include "StandAlone/Qor_CsaShow.h"
#include "StandAlone/Qor_CsaStep.h"
#include "StandAlone/Qor_MemoryWriter.h"
#include "support/Qor_FatImage.h"
#include "support/Qor_FileDisk.h"
#include "support/Qor_ToolRunner.h"
#include "support/ToolRun.h"

namespace {

using Bytes = std::vector<unsigned char>;

// The card's writes can be made to fail from the moment the previous show is erased, and
// the erase can be made to stop halfway, after the configuration file is gone.
class CardDevice : public NsaFatDevice {
public:
    // The write erases between saving conf.ini and restoring it, so failures armed here strike the
    // restore first. The halfway branch counts the erase itself because it returns before reaching
    // the base method.
    bool eraseShow() override {
        if (eraseHalfway) {
            ++erases;
            store->eraseFile("Show1/conf.ini");
            return false;
        }
        const bool erased = NsaFatDevice::eraseShow();
        // Armed only after the erase has succeeded; otherwise the erase's own disk writes would
        // use up the failures.
        if (erased && failWritesAfterErase)
            disk->failNext(Qor_FileDisk::Write, failWritesAfterErase);
        return erased;
    }
    // Borrowed from the store. It must be set before failWritesAfterErase is, because eraseShow
    // then dereferences it.
    Qor_FileDisk* disk = nullptr;
    // How many disk writes fail after an erase: 1 spoils a single attempt, 1000 outlasts the
    // retries, 0 arms nothing.
    int failWritesAfterErase = 0;
    bool eraseHalfway = false;
};

// Member order matters here: card comes first because temp and image refer into it, and since
// destruction runs backwards the device and its store go before the card's files.
class NsaFatWrite : public testing::Test {
protected:
    void SetUp() override {
        if (!Qor_FatImage::toolsPresent()) GTEST_SKIP() << "dosfstools or mtools missing";
        // The image must exist before the disk opens it, and both are given the same 512.
        ASSERT_TRUE(Qor_FatImage::make(image, 16, 16, 512));
        disk = new Qor_FileDisk(image, 512);
        device.store = std::make_unique<Qor_OrbFatFsFileManagerInterface>(
            nullptr, disk, Qor_FileManagerInterface::FatFsNet, false);
        device.disk = disk;
        device.addCallBackOnProgress(&progress);
    }
    // The log is declared after the device and so is destroyed before it; unregistering here keeps
    // the device from holding a pointer to a dead listener.
    void TearDown() override { device.removeCallBackOnProgress(&progress); }

    // A failed ASSERT leaves this helper only; the calling test carries on with the failure
    // recorded.
    void put(const std::string& path, const Bytes& content) {
        ASSERT_TRUE(card.put(path, content)) << path;
    }
    Bytes get(const std::string& path, bool* found = nullptr) { return card.get(path, found); }
    bool exists(const std::string& path) { return card.exists(path); }
    // Unmounts so that mtools sees everything the library wrote.
    void flush() { device.store->unmount(); }

    FatCardFiles card;
    Qor_ToolRunner::TempDir& temp = card.temp;
    std::string& image = card.image;
    Qor_FileDisk* disk = nullptr;  // owned by the store
    CardDevice device;
    ProgressLog progress;
};

TEST_F(NsaFatWrite, ShowFilesLandOnTheCardByteForByteAndConfIniIsKept) {
    const Bytes conf{'[', 'n', 'e', 't', ']', '\n', 'i', 'p', '=', '1', '\n'};
    put("Show1/conf.ini", conf);
    // The new show has scenes 0 to 2, so it never overwrites number 42; that file disappears only
    // if the erase really took place.
    put("Show1/s0000042.nsa", Bytes(100, 7));  // the previous show's surplus scene
    NsaShowPtr show = makeNsaShow(24, 3);

    ASSERT_TRUE(device.writeShow(*show, "Show1", true)) << Qor_Object::getLastErrorDescription();
    flush();

    // The same show through a memory writer gives the reference bytes.
    Qor_MemoryWriter reference;
    // The reference has to come after the card write: by then writeShow has added the default zone
    // and patch to the show, and an earlier reference would lack them.
    unsigned step = 0;
    ASSERT_TRUE(show->writeShow(reference, &device, step, show->getWriteShowMaxProgress(&device)));
    for (const char* name :
         {"s0000000.nsa", "s0000001.nsa", "s0000002.nsa", "Show.nsa", "Triggers.nsa"}) {
        ASSERT_TRUE(reference.hasFile(name)) << name;
        EXPECT_EQ(get(std::string("Show1/") + name), reference.getFile(name)) << name;
    }
    const Bytes map = get("Show1/show_map.xml");
    EXPECT_NE(std::string(map.begin(), map.end()).find("UUID"), std::string::npos);
    EXPECT_EQ(get("Show1/conf.ini"), conf);
    EXPECT_FALSE(exists("Show1/s0000042.nsa"));
    EXPECT_EQ(device.erases, 1);
    std::string report;
    EXPECT_TRUE(Qor_FatImage::clean(image, &report)) << report;

    // The default zone and patch were added before the check and the write.
    EXPECT_EQ(show->getZonesCount(), 1u);
    EXPECT_EQ(show->getPatchIoEntryCount(), 4u);
}

TEST_F(NsaFatWrite, ProgressStagesComeInOrderAndFileProgressIsRelayed) {
    put("Show1/conf.ini", Bytes{'x'});
    NsaShowPtr show = makeNsaShow(8, 2);
    ASSERT_TRUE(device.writeShow(*show, "Show1", true));

    const std::vector<std::wstring> texts = progress.texts();
    // Covers the four leading stages and the two closing texts, so the index arithmetic below
    // stays within the list.
    ASSERT_GE(texts.size(), 6u);
    const std::vector<std::wstring> stages{
        L"Saving previous configuration file", L"Erasing Previous Show ",
        L"Restoring previous configuration file", L"Start to export show"};
    EXPECT_EQ(std::vector<std::wstring>(texts.begin(), texts.begin() + 4), stages);
    // Stage notices carry no count, just 0 and 0 beside the text.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(std::get<0>(progress.notices[i]), 0u);
        EXPECT_EQ(std::get<1>(progress.notices[i]), 0u);
    }
    // Two endings differ only in case: the show reports "Done", then the device reports "DONE".
    EXPECT_EQ(progress.notices.back(), std::make_tuple(0u, 0u, std::wstring(L"DONE")));
    // The show's own last big step just before, then per-file texts inside big steps.
    EXPECT_EQ(texts[texts.size() - 2], L"Done");
    // A file's own message is appended in brackets to the text of the current big step, hence the
    // search for a part of the text.
    const bool relayed = std::any_of(texts.begin(), texts.end(), [](const std::wstring& t) {
        return t.find(L" (Opening file for writing)") != std::wstring::npos;
    });
    EXPECT_TRUE(relayed);
}

// A missing conf.ini is no error: the export follows the erase directly, with no restore stage
// between them.
TEST_F(NsaFatWrite, WithoutConfIniTheRestoreIsSkipped) {
    NsaShowPtr show = makeNsaShow(8, 1);
    ASSERT_TRUE(device.writeShow(*show, "Show1", true)) << Qor_Object::getLastErrorDescription();
    const std::vector<std::wstring> texts = progress.texts();
    ASSERT_GE(texts.size(), 3u);
    EXPECT_EQ(texts[1], L"Erasing Previous Show ");
    EXPECT_EQ(texts[2], L"Start to export show");
    flush();
    EXPECT_FALSE(exists("Show1/conf.ini"));
    EXPECT_TRUE(exists("Show1/s0000000.nsa"));
}

// With the last argument false, the saving, erasing and restoring stages are all skipped. The
// one-scene show replaces the files it shares with the three-scene show, and s0000002.nsa stays
// behind.
TEST_F(NsaFatWrite, WithoutKeepConfNothingIsErasedAndSurplusScenesStay) {
    NsaShowPtr big = makeNsaShow(8, 3);
    ASSERT_TRUE(device.writeShow(*big, "Show1", false));
    NsaShowPtr small = makeNsaShow(8, 1);
    ASSERT_TRUE(device.writeShow(*small, "Show1", false));
    EXPECT_EQ(device.erases, 0);
    flush();
    EXPECT_TRUE(exists("Show1/s0000002.nsa"));
    EXPECT_EQ(progress.texts().front(), L"Start to export show");
}

// Each refusal has to come before the first stage: no progress notice, no disk write and no erase,
// so conf.ini is still the original at the end.
TEST_F(NsaFatWrite, RefusedWritesLeaveTheCardUntouched) {
    put("Show1/conf.ini", Bytes{'k'});
    struct Case {
        const char* name;
        unsigned channels, scenes, zones;
        bool standAlone, withStore;
        Qor_ErrorCode code;
        std::string message;
    };
    // The row with six zones also asks for six scenes, because the loop below assigns each zone to
    // a scene of its own.
    const Case cases[] = {
        {"stand-alone mode", 8, 1, 0, true, true, Qor_Error_UsageError,
         "Device is in standalone mode"},
        {"no file manager", 8, 1, 0, false, false, Qor_Error_Qor_NotSupported, ""},
        {"too many channels", 2049, 1, 0, false, true, Qor_Error_Qor_CsaTooManyChannels, ""},
        {"too many zones", 8, 6, 6, false, true, Qor_Error_Qor_TooManyAreas, ""},
        {"too many scenes", 8, 100, 0, false, true, Qor_Error_Qor_TooManyScenes, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NsaShowPtr show = makeNsaShow(c.channels, c.scenes);
        for (unsigned z = 0; z < c.zones; ++z) {
            auto* zone = new Qor_NsaZone(show.get(), true);
            show->addZone(zone);
            show->getScene(z)->setAffectedZone(zone);
        }
        std::unique_ptr<Qor_OrbFatFsFileManagerInterface> keep;
        // The store is moved aside and not destroyed, because it owns the disk whose counters are
        // still read below.
        if (!c.withStore) keep = std::move(device.store);
        device.standAlone = c.standAlone;
        // Counters, notices and the last error are reset per row, so the checks see this write
        // alone.
        disk->resetCounters();
        progress.notices.clear();
        Qor_Object::setErrorD(Qor_Error_NoError, "");

        EXPECT_FALSE(device.writeShow(*show, "Show1", true));
        EXPECT_EQ(Qor_Object::getLastError(), c.code);
        EXPECT_NE(Qor_Object::getLastErrorDescription().find(c.message), std::string::npos);
        EXPECT_TRUE(progress.notices.empty());
        EXPECT_EQ(disk->requests(Qor_FileDisk::Write), 0u);
        // In stand-alone mode neither the completion nor the check ran.
        if (c.standAlone) {
            EXPECT_EQ(show->getZonesCount(), 0u);
        }
        // The next row and the final flush both need the store back in the device.
        if (keep) device.store = std::move(keep);
        device.standAlone = false;
    }
    EXPECT_EQ(device.erases, 0);
    flush();
    EXPECT_EQ(get("Show1/conf.ini"), Bytes{'k'});
}

// The erase text stays the last one: neither the export nor the closing notice follows a failed
// erase.
TEST_F(NsaFatWrite, AFailedEraseStopsTheWrite) {
    device.failErase = true;
    NsaShowPtr show = makeNsaShow(8, 1);
    EXPECT_FALSE(device.writeShow(*show, "Show1", true));
    EXPECT_EQ(progress.texts().back(), L"Erasing Previous Show ");
    flush();
    EXPECT_FALSE(exists("Show1/s0000000.nsa"));
}

TEST_F(NsaFatWrite, AFailingRestoreIsRetriedAndItsBytesAreNeverDropped) {
    const Bytes conf{'[', 'd', 'm', 'x', ']', '\n', 'u', '=', '2', '\n'};
    // Pending configurations are keyed by the path with a backslash, unlike the forward slash used
    // for the card helpers.
    const std::string confPath = "Show1\\conf.ini";
    put("Show1/conf.ini", conf);
    NsaShowPtr show = makeNsaShow(8, 1);

    // One failed attempt: the next one puts the file back and the show is written.
    device.failWritesAfterErase = 1;
    ASSERT_TRUE(device.writeShow(*show, "Show1", true)) << Qor_Object::getLastErrorDescription();
    EXPECT_TRUE(device.pendingConfigurations().empty());
    flush();
    EXPECT_EQ(get("Show1/conf.ini"), conf);
    EXPECT_TRUE(exists("Show1/s0000000.nsa"));

    // Every attempt fails: the write fails with the store's error, no show is written and
    // the bytes wait, whether the next write or the caller puts them back.
    for (const bool byCaller : {false, true}) {
        SCOPED_TRACE(byCaller ? "caller" : "next write");
        device.failWritesAfterErase = 1000;
        Qor_Object::setErrorD(Qor_Error_NoError, "");
        EXPECT_FALSE(device.writeShow(*show, "Show1", true));
        EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_fatFS_DiskError);
        // The write ends at the restore stage: a show is not exported while its configuration is
        // still missing from the card.
        EXPECT_EQ(progress.texts().back(), L"Restoring previous configuration file");
        const auto pending = device.pendingConfigurations();
        ASSERT_EQ(pending.size(), 1u);
        EXPECT_EQ(pending.begin()->first, confPath);
        EXPECT_EQ(pending.begin()->second, conf);

        device.failWritesAfterErase = 0;
        // Setting the device's count to 0 only prevents new arming; this call cancels what is left
        // of the 1000 failures already armed on the disk.
        disk->failNext(Qor_FileDisk::Write, 0);
        // Mounting again gives the store a fresh view of the card after the failed writes.
        device.store->unmount();
        device.store->mount();
        if (byCaller) {
            ASSERT_TRUE(device.restorePendingConfigurations())
                << Qor_Object::getLastErrorDescription();
        } else {
            ASSERT_TRUE(device.writeShow(*show, "Show1", true))
                << Qor_Object::getLastErrorDescription();
        }
        EXPECT_TRUE(device.pendingConfigurations().empty());
        flush();
        EXPECT_EQ(get("Show1/conf.ini"), conf);
    }
    EXPECT_TRUE(device.restorePendingConfigurations());  // nothing left to do
}

// The bytes are read before the erase begins, so they are still pending when the erase fails with
// conf.ini already gone. The next write finds no file to save and restores from those pending
// bytes instead.
TEST_F(NsaFatWrite, AnEraseThatStopsHalfwayLeavesTheConfigurationForTheNextWrite) {
    const Bytes conf{'i', 'p', '=', '9'};
    put("Show1/conf.ini", conf);
    NsaShowPtr show = makeNsaShow(8, 1);
    device.eraseHalfway = true;
    EXPECT_FALSE(device.writeShow(*show, "Show1", true));
    EXPECT_FALSE(device.store->exists("Show1/conf.ini"));
    EXPECT_EQ(device.pendingConfigurations().size(), 1u);

    device.eraseHalfway = false;
    ASSERT_TRUE(device.writeShow(*show, "Show1", true)) << Qor_Object::getLastErrorDescription();
    const std::vector<std::wstring> texts = progress.texts();
    // A card without conf.ini normally skips this stage; here the pending bytes bring it back.
    EXPECT_NE(std::find(texts.begin(), texts.end(), L"Restoring previous configuration file"),
              texts.end());
    EXPECT_TRUE(device.pendingConfigurations().empty());
    flush();
    EXPECT_EQ(get("Show1/conf.ini"), conf);
    EXPECT_TRUE(exists("Show1/s0000000.nsa"));
}

// A damaged previous show (a folder entry leading back to its own folder) is replaced whole:
// its configuration is kept and the card is sound afterwards.
TEST_F(NsaFatWrite, AFolderLoopInThePreviousShowIsReplacedWhole) {
    const Bytes conf{'n', '=', '1'};
    put("Show1/conf.ini", conf);
    bool ok = false;
    Qor_FatImage::mtools("mmd", image, "::/Show1/sub", &ok);
    ASSERT_TRUE(ok);
    // FAT stores short names as 8 plus 3 characters padded with spaces, so both names are written
    // out to 11. Afterwards the entry sub leads to Show1 itself.
    ASSERT_TRUE(Qor_FatImage::pointFolderAt(image, "SUB        ", "SHOW1      "));
    NsaShowPtr show = makeNsaShow(8, 1);

    ASSERT_TRUE(device.writeShow(*show, "Show1", true)) << Qor_Object::getLastErrorDescription();
    EXPECT_TRUE(device.pendingConfigurations().empty());
    flush();
    EXPECT_EQ(get("Show1/conf.ini"), conf);
    EXPECT_TRUE(exists("Show1/s0000000.nsa"));
    // If the loop had survived, this path would lead back to Show1 and find the conf.ini just
    // restored.
    EXPECT_FALSE(exists("Show1/sub/conf.ini"));
    // The damage itself lost the folder's own cluster; nothing else is wrong.
    std::string report;
    EXPECT_TRUE(ShowFolderCheck::sound(image, &report)) << report;
}

// The same call has two results: on an empty card it leaves a new Show1 folder, while an existing
// Show1 is removed with its subfolders and is not created again.
TEST_F(NsaFatWrite, EraseRemovesTheWholeShowFolderOrCreatesAMissingOne) {
    ASSERT_TRUE(device.eraseShowFatFs()) << Qor_Object::getLastErrorDescription();  // made
    EXPECT_TRUE(device.store->isDirectory("Show1"));
    // Unmounting before mtools adds files keeps the library from going on with an outdated view of
    // the card.
    flush();
    put("Show1/a.bin", Bytes{1});
    bool ok = false;
    Qor_FatImage::mtools("mmd", image, "::/Show1/sub", &ok);
    put("Show1/sub/b.bin", Bytes{2});
    ASSERT_TRUE(device.eraseShowFatFs());
    EXPECT_FALSE(device.store->exists("Show1"));
}

// The show goes to Show2, yet readShowMap still returns the four bytes placed in Show1. Nothing is
// erased on the way because the last argument is false.
TEST_F(NsaFatWrite, ShowMapIsAlwaysReadFromShow1) {
    put("Show1/show_map.xml", Bytes{'<', 'm', '/', '>'});
    NsaShowPtr show = makeNsaShow(8, 1);
    ASSERT_TRUE(device.writeShow(*show, "Show2", false));
    Bytes map;
    ASSERT_TRUE(device.readShowMap(map));
    EXPECT_EQ(map, (Bytes{'<', 'm', '/', '>'}));
    Bytes conf;
    EXPECT_FALSE(device.readProjectFile("conf.ini", conf, "Show2"));
}

TEST_F(NsaFatWrite, BuiltInShowsGoThroughTheDeviceWrite) {
    ASSERT_TRUE(device.writeDemoShow()) << Qor_Object::getLastErrorDescription();
    flush();
    for (int i = 0; i < 8; ++i) {
        char name[32];
        // Seven digits with leading zeros: scene 7 is Show1/s0000007.nsa, which fits easily in the
        // 32 characters.
        snprintf(name, sizeof name, "Show1/s%07i.nsa", i);
        EXPECT_TRUE(exists(name)) << name;
    }
    ASSERT_TRUE(device.writeEmptyShow()) << Qor_Object::getLastErrorDescription();
    flush();
    EXPECT_TRUE(exists("Show1/s0000000.nsa"));
    // The demo show had left a scene 1, so its absence shows that the empty show's write erased
    // the folder first.
    EXPECT_FALSE(exists("Show1/s0000001.nsa"));
}

// A computed show reaches an NSA card as the NSA show that presents it: the same files as
// that show written on its own, conf.ini kept, a clean file system; refused in stand-alone
// mode with the card left as it was.
TEST_F(NsaFatWrite, ComputedShowsAreWrittenAsTheNsaShowPresentingThem) {
    const Bytes conf{'k', '=', '1', '\n'};
    put("Show1/conf.ini", conf);
    Qor_CsaShow csa(8, 1);
    for (unsigned n = 0; n < 2; ++n) {
        auto* scene = new Qor_CsaScene(&csa);
        auto* step = new Qor_CsaStep(&csa);
        // Scene 0 gets 40 and scene 1 gets 41; the 41 is read again at the end to show that the
        // source was not emptied.
        step->setValue(0, uint8_t(40 + n));
        scene->addStep(step);
        csa.setScene(n, scene);
    }
    csa.getScene(0)->setUseNextScene(true);
    csa.getScene(0)->setNextSceneIndex(1);
    csa.getScene(1)->setPortTrigger(3);

    device.standAlone = true;
    EXPECT_FALSE(device.writeShow(csa, "Show1", true));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_UsageError);
    EXPECT_EQ(device.erases, 0);
    device.standAlone = false;

    ASSERT_TRUE(device.writeShow(csa, "Show1", true)) << Qor_Object::getLastErrorDescription();
    flush();
    Qor_NsaShow reference(csa);
    EXPECT_EQ(reference.getTcaCount(), 2u);  // the next-scene link and the port
    // The device adds its default zone and patch when it writes; the reference needs the same
    // additions or its files would differ.
    ASSERT_TRUE(device.addDefault(reference));
    Qor_MemoryWriter files;
    unsigned step = 0;
    ASSERT_TRUE(
        reference.writeShow(files, &device, step, reference.getWriteShowMaxProgress(&device)));
    for (const char* name : {"s0000000.nsa", "s0000001.nsa", "Show.nsa", "Triggers.nsa"}) {
        ASSERT_TRUE(files.hasFile(name)) << name;
        EXPECT_EQ(get(std::string("Show1/") + name), files.getFile(name)) << name;
    }
    EXPECT_EQ(get("Show1/conf.ini"), conf);
    std::string report;
    EXPECT_TRUE(Qor_FatImage::clean(image, &report)) << report;
    // The reference presents the computed show's scenes, so it is emptied first, while the show
    // behind it is still whole.
    reference.deleteAndCleanContents();
    // The computed show keeps its scenes and steps.
    EXPECT_EQ(csa.getScene(1)->getStep(0)->getValue(0), 41);
    csa.deleteAndCleanContents();
}

}  // namespace

// Usage errors of the interface itself, without a card.
TEST(NsaInterface, OlderShowOperationsAreUsageErrors) {
    NsaFatDevice device;
    Qor_NsaInterface& nsa = device;
    EXPECT_EQ(nsa.getInterfaceName(), "New Stand Alone");
    std::vector<unsigned char> bytes;
    EXPECT_FALSE(nsa.readShow(bytes));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_UsageError);
    // Both calls set the same code, so without this reset the second check could pass on the error
    // left by the first.
    Qor_Object::setErrorD(Qor_Error_NoError, "");
    EXPECT_FALSE(nsa.writeShow(bytes));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_UsageError);
    Qor_Object::setErrorD(Qor_Error_NoError, "");
    // A number comes back even though the call is an error, so the value alone does not tell a
    // caller that it failed.
    EXPECT_EQ(nsa.getShowVersionIntoDevice(), 512);
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_UsageError);
    // Without a store the device cannot hold a show at all.
    EXPECT_FALSE(device.readShowMap(bytes));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_NotSupported);
    // A size of 0 comes with an internal error, unlike the not-supported error of the map and
    // erase calls.
    EXPECT_EQ(device.getHwMemorySize(), 0u);
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_InternalError);
    EXPECT_FALSE(device.eraseShowFatFs());
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_NotSupported);
    EXPECT_EQ(device.getInterface<27>(), &nsa);
}
