#pragma once

#include <functional>
#include <memory>

#include "Effects/ColorEffect.h"
#include "Ground/TessaroTouchMoveView.h"
#include "Playback/EffectArea.h"

namespace Plendra {

class EffectEngine;

// Lights the real fixture of a picked canvas view so it can be found in the
// installation, and switches it off again; a matrix lights as a ramp from its
// first cell to its last, which shows the wiring order.
class LightUpFixtureModel {
public:
    explicit LightUpFixtureModel(EffectEngine& engine);
    // The process's one, over the shared engine.
    static LightUpFixtureModel& shared();

    void lightUpFixture();
    void unlightFixture();

    bool canUpdateLighting = true;
    int64_t totalSubViews = 0;
    TessaroTouchMoveView::Ref litFixtureView = TessaroTouchMoveView::make();
    TessaroTouchMoveView::Ref unlitFixtureView = TessaroTouchMoveView::make();
    // The area of a view's stored fixture, and the area being edited (none: absent).
    std::function<EffectArea(const TessaroTouchMoveView&)> areaOfView;
    EffectArea currentArea;
    // Carries the lit fixtures and the output path; never registered, never counted.
    ColorEffect::Ref baseEffect;

private:
    bool passesAreaGate(const TessaroTouchMoveView& view) const;

    EffectEngine& m_engine;
};

}  // namespace Plendra
