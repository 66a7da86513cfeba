#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "../../../bench/Plendra_EffectBenchScene.h"
#include "MatrixTestPainter.h"

namespace PlendraTest {
namespace {

// FNV-1a over the universes' bytes and every view's canvas colour.
void digest(PlendraBench::Scene& scene, uint64_t& h) {
    auto mix = [&h](const void* data, size_t size) {
        for (size_t i = 0; i < size; ++i)
            h = (h ^ static_cast<const uint8_t*>(data)[i]) * 0x100000001b3ull;
    };
    for (size_t u = 0; u < scene.engine.dmxBuffers.size(); ++u) {
        const auto bytes = scene.engine.dmxBuffers.buffer(u)->snapshot();
        mix(bytes.data(), bytes.size());
    }
    for (const auto& view : scene.views) {
        const auto& c = view->fixtureFillColor;
        const double parts[4] = {c.red, c.green, c.blue, c.alpha};
        mix(parts, sizeof parts);
    }
}

// The effects benchmark's scene on two matrices of 10 × 17 cells (rainbow, chaser,
// curve and a painting sweep stacked): the frames' bytes and canvas colours as the
// engine wrote them before it was made faster. A faster frame must keep every one.
TEST(StackedLayersFrame, AFrameRunWritesTheSameBytesAndColours) {
    const MatrixTestPainterFactory painters;
    PlendraBench::Scene scene(340, false, painters);
    uint64_t h = 0xcbf29ce484222325ull;
    // Frames 40 ms apart through the fade-in, then jumps across periods and a late frame.
    for (int i = 0; i < 40; ++i) {
        scene.now += 40;
        scene.engine.runFrame();
        digest(scene, h);
    }
    for (double step : {777.0, 1300.0, 2500.0, 41.0, 5999.0, 30000.0}) {
        scene.now += step;
        scene.engine.runFrame();
        digest(scene, h);
    }
    EXPECT_EQ(h, 3542736259354833061ull);
}

// The same scene with all four layers showing (the top three at half weight, fading in over
// the whole run), live and while show data is generated, at two cells short of a full
// universe, and with each layer's other ways of colouring: the values as the engine wrote
// them cell by cell. With the play/write screen shown and no fixture in an area, every cell
// still plays: the layers' cell by cell passes write the same.
TEST(StackedLayersFrame, FourShowingLayersWriteTheSameBytesAndColours) {
    using P = Plendra::EffectParameterName;
    struct Setting {
        int layer;  // 1 rainbow, 2 chaser, 3 curve, 4 sweep
        P name;
        int value;
    };
    struct Case {
        const char* what;
        int cells;
        bool generation;
        std::vector<Setting> settings;
        uint64_t expected;
    };
    const std::vector<Case> cases = {
        {"as played", 340, false, {}, 1198134640920095330ull},
        {"a universe short", 508, false, {}, 13625577260532007227ull},
        {"show data", 340, true, {}, 9014745992365436611ull},
        {"rainbow backwards, chaser bouncing and feathered, curve's saw",
         340,
         false,
         {{1, P::Direction, 0},
          {1, P::Phasing, 35},
          {2, P::Bounce, 1},
          {2, P::Feather, 60},
          {2, P::Size, 45},
          {3, P::Curve, 1},
          {3, P::Amplitude, 70},
          {3, P::Offset, 20}},
         15143781455784751561ull},
        {"chaser going outside, curve's random phases and triangle, sweep turning",
         340,
         false,
         {{2, P::GoOutside, 1},
          {2, P::Feather, 100},
          {3, P::RandomPhasing, 1},
          {3, P::Curve, 4},
          {4, P::ChangeDirection, 1},
          {1, P::Fade, 0}},
         6063555501843026876ull},
        {"curve's square, a short rainbow fade, a one-cell chaser bar",
         340,
         false,
         {{3, P::Curve, 3}, {1, P::Fade, 30}, {2, P::Size, 1}},
         15039765160112783513ull},
    };
    const MatrixTestPainterFactory painters;
    for (const bool screen : {false, true})
        for (const Case& c : cases) {
            PlendraBench::Scene scene(nullptr, c.cells, c.generation, painters,
                                      PlendraBench::Layers::AllShowing);
            scene.engine.fixtureViewModel.showPlayAndWriteScreen = screen;
            scene.engine.showData.stepValues.assign(512 * 4, 0);
            for (const Setting& s : c.settings)
                for (const auto& effect : scene.engine.manager().runningEffects())
                    if (effect->priorityNumber == s.layer) effect->setParameter(s.name, s.value);
            uint64_t h = 0xcbf29ce484222325ull;
            const auto frame = [&](double step) {
                scene.now += step;
                scene.engine.runFrame();
                digest(scene, h);
                for (const uint8_t b : scene.engine.showData.stepValues)
                    h = (h ^ b) * 0x100000001b3ull;
            };
            for (int i = 0; i < 40; ++i) frame(40);
            for (double step : {777.0, 1300.0, 2500.0, 41.0, 5999.0, 30000.0, 90000.0}) frame(step);
            EXPECT_EQ(h, c.expected) << c.what << (screen ? ", the play/write screen shown" : "");
        }
}

// The four showing layers while the patch changes under them between frames: a cell moved
// out of its universe's order (onto another's channels), unpatched, moved to the next universe
// and back, a view shown with its neighbour's fixture, and a universe resized: the values as the
// engine wrote them cell by cell.
TEST(StackedLayersFrame, FourShowingLayersFollowAChangingPatch) {
    const MatrixTestPainterFactory painters;
    PlendraBench::Scene scene(nullptr, 340, false, painters, PlendraBench::Layers::AllShowing);
    const std::vector<std::pair<int, std::function<void()>>> changes = {
        {6, [&] { scene.fixtures[5]->setAddress(400); }},
        {9, [&] { scene.fixtures[200]->setPatched(false); }},
        {12, [&] { scene.engine.manager().setSdkFixture(scene.views[30], scene.fixtures[31]); }},
        {15, [&] { scene.fixtures[100]->setUniverse(1); }},
        {18, [&] { scene.engine.dmxBuffers.resize(3); }},
        {21, [&] { scene.fixtures[5]->setAddress(15); }},
        {24, [&] { scene.fixtures[200]->setPatched(true); }},
        {27, [&] { scene.fixtures[100]->setUniverse(0); }},
        {30, [&] { scene.engine.manager().setSdkFixture(scene.views[30], scene.fixtures[30]); }},
    };
    uint64_t h = 0xcbf29ce484222325ull;
    for (int i = 0; i < 36; ++i) {
        for (const auto& [at, change] : changes)
            if (at == i) change();
        scene.now += 40;
        scene.engine.runFrame();
        digest(scene, h);
    }
    EXPECT_EQ(h, 13847440697679942180ull);
}

// The layers fill rows of their views' colour slots where the slots lie side by side: the
// bytes and colours are those of their cell by cell passes (the play/write screen shown), in
// both directions and once the views are given again out of the order their slots were made
// in (two swapped, one left out, one listed twice, one listed by none before), or with runs of
// views made anew among them, so that rows end at every place among the slots whose order is
// checked together.
TEST(StackedLayersFrame, RowsOfSlotsWriteWhatCellByCellPassesWrite) {
    const MatrixTestPainterFactory painters;
    enum class Order { Made, Reordered, SomeMadeAnew };
    for (const int direction : {0, 1})
        for (const Order order : {Order::Made, Order::Reordered, Order::SomeMadeAnew}) {
            uint64_t hashes[2] = {0xcbf29ce484222325ull, 0xcbf29ce484222325ull};
            for (const bool screen : {false, true}) {
                PlendraBench::Scene scene(nullptr, 340, false, painters,
                                          PlendraBench::Layers::AllShowing);
                scene.engine.fixtureViewModel.showPlayAndWriteScreen = screen;
                for (const auto& effect : scene.engine.manager().runningEffects())
                    effect->setParameter(Plendra::EffectParameterName::Direction, direction);
                uint64_t& h = hashes[screen];
                for (int i = 0; i < 50; ++i) {
                    if (order != Order::Made && i == 10) {
                        auto views = scene.views;
                        if (order == Order::Reordered) {
                            std::swap(views[3], views[200]);
                            views.erase(views.begin() + 17);
                            views[120] = views[121];
                            views.push_back(scene.views[17]);
                        } else {
                            // Runs of one to seven views made anew (their fixtures the same),
                            // gaps of one to five between: their slots follow all the others.
                            auto& manager = scene.engine.manager();
                            for (size_t at = 0, n = 1; at < views.size();
                                 at += n + n % 5 + 1, n = n % 7 + 1)
                                for (size_t k = at; k < std::min(at + n, views.size()); ++k) {
                                    auto fresh = TessaroTouchMoveView::make(
                                        TessaroTouchMoveShape::MatrixSub, views[k]->viewFrame);
                                    manager.removeSdkFixture(views[k].get());
                                    manager.setSdkFixture(fresh, scene.fixtures[k]);
                                    views[k] = scene.views[k] = fresh;
                                }
                        }
                        for (const auto& effect : scene.engine.manager().runningEffects())
                            effect->setFixtureViews(views);
                    }
                    scene.now += i < 45 ? 40 : 1777;
                    scene.engine.runFrame();
                    digest(scene, h);
                }
            }
            EXPECT_EQ(hashes[0], hashes[1])
                << "direction " << direction << ", order " << int(order);
        }
}

// A frame's top layer gives its steady runs out from the flat plans the frame before made: the
// bytes, canvas colours and show data are those of the full way, frame by frame, while the
// scene changes between frames in ways each plan must notice (some moving no stamp but the
// lists' own: the effects' fixtures and views set in place), and after each change once the
// plans are made again.
TEST(StackedLayersFrame, SteadyRunsWriteWhatTheFullWayWrites) {
    using Scene = PlendraBench::Scene;
    using Change = std::function<void(Scene&)>;
    const auto effects = [](Scene& scene) { return scene.engine.manager().runningEffects(); };
    const auto top = [&](Scene& scene) {
        auto all = effects(scene);
        return *std::max_element(all.begin(), all.end(), [](const auto& a, const auto& b) {
            return a->priorityNumber < b->priorityNumber;
        });
    };
    struct Case {
        const char* what;
        Change change;
        Change back;
        // The frame before which the change comes.
        int at = 5;
    };
    // A layer's colours while it has none.
    std::vector<Plendra::ColorMix> kept;
    const std::vector<Case> cases = {
        {"two fixtures swapped in place",
         [&](Scene& s) {
             for (const auto& e : effects(s))
                 e->mFixtures.change([](auto& list) { std::swap(list[40], list[41]); });
         },
         [&](Scene& s) {
             for (const auto& e : effects(s))
                 e->mFixtures.change([](auto& list) { std::swap(list[40], list[41]); });
         }},
        {"a view set in place, then shown at two indexes",
         [&](Scene& s) { top(s)->tessaroFixtureViews.set(60, s.views[61]); },
         [&](Scene& s) { top(s)->tessaroFixtureViews.set(60, s.views[60]); }},
        {"a lower layer paused",
         [&](Scene& s) {
             for (const auto& e : effects(s))
                 if (e->priorityNumber == 2) e->setPaused(true);
         },
         [&](Scene& s) {
             for (const auto& e : effects(s)) e->setPaused(false);
         }},
        {"a lower layer raised above the top",
         [&](Scene& s) {
             for (const auto& e : effects(s))
                 if (e->priorityNumber == 2) e->priorityNumber = 9;
         },
         [&](Scene& s) {
             for (const auto& e : effects(s))
                 if (e->priorityNumber == 9) e->priorityNumber = 2;
         }},
        {"stopped, then playing",
         [](Scene& s) { s.engine.timeViewModel.playMode = Plendra::PlayMode::STOPPED; },
         [](Scene& s) { s.engine.timeViewModel.playMode = Plendra::PlayMode::PLAYING; }},
        {"show data generated for a while",
         [](Scene& s) { s.engine.showData.generatingNSAData = true; },
         [](Scene& s) { s.engine.showData.generatingNSAData = false; }},
        {"a cell moved within its universe", [](Scene& s) { s.fixtures[100]->setAddress(30); },
         [](Scene& s) { s.fixtures[100]->setAddress(300); }},
        {"a cell moved to the other universe", [](Scene& s) { s.fixtures[20]->setUniverse(1); },
         [](Scene& s) { s.fixtures[20]->setUniverse(0); }},
        {"the universes resized", [](Scene& s) { s.engine.dmxBuffers.resize(1); },
         [](Scene& s) { s.engine.dmxBuffers.resize(2); }},
        {"a view given another fixture",
         [](Scene& s) { s.engine.manager().setSdkFixture(s.views[200], s.fixtures[201]); },
         [](Scene& s) { s.engine.manager().setSdkFixture(s.views[200], s.fixtures[200]); }},
        // A view let go and another made in its place (perhaps where the old one lay), and a
        // view only the layers below write from then on.
        {"a view let go and another made in its place",
         [](Scene& s) {
             const auto old = s.views[90];
             s.engine.manager().removeSdkFixture(old.get());
             s.views[90] = Plendra::TessaroTouchMoveView::make(old->shape, old->frame());
             s.engine.manager().setSdkFixture(s.views[90], s.fixtures[90]);
             for (const auto& e : s.engine.manager().runningEffects()) e->setFixtureViews(s.views);
         },
         nullptr},
        {"a view the top layer gives up",
         [&](Scene& s) {
             auto views = s.views;
             views.erase(views.begin() + 70);
             top(s)->setFixtureViews(views);
         },
         [&](Scene& s) { top(s)->setFixtureViews(s.views); }},
        {"the views given again, one left out",
         [](Scene& s) {
             auto views = s.views;
             views.erase(views.begin() + 90);
             for (const auto& e : s.engine.manager().runningEffects()) e->setFixtureViews(views);
         },
         nullptr},
        {"a lower layer colouring nothing from the first frame, then colouring",
         [&](Scene& s) {
             for (const auto& e : effects(s))
                 if (e->priorityNumber == 2) std::swap(e->mColors, kept);
         },
         [&](Scene& s) {
             for (const auto& e : effects(s))
                 if (e->priorityNumber == 2) std::swap(e->mColors, kept);
         },
         0},
    };
    const MatrixTestPainterFactory painters;
    for (const Case& c : cases) {
        uint64_t hashes[2] = {0xcbf29ce484222325ull, 0xcbf29ce484222325ull};
        for (const bool steady : {false, true}) {
            const bool before = Plendra::ColorEffect::useSteadyRuns(steady);
            Scene scene(nullptr, 340, false, painters, PlendraBench::Layers::AllShowing);
            scene.engine.showData.stepValues.assign(512 * 2, 0);
            uint64_t& h = hashes[steady];
            for (int i = 0; i < 16; ++i) {
                if (i == c.at) c.change(scene);
                if (i == 9 && c.back) c.back(scene);
                scene.now += 40;
                scene.engine.runFrame();
                digest(scene, h);
                for (const auto& view : scene.views) {
                    const auto& e = view->effectColor;
                    const double parts[4] = {e.red, e.green, e.blue, e.alpha};
                    for (size_t b = 0; b < sizeof parts; ++b)
                        h = (h ^ reinterpret_cast<const uint8_t*>(parts)[b]) * 0x100000001b3ull;
                }
                for (const uint8_t b : scene.engine.showData.stepValues)
                    h = (h ^ b) * 0x100000001b3ull;
            }
            Plendra::ColorEffect::useSteadyRuns(before);
        }
        EXPECT_EQ(hashes[0], hashes[1]) << c.what;
    }
}

}  // namespace
}  // namespace PlendraTest
