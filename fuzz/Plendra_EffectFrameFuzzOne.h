/*
 * Builds a small show from the input, runs it, and compares every non-zero output byte with the
 * channels its fixtures own. A single Bytes cursor supplies the seed, modes, fixtures, layers and
 * frames in that order, so adding or moving a read changes what all later bytes of an existing
 * input mean. The fixture loop fills two sets of permitted positions, which the frame loop and the
 * final sweep consult. The store and the libraries live for the whole process, while the engine is
 * rebuilt for each input and must be gone before the fixtures are deleted.
 */
#pragma once

// One effects-engine run from fuzz bytes: fixtures at chosen addresses, some
// unpatched, views with and without fixtures, layers of every stored type with
// any 16-bit values, colours and duration, live and show-data frames. Aborts
// when a byte lands outside the patched fixtures' channels.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <pugixml.hpp>
#include <set>
#include <string>
#include <vector>

#include "Effects/ColorEffect.h"
#include "Effects/EffectEngine.h"
#include "Effects/EffectManager.h"
#include "Store/ProjectManager.h"
#include "Tarnwick/DMXTimer.h"
#include "Tarnwick/FYXLibrary.h"
#include "Tarnwick/Fixture.h"
#include "Tarnwick/Tarnwick.h"
#include "Tarnwick/XmlElement.h"
#include "support/RunWaitingMainWork.h"

namespace PlendraFuzz {

// Past the end of the input byte() keeps returning 0, so a short input still builds a complete
// run. The data is borrowed and must outlive the reader.
class Bytes {
public:
    Bytes(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    uint8_t byte() { return m_at < m_size ? m_data[m_at++] : 0; }
    uint16_t u16() { return uint16_t(byte() | (byte() << 8)); }
    int16_t i16() { return static_cast<int16_t>(u16()); }
    // Half of the selector values, 4 to 7, give a plain 0 to 255; the others give NaN, a negative,
    // up to 65,535,000, or infinity. Once the input is used up the selector is 0, so the result is
    // NaN.
    double value() {
        switch (byte() % 8) {
            case 0:
                return std::nan("");
            case 1:
                return -double(u16());
            case 2:
                return double(u16()) * 1000;
            case 3:
                return std::numeric_limits<double>::infinity();
            default:
                return double(byte());
        }
    }
    bool more() const { return m_at < m_size; }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_at = 0;
};

// The order of the pairs is the channel order, which effectFrameOne relies on when it adds k to an
// address. Names go into the XML unescaped, so they must not contain quotes, ampersands or angle
// brackets.
inline Tarnwick::FYXLibraryRef fuzzLibrary(
    const std::vector<std::pair<int, const char*>>& channels) {
    std::string xml =
        "<FYXLIBRARY><FYXPROPERTIES FYXRDMFIXTURENAME=\"Model\" "
        "FYXLAMPTYPE=\"LED\"/><FYXMODES><FYXMODE>";
    for (const auto& [type, name] : channels)
        xml += "<FYXCHANNEL FYXCHANNELNAME=\"" + std::string(name) + "\" FYXCHANNELTYPE=\"" +
               std::to_string(type) + "\"></FYXCHANNEL>";
    xml += "</FYXMODE></FYXMODES></FYXLIBRARY>";
    auto document = std::make_shared<pugi::xml_document>();
    document->load_string(xml.c_str());
    auto lib = std::make_shared<Tarnwick::FYXLibrary>();
    lib->parseJdomElement(Tarnwick::XmlElement::root(document));
    return lib;
}

// The libraries the entries' fixtures take: red, green and blue ("RGB"); and a dimmer, a pan
// never written, two whites and red ("DWwWR"). The clock gets its first universe, and the
// framework's lines go nowhere.
struct FuzzLibraries {
    Tarnwick::FYXLibraryRef rgb, mixed;
};
inline const FuzzLibraries& fuzzLibraries() {
    // Set before the libraries are first built, so that parsing them is already quiet.
    Tarnwick::Tarnwick::setDebugSink([](const std::string&) {});
    static const FuzzLibraries libraries{
        fuzzLibrary({{25, "Red"}, {26, "Green"}, {27, "Blue"}}),
        fuzzLibrary({{7, "Dimmer"}, {1, "Pan"}, {31, "Warm White"}, {31, "White"}, {25, "Red"}})};
    // This function runs for each input, so the test keeps later runs from adding more universes.
    if (Tarnwick::DMXTimer::countUnivers() == 0) Tarnwick::DMXTimer::addUnivers();
    return libraries;
}

inline void effectFrameOne(const uint8_t* data, size_t size) {
    using namespace Plendra;
    Bytes in(data, size);
    const auto& rgbLib = fuzzLibraries().rgb;
    const auto& mixedLib = fuzzLibraries().mixed;

    // The engine's clock reads this variable by reference, so each change in the frame loop is
    // seen at once.
    double now = 5e8;
    // Not opened: the frames read nothing of the store.
    static ProjectManager store{
        (std::filesystem::temp_directory_path() / "plendra-fuzz" / "Tessaro.sqlite").string()};
    {
        EffectEngine engine{store, MatrixPainterFactory::blank(), [&now] { return now; }};
        // Seeding from the input makes the engine's random choices repeatable.
        engine.random.seed(in.u16());
        engine.logSink = [](const std::string&) {};
        engine.dmxBuffers.resize(2);
        engine.timeViewModel.playMode = static_cast<PlayMode>(in.byte() % 4);
        engine.timelineViewModel.timelineToggleValue = in.byte() % 2;

        // Allowed bytes, universe × 512 + slot: live, the named channels of patched
        // fixtures; in show data those of every fixture (unpatched ones are recorded too).
        std::set<int64_t> allowed, recorded;
        std::vector<TessaroTouchMoveView::Ref> views;
        const int fixtureCount = 1 + in.byte() % 12;
        for (int i = 0; i < fixtureCount; ++i) {
            const bool mixed = in.byte() % 2;
            const int64_t universe = in.byte() % 3;  // 2 has no buffer
            // Reaches 519, past the 512 slots of a universe, so a fixture may start or end beyond
            // the last slot.
            const int64_t address = in.u16() % 520;
            const bool patched = in.byte() % 4 != 0;
            auto fixture = Tarnwick::Fixture::createFixture(
                mixed ? "DWwWR" : "RGB", mixed ? mixedLib : rgbLib, 0, universe, address, patched);
            // Must match the channel counts of the two libraries in fuzzLibraries.
            const int channels = mixed ? 5 : 3;
            for (int k = 0; k < channels; ++k) {
                if (mixed && k == 1) continue;  // the pan channel is never written
                // A mixed fixture in universe 1 at address 10 adds 522, 524, 525 and 526; 523 is
                // its pan and stays out.
                recorded.insert(universe * 512 + address + k);
                if (patched) allowed.insert(universe * 512 + address + k);
            }
            auto view = TessaroTouchMoveView::make();
            // About one view in eight gets no fixture. That fixture's channels remain in the sets,
            // which say where bytes may appear, not where they must.
            if (in.byte() % 8 != 0) engine.manager().setSdkFixture(view, fixture);
            engine.fixtureModel.fixturesDictionary.push_back({view, nullptr});
            views.push_back(view);
        }

        const int layerCount = 1 + in.byte() % 4;
        for (int n = 0; n < layerCount; ++n) {
            auto layer = std::make_shared<EffectLayerValues>();
            // Usually 0 to 22; a byte whose remainder is 23 takes any 16-bit value instead, to
            // reach the handling of unknown types.
            layer->type = static_cast<int16_t>(in.byte() % 24 == 23 ? in.i16() : in.byte() % 23);
            layer->position = in.i16();
            layer->startTime = in.byte();
            // Drawn independently of startTime, so a layer may end before it starts.
            layer->endTime = in.u16();
            // NaN about one time in five, otherwise from -327680 to 327670.
            layer->duration = in.byte() % 5 == 0 ? std::nanf("") : float(in.i16()) * 10;
            layer->fadeIn = in.i16();
            layer->fadeOut = in.i16();
            layer->speedPercent = in.i16();
            for (int p = 0; p < kEffectParameterCount; ++p)
                layer->setParameterValue(static_cast<EffectParameterName>(p), in.i16());
            // May be 0, which leaves the layer without colours.
            const int colours = in.byte() % 6;
            for (int c = 0; c < colours; ++c) {
                ColorMix mix = ColorMix::rgb(in.value(), in.value(), in.value(), in.value());
                mix.white = in.value();
                mix.warmWhite = in.value();
                layer->colorMixes.push_back(mix);
            }
            engine.currentLayer = layer;
            engine.manager().createEffect(layer->type, layer->position);
            // createEffect hands over its result through currentEffect, so it is fetched here
            // before the next layer replaces it.
            auto effect = engine.manager().currentEffect;
            for (const auto& view : views)
                if (in.byte() % 2) {
                    // A view without a fixture is still added as a view.
                    if (auto f = engine.manager().sdkFixtureOfView(view.get()))
                        effect->addFixture(f);
                    effect->addFixtureView(view);
                }
            // Runs once all members are in and before the effect starts.
            effect->refreshFixtureLayout();
            effect->start();
            effect->setPaused(in.byte() % 5 == 0);
            // The effect and its layer are pushed together, so the same index in both lists means
            // the same layer.
            engine.manager().scheduleEffects.push_back(effect);
            engine.manager().scheduleLayers.push_back(layer);
        }

        const int frames = 1 + in.byte() % 30;
        for (int f = 0; f < frames; ++f) {
            const uint8_t op = in.byte();
            now += double(op % 200);
            // The tests are tried in order: 77 is divisible by 11 and 7 and generates show data,
            // 35 seeks, 10 toggles play, and 1 runs a live frame. An exhausted input gives 0,
            // which generates into an empty buffer.
            if (op % 11 == 0) {
                engine.showData.generatingNSAData = true;
                // From 0 to 2040 zeroed entries, so the buffer may be too short for the fixtures:
                // a byte of 10 gives 80. Starting from zero means that a non-zero entry was
                // written during this step.
                engine.showData.stepValues.assign(size_t(in.byte()) * 8, 0);
                engine.manager().seekScheduledEffectsForGeneration(double(in.u16() % 2000));
                engine.runFrame();
                const auto& steps = engine.showData.stepValues;
                for (size_t p = 0; p < steps.size(); ++p)
                    if (steps[p] != 0 && !recorded.count(int64_t(p))) std::abort();
                // Switched off again so that the following frames are live ones.
                engine.showData.generatingNSAData = false;
            } else if (op % 7 == 0) {
                engine.timeViewModel.timeElapsed = double(in.u16() % 3000);
                engine.manager().seekScheduledEffects();
            } else if (op % 5 == 0) {
                engine.manager().playPause();
            } else {
                engine.run();
            }
        }
        for (size_t u = 0; u < engine.dmxBuffers.size(); ++u) {
            // The live buffers are swept once, after the last frame. Byte 10 of buffer 1 is looked
            // up as 522, the same numbering as in the fixture loop.
            const auto bytes = engine.dmxBuffers.buffer(u)->snapshot();
            for (size_t k = 0; k < bytes.size(); ++k)
                if (bytes[k] != 0 && !allowed.count(int64_t(u * 512 + k))) std::abort();
        }
        engine.manager().stopEffects();
    }
    // The engine has been destroyed by now. Waiting work runs before the fixtures are deleted, in
    // case it still refers to them, and deleting them keeps one input's fixtures out of the next.
    runWaitingMainWork();
    Tarnwick::Fixture::deleteAll();
}

}  // namespace PlendraFuzz
