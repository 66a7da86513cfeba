#pragma once

#include <memory>

#include "Effects/ColorEffect.h"
#include "Ground/TessaroTouchMoveView.h"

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

    bool canUpdateLighting = true;
    int64_t totalSubViews = 0;
    TessaroTouchMoveView::Ref litFixtureView = TessaroTouchMoveView::make();
    TessaroTouchMoveView::Ref unlitFixtureView = TessaroTouchMoveView::make();
    // Carries the lit fixtures and the output path; never registered, never counted.
    ColorEffect::Ref baseEffect;

private:
    bool passesAreaGate(const TessaroTouchMoveView& view) const;

    EffectEngine& m_engine;
    const FixtureModel& m_fixtureModel;
    const ProjectManager& m_projectManager;
};

}  // namespace Plendra
