#pragma once

#include <functional>

#include "Stage/FixtureModel.h"

namespace Plendra {

// The selection box drawn with a finger: views it reaches change once, views
// it leaves go back to how they were before the box.
class DrawBoxViewModel {
public:
    explicit DrawBoxViewModel(FixtureModel& model) : m_model(model) {}

    void updateSelection(TessaroTouchMoveView& view);
    void applyBoxMode(TessaroTouchMoveView& view);
    bool boxCrossesRotatedFixture(const TessaroTouchMoveView& view) const;
    // The box with a positive size, however it was drawn.
    CanvasRect standardizedBox() const;

    CanvasRect boxFrame;  // its size may be negative
    std::function<void(CanvasRect)> updateBox;

private:
    FixtureModel& m_model;
};

}  // namespace Plendra
