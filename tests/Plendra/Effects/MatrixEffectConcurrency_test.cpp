#include <atomic>
#include <chrono>
#include <thread>

#include "EffectTestSupport.h"

namespace PlendraTest {
namespace {

class MatrixEffectConcurrencyTest : public EffectTest {};

// Matrix frames run on a tick thread while this thread creates matrix effects,
// changes their colours, parameters and views, and removes them: drops, balls,
// blocks, flames and the box are rebuilt while pictures are drawn.
TEST_F(MatrixEffectConcurrencyTest, MainThreadChangesMatrixEffectsDuringFrames) {
    // Read on both threads: the tick's clock moves on while this thread starts effects.
    std::atomic<double> clock{nowMs};
    makeEngine([&clock] { return clock.load(); });
    std::vector<TessaroTouchMoveView::Ref> on;
    for (int i = 0; i < 6; ++i) {
        on.push_back(addFixture(i * 3));
        on.back()->setFrame({double(i) * 10, 0, 10, 10});
    }
    engine->fixtureViewModel.showEffectEditorViews = true;
    std::atomic<bool> stop{false};
    std::atomic<int> frames{0};
    std::thread tick([&] {
        while (!stop) {
            clock = clock + 40;
            engine->run();
            ++frames;
            // Leaves the locks free now and then, as the 40 ms tick does.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    for (int round = 0; round < 18; ++round) {
        const int type = 5 + round % 9;
        auto l = layer(type, round % 3, {rgb(round, 0, 0), rgb(0, round, 0), rgb(0, 0, 9)});
        engine->currentLayer = l;
        manager().createEffect(type, round % 3);
        auto effect = manager().currentEffect;
        for (size_t i = size_t(round % 2); i < on.size(); ++i) {
            effect->addFixture(fixtures[i]);
            effect->addFixtureView(on[i]);
        }
        effect->start();
        effect->setPaused(false);
        effect->setColors({rgb(1, 2, 3), rgb(4, 5, 6), rgb(7, 8, 9), rgb(9, 9, 9)});
        for (auto name :
             {EffectParameterName::Number, EffectParameterName::Width, EffectParameterName::Flames,
              EffectParameterName::Angle, EffectParameterName::Pitch, EffectParameterName::Speed})
            effect->setParameter(name, (round * 7) % 101);
        effect->removeFixtureView(on.back());
        if (round % 3 == 2) manager().removeRunningEffect(0);
        std::this_thread::yield();
    }
    while (frames < 20) std::this_thread::yield();
    stop = true;
    tick.join();
    manager().stopEffects();
    EXPECT_TRUE(manager().runningEffects().empty());
}

}  // namespace
}  // namespace PlendraTest
