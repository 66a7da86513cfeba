#pragma once

// One project document from outside (the cloud, a duplicate) and one fixture type string, for
// the fuzz target and its seeded test. A document is either refused as a whole, before it is
// parsed when its text is over the reader's bounds, or built into the store, never past its
// limits; what was built is written out again and must read back. Then, as the app does next
// with an imported project, its fixtures get their canvas views and library fixtures and its
// scenes are written as a show and played: each scene's layers loaded as the show generation
// loads them, a few 40 ms steps computed, then a few live frames. A step holds values only at
// the slots of the fixtures made, the universes only at the patched ones'. The type string
// parse must end, and what it gives must name the same text.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Effects/EffectEngine.h"
#include "Effects/EffectManager.h"
#include "Effects/StoredLayerFixtures.h"
#include "Effects/StoredLayerValues.h"
#include "Ground/MatrixArrangementType.h"
#include "Ground/TessaroCircleFixtureView.h"
#include "HardwareLink/NSAChannelCreator.h"
#include "Stage/TessaroMatrixView.h"
#include "Store/ProjectManager.h"
#include "Store/SortedQueries.h"
#include "Store/StoreEntities.h"
#include "Store/TessaroFileManager.h"
#include "Tarnwick/DMXTimer.h"
#include "Tarnwick/Fixture.h"
#include "Tarnwick/Tarnwick.h"
#include "Tarnwick/XMLManager.h"
#include "Writers/FixtureTypeString.h"
#include "Writers/ProjectImport.h"
#include "Writers/ProjectXMLGenerator.h"
#include "Writers/XMLGenerator.h"
#include "support/RunWaitingMainWork.h"
#include "support/ScopedTempFolder.h"

namespace PlendraFuzz {

// What one input may play: a few milliseconds' work. An imported project past them is only
// built and written back.
struct ProjectPlayLimits {
    static constexpr size_t cells = 256;   // canvas cells, each a library fixture
    static constexpr size_t slots = 4096;  // their channels
    static constexpr size_t libraryChannels = 4096;
    static constexpr size_t layersPerScene = 16;
    static constexpr size_t scenes = 4;
    static constexpr int steps = 8;
    static constexpr int liveFrames = 4;
};

// The library the app makes for an imported type: the file written from the channels it names,
// read back under the type's name.
inline Tarnwick::FYXLibraryRef importedLibrary(const std::string& type,
                                               const std::vector<Plendra::CHANNEL_TYPE>& channels) {
    auto document = Tarnwick::XMLParserExecutor::parse(
        Plendra::xmlDocumentText(Plendra::XMLGenerator::makeFixtureDocument(channels)));
    if (!document) return nullptr;
    auto library = std::make_shared<Tarnwick::FYXLibrary>(
        std::make_shared<Tarnwick::File>("/FYXLibrary/" + type + ".fyx2"), type + ".fyx2");
    pugi::xml_node element = document->document_element().child("FYXLIBRARY");
    if (!element) return nullptr;
    library->parseJdomElement(Tarnwick::XmlElement{document, element});
    return library;
}

inline bool isRoundShape(int16_t shape) { return shape == 1 || shape == 2 || shape == 5; }
inline bool isMatrixShape(int16_t shape) { return shape == 3 || shape == 4; }

inline void playImportedProject(Plendra::ProjectManager& pm,
                                const Plendra::ImportedProject& imported,
                                Plendra::TessaroProject& project) {
    using namespace Plendra;
    using Limits = ProjectPlayLimits;
    const auto areas = areasInOrder(project);
    std::vector<std::pair<TessaroFixture*, TessaroArea*>> fixtures;
    size_t cells = 0, slots = 0, libraryChannels = 0;
    for (auto* area : areas)
        for (auto* f : area->fixtures()) {
            fixtures.emplace_back(f, area);
            const size_t n = isMatrixShape(f->shape())
                                 ? size_t(std::max<int16_t>(1, f->rows())) *
                                       size_t(std::max<int16_t>(1, f->columns()))
                                 : 1;
            cells += n;
            slots += n * f->channel().size();
        }
    for (const auto& [type, channels] : imported.libraries) libraryChannels += channels.size();
    if (cells > Limits::cells || slots > Limits::slots || libraryChannels > Limits::libraryChannels)
        return;

    std::map<std::string, Tarnwick::FYXLibraryRef> libraries;
    for (const auto& [type, channels] : imported.libraries)
        libraries.emplace(type, importedLibrary(type, channels));
    if (Tarnwick::DMXTimer::countUnivers() == 0) Tarnwick::DMXTimer::addUnivers();

    double now = 5e8;
    {
        EffectEngine engine{pm, MatrixPainterFactory::blank(), [&now] { return now; }};
        engine.logSink = [](const std::string&) {};
        engine.dmxBuffers.resize(2);
        auto& manager = engine.manager();
        auto& canvas = engine.fixtureViewModel;
        canvas.fixtureFrame = {0, 0, 1000, 700};
        canvas.showDesignScreen = false;
        canvas.showPlayAndWriteScreen = true;

        // Each fixture's views as the canvas makes them, a library fixture for every cell at the
        // fixture's address plus the cell's channels; one that cannot have them all gets none.
        // The slots a step may hold, and those of patched fixtures the universes may.
        std::set<int64_t> recorded, patched;
        for (auto [f, area] : fixtures) {
            const int16_t shape = f->shape();
            if (!isRoundShape(shape) && !isMatrixShape(shape)) continue;
            TessaroTouchMoveView::Ref view = isMatrixShape(shape)
                                                 ? canvas.makeMatrixFixtureView(*f, 0, 0, {})
                                                 : canvas.makeCircleFixtureView(0, 0, {});
            if (shape == 5) {
                view->shape = TessaroTouchMoveShape::Square;
                if (auto* round = dynamic_cast<TessaroCircleFixtureView*>(view.get()))
                    round->select();
            }
            if (const int16_t size = f->size(); size >= 0 && size <= 4)
                view = FixtureViewModel::applyFixtureSize(*f, view);
            else
                view->applySize();
            if (auto* matrix = dynamic_cast<TessaroMatrixView*>(view.get()))
                matrix->setArrangement(MatrixArrangements::fromStoredCode(f->arrangement())
                                           .value_or(MatrixArrangementType::RIGHT_DOWN));
            const auto type = f->type().value_or("RGB");
            auto library = libraries.count(type) ? libraries[type] : nullptr;
            const int channels = int(f->channel().size());
            const auto effectViews = view->effectViews();
            std::vector<Tarnwick::Fixture::Ref> made;
            for (size_t k = 0; k < effectViews.size(); ++k) {
                auto control =
                    TessaroFileManager::makeLibraryFixture(*f, int16_t(channels * int(k)), library);
                if (!control) break;
                made.push_back(control);
            }
            if (made.size() != effectViews.size()) continue;
            const EffectArea playArea(EffectArea(), static_cast<const void*>(area));
            const EffectArea firstArea(EffectArea(), static_cast<const void*>(areas.front()));
            for (size_t k = 0; k < made.size(); ++k) {
                manager.setSdkFixture(effectViews[k], made[k]);
                manager.listFixtureInArea(playArea, made[k]);
                if (area != areas.front()) manager.listFixtureInArea(firstArea, made[k]);
                const int64_t first = made[k]->getUniverse() * 512 + made[k]->getAddress();
                for (int c = 0; c < channels; ++c) {
                    recorded.insert(first + c);
                    if (made[k]->getPatched()) patched.insert(first + c);
                }
            }
            // A view the effect selects hands its cells' fixtures to the layer loaded.
            view->updateEffectFixtureSelection = [&manager](TessaroTouchMoveView& v) {
                if (v.tessaroSelectedMode == TessaroSelectedMode::Selected)
                    manager.addFixtureToCurrentLayer(v);
                else
                    manager.removeFixtureFromCurrentLayer(v);
            };
            engine.fixtureModel.fixturesDictionary.push_back({view, FixtureViewModel::handleOf(f)});
        }

        // The scenes played: those with layers in their area, highest first.
        struct Scene {
            size_t area, scene;
            std::vector<TessaroLayer*> layers;
        };
        std::vector<Scene> scenes;
        for (size_t a = 0; a < areas.size() && scenes.size() < Limits::scenes; ++a) {
            const auto list = scenesInOrder(*areas[a]);
            for (size_t s = 0; s < list.size() && scenes.size() < Limits::scenes; ++s) {
                std::vector<TessaroLayer*> stored;
                for (auto* l : list[s]->layers())
                    if (l && l->area() == areas[a]) stored.push_back(l);
                if (stored.empty() || stored.size() > Limits::layersPerScene) continue;
                std::stable_sort(stored.begin(), stored.end(),
                                 [](const TessaroLayer* x, const TessaroLayer* y) {
                                     return x->position() > y->position();
                                 });
                scenes.push_back({a, s, std::move(stored)});
            }
        }
        // A scene's effects made as the generator makes them (so the store's unsaved project
        // stays); the scene's end, in hundredths.
        auto load = [&](const Scene& scene) {
            manager.stopEffects();
            manager.scheduleLayers.clear();
            manager.scheduleEffects.clear();
            engine.random.seedForScene(int64_t(scene.area), int64_t(scene.scene));
            const int64_t n = int64_t(scene.layers.size());
            int64_t end = 0;
            std::vector<std::shared_ptr<EffectLayerValues>> layers;
            for (int64_t i = 0; i < n; ++i) {
                const TessaroLayer& stored = *scene.layers[size_t(i)];
                auto values = std::make_shared<EffectLayerValues>(layerValuesOf(stored));
                values->fixtures =
                    storedLayerFixtureHandles(fixturePositionsInOrder(stored), engine.fixtureModel);
                values->position = int16_t(n - i);
                end = std::max(end, values->endTime);
                layers.push_back(values);
            }
            engine.showData.fixtureLoadedCount = 0;
            for (const auto& layer : layers) manager.loadLayerEffect(layer);
            return end;
        };
        // A few of a scene's 40 ms steps, spread over it from its first.
        auto stride = [](int64_t end, int count) {
            const double steps = std::ceil(std::min(10.0 * double(end), 1e12) / 40);
            return std::max(1.0, std::floor(steps / count));
        };

        // The show generation: every scene from its start on a clock of its own, each step
        // holding only what its frame wrote.
        std::vector<TessaroFixture*> all;
        for (auto [f, area] : fixtures) all.push_back(f);
        const int64_t channels =
            std::clamp<int64_t>(NSAChannelCreator::showChannelCount(all), 0, 65535);
        const double origin = now;
        engine.setGenerating(true);
        engine.setGenerationTime(origin);
        engine.showData.currentTotalShowChannels = channels;
        engine.showData.stepValues.assign(size_t(channels), 0);
        engine.showData.generatingNSAData = true;
        manager.effectPreview = false;
        for (const auto& scene : scenes) {
            const EffectArea playArea(EffectArea(), static_cast<const void*>(areas[scene.area]));
            manager.addPlayWriteArea(playArea);
            const int64_t end = load(scene);
            engine.setGenerationTime(origin);
            for (const auto& effect : manager.runningEffects()) {
                effect->start();
                effect->setPaused(true);
            }
            const double every = 40 * stride(end, Limits::steps);
            for (int step = 0; step < Limits::steps; ++step) {
                const double t = every * step;
                engine.setGenerationTime(origin + t);
                manager.seekScheduledEffectsForGeneration(t / 10);
                if (t >= 10.0 * double(end)) break;
                auto& values = engine.showData.stepValues;
                std::fill(values.begin(), values.end(), 0);
                engine.runFrame();
                if (values.size() != size_t(channels)) std::abort();
                for (size_t p = 0; p < values.size(); ++p)
                    if (values[p] != 0 && !recorded.count(int64_t(p))) std::abort();
            }
            manager.removePlayWriteArea(playArea);
        }
        engine.setGenerating(false);
        engine.showData.generatingNSAData = false;

        // Each scene tapped on the play screen: played live from its start, the clock moved
        // over it a few times; the universes carry only the patched fixtures' channels.
        for (const auto& scene : scenes) {
            const EffectArea playArea(EffectArea(), static_cast<const void*>(areas[scene.area]));
            manager.addPlayWriteArea(playArea);
            engine.showData.generatingNSAData = true;
            const int64_t end = load(scene);
            engine.showData.generatingNSAData = false;
            auto& clock = engine.timeViewModel;
            clock.playMode = PlayMode::PLAYING;
            clock.applyPlayMode();
            const double every = 4 * stride(end, Limits::liveFrames);
            const double start = now;
            for (int frame = 0; frame < Limits::liveFrames; ++frame) {
                clock.timeElapsed = every * frame;
                now = start + 10 * clock.timeElapsed;
                manager.seekScheduledEffects();
                engine.run();
            }
            now += 40;
            for (size_t u = 0; u < engine.dmxBuffers.size(); ++u) {
                const auto bytes = engine.dmxBuffers.buffer(u)->snapshot();
                for (size_t k = 0; k < bytes.size(); ++k)
                    if (bytes[k] != 0 && !patched.count(int64_t(u * 512 + k))) std::abort();
            }
            manager.removePlayWriteArea(playArea);
        }
        manager.stopEffects();
        manager.clearSchedule();
    }
    Tarnwick::Fixture::deleteAll();
}

// The store keeps what a rollback drops, so it is made anew now and then.
inline Plendra::ProjectManager& projectXmlStore() {
    // One folder per process, removed at exit after the store closes.
    static const ScopedTempFolder folder{"plendra-projectxml-fuzz"};
    static const std::string path = folder.file("Tessaro.sqlite");
    static std::unique_ptr<Plendra::ProjectManager> manager;
    static unsigned uses = 0;
    if (!manager || ++uses % 256 == 0) {
        manager.reset();
        manager = std::make_unique<Plendra::ProjectManager>(path);
    }
    return *manager;
}

inline void projectXmlOne(const uint8_t* data, size_t size) {
    using namespace Plendra;
    Tarnwick::Tarnwick::setDebugSink([](const std::string&) {});
    std::string text(reinterpret_cast<const char*>(data), size);

    if (size < 64) {
        if (auto types = channelTypes(text)) {
            bool hasRgb = false;
            for (auto t : *types) hasRgb = hasRgb || t == CHANNEL_TYPE::RGB;
            if (!hasRgb && fixtureTypeString(*types) != text) abort();
            XMLGenerator::makeFixtureDocument(*types);
        }
    }

    // A text the bounded parse takes holds no attribute the tree's check refuses;
    // one it refuses says why.
    std::string early;
    auto bounded = Tarnwick::XMLParserExecutor::parse(text, ProjectDocumentLimits::text(), &early);
    auto document = Tarnwick::XMLParserExecutor::parse(text);
    if (!bounded && !early.empty() && early.find("more than ") != 0) abort();
    if (!document) return;
    std::string why;
    auto imported = readProjectDocument(document->document_element(), &why);
    if (bounded && why.find("bytes in one attribute") != std::string::npos) abort();
    if (!imported) return;
    // A document taken makes no more than the reader's limits allow.
    size_t layers = 0, colours = 0, cells = 0;
    for (const auto& area : imported->areas)
        for (const auto& scene : area.scenes)
            for (const auto& layer : scene.layers) {
                ++layers;
                colours += layer.colors.size();
                for (const auto& c : layer.cells) cells += size_t(c.count);
            }
    using Limits = ProjectDocumentLimits;
    if (imported->fixtures.size() > Limits::fixtures || layers > Limits::layers ||
        colours > Limits::colorSteps || cells > Limits::fixtureCells)
        abort();
    for (const auto& fixture : imported->fixtures)
        if (fixture.name && fixture.name->size() > Limits::attributeBytes) abort();
    ProjectManager& pm = projectXmlStore();
    auto* project = buildProject(*imported, pm, "fuzz", 0, std::nullopt);
    auto written = ProjectXMLGenerator::makeRootElement();
    ProjectXMLGenerator::makePatchesElement(written.node, *project);
    ProjectXMLGenerator::makeAreasElement(written.node, *project);
    // What the writer makes of any imported project is a document the reader takes.
    auto again = Tarnwick::XMLParserExecutor::parse(xmlDocumentText(written));
    if (!again || !readProjectDocument(again->document_element())) abort();
    playImportedProject(pm, *imported, *project);
    pm.context().rollback();
    runWaitingMainWork();
}

}  // namespace PlendraFuzz
