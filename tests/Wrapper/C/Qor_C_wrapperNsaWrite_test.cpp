/*
 * Writes shows built through C handles onto a FAT card image and checks the result from outside
 * with mtools. SetUp puts a card device with a file-backed disk on a test bus; the tests reach it
 * through the interface handle nsa, while card gives a direct view for comparing limits, setting
 * the mode and reading the erase counter. buildShow() makes a complete show that the write
 * accepts, which tests then write, spoil or renumber. The last test builds small shows on four
 * threads instead.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "Qor_C_wrapperTestSupport.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTca.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTcaActionScene.h"
#include "Wrapper/C/Qor_C_wrapperFrame.h"
#include "common/StandAlone/Interfaces/NsaFatDevice.h"
#include "support/Qor_FatImage.h"
#include "support/Qor_FileDisk.h"
#include "support/Qor_ToolRunner.h"
#include "support/TestBus.h"

namespace {

// Collects the reports of onWrite: writes counts the calls, while the other fields keep what the
// latest call brought.
struct Progress {
    int writes = 0;
    uint64_t device = 0;
    uint32_t last = 0, count = 0;
};

// user is the pointer given at registration, so the Progress behind it must live as long as the
// callback can be called.
void onWrite(void* user, uint64_t device, uint32_t step, uint32_t count, const char*) {
    auto* progress = static_cast<Progress*>(user);
    ++progress->writes;
    progress->device = device;
    progress->last = step;
    progress->count = count;
}

// A card device on a test bus, reached only by handles.
class QorCWrapperNsaWrite : public ::testing::Test, public CWrapperFixture {
protected:
    // A skip or a failed ASSERT here keeps the test body from running, so tests can rely on card
    // and nsa. TearDown still runs, then with an empty list.
    void SetUp() override {
        if (!Qor_FatImage::toolsPresent()) GTEST_SKIP() << "dosfstools or mtools missing";
        image = temp.file("card.img");
        ASSERT_TRUE(Qor_FatImage::make(image, 16, 16, 512));
        card = new NsaFatDevice;
        card->store = std::make_unique<Qor_OrbFatFsFileManagerInterface>(
            nullptr, new Qor_FileDisk(image, 512), Qor_FileManagerInterface::FatFsNet, false);
        bus.addDevice(card);
        deviceHandle = Qor_CWrapper::handleFor(static_cast<Qor_Device*>(card));
        nsa = Qor_Device_getInterface(deviceHandle, 27);
        ASSERT_NE(nsa, QOR_NO_HANDLE);
    }
    void TearDown() override {
        for (auto it = made.rbegin(); it != made.rend(); ++it) Qor_dereferenceHandle(*it);
    }
    uint64_t keep(uint64_t handle) {
        made.push_back(handle);
        return handle;
    }

    // Two zones of one scene each, a sunrise rule starting the second scene.
    uint64_t buildShow() {
        // The channel count is set before the parts are made, since the flags in left and the step
        // values below are eight long to match it. settings covers two of the eight channels, five
        // numbers each.
        const uint64_t show = keep(Qor_NsaShow_NewHandle());
        Qor_NsaShow_SetName(show, "Garden");
        Qor_NsaShow_SetChannelCount(show, 8);
        Qor_NsaShow_SetMergeMode(show, 1);
        const uint32_t settings[2 * 5] = {0, 1, 1, 0, 255, 0, 1, 0, 0, 255};
        Qor_NsaShow_SetAllChannelsSettings(show, settings, 2);
        uint8_t left[8] = {1, 1, 1, 1, 0, 0, 0, 0};
        const uint64_t zones[] = {keep(Qor_NsaZone_AffectedChannel(show, left)),
                                  keep(Qor_NsaZone_NewHandle(show, 0))};
        uint64_t scenes[2] = {};
        for (int i = 0; i < 2; ++i) {
            Qor_NsaShow_AddZone(show, zones[i]);
            scenes[i] = keep(Qor_NsaScene_NewHandle(show));
            const uint64_t step = keep(Qor_NsaStep_NewHandle(show));
            // The two scenes differ in the last channel, 80 against 81. The cast is needed because
            // braces allow no narrowing from int.
            const uint8_t values[8] = {10, 20, 30, 40, 50, 60, 70, uint8_t(80 + i)};
            Qor_NsaStep_SetValues(step, values, 1000, 250);
            // The step has to be in the scene before the fade is switched on: the transition takes
            // over the fade of the step, 250 here, while a scene without steps would get 1000.
            Qor_NsaScene_AddNsaStep(scenes[i], step);
            Qor_NsaScene_SetFadeTransition(scenes[i], 1);
            Qor_NsaShow_AddSceneInZone(show, scenes[i], zones[i], 1);
        }
        const uint64_t tca = keep(Qor_NsaShow_AddNewTca(show));
        const uint64_t when = keep(Qor_NsaTcaConditionTime_EveryDaySpecificHour(tca, -30, 1));
        // Made after scenes[1] has joined the show, because the action settles its scene number
        // when it is made. For a scene not yet added the number would stay all ones, and the write
        // would be refused with 181.
        const uint64_t start = keep(Qor_NsaTcaAction_StartScene(tca, scenes[1], 1));
        Qor_NsaTca_AddTrigger(tca, when);
        Qor_NsaTca_AddAction(tca, start);
        return show;
    }

    std::string listing() {
        // mtools reads the image file directly, past the mounted store, so the store is unmounted
        // first. The listing is lowered because the case of the names in it may differ from the
        // text searched for.
        card->store->unmount();
        bool ok = false;
        std::string said = Qor_FatImage::mtools("mdir -b", image, "::/Show1", &ok);
        std::transform(said.begin(), said.end(), said.begin(),
                       [](unsigned char c) { return char(std::tolower(c)); });
        return said;
    }

    // Members are destroyed in reverse order, so the bus goes before the directory that holds the
    // card image.
    Qor_ToolRunner::TempDir temp;
    std::string image;
    TestBus bus;
    NsaFatDevice* card = nullptr;
    uint64_t deviceHandle = 0, nsa = 0;
    std::vector<uint64_t> made;
};

TEST_F(QorCWrapperNsaWrite, ShowBuiltByHandlesLandsOnTheCardWithProgress) {
    // The returned text is the caller's to give back, through Qor_releaseCharBuffer.
    char* name = Qor_NsaInterface_getInterfaceName(nsa);
    EXPECT_STREQ(name, "New Stand Alone");
    Qor_releaseCharBuffer(name);
    EXPECT_EQ(Qor_NsaInterface_GetMaxZoneCount(nsa), card->getMaxZoneCount());
    EXPECT_EQ(Qor_NsaInterface_GetMaxSceneCount(nsa), card->getMaxSceneCount());
    EXPECT_EQ(Qor_NsaInterface_GetMaxTimeTriggerCount(nsa), card->getMaxTimeTriggerCount());
    EXPECT_EQ(Qor_NsaInterface_getMaxChannelCount(nsa), card->getMaxChannelCount());
    EXPECT_EQ(Qor_NsaInterface_isConditionPortMaskAvailable(nsa),
              card->isConditionPortMaskAvailable() ? 1 : 0);

    Progress progress;
    // _cbind starts at 0 and is filled in on registration. The removal below needs the filled
    // record; an unknown number there is answered with 68, as the next test shows.
    Qor_C_CallBackOnProgress record{0, onWrite, nullptr};
    Qor_NsaInterface_addCallBackOnProgress(nsa, &record, &progress);
    EXPECT_NE(record._cbind, 0u);
    const uint64_t show = buildShow();
    ASSERT_EQ(Qor_NsaInterface_writeShow(nsa, show), 1) << Qor_getLastError();
    EXPECT_GT(progress.writes, 0);
    EXPECT_EQ(progress.device, deviceHandle);
    EXPECT_EQ(progress.last, progress.count);

    const std::string files = listing();
    EXPECT_NE(files.find("show.nsa"), std::string::npos) << files;
    EXPECT_NE(files.find("triggers.nsa"), std::string::npos) << files;
    std::string report;
    EXPECT_TRUE(Qor_FatImage::clean(image, &report)) << report;

    Qor_NsaInterface_removerCallBackOnProgress(nsa, record);
    const int before = progress.writes;
    // This write starts from the store that listing() unmounted and must still succeed. The
    // unchanged counter shows that the callback is gone.
    ASSERT_EQ(Qor_NsaInterface_writeShow(nsa, show), 1) << Qor_getLastError();
    EXPECT_EQ(progress.writes, before);
}

TEST_F(QorCWrapperNsaWrite, RefusedWritesLeaveTheCardAlone) {
    const uint64_t show = buildShow();
    clearError();
    EXPECT_EQ(Qor_NsaInterface_writeShow(nsa, 424242), 0);
    EXPECT_EQ(lastError(), 68);

    // A rule naming a scene the show does not hold.
    const uint64_t stray = keep(Qor_NsaScene_NewHandle(show));
    const uint64_t tca = keep(Qor_NsaShow_AddNewTca(show));
    const uint64_t when = keep(Qor_NsaTcaConditionTime_EveryDaySpecificHour(tca, 60, 0));
    const uint64_t start = keep(Qor_NsaTcaAction_StartScene(tca, stray, 0));
    Qor_NsaTca_AddTrigger(tca, when);
    Qor_NsaTca_AddAction(tca, start);
    clearError();
    EXPECT_EQ(Qor_NsaInterface_writeShow(nsa, show), 0);
    EXPECT_EQ(lastError(), 181);
    Qor_NsaShow_AddScene(show, stray);
    // The refused action still names all ones, not the scene added later.
    EXPECT_EQ(Qor_NsaInterface_writeShow(nsa, show), 0);

    // A fresh show, because the first one is refused with 181 by now, which could hide the refusal
    // that comes from the mode.
    const uint64_t plain = buildShow();
    card->standAlone = true;
    clearError();
    EXPECT_EQ(Qor_NsaInterface_writeShow(nsa, plain), 0);
    EXPECT_EQ(lastError(), 24);
    char* said = Qor_getLastErrorDescription();
    EXPECT_NE(std::string(said).find("Device is in standalone mode"), std::string::npos) << said;
    Qor_releaseCharBuffer(said);
    // The counter is not reset in this test, so 0 covers the refused writes further up as well.
    EXPECT_EQ(card->erases, 0);

    Qor_C_CallBackOnProgress nobody{123456, onWrite, nullptr};
    clearError();
    Qor_NsaInterface_removerCallBackOnProgress(nsa, nobody);
    EXPECT_EQ(lastError(), 68);
}

TEST_F(QorCWrapperNsaWrite, ComputedAndSampledFunctionsReachTheChain) {
    char* name = Qor_DmxComputedStandAloneInterface_getInterfaceName(nsa);
    EXPECT_STREQ(name, "New Stand Alone");
    Qor_releaseCharBuffer(name);
    EXPECT_EQ(Qor_DmxComputedStandAloneInterface_isInStandAloneMode(nsa), 0);
    // The mode is left again before the calls below: a card in stand-alone mode refuses an NSA
    // show with 24, which could mask the codes expected there.
    EXPECT_EQ(Qor_DmxComputedStandAloneInterface_enterStandAloneMode(nsa), 1);
    EXPECT_EQ(Qor_DmxComputedStandAloneInterface_isInStandAloneMode(nsa), 1);
    EXPECT_EQ(Qor_DmxComputedStandAloneInterface_leaveStandAloneMode(nsa), 1);
    // Sizes the caller gives are allocated: absurd ones are refused first.
    clearError();
    EXPECT_EQ(Qor_DmxComputedStandAloneInterface_writeShow(nsa, UINT64_MAX), 0);
    EXPECT_EQ(lastError(), 23);
    clearError();
    // 2 to the power of 40 bytes is a tebibyte, so the refusal has to come before a buffer of that
    // size is requested.
    EXPECT_EQ(Qor_DmxComputedStandAloneInterface_readProjectFile(nsa, "conf.ini", uint64_t(1) << 40,
                                                                 "Show1"),
              0);
    EXPECT_EQ(lastError(), 23);
    // The NSA interface is a sampled one: the sampled check applies the device's own limits
    // (25 Hz is none of its frequencies: 48); an SSA show is not written into it (19).
    name = Qor_DmxSampledStandAloneInterface_getInterfaceName(nsa);
    EXPECT_STREQ(name, "New Stand Alone");
    Qor_releaseCharBuffer(name);
    // Each lambda is true when its call answers 0, and the number beside it is the error code that
    // must go with it.
    const std::vector<std::tuple<const char*, std::function<bool()>, int>> refused = {
        {"sampled checkShow",
         [&] { return Qor_DmxSampledStandAloneInterface_checkShow(nsa, 25) == 0; }, 48},
        {"sampled writeShow",
         [&] { return Qor_DmxSampledStandAloneInterface_writeShow(nsa, 25) == 0; }, 19},
    };
    for (const auto& [what, failed, code] : refused) {
        clearError();
        EXPECT_TRUE(failed()) << what;
        EXPECT_EQ(lastError(), code) << what;
    }
    // The NSA specification answers the computed limits; an NSA show version has no step
    // capacity (0 without error), and a number that names no computed show is refused.
    clearError();
    EXPECT_EQ(Qor_DmxComputedStandAloneInterface_checkShow(nsa, 1), 0);
    EXPECT_EQ(lastError(), 68);
    clearError();
    // The error is not cleared between here and the lastError() check, so that one check covers
    // these three calls together.
    EXPECT_EQ(Qor_DmxComputedStandAloneInterface_getMaxStepCount(nsa, 8, 2), 0u);
    EXPECT_EQ(Qor_DmxComputedStandAloneInterface_getMaxChannelCount(nsa),
              card->getMaxChannelCount());
    EXPECT_EQ(Qor_DmxComputedStandAloneInterface_suppportEraseShow(nsa),
              card->supportEraseShow() ? 1 : 0);
    EXPECT_EQ(lastError(), 0);
    EXPECT_EQ(card->erases, 0);
}

TEST_F(QorCWrapperNsaWrite, RenumberedScenesKeepTheirStartScenesAndRuleReferences) {
    const uint64_t show = buildShow();
    auto* model = Qor_CWrapper::object<Qor_NsaShow>(show).get();
    // The bare pointers serve as identities that last through the renumbering, while the numbers
    // may change. The checks below rely on scenes[0] being the scene of the first zone and
    // scenes[1] that of the second, the order in which buildShow() added them.
    std::vector<Qor_NsaScene*> scenes;
    for (const auto& [number, scene] : *model) scenes.push_back(scene);
    clearError();
    Qor_NsaShow_ReIndexScenes(show, nsa);
    ASSERT_NE(lastError(), 181);
    ASSERT_EQ(model->getSceneCount(), scenes.size());
    for (unsigned zone = 0; zone < model->getZonesCount(); ++zone)
        EXPECT_EQ(model->getZone(zone)->getStartScene(), model->getIndexOfScene(scenes[zone]));
    const auto* start = dynamic_cast<const Qor_NsaTcaActionScene*>(model->getTca(0)->getAction(0));
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->getSceneIndex().getValue(), model->getIndexOfScene(scenes[1]));
    ASSERT_EQ(Qor_NsaInterface_writeShow(nsa, show), 1) << Qor_getLastError();

    // Found from outside: a failed renumbering left 181 with its message emptied. A scene of
    // no zone fails it, and the last error says so.
    Qor_NsaShow_AddScene(show, Qor_NsaScene_NewHandle(show));
    clearError();
    Qor_NsaShow_ReIndexScenes(show, nsa);
    EXPECT_EQ(lastError(), 181);
    char* description = Qor_getLastErrorDescription();
    EXPECT_NE(std::string(description).find("belongs to no zone"), std::string::npos)
        << description;
    Qor_releaseCharBuffer(description);

    clearError();
    // Asking the device for interface 3 gives no handle that the renumbering accepts as an NSA
    // interface, so it is refused with 68.
    Qor_NsaShow_ReIndexScenes(show, Qor_Device_getInterface(deviceHandle, 3));
    EXPECT_EQ(lastError(), 68);
}

TEST_F(QorCWrapperNsaWrite, Concurrency_ShowsBuiltAndReleasedOnSeveralThreads) {
    std::vector<std::thread> builders;
    std::atomic<int> failures{0};
    // The four threads run 20 rounds each and share no show; what they have in common is the
    // wrapper behind the handles. Failures are counted in an atomic and checked once, after the
    // joins.
    for (int t = 0; t < 4; ++t)
        builders.emplace_back([&failures] {
            for (int round = 0; round < 20; ++round) {
                const uint64_t show = Qor_NsaShow_NewHandle();
                const uint64_t zone = Qor_NsaZone_NewHandle(show, 1);
                const uint64_t scene = Qor_NsaScene_NewHandle(show);
                Qor_NsaShow_AddZone(show, zone);
                Qor_NsaShow_AddSceneInZone(show, scene, zone, 1);
                const uint64_t tca = Qor_NsaShow_AddNewTca(show);
                const uint64_t when = Qor_NsaTcaConditionNsaState_IsPlaying(tca, scene);
                Qor_NsaTca_AddTrigger(tca, when);
                if (!show || !zone || !scene || !tca || !when) ++failures;
                // The show goes in the middle, so zone and tca are released after the object they
                // were made for.
                for (uint64_t part : {scene, when, show, zone, tca}) Qor_dereferenceHandle(part);
            }
        });
    for (std::thread& builder : builders) builder.join();
    EXPECT_EQ(failures.load(), 0);
}

}  // namespace
