#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "Canvas/RgbaColor.h"
#include "Canvas/TessaroTouchMoveShape.h"

namespace Plendra {

struct CanvasPoint {
    double x = 0;
    double y = 0;
};

struct CanvasRect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};

// The canvas view of one fixture or one matrix cell: what the effects colour
// and read. Views are shared and compared by identity.
class TessaroTouchMoveView {
public:
    using Ref = std::shared_ptr<TessaroTouchMoveView>;

    static Ref make(TessaroTouchMoveShape shape = TessaroTouchMoveShape::Rectangle);

    // The views that carry the fixture's effect colours: this view, or its cells.
    std::vector<Ref> effectViews() const;
    void setCells(std::vector<Ref> cells);

    // Keeps the selection showing while the view is selected in edit mode.
    void applyEffectColor();
    // Runs the selection callback after tessaroSelectedMode changed.
    void notifySelectionChanged();

    TessaroTouchMoveShape shape = TessaroTouchMoveShape::Rectangle;
    TessaroSelectedMode tessaroSelectedMode = TessaroSelectedMode::Unselected;
    bool editMode = false;
    bool isEnabled = true;
    bool canUpdateEffect = true;
    double timeSelected = 0;
    int tag = 0;
    double angleToMove = 0;
    CanvasRect viewFrame;
    CanvasPoint center;
    int matrixSubTotal = 1;
    RgbaColor effectColor = RgbaColor::black();
    RgbaColor fixtureFillColor = RgbaColor::black();
    std::function<void(TessaroTouchMoveView&)> updateEffectFixtureSelection;

private:
    std::weak_ptr<TessaroTouchMoveView> m_self;
    std::vector<Ref> m_cells;
};

}  // namespace Plendra
