/*
 * Puts a square view straight into the model's fixturesDictionary with a null second field and
 * returns that same view, so a test can inspect it later.
 */
#pragma once

#include "Stage/FixtureModel.h"

namespace Plendra {

inline TessaroTouchMoveView::Ref addView(FixtureModel& model, CanvasRect frame,
                                         bool selected = false, double timeSelected = 0) {
    auto v = TessaroTouchMoveView::make(TessaroTouchMoveShape::Square, frame);
    if (selected) v->tessaroSelectedMode = TessaroSelectedMode::Selected;
    v->timeSelected = timeSelected;
    model.fixturesDictionary.push_back({v, nullptr});
    return v;
}

}  // namespace Plendra
