#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "Effects/EffectEngine.h"
#include "HardwareLink/NSAArea.h"
#include "HardwareLink/NSAChannelCreator.h"
#include "HardwareLink/OutputNoticeSlot.h"
#include "HardwareLink/PlayWriteViewModel.h"
#include "HardwareLink/QorManager.h"
#include "HardwareLink/QorStandAloneManager.h"
#include "NsaCardDecoding.h"
#include "PickedDevice.h"
#include "Plendra/Store/StoreTestSupport.h"
#include "Qorvane/Interfaces/Qor_DmxIoInterface.h"
#include "Qorvane/Interfaces/Qor_DmxUniverse.h"
#include "Qorvane/Qor.h"
#include "Qorvane/Qor_Device.h"
#include "Qorvane/Qor_DeviceCache.h"
#include "Qorvane/StandAlone/Qor_NsaInterface.h"
#include "StandAlone/Interfaces/Qor_DmxComputedStandAloneInterface.h"
#include "StandAlone/Qor_CsaScene.h"
#include "StandAlone/Qor_CsaShow.h"
#include "Wrapper/C/Qor_C_wrapper.h"
#include "Wrapper/C/Qor_C_wrapperFrame.h"
#include "common/OrbDevices/OrbNet/Bus/OrbNetBusFixture.h"
#include "support/Network/TestNetNamespace.h"
#include "support/Qor_FatImage.h"
#include "support/Qor_ToolRunner.h"

using namespace Plendra;
namespace Q = Qorvane;

namespace {

// A device kind the design app lists, as its emulator answers.
struct Kind {
    const char* name;
    OrbNetEmulatorProcess::Settings settings;
    // The device's password, when it asks one.
    const char* password = "";
    // The model's own names of its link secrets, where they are not the family's.
    const char* secrets = "";
    // The device keeps a computed show, which reads back with its scenes' triggers.
    bool computed = false;
    // The device's drives, each a FAT card image of the test's.
    std::vector<std::string> cards = {};
};
void PrintTo(const Kind& kind, std::ostream* os) { *os << kind.name; }
std::string kindName(const ::testing::TestParamInfo<Kind>& info) { return info.param.name; }

// The kinds, as their emulators answer.
const Kind kDrune1A{
    "Drune1A",
    {{"family", "Drune_U1"}, {"dialect", "drune1"}, {"serial", "5000"}, {"firmware", "121"}}};
const Kind kDrune1B{"Drune1B",
                    {{"family", "Drune_U1"},
                     {"dialect", "drune1"},
                     {"serial", "20001"},
                     {"firmware", "121"},
                     {"memory-kib", "4096"}}};
const Kind kEk1{"Ek1",
                {{"family", "Ostrel__"},
                 {"serial", "3520"},
                 {"firmware", "134"},
                 {"memory-kib", "128"},
                 {"record-version", "1"},
                 {"poll-reply-size", "42"},
                 {"mode-ack", "0"}}};
const Kind kDrune5A{"Drune5A",
                    {{"family", "Drune_5A"},
                     {"login", "software"},
                     {"password", "s3cret"},
                     {"tcp-port", "2430"},
                     {"record-port", "2430"},
                     {"serial", "601500"},
                     {"firmware", "100"},
                     {"memory-kib", "376832"},
                     {"show-memory", "376832"}},
                    "s3cret",
                    "drune5a",
                    true};
const Kind kVarn1A{"Varn1A",
                   {{"family", "Varn__1A"},
                    {"login", "software"},
                    {"tcp-port", "24310"},
                    {"record-port", "24310"},
                    {"serial", "470005"},
                    {"firmware", "200"}},
                   "",
                   "varn1a",
                   false,
                   {"flash", "sd"}};
const Kind kParvo11A{"Parvo11A",
                     {{"family", "Parvo11A"},
                      {"login", "software"},
                      {"tcp-port", "2430"},
                      {"record-port", "2430"},
                      {"serial", "1000005"},
                      {"firmware", "200"}},
                     "",
                     "",
                     false,
                     {"card"}};

// One emulated device of the family's own model, behind the veth in a namespace of its own
// (the Ek1 answers discovery only there), listed through the app-facing objects, and the
// writer aimed at it.
class DeviceKind : public OrbNetBusFixture,
                   public QorStandAloneManager::Outcome,
                   public ::testing::WithParamInterface<Kind> {
protected:
    DeviceKind() : OrbNetBusFixture(false) {}
    void SetUp() override {
        OrbNetBusFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        deviceSide = splitDeviceSide(5);
        ASSERT_NE(deviceSide, nullptr);
        OrbNetEmulatorProcess::Settings settings = GetParam().settings;
        std::string images;
        for (const std::string& card : GetParam().cards) {
            const std::string path = temp.file(card + ".img");
            ASSERT_TRUE(Qor_FatImage::make(path, 16, 16, 512));
            images += (images.empty() ? "" : ",") + path;
        }
        if (!images.empty()) settings.push_back({"disk-image", images});
        emulator = startDevice(5, settings, deviceSide->name());
        ASSERT_NE(emulator, nullptr);
        if (const std::string model = GetParam().secrets; !model.empty()) {
            const std::string ready = emulator->readyLine();
            const size_t key = ready.find("public-key=");
            ASSERT_NE(key, std::string::npos);
            secrets.set(model + ".ecc_qf", Qor_ToolRunner::fromHex(ready.substr(key + 11, 66)));
            secrets.set(model + ".link_iv", linkIv);
            secrets.set(model + ".ecc_cloud", Qor_ToolRunner::randomBytes(33, 29));
            secrets.write();
        }
        ASSERT_EQ(enumerateQuickly(600), 1u) << errorLines() << emulator->errors();
        Qor_initCWrapper();
        started = true;
        Qor_OrbNetDevice* listed = bus()->getDeviceWithIp(Qor_HostAddress(10, 77, 0, 5));
        ASSERT_NE(listed, nullptr);
        device = Q::Qor_DeviceCache::deviceWrapperForHandle(
            Qor_CWrapper::handleFor(static_cast<Qor_Device*>(listed)));
        if (*GetParam().password) device->setCredential(GetParam().password);
        picked.pick = [this] { return device; };
    }
    bool open() {
        const bool opened = device->open(true);
        EXPECT_TRUE(opened) << Q::Qor::getLastErrorDescription();
        return opened;
    }
    void TearDown() override {
        writer.waitForWrite();
        device.reset();
        if (started) {
            Q::Qor_DeviceCache::takeAll();
            Qor_finalizeCWrapper();
        }
        OrbNetBusFixture::TearDown();
        emulator.reset();
        deviceSide.reset();
    }
    void writeResult(const std::string& title, const std::string& message) override {
        std::lock_guard<std::mutex> lock(mutex);
        alerts.push_back(title + ": " + message);
    }
    void endGeneration() override { ++generationEnded; }
    void askEraseFirst(const std::string&, const std::string&) override {}
    static NSAScene::Ref scene(const std::string& name, int64_t index,
                               SceneSettings settings = {}) {
        auto s = std::make_shared<NSAScene>(name, index, 80.0);
        s->generatedSceneData.assign(2, std::vector<uint8_t>(4, uint8_t(200 + index)));
        s->settings = std::move(settings);
        return s;
    }
    // One area over four channels of the scenes given, or of one plain scene.
    void write(std::vector<NSAScene::Ref> scenes = {}) {
        auto area = std::make_shared<NSAArea>("Front", 0);
        area->affectedChannels.assign(4, true);
        area->scenes = scenes.empty() ? std::vector<NSAScene::Ref>{scene("Opening", 0)} : scenes;
        writer.settingChannelArray = NSAChannelCreator::channelSettings({"R", "G", "B", "D"});
        writer.resetProgress();
        writer.buildAndWriteShow("Amazing Show", {area}, 4, 25.0);
        writer.waitForWrite();
    }

    PlayWriteTest::PickedDevice picked;
    QorStandAloneManager writer{picked};
    ListenerSlot<QorStandAloneManager::Outcome>::Registration outcome = writer.attach(*this);
    Qor_ToolRunner::TempDir temp;
    std::unique_ptr<TestNetNamespace> deviceSide;
    std::unique_ptr<OrbNetEmulatorProcess> emulator;
    std::shared_ptr<Q::Qor_Device> device;
    bool started = false;
    std::mutex mutex;
    std::vector<std::string> alerts;
    int generationEnded = 0;
};

// The kinds the app writes no show into (they offer no NSA interface, though they play shows
// other software writes) still get the write control: the write fails, says why, and the
// device is sent nothing of a show.
using NoShowFromTheApp = DeviceKind;

TEST_P(NoShowFromTheApp, TheWriteFailsSayingWhyAndSendsTheDeviceNothing) {
    ASSERT_TRUE(open());
    ASSERT_FALSE(device->getInterface<Q::Qor_NsaInterface>(Q::Qor_InterfaceType::Nsa));
    write();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0],
              "Warning: Writing show has failed\nThe app writes no show into this kind of device");
    EXPECT_EQ(generationEnded, 1);
    for (const char* record : {"show-write", "erase-show", "usb"})
        EXPECT_TRUE(emulator->records(record).empty()) << record;
    EXPECT_TRUE(device->isOpen());
}

INSTANTIATE_TEST_SUITE_P(Kinds, NoShowFromTheApp, ::testing::Values(kDrune1A, kEk1), kindName);

// The kinds that take a show take the app's rules too: a loop, a jump, ports and calendar
// triggers.
using TakesAShow = DeviceKind;

TEST_P(TakesAShow, TheAppsScenesAndRulesAreWritten) {
    ASSERT_TRUE(open());
    ASSERT_TRUE(device->getInterface<Q::Qor_NsaInterface>(Q::Qor_InterfaceType::Nsa));
    StoredTrigger weekly;
    weekly.dayType = 2;
    weekly.dayParam1 = 0;
    weekly.dayParam2 = 4;
    weekly.triggerTime = 20 * 3600000;
    write({scene("Opening", 0, {.loop = 2, .port = 3, .jumpTo = 1, .triggers = {weekly}}),
           scene("Sparkle", 1, {.port = 9, .jumpTo = std::nullopt, .triggers = {}})});
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0], "Success: Show was written successfully!");
    if (!GetParam().cards.empty()) {
        // An NSA show on one of the device's cards: its scenes and its four rules, one of time.
        device->close();
        std::string summary;
        for (const std::string& card : GetParam().cards) {
            bool ok = false;
            Qor_FatImage::mtools("mdir -b", temp.file(card + ".img"), "::/Show1/Show.nsa", &ok);
            if (ok)
                summary =
                    PlayWriteTest::decodedCardShow(temp.file(card + ".img"), temp.file("out"));
        }
        ASSERT_FALSE(summary.empty()) << "no card holds the show";
        const std::string file = temp.file("summary.json");
        EXPECT_EQ(PlayWriteTest::querySummary(
                      summary, "sorted(v['loop'] for v in s['scenes'].values())", file),
                  "[0, 2]\n")
            << summary;
        EXPECT_EQ(PlayWriteTest::querySummary(summary,
                                              "sum(c for o, c in s['triggers']['families'])", file),
                  "4\n")
            << summary;
        EXPECT_EQ(PlayWriteTest::querySummary(summary, "len(s['triggers']['time'])", file), "1\n")
            << summary;
    }
    if (!GetParam().computed) return;
    // A computed show keeps the rules as its scenes' triggers.
    auto* csa = dynamic_cast<Qor_DmxComputedStandAloneInterface*>(
        bus()->getDeviceWithIp(Qor_HostAddress(10, 77, 0, 5)));
    ASSERT_NE(csa, nullptr);
    Qor_CsaShow back(512, 1);
    // Its owner frees the scenes it reads.
    struct Freed {
        Qor_CsaShow& show;
        ~Freed() { show.deleteAndCleanContents(); }
    } freed{back};
    ASSERT_TRUE(csa->readShow(back)) << Qor_Object::getLastErrorDescription();
    ASSERT_EQ(back.getSceneCount(), 2u);
    EXPECT_EQ(back.getTimeTriggerList().size(), 1u);
    const Qor_CsaScene* opening = back.getScene(0);
    const Qor_CsaScene* sparkle = back.getScene(1);
    ASSERT_TRUE(opening && sparkle);
    EXPECT_EQ(opening->getLoopCount(), 2u);
    EXPECT_TRUE(opening->getUseNextScene());
    EXPECT_EQ(opening->getNextSceneIndex(), 1u);
    EXPECT_EQ(opening->getPortTrigger(), 4u);  // input 3, one bit of eight
    EXPECT_EQ(sparkle->getPortTrigger(), 1u);  // address 1
}

// The checks before a write read each kind's own limits: zones, scenes, channels and whether
// its port conditions take a mask.
TEST_P(TakesAShow, TheChecksReadTheKindsOwnLimits) {
    ASSERT_TRUE(open());
    const std::map<std::string, std::tuple<int64_t, int64_t, int64_t, bool>> limits = {
        {"Drune5A", {1, 36, 1024, false}},
        {"Drune1B", {5, 200, 1024, false}},
        {"Varn1A", {20, 2000, 3074, true}},
        {"Parvo11A", {5, 99, 2048, true}}};
    const auto capacity = PlayWriteViewModel::capacityOf(device);
    ASSERT_TRUE(capacity);
    EXPECT_EQ(std::make_tuple(capacity->maxAreas, capacity->maxScenes, capacity->maxChannels,
                              capacity->portMask),
              limits.at(GetParam().name));
}

INSTANTIATE_TEST_SUITE_P(Kinds, TakesAShow,
                         ::testing::Values(kDrune5A, kDrune1B, kVarn1A, kParvo11A), kindName);

// A computed show memory takes the new image over the old one: a write cut once part of it went
// (the device taking its first chunk and falling silent) says it failed and that the device has no
// show until a write succeeds, and the next write puts the show whole.
using CutComputedWrite = DeviceKind;

TEST_P(CutComputedWrite, SaysTheDeviceHasNoShowAndTheNextWriteGivesItTheShow) {
    ASSERT_TRUE(open());
    write();
    ASSERT_EQ(alerts, std::vector<std::string>{"Success: Show was written successfully!"});
    auto* csa = dynamic_cast<Qor_DmxComputedStandAloneInterface*>(
        bus()->getDeviceWithIp(Qor_HostAddress(10, 77, 0, 5)));
    ASSERT_NE(csa, nullptr);
    std::vector<unsigned char> whole;
    ASSERT_TRUE(csa->readShow(whole)) << Qor_Object::getLastErrorDescription();

    alerts.clear();
    ASSERT_TRUE(emulator->commandOk("fault silence op=114 count=1"));
    write();
    ASSERT_TRUE(emulator->commandOk("clear"));
    ASSERT_EQ(alerts.size(), 1u);
    const std::string failed = "Warning: Writing show has failed\n";
    const std::string none = "\nThe device has no show until a write succeeds.";
    EXPECT_EQ(alerts[0].rfind(failed, 0), 0u) << alerts[0];
    ASSERT_GT(alerts[0].size(), none.size());
    EXPECT_EQ(alerts[0].substr(alerts[0].size() - none.size()), none) << alerts[0];

    alerts.clear();
    if (!device->isOpen()) {
        ASSERT_TRUE(open());
    }
    write();
    EXPECT_EQ(alerts, std::vector<std::string>{"Success: Show was written successfully!"});
    std::vector<unsigned char> back;
    ASSERT_TRUE(csa->readShow(back)) << Qor_Object::getLastErrorDescription();
    EXPECT_EQ(back, whole);
}

INSTANTIATE_TEST_SUITE_P(Kinds, CutComputedWrite, ::testing::Values(kDrune5A), kindName);

// Every kind the app lists plays the canvas live: opened, each of its universes takes the
// output mode and a frame per tick, and the designer hears of no refusal.
class LiveOutputByKind : public DeviceKind, public OutputNoticeSlot::Listener {
protected:
    void outputDeviceLost(const std::string&, bool,
                          const std::shared_ptr<Qorvane::Qor_Device>&) override {}
    void outputDeviceBack() override {}
    void outputRefused(const std::string& name, const std::string& why) override {
        std::lock_guard<std::mutex> lock(mutex);
        refusals.push_back(name + ": " + why);
    }

    StoreTest::TempStore store;
    EffectEngine engine{store.manager};
    OutputNoticeSlot notices;
    OutputNoticeSlot::Registration heard{notices, *this};
    std::vector<std::string> refusals;
};

TEST_P(LiveOutputByKind, EachUniverseTakesTheOutputModeAndItsFrames) {
    QorManager link{engine, notices};
    link.logSink = [](const std::string&) {};
    link.addDevice(device);
    device->addDeviceStateChangeListener(link.deviceStateListener());
    link.setCurrentDevice(device);
    ASSERT_TRUE(open());
    ASSERT_TRUE(waitUntil([&] { return link.bufferCount() > 0; }));
    auto io = device->getInterface<Q::Qor_DmxIoInterface>(Q::Qor_InterfaceType::DmxIo);
    ASSERT_TRUE(io);
    const int64_t universes = io->getUniversesCount();
    ASSERT_GT(universes, 0);
    EXPECT_EQ(int64_t(link.bufferCount()), universes);
    for (int64_t u = 0; u < universes; ++u)
        EXPECT_EQ(io->getDmxUniverse(u)->getIoMode(), Q::Qor_DmxUniverse::Qor_IoMode::qor_Output)
            << "universe " << u;
    link.onDataChange(0, 5, 77);
    for (int tick = 0; tick < 3; ++tick) {
        link.onTimerTick();
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
    }
    // One frame per universe per tick; the first universe carries channel 5 (0-based) at 77.
    EXPECT_TRUE(waitUntil([&] { return emulator->records("dmx").size() >= size_t(3 * universes); }))
        << emulator->errors();
    for (const auto& r : emulator->records("dmx")) {
        if (r.get("universe") == "0" || universes == 1) {
            EXPECT_EQ(r.get("data").substr(10, 2), "4d");
        }
    }
    std::lock_guard<std::mutex> lock(mutex);
    EXPECT_TRUE(refusals.empty()) << refusals.front();
}

INSTANTIATE_TEST_SUITE_P(Kinds, LiveOutputByKind,
                         ::testing::Values(kDrune1A, kEk1, kDrune5A, kDrune1B, kParvo11A),
                         kindName);

}  // namespace
