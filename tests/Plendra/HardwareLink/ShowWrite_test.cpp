#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "CardTarget.h"
#include "HardwareLink/NSAArea.h"
#include "HardwareLink/NSAChannelCreator.h"
#include "HardwareLink/PlayWriteViewModel.h"
#include "HardwareLink/QorStandAloneManager.h"
#include "NsaCardDecoding.h"
#include "PickedDevice.h"
#include "ProgressTap.h"
#include "Qorvane/Qor_Device.h"
#include "Qorvane/Qor_DeviceCache.h"
#include "Qorvane/StandAlone/Qor_NsaInterface.h"
#include "Wrapper/C/Qor_C_wrapper.h"
#include "Wrapper/C/Qor_C_wrapperFrame.h"
#include "common/StandAlone/Interfaces/NsaFatDevice.h"
#include "common/StandAlone/Nsa/Qor_NsaTcaSupport.h"
#include "support/ProcessResources.h"
#include "support/Qor_FatImage.h"
#include "support/Qor_FileDisk.h"
#include "support/Qor_ToolRunner.h"
#include "support/TestBus.h"
#include "support/ToolRun.h"

using namespace Plendra;
namespace Q = Qorvane;

namespace {

constexpr int64_t kChannels = 8;

// The FAT card device on a test bus, reached only through the app-facing objects,
// and a writer aimed at it; the fixture hears how each write ended.
class ShowWrite : public ::testing::Test,
                  public PlayWriteTest::CardTarget,
                  public QorStandAloneManager::Outcome {
public:
    void SetUp() override {
        if (!Qor_FatImage::toolsPresent()) GTEST_SKIP() << "dosfstools or mtools missing";
        insertCard();
        if (HasFatalFailure()) return;

        writer.logSink = [this](const std::string& line) {
            std::lock_guard<std::mutex> lock(mutex);
            lines.push_back(line);
        };
        picked.pick = [this] { return device; };
        writer.settingChannelArray =
            NSAChannelCreator::channelSettings({"R", "G", "B", "D", "R", "G", "B", "W"});
    }
    void TearDown() override {
        writer.waitForWrite();
        removeCard();
    }

    static NSAScene::Ref scene(const std::string& name, int64_t index, size_t steps,
                               SceneSettings settings = {}) {
        auto s = std::make_shared<NSAScene>(name, index, double(steps) * 40);
        for (size_t k = 0; k < steps; ++k)
            s->generatedSceneData.emplace_back(kChannels, uint8_t(k + 10 * index));
        s->settings = std::move(settings);
        return s;
    }
    // Two areas, three scenes: a jump, ports 3 and 9, a weekly and a date trigger.
    std::vector<NSAArea::Ref> show() {
        auto front = std::make_shared<NSAArea>("Front", 0);
        front->affectedChannels.assign(kChannels, true);
        StoredTrigger weekly;
        weekly.dayType = 2;
        weekly.dayParam1 = 0;
        weekly.dayParam2 = 4;
        weekly.triggerTime = 20 * 3600000;
        StoredTrigger christmas;
        christmas.dayType = 1;
        christmas.dayParam1 = 11;
        christmas.dayParam2 = 24;
        christmas.triggerTime = 18 * 3600000;
        front->scenes = {
            scene("Opening", 0, 3, {.loop = 2, .port = 3, .jumpTo = 1, .triggers = {weekly}}),
            scene("Sparkle", 1, 5, {.port = 9, .jumpTo = std::nullopt, .triggers = {christmas}})};
        auto back = std::make_shared<NSAArea>("Back", 1);
        back->affectedChannels = {false, false, false, false, true, true, true, true};
        back->scenes = {scene("Glow", 0, 2)};
        return {front, back};
    }
    void build(const std::vector<NSAArea::Ref>& areas) {
        writer.resetProgress();
        writer.buildAndWriteShow("Amazing Show", areas, kChannels, 25.0 / 10);
        writer.waitForWrite();
    }
    std::string decoded() {
        card->store->unmount();
        return PlayWriteTest::decodedCardShow(image, dir.file("out"));
    }
    void writeResult(const std::string& title, const std::string& message) override {
        {
            std::lock_guard<std::mutex> lock(mutex);
            alerts.push_back(title + ": " + message);
        }
        // The thread that tells the alert is held a while, as a loaded machine may hold it.
        std::this_thread::sleep_for(alertTakes);
    }
    size_t alertCount() {
        std::lock_guard<std::mutex> lock(mutex);
        return alerts.size();
    }
    void endGeneration() override { ++generationEnded; }
    void askEraseFirst(const std::string& title, const std::string& message) override {
        std::lock_guard<std::mutex> lock(mutex);
        questions.push_back(title + ": " + message);
        if (answer) writer.answerEraseFirst(*answer);
    }
    std::string query(const std::string& json, const std::string& expression) {
        return PlayWriteTest::querySummary(json, expression, dir.file("summary.json"));
    }

    PlayWriteTest::PickedDevice picked;
    QorStandAloneManager writer{picked};
    ListenerSlot<QorStandAloneManager::Outcome>::Registration outcome = writer.attach(*this);
    std::mutex mutex;
    std::vector<std::string> lines, alerts, questions;
    // The answer given to the erase-first question; none leaves it open.
    std::optional<bool> answer;
    std::vector<int64_t> progress;
    std::function<void(int64_t)> onProgress;
    PlayWriteTest::ProgressTap progressTap{writer, [this](int64_t percent) {
                                               std::lock_guard<std::mutex> lock(mutex);
                                               progress.push_back(percent);
                                               if (onProgress) onProgress(percent);
                                           }};
    std::atomic<int> generationEnded{0};
    std::chrono::milliseconds alertTakes{0};
};

TEST_F(ShowWrite, Concurrency_TwoAreasThreeScenesAndTheirRulesLandOnTheCard) {
    ::setenv("PLENDRA_DEBUG", "1", 1);
    testing::internal::CaptureStdout();
    build(show());
    const std::string xml = testing::internal::GetCapturedStdout();
    ::unsetenv("PLENDRA_DEBUG");
    EXPECT_EQ(alerts, std::vector<std::string>{"Success: Show was written successfully!"});
    EXPECT_EQ(generationEnded, 1);
    ASSERT_FALSE(progress.empty());
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(progress.back(), 100);
    EXPECT_GT(std::count_if(progress.begin(), progress.end(),
                            [](int64_t p) { return p > 50 && p < 100; }),
              0);

    // The rules, from the show's XML as it was about to be written.
    const std::string xmlFile = dir.file("show.xml");
    const auto start = xml.find("<?xml");
    ASSERT_NE(start, std::string::npos) << xml.substr(0, 400);
    Qor_ToolRunner::writeFile(xmlFile, Qor_ToolRunner::Bytes(xml.begin() + long(start), xml.end()));
    bool ok = false;
    const std::string rules =
        runTool("python3 -c " +
                    Qor_FatImage::quote("import sys, xml.etree.ElementTree as E\n"
                                        "r = E.parse(sys.argv[1]).getroot()\n"
                                        "print('ports', sorted(p.text for p in r.iter('port')))\n"
                                        "print('days', [d.text for d in r.iter('day')])\n"

                                        "print('tcas', len(list(r.iter('tca'))))\n") +
                    " " + Qor_FatImage::quote(xmlFile) + " 2>&1",
                &ok);
    ASSERT_TRUE(ok) << rules;
    // Port words low byte first in hex: values 1 and 4. Days as month x 100 + day: the
    // weekly trigger from January, day 33, to December, day 37; the date December 25.
    EXPECT_EQ(rules,
              "ports ['0100', '0400']\n"
              "days ['133', '1237', '1225']\n"
              "tcas 5\n");

    std::string report;
    card->store->unmount();
    EXPECT_TRUE(Qor_FatImage::clean(image, &report)) << report;
    const std::string listing = Qor_FatImage::mtools("mdir -b", image, "::/Show1", &ok);
    for (const char* file :
         {"conf.ini", "s0000000.nsa", "s0000002.nsa", "show_map.xml", "Show.nsa", "Triggers.nsa"})
        EXPECT_NE(listing.find(file), std::string::npos) << file << "\n" << listing;
    runTool("mtype -i " + Qor_FatImage::quote(image) + " ::/Show1/show_map.xml | xmllint --noout -",
            &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(Qor_FatImage::mtools("mtype", image, "::/Show1/conf.ini", &ok), kConf);
    const std::string summary = decoded();
    EXPECT_EQ(query(summary, "len(s['show']['zones'])"), "2\n") << summary;
    EXPECT_EQ(query(summary, "(s['show']['name'], s['show']['channels'])"),
              "('Amazing Show', 8)\n");
    // Only the first scene of the first area starts the show.
    EXPECT_EQ(query(summary, "[z['startScene'] for z in s['show']['zones']]"), "[0, 65532]\n");
    EXPECT_EQ(query(summary, "sorted(v['steps'] for v in s['scenes'].values())"), "[2, 3, 5]\n");
    EXPECT_EQ(query(summary, "sorted(v['loop'] for v in s['scenes'].values())"), "[0, 0, 2]\n");
}

// Every failed write ends at 100 and says so in the words the designer knows; where the library
// gave a reason, the same alert says it after them.
TEST_F(ShowWrite, EveryFailedWriteSaysSoWithTheLibrarysReasonAndEndsGeneration) {
    const std::string failed = "Warning: Writing show has failed";
    const std::string kept = "\nThe device keeps its previous show, which plays.";
    struct Case {
        const char* what;
        std::function<void(ShowWrite&)> arrange;
        std::string alert;
    };
    // In this order: each case leaves the device as the next needs it (the last two lose it).
    const Case cases[] = {
        {"card full",
         // Room for less than the show, even with the card's own show erased.
         [](ShowWrite& t) { t.leaveFree(4096); },
         failed + "\nNot enough room on the device: the show needs "},
        {"erase refused", [](ShowWrite& t) { t.card->failErase = true; }, failed + kept},
        {"card lost past 60 %",
         [](ShowWrite& t) {
             t.onProgress = [&t](int64_t percent) {
                 if (percent <= 60) return;
                 t.disk->setStatus(2);
                 t.disk->failNext(Qor_FileDisk::Write, 1 << 20);
                 t.disk->failNext(Qor_FileDisk::Read, 1 << 20);
             };
         },
         failed + "\nThe device's memory card did not take the write"},
        {"device closed", [](ShowWrite& t) { t.device->close(); }, failed},
        {"no device", [](ShowWrite& t) { t.picked.pick = nullptr; }, failed},
    };
    for (const auto& c : cases) {
        alerts.clear();
        progress.clear();
        generationEnded = 0;
        c.arrange(*this);
        build(show());
        ASSERT_EQ(alerts.size(), 1u) << c.what;
        EXPECT_EQ(alerts[0].substr(0, c.alert.size()), c.alert) << c.what << ": " << alerts[0];
        if (c.alert == failed || c.alert == failed + kept) {
            EXPECT_EQ(alerts[0], c.alert) << c.what;
        }
        // Where the write reached the card, the alert says what it holds.
        if (c.alert != failed) {
            EXPECT_EQ(alerts[0].substr(alerts[0].size() - kept.size()), kept) << c.what;
        }
        EXPECT_EQ(generationEnded, 1) << c.what;
        ASSERT_FALSE(progress.empty()) << c.what;
        EXPECT_EQ(progress.back(), 100) << c.what;
        onProgress = nullptr;
        // What the case did to the card is undone.
        card->failErase = false;
        disk->setStatus(0);
        disk->failNext(Qor_FileDisk::Write, 0);
        disk->failNext(Qor_FileDisk::Read, 0);
        emptyCard();
    }
}

// A show with nothing to play (no channel, no scene, a scene of no step) is refused before the
// card is touched: the alert says the write failed, and the show written before stays whole.
TEST_F(ShowWrite, AnEmptyShowIsRefusedAndTheCardKeepsItsShow) {
    build(show());
    ASSERT_EQ(alerts, std::vector<std::string>{"Success: Show was written successfully!"});
    const std::string before = decoded();
    struct Case {
        const char* what;
        std::function<void(ShowWrite&)> write;
    };
    const Case cases[] = {
        {"no channel",
         [](ShowWrite& t) {
             t.writer.settingChannelArray.clear();
             t.writer.resetProgress();
             t.writer.buildAndWriteShow("Amazing Show", t.show(), 0, 1);
             t.writer.waitForWrite();
             t.writer.settingChannelArray =
                 NSAChannelCreator::channelSettings({"R", "G", "B", "D", "R", "G", "B", "W"});
         }},
        {"no scene",
         [](ShowWrite& t) {
             auto bare = std::make_shared<NSAArea>("Front", 0);
             bare->affectedChannels.assign(kChannels, true);
             t.build({bare});
         }},
        {"no area", [](ShowWrite& t) { t.build({}); }},
        {"a scene of no step",
         [](ShowWrite& t) {
             auto areas = t.show();
             areas[0]->scenes[1] = scene("Sparkle", 1, 0);
             t.build(areas);
         }},
    };
    for (const auto& c : cases) {
        alerts.clear();
        c.write(*this);
        ASSERT_EQ(alerts.size(), 1u) << c.what;
        EXPECT_EQ(alerts[0].rfind("Warning: Writing show has failed", 0), 0u)
            << c.what << ": " << alerts[0];
        EXPECT_EQ(decoded(), before) << c.what;
    }
}

// A scene's loop reaches the card whole up to the store's largest (32767) and the 65535 the
// file holds; one past the file's field is refused before the card is touched, never wrapped
// into endless.
TEST_F(ShowWrite, LoopsReachTheCardWholeAndOnePastTheFieldIsRefused) {
    auto withLoop = [this](int64_t loop) {
        auto areas = show();
        areas[0]->scenes[1]->settings.loop = loop;
        alerts.clear();
        build(areas);
    };
    std::string before;
    for (int64_t loop : {int64_t(INT16_MAX), int64_t(65535)}) {
        withLoop(loop);
        ASSERT_EQ(alerts, std::vector<std::string>{"Success: Show was written successfully!"});
        before = decoded();
        EXPECT_EQ(query(before, "sorted(v['loop'] for v in s['scenes'].values())"),
                  "[0, 2, " + std::to_string(loop) + "]\n")
            << before;
    }
    withLoop(65536);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].rfind("Warning: Writing show has failed", 0), 0u) << alerts[0];
    EXPECT_NE(alerts[0].find("loopCount"), std::string::npos) << alerts[0];
    // The scene the device cannot take is named.
    EXPECT_NE(alerts[0].find("\"Sparkle\""), std::string::npos) << alerts[0];
    EXPECT_EQ(decoded(), before);
}

// The most the card's device holds (5 areas, 99 scenes, 2048 channels) reaches it whole, every
// scene's steps as they were played; one more area, scene or channel is refused before the
// card is touched.
TEST_F(ShowWrite, TheDevicesMostReachesTheCardWholeAndOneMoreIsRefused) {
    struct Case {
        const char* what;
        size_t areas, scenes, channels;
    };
    auto writeCase = [this](const Case& c) {
        std::vector<NSAArea::Ref> areas;
        for (size_t a = 0; a < c.areas; ++a) {
            auto area = std::make_shared<NSAArea>("Area " + std::to_string(a), int64_t(a));
            area->affectedChannels.assign(c.channels, true);
            areas.push_back(area);
        }
        for (size_t s = 0; s < c.scenes; ++s) {
            auto& area = *areas[s % c.areas];
            auto scene = std::make_shared<NSAScene>(std::string("S").append(std::to_string(s)),
                                                    int64_t(area.scenes.size()), 80.0);
            for (size_t k = 0; k < 2; ++k)
                scene->generatedSceneData.emplace_back(c.channels, uint8_t(s + k));
            area.scenes.push_back(scene);
        }
        writer.settingChannelArray.clear();
        alerts.clear();
        writer.resetProgress();
        writer.buildAndWriteShow("Most", areas, int64_t(c.channels), 1);
        writer.waitForWrite();
    };
    writeCase({"the most", 5, 99, 2048});
    ASSERT_EQ(alerts, std::vector<std::string>{"Success: Show was written successfully!"});
    const std::string most = decoded();
    EXPECT_EQ(query(most, "(len(s['show']['zones']), len(s['scenes']), s['show']['channels'])"),
              "(5, 99, 2048)\n");
    // Each scene's two steps carry every channel at the values it was played with.
    EXPECT_EQ(query(most,
                    "all(v['values'] == [('%02x' % (int(v['name'][1:]) + k)) * 2048 "
                    "for k in range(2)] for v in s['scenes'].values())"),
              "True\n");
    for (const Case& c : {Case{"an area more", 6, 99, 2048}, Case{"a scene more", 5, 100, 2048},
                          Case{"a channel more", 5, 99, 2049}}) {
        writeCase(c);
        ASSERT_EQ(alerts.size(), 1u) << c.what;
        EXPECT_EQ(alerts[0].rfind("Warning: Writing show has failed", 0), 0u)
            << c.what << ": " << alerts[0];
        EXPECT_EQ(decoded(), most) << c.what;
    }
}

// Names longer than the card's 254-byte fields reach it cut on a whole character, each length
// agreeing with its bytes; a name whose UTF-8 form passes the 16-bit length is refused before
// the card is touched.
TEST_F(ShowWrite, LongNamesReachTheCardCutWholeOrAreRefused) {
    std::string e300;
    for (int k = 0; k < 300; ++k) e300 += "\xC3\xA9";
    auto areas = show();
    areas[0]->name = e300;
    areas[0]->scenes[1]->name = e300;
    writer.resetProgress();
    writer.buildAndWriteShow(e300, areas, kChannels, 25.0 / 10);
    writer.waitForWrite();
    ASSERT_EQ(alerts, std::vector<std::string>{"Success: Show was written successfully!"});
    const std::string before = decoded();
    const std::string sparkle = "s['scenes']['s0000001.nsa']";
    EXPECT_EQ(query(before, sparkle + "['name'] == '\\u00e9' * 127"), "True\n") << before;
    EXPECT_EQ(query(before, "(" + sparkle + "['latinLength'], " + sparkle + "['words'])"),
              "(254, 255)\n");
    EXPECT_EQ(query(before, "(s['show']['name'], s['show']['zones'][0]['name'])"),
              query(before, "('\\u00e9' * 127, '\\u00e9' * 127)"));

    // A name too long for its field is refused, and the alert names the part by its start.
    struct Case {
        std::string scene, area, named;
    };
    for (const Case& c :
         {Case{std::string(65536, 'n'), e300, "scene \"" + std::string(64, 'n')},
          Case{"Sparkle", std::string(65536, 'a'), "zone \"" + std::string(64, 'a')}}) {
        areas[0]->scenes[1]->name = c.scene;
        areas[0]->name = c.area;
        alerts.clear();
        build(areas);
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts[0].rfind("Warning: Writing show has failed", 0), 0u) << alerts[0];
        EXPECT_NE(alerts[0].find("in " + c.named + "...\""), std::string::npos)
            << alerts[0].substr(0, 400);
        EXPECT_LT(alerts[0].size(), 400u);
        EXPECT_EQ(decoded(), before);
    }
}

// The trigger file finds each family of rules by a 16-bit offset: a scene of a thousand calendar
// triggers reaches the card whole, one of so many that the jump rules would start past 65535 is
// refused before the card is touched.
TEST_F(ShowWrite, ManyCalendarTriggersReachTheCardOrAreRefusedWhole) {
    auto withTriggers = [this](size_t count) {
        auto areas = show();
        auto& triggers = areas[0]->scenes[0]->settings.triggers;
        StoredTrigger daily;
        for (size_t k = 0; k < count; ++k) {
            daily.triggerTime = int64_t(k % 1440) * 60000;
            triggers.push_back(daily);
        }
        alerts.clear();
        build(areas);
    };
    withTriggers(1000);
    ASSERT_EQ(alerts, std::vector<std::string>{"Success: Show was written successfully!"});
    const std::string before = decoded();
    EXPECT_EQ(query(before, "len(s['triggers']['time'])"), "1002\n");
    EXPECT_EQ(query(before, "[f[1] for f in s['triggers']['families']]"), "[2, 1002, 1, 0, 0]\n");
    withTriggers(4000);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].rfind("Warning: Writing show has failed", 0), 0u) << alerts[0];
    EXPECT_NE(alerts[0].find("65535"), std::string::npos) << alerts[0];
    EXPECT_EQ(decoded(), before);
}

// Each kind of calendar trigger, as the list names it, lands on the card as the time rule
// the device fires at that moment: the condition type and its day and hour codes (days month
// x 100 + day, weekdays 32 Sunday to 38 Saturday; hours minutes of the day, or 720 + offset
// with 0x800 for sunrise and 0x1000 for sunset).
TEST_F(ShowWrite, CalendarTriggersLandOnTheCardAsTheTimesTheListShows) {
    constexpr int64_t minute = 60000, hour = 60 * minute;
    auto at = [](int64_t dayType, int64_t timeType, int64_t time) {
        StoredTrigger t;
        t.dayType = dayType;
        t.triggerTimeType = timeType;
        t.triggerTime = time;
        return t;
    };
    auto repeated = [](StoredTrigger t, int64_t every, int64_t until) {
        t.repeatingTimeInterval = every;
        t.repeatingStopTime = until;
        return t;
    };
    auto on = [](StoredTrigger t, std::optional<int64_t> p1, std::optional<int64_t> p2) {
        t.dayParam1 = p1;
        t.dayParam2 = p2;
        return t;
    };
    auto within = [](StoredTrigger t, int64_t fromMonth, std::optional<int64_t> fromDay,
                     int64_t untilMonth, std::optional<int64_t> untilDay) {
        t.startMonth = fromMonth;
        t.startDayOfMonth = fromDay;
        t.endMonth = untilMonth;
        t.endDayOfMonth = untilDay;
        return t;
    };
    struct Case {
        const char* row;
        StoredTrigger trigger;
        std::string written;
    };
    const Case cases[] = {
        {"07:30 (and 45 s) Every day", at(0, 0, 7 * hour + 30 * minute + 45000), "(3, [450])"},
        {"Sunrise -00:30 Every day", at(0, 1, -30 * minute), "(3, [2738])"},
        {"Sunset +01:15 Every Friday", on(at(2, 2, 75 * minute), 4, {}), "(5, [137, 1237, 4891])"},
        {"Sunrise -12:00 29th February", on(at(1, 1, -12 * hour), 1, 28), "(4, [229, 2048])"},
        {"Sunset +12:00 Friday to Monday, From November Until February",
         within(on(at(3, 2, 12 * hour), 4, 0), 10, 0, 1, 0), "(5, [1137, 233, 5536])"},
        {"Monday to Sunday", on(at(3, 0, 0), 0, 6), "(5, [133, 1232, 0])"},
        {"22:00 Every day, Every 00h 07m Until 02:00",
         repeated(at(0, 0, 22 * hour), 7 * minute, 2 * hour), "(6, [1320, 120, 7])"},
        {"Sunrise -01:00 31st December, Every 00h 25m Until 10:00",
         repeated(on(at(1, 1, -hour), 11, 30), 25 * minute, 10 * hour),
         "(7, [1231, 2708, 600, 25])"},
        {"20:00 Every day, From 20th December Until 6th January, Every 01h 30m Until 23:59",
         repeated(within(at(0, 0, 20 * hour), 11, 19, 0, 5), 90 * minute, 23 * hour + 59 * minute),
         "(8, [1220, 106, 1200, 1439, 90])"},
    };
    SceneSettings opening;
    std::string expected = "[";
    for (const auto& c : cases) {
        opening.triggers.push_back(c.trigger);
        expected += c.written + ", ";
    }
    // A second scene at the first one's moment gets its own rule.
    SceneSettings sparkle;
    sparkle.triggers = {cases[0].trigger};
    expected += cases[0].written + "]\n";
    auto front = std::make_shared<NSAArea>("Front", 0);
    front->affectedChannels.assign(kChannels, true);
    front->scenes = {scene("Opening", 0, 3, opening), scene("Sparkle", 1, 2, sparkle)};
    build({front});
    ASSERT_EQ(alerts, (std::vector<std::string>{"Success: Show was written successfully!"}));
    const std::string summary = decoded();
    EXPECT_EQ(query(summary, "[(t['type'], t['codes']) for t in s['triggers']['time']]"), expected)
        << summary;
    EXPECT_EQ(query(summary, "any(t['negate'] for t in s['triggers']['time'])"), "False\n");
}

// A write that cannot start, built on the generator's thread: once its alert is told, waiting
// for the write waits for the generation's end too, so a scene tapped after the alert plays on
// the live clock, not the generation's.
// A written show that lacks a rule the designer set is no plain success: the alert names each
// scene rule left out and why, and the rest of the show is on the card.
TEST_F(ShowWrite, RulesTheShowIsWrittenWithoutAreNamedInTheAlert) {
    const std::string head = "Warning: The show was written without these scene rules:";
    StoredTrigger late;
    late.triggerTime = 25 * 3600000;
    // The editor lets an offset reach 23:59; the device's hour code holds 12 hours either side.
    StoredTrigger farFromSunrise;
    farFromSunrise.triggerTimeType = 1;
    farFromSunrise.triggerTime = -13 * 3600000;
    Qor_NsaTcaSupport& rules = Qor_NsaTcaSupport::get();
    struct Case {
        const char* what;
        SceneSettings settings;
        bool withoutRules;
        std::string alert;
    };
    // Filled one by one: GCC's optimiser misreads an array of them built at once.
    SceneSettings badValues{.loop = -2, .port = 70000, .jumpTo = std::nullopt, .triggers = {}};
    badValues.triggers = {late, farFromSunrise};
    std::vector<Case> cases;
    cases.push_back({"bad stored values", badValues, false,
                     head + "\nOpening: loop (negative loop -2)\nOpening: port rule (port out of "
                            "range 70000)\nOpening: calendar rule (trigger time out of "
                            "range)\nOpening: calendar rule (offset from sunrise or sunset "
                            "beyond 12 hours)"});
    cases.push_back({"jump to a scene not written",
                     {.jumpTo = 4, .triggers = {}},
                     false,
                     head + "\nOpening: jump (the scene it jumps to is not written)"});
    cases.push_back({"no rule made",
                     {.port = 3, .jumpTo = 1, .triggers = {}},
                     true,
                     head + "\nOpening: jump (the rule "});
    for (const auto& c : cases) {
        alerts.clear();
        auto front = std::make_shared<NSAArea>("Front", 0);
        front->affectedChannels.assign(kChannels, true);
        front->scenes = {scene("Opening", 0, 3, c.settings), scene("Sparkle", 1, 2)};
        if (c.withoutRules) Qor_NsaTcaSupport::install(nullptr);
        build({front});
        Qor_NsaTcaSupport::install(&rules);
        ASSERT_EQ(alerts.size(), 1u) << c.what;
        EXPECT_EQ(alerts[0].substr(0, c.alert.size()), c.alert) << c.what << ": " << alerts[0];
        if (c.withoutRules) {
            EXPECT_NE(alerts[0].find("rules are not available"), std::string::npos) << alerts[0];
            EXPECT_NE(alerts[0].find("\nOpening: port rule (the rule "), std::string::npos);
        } else {
            EXPECT_EQ(alerts[0], c.alert) << c.what;
        }
        const std::string summary = decoded();
        EXPECT_EQ(query(summary, "sorted(v['steps'] for v in s['scenes'].values())"), "[2, 3]\n")
            << c.what << "\n"
            << summary;
    }
}

TEST_F(ShowWrite, WaitingForAWriteThatCannotStartWaitsForItsGenerationToEnd) {
    alertTakes = std::chrono::milliseconds(50);
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"device closed", [this] { device->close(); }},
        {"no device", [this] { picked.pick = nullptr; }},
    };
    for (const auto& [what, arrange] : cases) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            alerts.clear();
        }
        generationEnded = 0;
        arrange();
        const auto areas = show();
        std::thread generator(
            [&] { writer.buildAndWriteShow("Amazing Show", areas, kChannels, 25.0 / 10); });
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (alertCount() == 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_EQ(alertCount(), 1u) << what;
        writer.waitForWrite();
        EXPECT_EQ(generationEnded, 1) << what;
        generator.join();
    }
}

TEST_F(ShowWrite, AWriteAfterAFailedOneSucceedsAndTheListenerIsRegisteredOnce) {
    card->failErase = true;
    build(show());
    card->failErase = false;
    build(show());
    build(show());
    EXPECT_EQ(alerts, (std::vector<std::string>{"Warning: Writing show has failed\nThe device "
                                                "keeps its previous show, which plays.",
                                                "Success: Show was written successfully!",
                                                "Success: Show was written successfully!"}));
    auto nsa = device->getInterface<Q::Qor_NsaInterface>(Q::Qor_InterfaceType::Nsa);
    ASSERT_NE(nsa, nullptr);
    EXPECT_EQ(nsa->progressRegistrations().size(), 1u);
}

// Write All repeated over a long session, a write that fails among them, leaves no file
// open and no thread running once a first write has made what the writer keeps.
TEST_F(ShowWrite, WritingAgainAndAgainGivesBackItsFilesAndThreads) {
    answer = true;
    ProcessResources level;
    for (int round = 0; round < 40; ++round) {
        card->failErase = round % 4 == 2;
        build(show());
        if (round == 1) level = ProcessResources::now();
        if (round <= 1) continue;
        EXPECT_EQ(ProcessResources::grownAfterSettling(level), "") << "round " << round;
    }
    card->failErase = false;
    EXPECT_EQ(alerts.back(), "Success: Show was written successfully!");
}

TEST_F(ShowWrite, TheChecksReadTheOpenDevicesCapacities) {
    auto capacity = PlayWriteViewModel::capacityOf(device);
    ASSERT_TRUE(capacity);
    auto nsa = device->getInterface<Q::Qor_NsaInterface>(Q::Qor_InterfaceType::Nsa);
    EXPECT_EQ(capacity->maxAreas, int64_t(nsa->getMaxZoneCount()));
    EXPECT_EQ(capacity->maxScenes, int64_t(nsa->getMaxSceneCount()));
    EXPECT_EQ(capacity->maxChannels, int64_t(nsa->getNsaMaxChannelCount()));
    EXPECT_GT(capacity->maxScenes, 0);
    device->close();
    EXPECT_FALSE(PlayWriteViewModel::capacityOf(device));
    EXPECT_FALSE(PlayWriteViewModel::capacityOf(nullptr));
}

TEST(WriteProgress, LibraryReportsFillTheSecondHalf) {
    PlayWriteTest::PickedDevice none;
    QorStandAloneManager writer{none};
    std::vector<int64_t> seen;
    PlayWriteTest::ProgressTap tap(writer, [&](int64_t p) { seen.push_back(p); });
    // A report that leaves the whole percent as it was, or would take the bar back, is not sent.
    const std::tuple<uint32_t, uint32_t> reports[] = {{0, 10},  {1, 1000},  {60, 60},   {5, 0},
                                                      {1, 10},  {30, 60},   {70, 60},   {0, 10},
                                                      {59, 60}, {590, 600}, {101, 1000}};
    for (auto [done, total] : reports) writer.onWritingProgress(done, total);
    EXPECT_EQ(seen, (std::vector<int64_t>{50, 55, 75, 99}));
    // Generation increments are reported only while finite, and afresh once a write begins;
    // they never pass the half the library's reports fill, which then go on from there.
    seen.clear();
    writer.resetProgress();
    for (double points : {0.25, 0.25, 12.2, std::numeric_limits<double>::infinity()})
        writer.addProgress(points);
    writer.resetProgress();
    writer.addProgress(0);
    for (double points : {30.0, 30.0, 30.0}) writer.addProgress(points);
    writer.onWritingProgress(0, 10);
    writer.onWritingProgress(1, 10);
    EXPECT_EQ(seen, (std::vector<int64_t>{0, 12, 0, 30, 50, 55}));
    EXPECT_EQ(writer.writeProgess(), 50);
}

}  // namespace
