#pragma once

// The scene the effects benchmarks play: RGB cells patched 170 to a universe,
// each with a canvas view, and four stacked layers over all of them.

#include <filesystem>
#include <functional>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <utility>
#include <vector>

#include "Effects/ColorEffect.h"
#include "Effects/EffectEngine.h"
#include "Effects/EffectManager.h"
#include "Effects/ViewBlendPlan.h"
#include "Store/ProjectManager.h"
#include "Tarnwick/DMXTimer.h"
#include "Tarnwick/FYXLibrary.h"
#include "Tarnwick/Fixture.h"
#include "Tarnwick/Tarnwick.h"
#include "Tarnwick/XmlElement.h"

namespace PlendraBench {

using namespace Plendra;

constexpr int kCellsPerFixture = 170;

Tarnwick::FYXLibraryRef rgbLibrary() {
    auto document = std::make_shared<pugi::xml_document>();
    document->load_string(
        "<FYXLIBRARY><FYXPROPERTIES FYXRDMFIXTURENAME=\"Cell\" FYXLAMPTYPE=\"LED\"/><FYXMODES>"
        "<FYXMODE><FYXCHANNEL FYXCHANNELNAME=\"Red\" FYXCHANNELTYPE=\"25\"></FYXCHANNEL>"
        "<FYXCHANNEL FYXCHANNELNAME=\"Green\" FYXCHANNELTYPE=\"26\"></FYXCHANNEL>"
        "<FYXCHANNEL FYXCHANNELNAME=\"Blue\" FYXCHANNELTYPE=\"27\"></FYXCHANNEL>"
        "</FYXMODE></FYXMODES></FYXLIBRARY>");
    auto lib = std::make_shared<Tarnwick::FYXLibrary>();
    lib->parseJdomElement(Tarnwick::XmlElement::root(document));
    return lib;
}

// How the four layers stack: the top one at full weight, hiding the three below it but for
// a colour record a cell, or the top three at half weight, so that all four show (a layer at
// full weight hides all below it).
enum class Layers { TopHidesBelow, AllShowing };

// The fade-in of a layer held at half weight: the longest a layer takes, the layer started
// half of it before the scene (on either clock), so that the weight moves by 0.0125 in 100
// frames.
constexpr int16_t kSlowFadeIn = 32000;

// The project's side of a scene: RGB cells patched 170 to a universe, each with a canvas
// view, as they are before a scene is tapped.
struct Patch {
    explicit Patch(int cells) {
        Tarnwick::Tarnwick::setDebugSink([](const std::string&) {});
        if (Tarnwick::DMXTimer::countUnivers() == 0) Tarnwick::DMXTimer::addUnivers();
        auto lib = rgbLibrary();
        for (int c = 0; c < cells; ++c) {
            fixtures.push_back(Tarnwick::Fixture::createFixture("RGB", lib, 0, c / kCellsPerFixture,
                                                                (c % kCellsPerFixture) * 3, true));
            // Fixtures of 10 rows × 17 columns, side by side, so the sweep sees a grid.
            const int f = c / kCellsPerFixture, k = c % kCellsPerFixture;
            views.push_back(TessaroTouchMoveView::make(
                TessaroTouchMoveShape::MatrixSub,
                {double(f * 17 + k % 17) * 10, double(k / 17) * 10, 8, 8}));
        }
    }
    std::vector<Tarnwick::Fixture::Ref> fixtures;
    std::vector<TessaroTouchMoveView::Ref> views;
};

// The canvas and four playing layers over the given number of cells, in an engine of the
// scene's own on the scene's clock (now), or in the one given (the assembled program's, on the
// program's clock).
struct Scene {
    // The matrix layer paints with the engine's painters: the given ones in an engine of its
    // own (which outlive the scene), the shared engine's own in that one.
    explicit Scene(int cells, bool generation = false,
                   const MatrixPainterFactory& painters = MatrixPainterFactory::blank())
        : Scene(nullptr, Patch(cells), generation, painters, Layers::TopHidesBelow) {}
    Scene(int cells, Layers layers)
        : Scene(nullptr, Patch(cells), false, MatrixPainterFactory::blank(), layers) {}
    // A scene tapped: the patch made beforehand.
    Scene(Patch patch, Layers layers)
        : Scene(nullptr, std::move(patch), false, MatrixPainterFactory::blank(), layers) {}
    Scene(EffectEngine* shared, int cells, bool generation = false,
          const MatrixPainterFactory& painters = MatrixPainterFactory::blank(),
          Layers layers = Layers::TopHidesBelow)
        : Scene(shared, Patch(cells), generation, painters, layers) {}
    Scene(EffectEngine* shared, Patch patch, bool generation, const MatrixPainterFactory& painters,
          Layers layers)
        : owned(shared ? nullptr
                       : std::make_unique<EffectEngine>(store, painters, [this] { return now; })),
          engine(shared ? *shared : *owned),
          fixtures(std::move(patch.fixtures)),
          views(std::move(patch.views)) {
        engine.random.seed(1);
        engine.timeViewModel.playMode = PlayMode::PLAYING;
        engine.showData.generatingNSAData = generation;
        const int cells = int(fixtures.size());
        const int universes = (cells + kCellsPerFixture - 1) / kCellsPerFixture;
        engine.dmxBuffers.resize(size_t(universes));
        for (size_t c = 0; c < fixtures.size(); ++c)
            engine.manager().setSdkFixture(views[c], fixtures[c]);
        // Rainbow, chaser, curve and sweep.
        const int types[] = {1, 2, 3, 5};
        for (int n = 0; n < 4; ++n) {
            auto layer = std::make_shared<EffectLayerValues>();
            layer->type = int16_t(types[n]);
            layer->position = int16_t(n + 1);
            layer->duration = 60000;
            layer->endTime = 6000;
            layer->fadeIn = layers == Layers::AllShowing && n > 0 ? kSlowFadeIn : 100;
            layer->speedPercent = 60;
            layer->phasing = 80;
            layer->size = 20;
            layer->pattern = 1;
            layer->fade = 100;
            layer->colorMixes = {ColorMix::rgb(255, 0, 0), ColorMix::rgb(0, 255, 0),
                                 ColorMix::rgb(0, 0, 255)};
            engine.currentLayer = layer;
            engine.manager().createEffect(layer->type, layer->position);
            auto effect = engine.manager().currentEffect;
            for (const auto& fixture : fixtures) effect->addFixture(fixture);
            // All views at once: the matrix layout runs once, not once per cell.
            effect->setFixtureViews(views);
            effect->refreshFixtureLayout();
            effect->start();
            effect->setPaused(false);
            if (layer->fadeIn == kSlowFadeIn)
                engine.effectLock.syncOrInline(
                    [&] { effect->startingTime -= double(kSlowFadeIn) * 10 / 2; });
        }
    }
    // How many layers' colours make a cell's: all four unless a layer at full weight hides
    // those below it.
    size_t layersShowing() const {
        ViewBlendPlan plan;
        EffectManager::planBlend(engine.manager().effectsOnView(views.front().get()), 1 << 30,
                                 plan);
        return plan.parts.size();
    }
    ~Scene() {
        engine.manager().stopEffects();
        // A shared engine outlives the scene: its views must not stay in the next one's frames.
        std::vector<const TessaroTouchMoveView*> gone;
        for (const auto& view : views) gone.push_back(view.get());
        engine.manager().removeSdkFixtures(gone);
        Tarnwick::Fixture::deleteAll();
    }

    double now = 1e9;
    // The own engine's store, not opened: the frames read nothing of it.
    ProjectManager store{
        (std::filesystem::temp_directory_path() / "plendra-bench" / "Tessaro.sqlite").string()};
    std::unique_ptr<EffectEngine> owned;
    EffectEngine& engine;
    std::vector<Tarnwick::Fixture::Ref> fixtures;
    std::vector<TessaroTouchMoveView::Ref> views;
};

}  // namespace PlendraBench
