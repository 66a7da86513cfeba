/*
 * Writes shows through the app-facing NSA interface into a FAT card image and checks the result on
 * both sides: the progress events a listener receives and the files left on the card. SetUp
 * prepares the image with a configuration file, puts a device on a test bus and takes its wrapper
 * from the device cache; the tests then build a show, write it and read the image back with
 * outside tools. Other tests cover registering and ending listeners, also while another thread
 * emits progress, and the error codes of refused operations. The library show does not own its
 * parts, so a test that builds a show also ends it with deleteShow().
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "NsaShowTestSupport.h"
#include "Qorvane/Qor_Device.h"
#include "Qorvane/Qor_DeviceCache.h"
#include "Qorvane/StandAlone/CallBackOnProgress.h"
#include "Qorvane/StandAlone/Qor_NsaInterface.h"
#include "Qorvane/StandAlone/Qor_NsaScene.h"
#include "Qorvane/StandAlone/Qor_NsaStep.h"
#include "Qorvane/StandAlone/Qor_NsaTca.h"
#include "Qorvane/StandAlone/Qor_NsaTcaActionStartScene.h"
#include "Qorvane/StandAlone/Qor_NsaTcaConditionNsaState.h"
#include "Qorvane/StandAlone/Qor_NsaTcaConditionPort.h"
#include "Qorvane/StandAlone/Qor_NsaTcaConditionTime.h"
#include "Qorvane/StandAlone/Qor_NsaZone.h"
#include "common/StandAlone/Interfaces/NsaFatDevice.h"
#include "support/Qor_FileDisk.h"
#include "support/TestBus.h"

namespace {

namespace Q = Qorvane;

// Every writing event as the listener saw it, with the thread it came on.
struct Recorder : Q::CallBackOnProgress {
    struct Event {
        std::shared_ptr<Q::Qor_Device> device;
        uint32_t step, count;
        std::string message;
        std::thread::id thread;
        // Copied from Recorder::returned at the moment of the event; true would mean that the
        // event came after writeShow() had returned.
        bool afterReturn;
    };
    void OnStandAloneWritingProgress(const std::shared_ptr<Q::Qor_Device>& device, uint32_t step,
                                     uint32_t count, const std::string& message) override {
        events.push_back({device, step, count, message, std::this_thread::get_id(), returned});
    }
    void OnStandAloneReadingProgress(const std::shared_ptr<Q::Qor_Device>&, uint32_t, uint32_t,
                                     const std::string&) override {
        ++reads;
    }
    std::vector<Event> events;
    int reads = 0;
    bool returned = false;
};

// Put on the card before a show is written. Writing erases the previous show but has to bring this
// file back with the same bytes.
const std::string kConf = "[Show]\nStartup=1\n";

// The FAT card device on a test bus, reached through the app-facing objects only.
class NsaInterfaceWrite : public ::testing::Test, public NsaShowFixture {
protected:
    void SetUp() override {
        // The skip returns from SetUp at once, so device and nsa are still null when TearDown
        // runs.
        if (!Qor_FatImage::toolsPresent()) GTEST_SKIP() << "dosfstools or mtools missing";
        image = dir.file("card.img");
        ASSERT_TRUE(Qor_FatImage::make(image, 16, 16, 512));
        const std::string conf = dir.file("conf.ini");
        Qor_ToolRunner::writeFile(conf, Qor_ToolRunner::Bytes(kConf.begin(), kConf.end()));
        bool ok = false;
        // The directory has to exist before the configuration file can be copied into it.
        Qor_FatImage::mtools("mmd", image, "::/Show1", &ok);
        ASSERT_TRUE(ok);
        Qor_FatImage::mtools("mcopy", image, Qor_FatImage::quote(conf) + " ::/Show1/conf.ini", &ok);
        ASSERT_TRUE(ok);
        card = new NsaFatDevice;
        // The disk gets the same 512 that the image was made with.
        card->store = std::make_unique<Qor_OrbFatFsFileManagerInterface>(
            nullptr, new Qor_FileDisk(image, 512), Qor_FileManagerInterface::FatFsNet, false);
        bus.addDevice(card);
        // The handle is made from the Qor_Device base pointer, and the wrapper comes from the
        // cache, because the progress test compares the device of each event with this very
        // object.
        device = Q::Qor_DeviceCache::deviceWrapperForHandle(
            Qor_CWrapper::handleFor(static_cast<Qor_Device*>(card)));
        nsa = device->getInterface<Q::Qor_NsaInterface>(Q::Qor_InterfaceType::Nsa);
        ASSERT_NE(nsa, nullptr);
    }
    void TearDown() override {
        // The interface goes before the device it came from. The C wrapper itself is finalized
        // later, in the destructor of the NsaShowFixture base, which runs after the members of
        // this class are gone.
        nsa.reset();
        if (device) device->destroyDevice();
        // Handles start again with the next table: no wrapper may outlive this one.
        Q::Qor_DeviceCache::takeAll();
    }

    // As the design app builds a show: merge mode ltp, zones from channel flags, scenes of
    // 40 ms steps, the first scene of the show alone a start scene, one rule per trigger.
    std::shared_ptr<Q::Qor_NsaShow> buildShow() {
        auto show = std::make_shared<Q::Qor_NsaShow>();
        show->setMergeZoneMode(1);
        show->setName("Garden");
        show->setChannelCount(8);
        std::vector<uint32_t> settings;
        // Five values per channel, 40 for the eight channels. The third value is 1 for channel 0
        // alone.
        for (uint32_t c = 0; c < 8; ++c) settings.insert(settings.end(), {1, 0, c == 0, 0, 0});
        show->setAllChannelsSettings(settings, 8);
        std::vector<std::shared_ptr<Q::Qor_NsaScene>> scenes;
        for (int area = 0; area < 2; ++area) {
            std::vector<bool> flags(8, false);
            // The first zone takes channels 0 to 3 and the second 4 to 7, so no channel belongs to
            // two zones.
            for (int c = 0; c < 4; ++c) flags[4 * area + c] = true;
            auto zone = std::make_shared<Q::Qor_NsaZone>(*show, flags);
            zone->setName(area ? "Back" : "Front");
            show->addZone(zone);
            for (int n = 0; n < 2; ++n) {
                auto scene = std::make_shared<Q::Qor_NsaScene>(*show);
                std::vector<std::shared_ptr<Q::Qor_NsaStep>> steps;
                for (int k = 0; k < 3; ++k) {
                    auto step = std::make_shared<Q::Qor_NsaStep>(*show);
                    // All eight channels get one value that differs between the steps and between
                    // the two scenes of a zone: step 2 of the second scene holds 10 * 2 + 1 = 21.
                    step->setValues(std::vector<uint8_t>(8, uint8_t(10 * k + n)));
                    steps.push_back(step);
                }
                scene->addNsaSteps(steps);
                scene->setName("Scene " + std::to_string(2 * area + n));
                // A scene that plays a set number of times stops at its end; the next
                // one follows it through a rule.
                if (area == 1 && n == 0) {
                    scene->setLoopCount(2);
                    scene->setStopAtEnd(true);
                }
                // scenes.empty() has to be read before the push_back below; it is true for the
                // first scene and false for the other three.
                show->addSceneInZone(scene, zone, scenes.empty());
                scenes.push_back(scene);
            }
        }
        // The interface's own answer is passed to the port condition, so the rule is built in the
        // form this device supports.
        const bool masks = nsa->isConditionPortMaskAvailable();
        auto sunrise = show->addNewTca();
        sunrise->addTrigger(std::make_shared<Q::Qor_NsaTcaConditionTimeEveryDaySpecificHour>(
            *sunrise, -30, Q::Qor_NsaSunriseCode_allValues[1]));
        sunrise->addAction(
            std::make_shared<Q::Qor_NsaTcaActionStartScene>(*sunrise, *scenes[1], true));
        auto port = show->addNewTca();
        port->addTrigger(
            std::make_shared<Q::Qor_NsaTcaConditionPortRiseDown>(*port, 1u << 2, 255, masks));
        port->addAction(std::make_shared<Q::Qor_NsaTcaActionStartScene>(*port, *scenes[2], true));
        auto chain = show->addNewTca();
        // Scene 2 is the one given a loop count and a stop at its end above; when it is about to
        // stop, this rule starts scene 3.
        chain->addTrigger(
            std::make_shared<Q::Qor_NsaTcaConditionNsaStateIsAboutToStop>(*chain, *scenes[2]));
        chain->addAction(std::make_shared<Q::Qor_NsaTcaActionStartScene>(*chain, *scenes[3], true));
        return show;
    }

    bool write(Q::Qor_NsaShow& show, Recorder* recorder = nullptr) {
        // The flag is lowered again for each call, so one recorder can serve several writes.
        if (recorder) recorder->returned = false;
        const bool written = nsa->writeShow(show);
        if (recorder) recorder->returned = true;
        return written;
    }

    std::string unmountAndList() {
        // The store is unmounted before mtools opens the image, so the two do not work on the same
        // file system at once.
        card->store->unmount();
        bool ok = false;
        return Qor_FatImage::mtools("mdir -b", image, "::/Show1", &ok);
    }

    std::string image;
    TestBus bus;
    NsaFatDevice* card = nullptr;
    std::shared_ptr<Q::Qor_Device> device;
    std::shared_ptr<Q::Qor_NsaInterface> nsa;
};

TEST_F(NsaInterfaceWrite, ShowOfTheDesignAppLandsOnTheCardWithItsProgress) {
    EXPECT_EQ(nsa->getInterfaceName(), "New Stand Alone");
    // The lower bounds are what buildShow() uses: two zones, four scenes and eight channels.
    EXPECT_GE(nsa->getMaxZoneCount(), 2u);
    EXPECT_LE(nsa->getMaxZoneCount(), 65535u);
    EXPECT_GE(nsa->getMaxSceneCount(), 4u);
    EXPECT_GE(nsa->getNsaMaxChannelCount(), 8u);

    auto recorder = std::make_shared<Recorder>();
    nsa->addCallBackOnProgress(recorder);
    auto show = buildShow();
    testing::internal::CaptureStdout();
    // An empty path sends the XML to the standard output, which is why the output is captured
    // around this call.
    show->showXML("");
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Garden"), std::string::npos);
    show->reIndexScenes(*nsa);
    clearError();
    ASSERT_TRUE(write(*show, recorder.get())) << lastErrorText();
    // The checks below need only the recorded events and the card image, so the show can end here.
    show->deleteShow();

    const auto& events = recorder->events;
    // Three preparation stages and at least two counted events make five.
    ASSERT_GE(events.size(), 5u);
    // Preparation stages carry no count; then the writing stages, rising to "Done". The
    // library may close with a notice of its own without a count.
    size_t at = 0;
    std::vector<std::string> stages;
    // Takes the leading events without a count and stops at the first counted one, where the next
    // loop goes on.
    for (; at < events.size() && events[at].count == 0; ++at) {
        EXPECT_EQ(events[at].step, 0u);
        stages.push_back(events[at].message);
    }
    // Only ever shortens the list. With fewer than three stages the length stays as it is, and the
    // comparison fails without empty strings filled in.
    stages.resize(std::min<size_t>(stages.size(), 3));
    EXPECT_EQ(stages, (std::vector<std::string>{"Saving previous configuration file",
                                                "Erasing Previous Show ",
                                                "Restoring previous configuration file"}));
    std::vector<Recorder::Event> counted;
    // Leaves out events without a count, so a closing notice does not become the last counted
    // event.
    for (; at < events.size(); ++at)
        if (events[at].count != 0) counted.push_back(events[at]);
    ASSERT_GE(counted.size(), 2u);
    for (size_t i = 1; i < counted.size(); ++i) {
        // A step may repeat but not fall; the check after the loop asks for a real rise from first
        // to last.
        EXPECT_GE(counted[i].step, counted[i - 1].step) << counted[i].message;
        EXPECT_LE(counted[i].step, counted[i].count) << counted[i].message;
    }
    EXPECT_LT(counted.front().step, counted.back().step);
    EXPECT_EQ(counted.back().step, counted.back().count);
    EXPECT_EQ(counted.back().message, "Done");
    for (const auto& event : events) {
        // Progress is synchronous: the events arrive on the writing thread, before writeShow()
        // returns.
        EXPECT_FALSE(event.afterReturn);
        EXPECT_EQ(event.thread, std::this_thread::get_id());
        EXPECT_EQ(event.device, device);
    }
    EXPECT_EQ(recorder->reads, 0);

    const std::string files = unmountAndList();
    std::string lower = files;
    // The listing may give names in either case, so it is compared in lower case. The unsigned
    // char parameter matters because tolower is undefined for negative values other than EOF.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    EXPECT_NE(lower.find("conf.ini"), std::string::npos) << files;
    std::string report;
    EXPECT_TRUE(Qor_FatImage::clean(image, &report)) << report;
    bool ok = false;
    EXPECT_EQ(Qor_FatImage::mtools("mtype", image, "::/Show1/conf.ini", &ok), kConf);

    // Read back by a decoder written from the file tables.
    const std::string out = dir.file("out");
    runTool("mkdir " + Qor_FatImage::quote(out));
    // The single quotes keep the shell from expanding the star, so mcopy matches it inside the
    // image. The target directory was made just before because several files are copied into it.
    Qor_FatImage::mtools("mcopy -s -n", image, "'::/Show1/*' " + Qor_FatImage::quote(out), &ok);
    ASSERT_TRUE(ok);
    const std::string decoded =
        runTool("python3 " +
                    Qor_FatImage::quote(std::string(QOR_SOURCE_DIR) +
                                        "/tests/common/StandAlone/Nsa/nsa_decode.py") +
                    " " + Qor_FatImage::quote(out),
                &ok);
    ASSERT_TRUE(ok) << decoded;
    // The parts are searched as plain text, so the spacing of the decoder's output counts. "Scene
    // 3" is the last of the four scenes, so finding it shows that the later ones were written too.
    for (const char* part :
         {"\"channels\": 8", "\"name\": \"Garden\"", "\"name\": \"Front\"", "\"name\": \"Back\"",
          "\"name\": \"Scene 3\"", "\"steps\": 3", "\"mergeMode\": 1"})
        EXPECT_NE(decoded.find(part), std::string::npos) << part << "\n" << decoded;
}

TEST_F(NsaInterfaceWrite, ListenersAreCalledPerRegistrationAndRemovedLastFirst) {
    auto twice = std::make_shared<Recorder>();
    auto never = std::make_shared<Recorder>();
    nsa->addCallBackOnProgress(twice);
    // A second registration of the same listener is kept as one of its own, and each event then
    // reaches the listener twice.
    nsa->addCallBackOnProgress(twice);
    nsa->removerCallBackOnProgress(never);  // never registered: nothing happens
    EXPECT_EQ(nsa->progressRegistrations().size(), 2u);
    auto show = buildShow();
    ASSERT_TRUE(write(*show));
    // Half of the total is one registration's share. The division rounds down, so an odd total
    // fails the next check: 7 events would give 3, and 2 * 3 is not 7.
    const size_t once = twice->events.size() / 2;
    ASSERT_GT(once, 0u);
    EXPECT_EQ(twice->events.size(), 2 * once);

    // One removal ends one registration. The same show written again must then give exactly half
    // the events, and none after the second removal.
    nsa->removerCallBackOnProgress(twice);
    twice->events.clear();
    ASSERT_TRUE(write(*show));
    EXPECT_EQ(twice->events.size(), once);
    nsa->removerCallBackOnProgress(twice);
    twice->events.clear();
    ASSERT_TRUE(write(*show));
    EXPECT_TRUE(twice->events.empty());
    show->deleteShow();

    // Refusals come back as false with the library's reason.
    auto refused = buildShow();
    card->standAlone = true;
    clearError();
    EXPECT_FALSE(nsa->writeShow(*refused));
    EXPECT_EQ(lastError(), 24);
    // The flag is taken back so that the next refusal has a different cause: the show was deleted,
    // its handle is no longer known, and the answer is 68 instead of 24.
    card->standAlone = false;
    refused->deleteShow();
    clearError();
    EXPECT_FALSE(nsa->writeShow(*refused));
    EXPECT_EQ(lastError(), 68);
}

// An interface object that ends takes its registrations with it: the library holds no
// bridge of it any more and its listener hears nothing.
TEST_F(NsaInterfaceWrite, AnEndedInterfaceObjectLeavesNoRegistration) {
    auto recorder = std::make_shared<Recorder>();
    // A second interface object on the same handle, so that it can end while nsa and the device
    // stay in use.
    auto own = std::make_shared<Q::Qor_NsaInterface>(nsa->getHandle());
    own->addCallBackOnProgress(recorder);
    own->addCallBackOnProgress(recorder);
    // The handles are copied out because they are still checked after the object that listed them
    // has gone.
    const std::vector<uint64_t> registrations = own->progressRegistrations();
    ASSERT_EQ(registrations.size(), 2u);
    for (uint64_t registration : registrations) EXPECT_TRUE(alive(registration));
    // Emits straight from the device, without writing a show; two registrations turn one emission
    // into two events.
    card->emitWritingProgress(card, 1, 2, Qor_WString(L"x"));
    EXPECT_EQ(recorder->events.size(), 2u);

    // Drops the only reference, so the destructor has to remove both registrations before the
    // checks that follow.
    own.reset();
    for (uint64_t registration : registrations) EXPECT_FALSE(alive(registration));
    recorder->events.clear();
    card->emitWritingProgress(card, 1, 2, Qor_WString(L"x"));
    EXPECT_TRUE(recorder->events.empty());
}

// Each of the 200 rounds creates an interface object, registers a listener and lets both end while
// the emitter thread keeps calling. Nothing is counted or compared: the test passes when no round
// crashes or hangs, and a thread or address sanitizer makes it stricter.
TEST_F(NsaInterfaceWrite, Concurrency_InterfaceObjectsEndWhileProgressIsEmitted) {
    std::atomic<bool> done{false};
    std::thread emitter([&] {
        while (!done) card->emitWritingProgress(card, 1, 2, Qor_WString(L"x"));
    });
    for (int round = 0; round < 200; ++round) {
        auto own = std::make_shared<Q::Qor_NsaInterface>(nsa->getHandle());
        struct Counter : Q::CallBackOnProgress {
            void OnStandAloneWritingProgress(const std::shared_ptr<Q::Qor_Device>&, uint32_t,
                                             uint32_t, const std::string&) override {
                ++calls;
            }
            void OnStandAloneReadingProgress(const std::shared_ptr<Q::Qor_Device>&, uint32_t,
                                             uint32_t, const std::string&) override {}
            // Atomic because the calls come from the emitter thread, not from the thread that made
            // the listener.
            std::atomic<int> calls{0};
        };
        // The test keeps no reference to the listener, so its lifetime during a running event
        // depends on the registration alone.
        own->addCallBackOnProgress(std::make_shared<Counter>());
        // In odd rounds a removal with a null listener also overlaps with the emission.
        if (round % 2) own->removerCallBackOnProgress(nullptr);
    }
    // Has to be set before the join, or the emitter would never leave its loop.
    done = true;
    emitter.join();
}

}  // namespace

namespace {

// The NSA object is also the device's computed and sampled interface: their operations reach
// the library. The NSA specification answers the computed and sampled limits; what an NSA
// device cannot do with computed or sampled shows answers 19.
TEST_F(NsaInterfaceWrite, ComputedAndSampledOperationsPassTheLibrarysAnswerOn) {
    // Both names refer to the one NSA object through different bases. Calls such as checkShow(),
    // made through each of them, are thereby directed to the computed or the sampled operation.
    Q::Qor_DmxComputedStandAloneInterface& computed = *nsa;
    Q::Qor_DmxSampledStandAloneInterface& sampled = *nsa;
    EXPECT_EQ(computed.getInterfaceName(), "New Stand Alone");
    EXPECT_FALSE(computed.isInStandAloneMode());
    EXPECT_TRUE(computed.enterStandAloneMode());
    EXPECT_TRUE(computed.isInStandAloneMode());
    // The mode is left again so that the refusals checked below do not come from it.
    EXPECT_TRUE(computed.leaveStandAloneMode());
    for (bool unused : {false, true}) {
        clearError();
        // conf.ini is on the card from SetUp and 1 << 40 does not fit into 32 bits; both values of
        // the flag have to give the same refusal.
        EXPECT_EQ(computed.readProjectFile(unused, "conf.ini", uint64_t(1) << 40, "Show1"), false);
        EXPECT_EQ(lastError(), 23) << unused;
    }
    // A number that names no computed show is refused before the device is asked.
    clearError();
    EXPECT_FALSE(computed.readShow(1));
    EXPECT_EQ(lastError(), 68);
    // The sampled check applies the device's own limits (25 Hz is none of its frequencies:
    // 48); an SSA show is not written into an NSA device (19).
    const std::vector<std::tuple<const char*, std::function<bool()>, int>> refused = {
        {"checkShow", [&] { return !computed.checkShow(25); }, 48},
        {"writeShow", [&] { return !computed.writeShow(25); }, 19},
        {"sampled checkShow", [&] { return !sampled.checkShow(25); }, 48},
    };
    for (const auto& [what, failed, code] : refused) {
        // Cleared before each call, so a code left by the entry before cannot satisfy the check.
        clearError();
        EXPECT_TRUE(failed()) << what;
        EXPECT_EQ(lastError(), code) << what;
    }
    // An NSA show version has no step capacity: 0 without error.
    clearError();
    EXPECT_EQ(computed.getMaxStepCount(8, -2), 0u);
    // Compared with the device's own answer instead of a fixed number, so the test follows the
    // device's limits.
    EXPECT_EQ(computed.getMaxChannelCount(), card->getMaxChannelCount());
    EXPECT_EQ(computed.supportEraseShow(), card->supportEraseShow());
    EXPECT_EQ(lastError(), 0);
    // None of the calls above, refused ones included, may have erased the card.
    EXPECT_EQ(card->erases, 0);
}

}  // namespace
