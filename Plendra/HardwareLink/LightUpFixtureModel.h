#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "Effects/ColorEffect.h"
#include "Ground/TessaroTouchMoveView.h"
#include "Tarnwick/Fixture.h"

namespace Plendra {

class EffectEngine;
class FixtureModel;
class ProjectManager;

// Lights the real fixture of a picked canvas view so it can be found in the
// installation, and switches it off again; a matrix lights as a ramp from its
// first cell to its last, which shows the wiring order.
class LightUpFixtureModel {
public:
    // A view's area is its stored fixture's in `fixtureModel`; the current areas are
    // `projectManager`'s.
    LightUpFixtureModel(EffectEngine& engine, const FixtureModel& fixtureModel,
                        const ProjectManager& projectManager);
    // Over the engine's canvas and store.
    explicit LightUpFixtureModel(EffectEngine& engine);
    // The process's one, over the shared engine.
    static LightUpFixtureModel& shared();

    void lightUpFixture();
    void unlightFixture();
    const FixtureModel& fixtureModel() const { return m_fixtureModel; }

    // While one lives, the lit fixtures are found in an index of the list, and those switched off
    // leave it together as the last ends, in the order they would have left it one by one: many
    // views lit or switched back in one call (select all, a box, the effect editor's close) go
    // over the list a few times, not once a view. Scopes may nest.
    class InOneCall {
    public:
        explicit InOneCall(LightUpFixtureModel& model);
        ~InOneCall();
        InOneCall(const InOneCall&) = delete;
        InOneCall& operator=(const InOneCall&) = delete;

    private:
        LightUpFixtureModel& m_model;
    };
    [[nodiscard]] InOneCall inOneCall() { return InOneCall(*this); }
    // The passes over the list of lit fixtures, counted.
    uint64_t litListPasses() const { return m_litListPasses; }

    bool canUpdateLighting = true;
    int64_t totalSubViews = 0;
    TessaroTouchMoveView::Ref litFixtureView = TessaroTouchMoveView::make();
    TessaroTouchMoveView::Ref unlitFixtureView = TessaroTouchMoveView::make();
    // Carries the lit fixtures and the output path; never registered, never counted.
    ColorEffect::Ref baseEffect;

private:
    bool passesAreaGate(const TessaroTouchMoveView& view) const;
    // The fixture's place in the list, added at its end if not lit; under the effect lock.
    size_t litPlace(const Tarnwick::Fixture::Ref& fixture);
    void dropLit(const Tarnwick::Fixture::Ref& fixture);
    void makeLitPlaces();
    void endCall();

    EffectEngine& m_engine;
    const FixtureModel& m_fixtureModel;
    const ProjectManager& m_projectManager;
    int m_calls = 0;
    // In one call: the lit fixtures' places, and the places switched off since it began.
    std::optional<std::unordered_map<const Tarnwick::Fixture*, size_t>> m_litPlaces;
    std::vector<bool> m_switchedOff;
    uint64_t m_litListPasses = 0;
};

}  // namespace Plendra
