#include "Stage/FixturePainter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "Platform/DispatchQueue.h"
#include "Stage/FixtureModel.h"

namespace Plendra {
namespace {

// A canvas the painter draws while it lives: each image runs `draw`.
struct DrawnCanvas : PaintedCanvas {
    DrawnCanvas(FixturePainter& painter, std::function<void()> draw)
        : draw(std::move(draw)), link(painter.attach(*this)) {}
    void render() override { draw(); }

    std::function<void()> draw;
    ListenerSlot<PaintedCanvas>::Registration link;
};

// A main queue the test pumps by hand on its own thread.
class PumpedMain {
public:
    PumpedMain() {
        Platform::DispatchQueue::setMainExecutor([this](Platform::DispatchQueue::Work w) {
            std::lock_guard lock(m_mutex);
            m_work.push_back(std::move(w));
        });
    }
    ~PumpedMain() {
        Platform::DispatchQueue::setMainExecutor(nullptr);
        pump();
    }
    size_t pump() {
        size_t ran = 0;
        for (;;) {
            Platform::DispatchQueue::Work w;
            {
                std::lock_guard lock(m_mutex);
                if (m_work.empty()) return ran;
                w = std::move(m_work.front());
                m_work.pop_front();
            }
            w();
            ++ran;
        }
    }

private:
    std::mutex m_mutex;
    std::deque<Platform::DispatchQueue::Work> m_work;
};

TEST(FixturePainter, ThrottleAndRunningEffects) {
    PumpedMain main;
    bool running = false;
    FixturePainter p{[&] { return running; }};
    int images = 0;
    DrawnCanvas canvas(p, [&] { ++images; });

    struct Step {
        bool dragging, running, force;
        int draws;  // images after the request, pumped
    };
    // Dragging draws every second request; while effects run only forced
    // requests draw; the end of a drag starts the count over.
    const Step steps[] = {{true, false, false, 0},  {true, false, false, 1},
                          {true, false, false, 1},  {true, false, false, 2},
                          {false, false, false, 3}, {false, true, false, 3},
                          {false, true, true, 4},   {false, false, false, 5}};
    p.endDragOrSwipe();
    for (size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(i);
        p.isDraggingOrSwiping = steps[i].dragging;
        if (!steps[i].dragging && i > 0 && steps[i - 1].dragging) p.endDragOrSwipe();
        running = steps[i].running;
        p.updateFixturesImage(steps[i].force);
        main.pump();
        EXPECT_EQ(images, steps[i].draws);
    }
}

TEST(FixturePainter, ForcedRequestsFoldIntoOneDrawOnTheMainQueue) {
    PumpedMain main;
    FixturePainter p{[] { return false; }};
    const auto mainThread = std::this_thread::get_id();
    int images = 0;
    bool offMain = false;
    DrawnCanvas canvas(p, [&] {
        ++images;
        offMain |= std::this_thread::get_id() != mainThread;
    });
    std::thread tick([&] {
        for (int i = 0; i < 10; ++i) p.redraw(true);
    });
    tick.join();
    EXPECT_EQ(images, 0);
    EXPECT_EQ(main.pump(), 1u);
    EXPECT_EQ(images, 1);
    EXPECT_FALSE(offMain);
    EXPECT_EQ(p.forcedRedrawCount, 10);

    // A draw still queued when the painter goes does nothing (it would reach the painter
    // that went, which the sanitizer tells).
    auto gone = std::make_unique<FixturePainter>([] { return false; });
    {
        DrawnCanvas goneCanvas(*gone, [&] { ++images; });
        gone->redraw(true);
    }
    gone.reset();
    main.pump();
    EXPECT_EQ(images, 1);
}

// Tick-thread redraws while the main thread moves views: every draw runs on
// the main thread, so the views are never read while they move.
TEST(FixturePainterConcurrency, TickRedrawsWhileViewsMove) {
    PumpedMain main;
    FixtureModel model;
    for (int i = 0; i < 50; ++i)
        model.fixturesDictionary.push_back(
            {TessaroTouchMoveView::make(TessaroTouchMoveShape::Circle, {i * 10.0, 0, 8, 8}),
             nullptr});
    FixturePainter p{[] { return false; }};
    double sum = 0;
    DrawnCanvas canvas(p, [&] {
        for (const auto& v : model.views()) sum += v->corners()[0].x + v->fixtureFillColor.red;
    });
    std::atomic<bool> stop{false};
    std::atomic<int> forced{0};
    std::thread tick([&] {
        while (!stop) {
            p.redraw(true);
            ++forced;
            std::this_thread::yield();
        }
    });
    for (int round = 0; round < 300; ++round) {
        for (const auto& v : model.views()) {
            v->setCenter({v->center().x + 1, v->center().y});
            v->setRotationAngle(round);
        }
        p.updateFixturesImage(false);
        main.pump();
    }
    // On a busy host the tick thread may not have run yet: its draw is what is counted.
    for (int i = 0; i < 10000 && forced == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    stop = true;
    tick.join();
    main.pump();
    EXPECT_GT(p.drawCount, 300);
    EXPECT_GT(sum, 0);
}

}  // namespace
}  // namespace Plendra
