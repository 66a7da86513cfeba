#pragma once

// One effect-preset document through the preset reader, for the fuzz target and its seeded
// test. Any well-formed document is read as a preset file; the list never passes its cap,
// every listed preset is one the reader keeps, and once the list is dropped the next read
// frees the old presets. The first presets this document added are then previewed as the
// wizard does, each played through the effects over a few fixtures for a few frames: the
// universes carry only the patched fixtures' channels.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Effects/StoredLayerValues.h"
#include "Platform/DispatchQueue.h"
#include "Store/ProjectManager.h"
#include "Store/TessaroLayer.h"
#include "Tarnwick/XMLManager.h"
#include "Writers/XMLUtils.h"
#include "fuzz/Plendra_EffectFrameFuzzOne.h"

namespace PlendraFuzz {

// Each of the first presets given over four fixtures, one of them unpatched, the clock moved a
// few times over the preset's length.
inline void previewPresets(Plendra::ProjectManager& pm,
                           const std::vector<Plendra::TessaroLayer*>& presets) {
    using namespace Plendra;
    constexpr size_t kPresets = 8;
    constexpr int kFrames = 4;
    if (presets.empty()) return;
    const auto& rgbLib = fuzzLibraries().rgb;
    const auto& mixedLib = fuzzLibraries().mixed;
    double now = 5e8;
    {
        EffectEngine engine{pm, MatrixPainterFactory::blank(), [&now] { return now; }};
        engine.logSink = [](const std::string&) {};
        engine.dmxBuffers.resize(2);
        engine.timeViewModel.playMode = PlayMode::PLAYING;
        auto& manager = engine.manager();
        std::set<int64_t> patched;
        std::vector<TessaroTouchMoveView::Ref> views;
        struct Placed {
            bool mixed;
            int64_t universe, address;
            bool patched;
        };
        for (const Placed& at : {Placed{false, 0, 0, true}, Placed{true, 0, 509, true},
                                 Placed{false, 1, 100, true}, Placed{true, 0, 20, false}}) {
            auto fixture = Tarnwick::Fixture::createFixture(at.mixed ? "DWwWR" : "RGB",
                                                            at.mixed ? mixedLib : rgbLib, 0,
                                                            at.universe, at.address, at.patched);
            if (at.patched)
                for (int k = 0; k < (at.mixed ? 5 : 3); ++k)
                    patched.insert(at.universe * 512 + at.address + k);
            auto view = TessaroTouchMoveView::make();
            manager.setSdkFixture(view, fixture);
            engine.fixtureModel.fixturesDictionary.push_back({view, nullptr});
            views.push_back(view);
        }
        for (size_t p = 0; p < std::min(presets.size(), kPresets); ++p) {
            manager.stopEffects();
            manager.clearSchedule();
            auto layer = std::make_shared<EffectLayerValues>(layerValuesOf(*presets[p]));
            layer->position = 1;
            engine.currentLayer = layer;
            manager.createEffect(layer->type, layer->position);
            auto effect = manager.currentEffect;
            for (const auto& view : views) {
                effect->addFixture(manager.sdkFixtureOfView(view.get()));
                effect->addFixtureView(view);
            }
            effect->refreshFixtureLayout();
            effect->start();
            effect->setPaused(false);
            manager.scheduleEffects.push_back(effect);
            manager.scheduleLayers.push_back(layer);
            // From the preset's start over its length, in hundredths.
            const double start = double(std::clamp<int64_t>(layer->startTime, -1000000, 1000000));
            const double end = double(std::clamp<int64_t>(layer->endTime, -1000000, 1000000));
            const double every = std::max(4.0, (end - start) / kFrames);
            for (int f = 0; f < kFrames; ++f) {
                engine.timeViewModel.timeElapsed = start + every * f;
                now += 10 * every;
                manager.seekScheduledEffects();
                engine.run();
            }
            for (size_t u = 0; u < engine.dmxBuffers.size(); ++u) {
                const auto bytes = engine.dmxBuffers.buffer(u)->snapshot();
                for (size_t k = 0; k < bytes.size(); ++k)
                    if (bytes[k] != 0 && !patched.count(int64_t(u * 512 + k))) std::abort();
            }
        }
        manager.stopEffects();
        manager.clearSchedule();
    }
    Tarnwick::Fixture::deleteAll();
}

inline void effectsFileOne(Plendra::ProjectManager& pm, const uint8_t* data, size_t size) {
    using Plendra::XMLUtils;
    // Main-queue work runs in place, so the presets are read before this returns.
    Platform::DispatchQueue::setMainExecutor([](Platform::DispatchQueue::Work work) { work(); });
    auto document =
        Tarnwick::XMLParserExecutor::parse(std::string(reinterpret_cast<const char*>(data), size));
    if (document) {
        document->document_element().set_name("ORBTLEFFECTS");
        const size_t before = pm.tessaroPreProgrammedLayers.size();
        auto reader = std::make_shared<XMLUtils>(pm, nullptr);
        reader->onParseIsFinish(document, Tarnwick::XmlElement::root(document), 0);
        const auto& list = pm.tessaroPreProgrammedLayers;
        if (list.size() > XMLUtils::kMaxPresets) abort();
        if (XMLUtils::retainedPresetCount(pm) != list.size()) abort();
        for (auto* layer : list)
            if (layer->context() || layer->position() != 0) abort();
        // Only the new ones: a full list adds none, and costs no preview.
        previewPresets(pm,
                       {list.begin() + std::ptrdiff_t(std::min(before, list.size())), list.end()});
    }
    // Half the time the list is kept, so reads also append to a full one.
    if (size % 2 == 0) pm.tessaroPreProgrammedLayers.clear();
    Platform::DispatchQueue::setMainExecutor(nullptr);
}

}  // namespace PlendraFuzz
