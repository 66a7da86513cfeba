#include <algorithm>
#include <chrono>
#include <map>
#include <mutex>
#include <thread>

#include "HardwareLink/PlayWriteSelection.h"
#include "Plendra/Shell/DesignerPath.h"

using namespace Plendra;
using namespace Plendra::DesignerPathTest;

namespace {

// What the emulated Varn took over a run of the live output, universe by universe: the
// arrival times and the link cipher's frame counters, read from the device's own record.
class LiveOutputOverTime : public DesignerPath {
protected:
    struct Received {
        std::vector<long> us;
        std::vector<long> counters;
        std::vector<std::vector<int>> frames;
    };

    // Four colour fixtures at full in a scene tapped on the play and write screen, the device
    // taking them live: `lit` is the frame it takes.
    void playLitScene(std::vector<int>& lit) {
        openDevice();
        if (HasFatalFailure()) return;
        addFixtures(AddFixtureType::COLOUR,
                    {CHANNEL_TYPE::RED, CHANNEL_TYPE::GREEN, CHANNEL_TYPE::BLUE}, 4);
        ASSERT_TRUE(waitForAdds(1));
        lit.assign(512, 0);
        main->sync([&] {
            const auto fixtures = pm.allFixturesOfCurrentAreas();
            newLayer(0, fixtures);
            pm.saveContext();
            for (auto* f : fixtures) lit[size_t(f->address())] = 255;
        });
        Tarnwick::DMXTimer::addDelegate(link->clockListener());
        DMXManager::startDMXTimer();
        main->sync([&] {
            engine.fixtureViewModel.showPlayAndWriteScreen = true;
            model.openScreen();
            model.selectScene(0, 0, false);
        });
        ASSERT_TRUE(waitUntil([&] { return lastFrame(0) == lit; }, 3000));
    }

    // The frames that reached the device from `from` to `to` (the test's clock), by universe,
    // once it has read every one of them (bounded).
    std::map<long, Received> receivedBetween(std::chrono::steady_clock::time_point from,
                                             std::chrono::steady_clock::time_point to) {
        const long first = emulator->usAt(from), last = emulator->usAt(to);
        std::vector<OrbNetEmulatorProcess::Record> records;
        // A loaded host may keep the device from reading for a while: one that came after the
        // window has been read, and those before it, in the order they came, with it.
        EXPECT_TRUE(waitUntil(
            [&] {
                records = emulator->records("dmx");
                return !records.empty() && records.back().number("us") > last;
            },
            10000))
            << "the device read no frame after the window";
        std::map<long, Received> out;
        for (const auto& r : records) {
            const long us = r.number("us");
            if (us <= first || us > last) continue;
            auto& universe = out[r.number("universe")];
            universe.us.push_back(r.number("us"));
            universe.counters.push_back(r.number("counter"));
            std::vector<int> values;
            const std::string data = r.get("data");
            for (size_t k = 0; k + 1 < data.size(); k += 2)
                values.push_back(std::stoi(data.substr(k, 2), nullptr, 16));
            universe.frames.push_back(std::move(values));
        }
        return out;
    }

    // Over `window` of live output: every universe took each tick of the clock, its counter
    // running on by one, and kept the pace: 25 frames a second (with a loaded host's leeway),
    // no wait longer than a device's hold-off. The pace is judged when the clock skipped no
    // beat meanwhile: a host too slow for it (sanitizers, valgrind, a loaded machine) shows
    // only that the stream follows the clock.
    std::map<long, Received> checkSteadyStream(std::chrono::milliseconds window) {
        const auto clockBefore = Tarnwick::DMXTimer::statistics();
        const auto start = std::chrono::steady_clock::now();
        // The time the stream is watched over, not a wait for it.
        std::this_thread::sleep_for(window);
        const auto clockAfter = Tarnwick::DMXTimer::statistics();
        const auto end = std::chrono::steady_clock::now();
        auto received = receivedBetween(start, end);
        const double elapsedMs = std::chrono::duration<double, std::milli>(end - start).count();
        const uint64_t ticks = clockAfter.ticks - clockBefore.ticks;
        const bool keptBeat = clockAfter.skippedBeats == clockBefore.skippedBeats;
        EXPECT_EQ(received.size(), size_t(link->bufferCount()));
        const double expected = elapsedMs / 40.0;
        for (const auto& [universe, r] : received) {
            SCOPED_TRACE("universe " + std::to_string(universe));
            // A frame or two of the edges still on its way or counted on the other side.
            EXPECT_NEAR(double(r.us.size()), double(ticks), 3.0) << "frames against ticks";
            long longest = 0;
            for (size_t k = 1; k < r.us.size(); ++k) {
                longest = std::max(longest, r.us[k] - r.us[k - 1]);
                EXPECT_EQ(r.counters[k], (r.counters[k - 1] + 1) % 256) << "frame " << k;
            }
            if (!keptBeat) continue;
            EXPECT_GE(double(r.us.size()), expected * 0.75);
            EXPECT_LE(double(r.us.size()), expected * 1.15);
            EXPECT_LT(longest, 250000) << "longest gap in us";
            // The pace itself, the slope of arrival over frame number: a clock that drifts
            // shows here, a late frame at either end does not.
            if (r.us.size() > 2) {
                EXPECT_NEAR(period(r.us), 40000.0, 1500.0) << "period in us";
            }
        }
        return received;
    }

    // The least-squares slope of the arrival times over their index.
    static double period(const std::vector<long>& us) {
        const double n = double(us.size());
        double sumK = 0, sumT = 0;
        for (size_t k = 0; k < us.size(); ++k) {
            sumK += double(k);
            sumT += double(us[k]);
        }
        double covariance = 0, variance = 0;
        for (size_t k = 0; k < us.size(); ++k) {
            covariance += (double(k) - sumK / n) * (double(us[k]) - sumT / n);
            variance += (double(k) - sumK / n) * (double(k) - sumK / n);
        }
        return covariance / variance;
    }

    // Waits (bounded, for a slow host) until the device's last frame of universe 0 is `frame`.
    void waitForFrame(const std::vector<int>& frame) {
        ASSERT_TRUE(waitUntil([&] { return lastFrame(0) == frame; }, 10000))
            << "universe 0 as the device took it differs";
    }
};

// Played, paused and stopped: the stream goes on at its pace throughout; paused, the device
// keeps the paused colour; stopped, it takes the dark frame and is kept dark.
TEST_F(LiveOutputOverTime, TheStreamKeepsItsPaceThroughPlayPauseAndStop) {
    const auto expected = playRedLive();
    if (HasFailure()) return;

    checkSteadyStream(std::chrono::milliseconds(1200));

    main->sync([&] { engine.manager().playPause(); });
    ASSERT_EQ(engine.timeViewModel.playMode.load(), PlayMode::PAUSED);
    ASSERT_NO_FATAL_FAILURE(waitForFrame(expected));
    auto paused = checkSteadyStream(std::chrono::milliseconds(1000));
    for (const auto& frame : paused[0].frames) EXPECT_EQ(frame, expected);

    main->sync([&] { engine.manager().stopEffects(); });
    ASSERT_NO_FATAL_FAILURE(waitForFrame(std::vector<int>(512, 0)));
    auto stopped = checkSteadyStream(std::chrono::milliseconds(1000));
    for (const auto& frame : stopped[0].frames) EXPECT_EQ(frame, std::vector<int>(512, 0));
}

// Write All stops the stream while it generates and writes; once the show is on the card the
// device is back in live mode and takes frames at the stream's pace again.
TEST_F(LiveOutputOverTime, AfterWriteAllTheStreamComesBackAtItsPace) {
    if (!Qor_FatImage::toolsPresent()) GTEST_SKIP() << "dosfstools or mtools missing";
    playRedLive();
    if (HasFailure()) return;

    std::vector<std::string> alerts;
    std::mutex mutex;
    screen.message = [&](const std::string& title, const std::string& text) {
        std::lock_guard<std::mutex> lock(mutex);
        alerts.push_back(title + ": " + text);
    };
    main->sync([&] { model.openScreen(); });
    main->sync([&] { model.writeAll(); });
    ASSERT_TRUE(waitUntil(
        [&] {
            std::lock_guard<std::mutex> lock(mutex);
            return !alerts.empty();
        },
        60000));
    writer.waitForWrite();
    main->sync([] {});
    EXPECT_EQ(alerts, std::vector<std::string>{"Success: Show was written successfully!"});
    // Back in live mode: the last mode the device was asked is live output.
    EXPECT_TRUE(waitUntil(
        [&] {
            const auto modes = emulator->records("mode");
            return !modes.empty() && modes.back().get("value") == "2";
        },
        10000));
    checkSteadyStream(std::chrono::milliseconds(1000));
}

// A scene tapped on the play and write screen plays live at the stream's pace; tapped off, the
// device takes the dark frame and the stream goes on, dark.
TEST_F(LiveOutputOverTime, ASceneTappedOnAndOffOnThePlayAndWriteScreen) {
    std::vector<int> lit;
    playLitScene(lit);
    if (HasFatalFailure()) return;
    auto playing = checkSteadyStream(std::chrono::milliseconds(1000));
    for (const auto& frame : playing[0].frames) EXPECT_EQ(frame, lit);

    main->sync([&] { model.deselectScene(0, 0); });
    ASSERT_NO_FATAL_FAILURE(waitForFrame(std::vector<int>(512, 0)));
    auto off = checkSteadyStream(std::chrono::milliseconds(1000));
    for (const auto& frame : off[0].frames) EXPECT_EQ(frame, std::vector<int>(512, 0));
}

// A cloud copy taken while a scene plays replaces the project under the play and write screen:
// leaving the screen still stops what played, and the device takes the dark frame.
TEST_F(LiveOutputOverTime, AScenePlayedBeforeACloudCopyReplacedTheProjectStopsWhenStopped) {
    std::vector<int> lit;
    playLitScene(lit);
    if (HasFatalFailure()) return;
    // As the cloud copy comes: the copy stored and opened, the project it replaces deleted.
    main->sync([&] {
        TessaroProject* replaced = pm.currentProject;
        pm.createProject("Hall");
        const auto order = pm.projectsInOrder();
        for (size_t i = 0; i < order.size(); ++i)
            if (order[i] == replaced) pm.deleteProject(i);
    });
    main->sync([&] { stopPlayingScenes(model); });
    ASSERT_NO_FATAL_FAILURE(waitForFrame(std::vector<int>(512, 0)));
    auto off = checkSteadyStream(std::chrono::milliseconds(1000));
    for (const auto& frame : off[0].frames) EXPECT_EQ(frame, std::vector<int>(512, 0));
}

// A device whose link is not switched on yet holds neither the stream nor the window: the
// clock ticks on and the device closes at once; opened again with its link on, it takes the
// frames at the stream's pace.
TEST_F(LiveOutputOverTime, ALinkNotYetSwitchedOnHoldsNeitherTheClockNorAClose) {
    openDevice();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(emulator->commandOk("set crypto-state 1"));
    Tarnwick::DMXTimer::addDelegate(link->clockListener());
    DMXManager::startDMXTimer();
    // The clock ticks on: a second's worth of ticks, with a slow host's leeway (a held frame
    // stopped it for a minute).
    EXPECT_TRUE(waitUntil([] { return Tarnwick::DMXTimer::statistics().ticks >= 25; }, 10000));
    EXPECT_TRUE(emulator->records("dmx").empty());
    const auto closing = std::chrono::steady_clock::now();
    device->close();
    EXPECT_LT(std::chrono::steady_clock::now() - closing, std::chrono::seconds(5));

    ASSERT_TRUE(device->open(true)) << Qor_Object::getLastErrorDescription();
    ASSERT_TRUE(waitUntil([&] { return !emulator->records("dmx").empty(); }, 10000));
    checkSteadyStream(std::chrono::milliseconds(600));
}

}  // namespace
