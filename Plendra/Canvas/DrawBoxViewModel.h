#pragma once

#include <functional>
#include <utility>

#include "Stage/FixtureModel.h"

namespace Plendra {

// The selection box drawn with a finger: views it reaches change once, views
// it leaves go back to how they were before the box.
class DrawBoxViewModel {
public:
    // updateBox shows the box as it is drawn (null: nowhere).
    DrawBoxViewModel(FixtureModel& model, std::function<void(CanvasRect)> updateBox)
        : updateBox(std::move(updateBox)), m_model(model) {}

    void updateSelection(TessaroTouchMoveView& view);
    void applyBoxMode(TessaroTouchMoveView& view);
    bool boxCrossesRotatedFixture(const TessaroTouchMoveView& view) const;
    // The box with a positive size, however it was drawn.
    CanvasRect standardizedBox() const;

    CanvasRect boxFrame;  // its size may be negative
    const std::function<void(CanvasRect)> updateBox;

private:
    FixtureModel& m_model;
};

}  // namespace Plendra
