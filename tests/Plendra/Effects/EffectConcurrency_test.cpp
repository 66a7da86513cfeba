/*
 * Runs engine frames on a second thread while the test thread makes, edits and drops effects on
 * the same engine. The two share the engine, an atomic clock, a stop flag and a frame count. The
 * only expectations come after the join, so a fault during the rounds shows as a crash, a hang or
 * a thread checker's report.
 */
#include <atomic>
#include <thread>

#include "EffectTestSupport.h"

namespace PlendraTest {
namespace {

class EffectConcurrencyTest : public EffectTest {};

// Frames run on a tick thread while this thread creates, recolours, re-views,
// pauses and removes effects and rewires fixtures and play/write areas.
TEST_F(EffectConcurrencyTest, MainThreadChangesEffectsDuringFrames) {
    // Read on both threads: the tick's clock moves on while this thread starts effects.
    std::atomic<double> clock{nowMs};
    makeEngine([&clock] { return clock.load(); });
    std::vector<TessaroTouchMoveView::Ref> on;
    for (int i = 0; i < 8; ++i) on.push_back(addFixture(i * 3));
    std::atomic<bool> stop{false};
    std::atomic<int> frames{0};
    std::thread tick([&] {
        while (!stop) {
            // Only this thread writes the clock once it runs, so the separate load and store lose
            // no step.
            clock = clock + 40;
            engine->run();
            ++frames;
        }
    });
    auto area = std::make_shared<int>(1);
    manager().areaPlayWriteFixtures[area] = {fixtures[0], fixtures[1]};
    for (int round = 0; round < 60; ++round) {
        // Type and priority cycle by 5 and 4, so 60 rounds meet each of the 20 pairs three times;
        // round 7 gives type 2, priority 3.
        const int type = round % 5;
        auto l = layer(type, round % 4, {rgb(round, 0, 0), rgb(0, round, 0), rgb(0, 0, 9)});
        l->size = 30;
        engine->currentLayer = l;
        manager().createEffect(type, round % 4);
        auto effect = manager().currentEffect;
        // Starts at 0, 1 or 2, so the last view, removed below, is among those added.
        for (size_t i = size_t(round % 3); i < on.size(); ++i) {
            effect->addFixture(fixtures[i]);
            effect->addFixtureView(on[i]);
        }
        effect->refreshFixtureLayout();
        effect->start();
        effect->setPaused(false);
        effect->setColors({rgb(1, 2, 3), rgb(4, 5, 6)});
        manager().setEffectColor(rgb(7, 8, 9), 0);
        effect->setParameter(EffectParameterName::Speed, round);
        effect->removeFixtureView(on.back());
        if (round % 2) manager().addPlayWriteArea(area);
        engine->fixtureViewModel.showPlayAndWriteScreen = round % 3 == 0;
        if (round % 4 == 3) manager().removeRunningEffect(0);
        if (round % 10 == 9) {
            manager().scheduleEffects.clear();
            manager().scheduleLayers.clear();
            manager().stopEffects();
            // stopEffects leaves the mode STOPPED; later rounds need it playing.
            engine->timeViewModel.playMode = PlayMode::PLAYING;
        }
        manager().scheduleEffects = manager().runningEffects();
        manager().scheduleLayers = manager().runningLayers();
        std::this_thread::yield();
    }
    while (frames < 20) std::this_thread::yield();
    stop = true;
    // The lambda holds this function's locals by reference, so the thread must end before they do.
    tick.join();
    manager().stopEffects();
    EXPECT_TRUE(manager().runningEffects().empty());
    EXPECT_GE(frames, 20);
}

}  // namespace
}  // namespace PlendraTest
