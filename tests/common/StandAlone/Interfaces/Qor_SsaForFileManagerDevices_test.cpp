#include <gtest/gtest.h>

#include <istream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "FatCardFiles.h"
#include "NsaFatDevice.h"
#include "Runtime/Qor_Object.h"
#include "ShowFolderCheck.h"
#include "SsaFatDevice.h"
#include "StandAlone/Interfaces/Qor_NsaInterfaceForSsaDevices.h"
#include "StandAlone/Qor_CsaScene.h"
#include "StandAlone/Qor_CsaShow.h"
#include "StandAlone/Qor_CsaStep.h"
#include "StandAlone/Ssa/Qor_SsaPage.h"
#include "StandAlone/Ssa/Qor_SsaShow.h"
#include "StandAlone/Ssa/Qor_SsaZone.h"
#include "common/StandAlone/Ssa/SsaTestScene.h"
#include "support/Qor_FatImage.h"
#include "support/Qor_FileDisk.h"
#include "support/Qor_ToolRunner.h"
#include "support/TestDevice.h"
#include "support/ToolRun.h"

namespace {

using Bytes = std::vector<unsigned char>;

class SsaFatWrite : public testing::Test {
protected:
    void SetUp() override {
        if (!Qor_FatImage::toolsPresent()) GTEST_SKIP() << "dosfstools or mtools missing";
        ASSERT_TRUE(Qor_FatImage::make(image, 16, 16, 512));
        disk = new Qor_FileDisk(image, 512);
        device.store = std::make_unique<Qor_OrbFatFsFileManagerInterface>(
            nullptr, disk, Qor_FileManagerInterface::FatFsNet, false);
        device.addCallBackOnProgress(&progress);
    }
    void TearDown() override { device.removeCallBackOnProgress(&progress); }

    void put(const std::string& path, const Bytes& content) {
        ASSERT_TRUE(card.put(path, content)) << path;
    }
    Bytes get(const std::string& path, bool* found = nullptr) { return card.get(path, found); }
    bool exists(const std::string& path) { return card.exists(path); }
    std::string sha256() { return runTool("sha256sum " + Qor_FatImage::quote(image)); }
    void flush() { device.store->unmount(); }

    FatCardFiles card;
    Qor_ToolRunner::TempDir& temp = card.temp;
    std::string& image = card.image;
    Qor_FileDisk* disk = nullptr;  // owned by the store
    SsaFatDevice device;
    ProgressLog progress;
};

// A sampled show of two scenes on one page of one zone; `shift` raises every value.
struct SampledShow {
    explicit SampledShow(uint32_t frequency, uint8_t shift = 0) : show(frequency, 4, 1) {
        auto* zone = new Qor_SsaZone(&show, true);
        show.addZone(zone);
        auto* page = new Qor_SsaPage(&show);
        page->setAffectedZone(zone);
        show.addPage(page);
        for (uint64_t n : {1u, 2u}) {
            auto* scene = new SsaTestScene(
                &show, 400,
                [n, shift](unsigned long c, unsigned long long) { return uint8_t(c + n + shift); });
            scene->setAffectedPage(page);
            show.setScene(n, scene);
        }
    }
    ~SampledShow() { show.deleteAndCleanContents(); }
    Qor_SsaShow show;
};

struct ComputedShow {
    ComputedShow() : show(4, 1) {
        for (unsigned n : {1u, 9u}) {
            auto* scene = new Qor_CsaScene(&show);
            auto* step = new Qor_CsaStep(&show);
            step->setWaitTime(400u);
            step->setValue(1, uint8_t(n));
            scene->addStep(step);
            show.setScene(n, scene);
        }
    }
    ~ComputedShow() { show.deleteAndCleanContents(); }
    Qor_CsaShow show;
};

}  // namespace

TEST_F(SsaFatWrite, PreviousShowFoldersGoAndConfIniIsKept) {
    const Bytes conf{'[', 's', 'a', ']', '\n', 'm', '=', '2', '\n'};
    put("Show1/conf.ini", conf);
    put("Show1/Old/Scene_7.sdv", Bytes(300, 1));
    SampledShow sampled(25);
    ASSERT_TRUE(device.writeShow(sampled.show, "Show1", true))
        << Qor_Object::getLastErrorDescription();
    flush();
    EXPECT_EQ(get("Show1/conf.ini"), conf);
    EXPECT_FALSE(exists("Show1/Old/Scene_7.sdv"));
    for (const char* name : {"Scene_1.sdv", "Scene_2.sdp", "show_map.xml", "Show.sdp"})
        EXPECT_TRUE(exists(std::string("Show1/") + name)) << name;
    std::string report;
    EXPECT_TRUE(Qor_FatImage::clean(image, &report)) << report;
    if (toolAvailable("xmllint")) {
        Qor_ToolRunner::writeFile(temp.file("map.xml"), get("Show1/show_map.xml"));
        bool ok = false;
        const std::string said =
            runTool("xmllint --nonet --noout " + Qor_FatImage::quote(temp.file("map.xml")), &ok);
        EXPECT_TRUE(ok) << said;
    }
    const std::vector<std::wstring> texts = progress.texts();
    ASSERT_GE(texts.size(), 5u);
    EXPECT_EQ(std::vector<std::wstring>(texts.begin(), texts.begin() + 4),
              (std::vector<std::wstring>{
                  L"Saving previous configuration file", L"Erasing Previous Show ",
                  L"Restoring previous configuration file", L"Start to export Show"}));
    EXPECT_EQ(texts.back(), L"DONE");
}

// A sampled write cut at any of its disk writes leaves the previous show or the new one
// whole, as an NSA write does, and the NSA adapter tells which the card holds.
TEST_F(SsaFatWrite, AWriteCutAtAnyDiskWriteLeavesThePreviousShowOrTheNewOneWhole) {
    Qor_NsaInterfaceForSsaDevices adapter(&device);
    put("Show1/conf.ini", Bytes{'c', '=', '1'});
    SampledShow previous(25), next(25, 7);
    ASSERT_TRUE(device.writeShow(previous.show, "Show1", true))
        << Qor_Object::getLastErrorDescription();
    flush();
    const ShowFolderCheck::Files old = ShowFolderCheck::read(image, "Show1", temp.file("copy"));
    const Bytes before = Qor_ToolRunner::readFile(image);
    disk->resetCounters();
    ASSERT_TRUE(device.writeShow(next.show, "Show1", true))
        << Qor_Object::getLastErrorDescription();
    const uint64_t writes = disk->requests(Qor_FileDisk::Write);
    flush();
    const ShowFolderCheck::Files fresh = ShowFolderCheck::read(image, "Show1", temp.file("copy"));
    ASSERT_NE(ShowFolderCheck::differences(fresh, old), "");
    for (uint64_t cut = 0; cut < writes; ++cut) {
        SCOPED_TRACE("cut after " + std::to_string(cut) + " of " + std::to_string(writes));
        Qor_ToolRunner::writeFile(image, before);
        disk->cutAfter(Qor_FileDisk::Write, int64_t(cut));
        const bool written = adapter.writeShow(next.show, "Show1", true);
        disk->cutAfter(Qor_FileDisk::Write, -1);
        flush();
        const ShowFolderCheck::Files now = ShowFolderCheck::read(image, "Show1", temp.file("copy"));
        const bool isOld = ShowFolderCheck::differences(now, old).empty();
        const bool isNew = ShowFolderCheck::differences(now, fresh).empty();
        EXPECT_TRUE(isOld || isNew) << ShowFolderCheck::differences(now, old) << " / "
                                    << ShowFolderCheck::differences(now, fresh);
        using Left = Qor_NsaInterface::WriteLeft;
        const Left left = adapter.lastWriteLeft();
        EXPECT_TRUE(left == Left::WriteLeftEitherShow ||
                    left == (isNew ? Left::WriteLeftNewShow : Left::WriteLeftPreviousShow))
            << int(left);
        EXPECT_TRUE(!written || left == Left::WriteLeftNewShow) << int(left);
    }
}

// A show the device would refuse, or a device that cannot take one now, leaves the card's
// image as it was: nothing erased, nothing written, and the write says the previous show is
// there, whatever the write before it left.
TEST_F(SsaFatWrite, RefusedWritesLeaveTheImageUnchanged) {
    put("Show1/conf.ini", Bytes{'k'});
    const Bytes image0 = Qor_ToolRunner::readFile(image);
    // First a write cut at its first disk write, which tells no previous show kept.
    Qor_NsaInterfaceForSsaDevices adapter(&device);
    SampledShow cutOne(25);
    disk->cutAfter(Qor_FileDisk::Write, 0);
    EXPECT_FALSE(adapter.writeShow(cutOne.show, "Show1", false));
    disk->cutAfter(Qor_FileDisk::Write, -1);
    EXPECT_EQ(int(adapter.lastWriteLeft()), int(Qor_NsaInterface::WriteLeftNoShow));
    flush();
    Qor_ToolRunner::writeFile(image, image0);
    const std::string before = sha256();
    SampledShow fifty(50);
    EXPECT_FALSE(adapter.writeShow(fifty.show, "Show1", true));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_ShowFrequencyNotSupported);
    EXPECT_EQ(int(adapter.lastWriteLeft()), int(Qor_NsaInterface::WriteLeftPreviousShow));
    Qor_SsaShow empty(25, 4, 1);
    EXPECT_FALSE(device.writeShow(empty, "Show1", true));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_EmptyShow);
    device.standAlone = true;
    SampledShow fine(25);
    EXPECT_FALSE(adapter.writeShow(fine.show, "Show1", true));
    EXPECT_EQ(int(adapter.lastWriteLeft()), int(Qor_NsaInterface::WriteLeftPreviousShow));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_UsageError);
    EXPECT_NE(Qor_Object::getLastErrorDescription().find("Device is in standalone mode"),
              std::string::npos);
    ComputedShow computed;
    EXPECT_FALSE(device.writeShow(computed.show, "Show1", true));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_UsageError);
    device.standAlone = false;
    // A computed scene past the model's last has no page on the device.
    computed.show.setScene(0xFFFFFFF0u, new Qor_CsaScene(&computed.show));
    EXPECT_FALSE(device.writeShow(computed.show, "Show1", true));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_InvalidShow);
    EXPECT_EQ(device.erases, 0);
    flush();
    EXPECT_EQ(sha256(), before);

    device.store.reset();
    EXPECT_FALSE(device.writeShow(fine.show, "Show1", false));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_NotSupported);
}

// A computed show is sampled at 25 Hz, each scene on the page its number gives.
TEST_F(SsaFatWrite, ComputedShowIsWrittenAsASampledOne) {
    ComputedShow computed;
    ASSERT_TRUE(device.writeShow(computed.show, "Show1", false))
        << Qor_Object::getLastErrorDescription();
    flush();
    EXPECT_EQ(device.erases, 0);
    // Scene 9 opens the second page of the model's index (8 scenes a page, base 99).
    EXPECT_TRUE(exists("Show1/Scene_1.sdv"));
    EXPECT_TRUE(exists("Show1/Scene_9.sdv"));
    // 400 ms at 25 Hz: ten samples of the scene's one value, merged into one record.
    const Bytes values = get("Show1/Scene_9.sdv");
    ASSERT_GE(values.size(), 2u + 4u);
    EXPECT_EQ(values[2 + 1], 9);
    EXPECT_EQ(computed.show.getScene(9)->getStepsCount(), 1u);
}

// An NSA show reaches the sampled device through the adapter: completed, checked, sampled
// at 25 Hz and written; the device's progress reaches the adapter's listeners.
TEST_F(SsaFatWrite, NsaShowThroughTheAdapter) {
    Qor_NsaInterfaceForSsaDevices adapter(&device);
    ProgressLog relayed;
    adapter.addCallBackOnProgress(&relayed);
    NsaShowPtr show = makeNsaShow(4, 0);
    for (unsigned n : {1u, 2u}) {
        auto* scene = new Qor_NsaScene(show.get(), nullptr);
        auto* step = new Qor_NsaStep(show.get());
        step->setWaitTime(400u);
        step->setValue(0, uint8_t(n));
        scene->addNsaStep(step);
        show->setScene(n, scene);
    }
    ASSERT_TRUE(adapter.writeShow(*show, "Show1", true)) << Qor_Object::getLastErrorDescription();
    EXPECT_EQ(relayed.texts(), progress.texts());
    EXPECT_EQ(adapter.getMaxZoneCount(), 5);
    Bytes map;
    EXPECT_TRUE(adapter.readShowMap(map));
    EXPECT_FALSE(map.empty());
    ComputedShow computed;
    EXPECT_FALSE(adapter.writeShow(computed.show, "Show1", false));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_UsageError);
    adapter.removeCallBackOnProgress(&relayed);
    flush();
    EXPECT_TRUE(exists("Show1/Scene_2.sdv"));
    EXPECT_EQ(show->getScene(2)->getStepsCount(), 1u);
}

namespace {

// A model whose settings cannot take a show of more than one zone, and that records the
// settings hand-over.
class ZoneSettingsDevice : public SsaFatDevice {
public:
    bool checkSettingsForNsaShow(const Qor_NsaShow& show) const override {
        if (show.getZonesCount() <= 1) return true;
        Qor_Object::setErrorD(Qor_Error_Qor_InvalidShow, "Zones merge mode not supported");
        return false;
    }
    bool writeSettingsForNsaShow(const Qor_NsaShow&) override { return ++handOvers > 0; }
    int handOvers = 0;
};

}  // namespace

// Settings the model cannot take refuse the NSA show before the card is touched; accepted
// ones are handed over after the write.
TEST(SsaFatAdapter, ModelSettingsAreCheckedBeforeTheWrite) {
    if (!Qor_FatImage::toolsPresent()) GTEST_SKIP() << "dosfstools or mtools missing";
    FatCardFiles card;
    ASSERT_TRUE(Qor_FatImage::make(card.image, 16, 16, 512));
    ZoneSettingsDevice device;
    device.store = std::make_unique<Qor_OrbFatFsFileManagerInterface>(
        nullptr, new Qor_FileDisk(card.image, 512), Qor_FileManagerInterface::FatFsNet, false);
    Qor_NsaInterfaceForSsaDevices adapter(&device);
    NsaShowPtr show = makeNsaShow(4, 0);
    for (int z = 0; z < 2; ++z) show->addZone(new Qor_NsaZone(show.get(), true));
    for (unsigned n : {1u, 100u}) {
        auto* scene = new Qor_NsaScene(show.get(), show->getZone(n == 1 ? 0 : 1));
        auto* step = new Qor_NsaStep(show.get());
        step->setWaitTime(400u);
        scene->addNsaStep(step);
        show->setScene(n, scene);
    }
    EXPECT_FALSE(adapter.writeShow(*show, "Show1", true));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_InvalidShow);
    EXPECT_EQ(device.erases, 0);
    EXPECT_EQ(device.handOvers, 0);
    NsaShowPtr single = makeNsaShow(4, 0);
    auto* scene = new Qor_NsaScene(single.get(), nullptr);
    auto* step = new Qor_NsaStep(single.get());
    step->setWaitTime(400u);
    scene->addNsaStep(step);
    single->setScene(1, scene);
    ASSERT_TRUE(adapter.writeShow(*single, "Show1", true)) << Qor_Object::getLastErrorDescription();
    EXPECT_EQ(device.handOvers, 1);
    EXPECT_EQ(device.erases, 1);
}

namespace {

// A store that keeps every name as written, as the packet stores of older devices do: no
// folders, no separator of its own.
class NamesAsWrittenStore : public TestFileManager {
public:
    bool writeFile(const std::string& name, std::istream& in, uint64_t) override {
        files[name] = Bytes(std::istreambuf_iterator<char>(in), {});
        return true;
    }
    bool readFile(const std::string& name, Bytes& content, bool) override {
        const auto found = files.find(name);
        if (found == files.end()) {
            Qor_Object::setErrorD(Qor_Error_FileDoesNotExist, "");
            return false;
        }
        content = found->second;
        return true;
    }
    std::map<std::string, Bytes> files;
};

class SsaNamedDevice : public TestDevice,
                       public Qor_SsaForFileManagerDevices,
                       public Qor_SsaSpecificationTemplate<Qor_Drune1B> {
public:
    SsaNamedDevice()
        : TestDevice("ssa-named"),
          Qor_SsaForFileManagerDevices(this),
          Qor_SsaSpecificationTemplate<Qor_Drune1B>(Qor_ProductCode(0)) {}
    using TestDevice::getInterface;
    bool isInterfaceSupported(Qor_InterfaceType type) const override {
        return type == Qor_InterfaceType_FileManager;
    }
    Qor_Interface* getInterface(Qor_InterfaceType type) override {
        return type == Qor_InterfaceType_FileManager ? &store : TestDevice::getInterface(type);
    }
    bool eraseShow() override {
        ++erases;
        store.files.clear();
        return true;
    }
    bool writeEmptyShow() override { return false; }
    bool writeDemoShow() override { return false; }
    bool enterStandAloneMode() override { return false; }
    bool leaveStandAloneMode() override { return true; }
    bool isInStandAloneMode() override { return false; }

    NamesAsWrittenStore store;
    int erases = 0;
};

}  // namespace

// The map is read back under the name the writer stored it by, on a store that takes names
// as written; one stored by other software under the slash form still reads. Without
// keepConf nothing is erased: files the new show does not write stay.
TEST(SsaNamedStore, ShowMapReadsBackWhereTheWriterPutIt) {
    SsaNamedDevice device;
    device.store.files["Show1\\Scene_9.sdv"] = Bytes(3, 7);
    SampledShow sampled(25);
    ASSERT_TRUE(device.writeShow(sampled.show, "Show1", false))
        << Qor_Object::getLastErrorDescription();
    EXPECT_EQ(device.erases, 0);
    EXPECT_EQ(device.store.files.count("Show1\\Scene_9.sdv"), 1u);
    for (const auto& [name, bytes] : device.store.files)
        EXPECT_TRUE(name.rfind("Show1\\", 0) == 0 || name.find_first_of("/\\") == std::string::npos)
            << name;
    ASSERT_EQ(device.store.files.count("Show1\\show_map.xml"), 1u);
    Bytes map;
    ASSERT_TRUE(device.readShowMap(map)) << Qor_Object::getLastErrorDescription();
    EXPECT_EQ(map, device.store.files["Show1\\show_map.xml"]);
    Qor_System::UuidRfc4122 uuid;
    EXPECT_TRUE(device.getCurrentUuid(uuid));

    device.store.files.clear();
    device.store.files["Show1/show_map.xml"] = Bytes{'<', 'm', '/', '>'};
    ASSERT_TRUE(device.readShowMap(map));
    EXPECT_EQ(map, (Bytes{'<', 'm', '/', '>'}));
    device.store.files.clear();
    EXPECT_FALSE(device.readShowMap(map));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_FileDoesNotExist);
}
