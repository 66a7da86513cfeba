#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Effects/ColorEffect.h"
#include "Effects/EffectEngine.h"
#include "Effects/EffectManager.h"
#include "Plendra/Store/StoreTestSupport.h"
#include "Store/ProjectManager.h"
#include "Tarnwick/FixtureTestSupport.h"

namespace PlendraTest {

using namespace Plendra;

inline ColorMix rgb(double r, double g, double b) { return ColorMix::rgb(r, g, b); }

// A library with red, green and blue channels.
inline Tarnwick::FYXLibraryRef rgbLibrary() {
    using TarnwickTest::channel;
    return TarnwickTest::library({{channel(25, "Red"), channel(26, "Green"), channel(27, "Blue")}});
}

// Counts the engine's colour change calls while it is attached (the last attached answers).
struct CountedColorChanges : ColorChangeHandler {
    explicit CountedColorChanges(EffectEngine& engine) : link(engine.attach(*this)) {}
    void colorWillChange() override { ++count; }
    int count = 0;
    ListenerSlot<ColorChangeHandler>::Registration link;
};

// An engine of its own over a store of its own, with a clock the test sets (nowMs), two universe
// buffers, the diagnostic lines kept, and helpers to put fixtures on the canvas and play layers.
class EffectTest : public TarnwickTest::FixtureTest {
protected:
    void SetUp() override {
        FixtureTest::SetUp();
        makeEngine([this] { return nowMs; });
    }

    // A fresh engine reading this clock, made before the test puts anything on it.
    void makeEngine(EffectEngine::Clock clock) {
        engine.reset();
        engine = std::make_unique<EffectEngine>(pm, painters(), std::move(clock));
        engine->random.seed(42);
        engine->dmxBuffers.resize(2);
        engine->logSink = [this](const std::string& line) { logs.push_back(line); };
        engine->timeViewModel.playMode = PlayMode::PLAYING;
    }

    void TearDown() override {
        engine.reset();
        FixtureTest::TearDown();
    }

    EffectManager& manager() { return engine->manager(); }
    // What the engine's matrix effects paint with.
    virtual const MatrixPainterFactory& painters() const { return MatrixPainterFactory::blank(); }

    // A patched fixture with a canvas view, known to the manager.
    TessaroTouchMoveView::Ref addFixture(int64_t address, int64_t universe = 0,
                                         const std::string& name = "RGB",
                                         Tarnwick::FYXLibraryRef lib = nullptr) {
        auto fixture = make(name, lib ? lib : rgbLibrary(), universe, address);
        auto view = TessaroTouchMoveView::make();
        manager().setSdkFixture(view, fixture);
        engine->fixtureModel.fixturesDictionary.push_back({view, std::make_shared<int>(0)});
        views.push_back(view);
        fixtures.push_back(fixture);
        return view;
    }

    std::shared_ptr<EffectLayerValues> layer(int type, int position,
                                             std::vector<ColorMix> colours) {
        auto l = std::make_shared<EffectLayerValues>();
        l->type = static_cast<int16_t>(type);
        l->position = static_cast<int16_t>(position);
        l->duration = 10000;
        l->endTime = 1000;
        l->speedPercent = 50;
        l->colorMixes = std::move(colours);
        return l;
    }

    // Creates the layer's effect on the given views, started and unpaused.
    ColorEffect::Ref play(const std::shared_ptr<EffectLayerValues>& l,
                          const std::vector<TessaroTouchMoveView::Ref>& on) {
        engine->currentLayer = l;
        manager().createEffect(l->type, l->position);
        auto effect = manager().currentEffect;
        for (const auto& view : on) {
            effect->addFixture(manager().sdkFixtureOfView(view.get()));
            effect->addFixtureView(view);
        }
        effect->refreshFixtureLayout();
        effect->start();
        effect->setPaused(false);
        return effect;
    }

    void frameAt(double t) {
        nowMs = t;
        engine->run();
    }

    uint8_t dmx(int64_t channel, size_t universe = 0) {
        return engine->dmxBuffers.buffer(universe)->value(channel);
    }

    std::vector<int> rgbAt(int64_t address, size_t universe = 0) {
        return {dmx(address, universe), dmx(address + 1, universe), dmx(address + 2, universe)};
    }

    double nowMs = 100000;
    StoreTest::TempFolder dir;
    ProjectManager pm{dir.file("Tessaro.sqlite")};
    std::unique_ptr<EffectEngine> engine;
    std::vector<std::string> logs;
    std::vector<TessaroTouchMoveView::Ref> views;
    std::vector<Tarnwick::Fixture::Ref> fixtures;
};

}  // namespace PlendraTest
