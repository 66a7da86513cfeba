#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "Ground/CanvasGeometry.h"
#include "Ground/RgbaColor.h"
#include "Ground/TessaroTouchMoveShape.h"

namespace Plendra {

// The canvas view of one fixture or one matrix cell: what the canvas moves and
// selects and the effects colour. Views are shared and compared by identity.
class TessaroTouchMoveView {
public:
    using Ref = std::shared_ptr<TessaroTouchMoveView>;

    static Ref make(TessaroTouchMoveShape shape = TessaroTouchMoveShape::Circle,
                    CanvasRect frame = {});
    virtual ~TessaroTouchMoveView() = default;

    // The views that carry the fixture's effect colours: this view, or its cells.
    std::vector<Ref> effectViews() const;
    void setCells(std::vector<Ref> cells);
    const std::vector<Ref>& cells() const { return m_cells; }

    const CanvasRect& frame() const { return viewFrame; }
    CanvasPoint center() const { return viewFrame.center(); }
    void setFrame(CanvasRect frame);
    void setCenter(CanvasPoint center);
    void setRotationAngle(double degrees);

    // Sets the state and runs the selection reaction (stamp, callback, gate).
    void setTessaroSelectedMode(TessaroSelectedMode mode);
    void setIsEnabled(bool enabled, bool sceneScreenShown);
    void touchBegan();
    void touchMoved(bool reallyMoved);
    void touchEnded();

    // Keeps the selection showing while the view is selected in edit mode (in line: a frame
    // asks it a cell).
    void applyEffectColor() {
        if (editMode && tessaroSelectedMode == TessaroSelectedMode::Selected) return;
        fixtureFillColor = effectColor;
    }
    // Runs the selection callback after tessaroSelectedMode changed.
    void notifySelectionChanged();
    // Resizes to the size class; round and matrix views do, the base does nothing.
    virtual void applySize() {}

    // Corners of the frame turned by this view's own angle, worked out per
    // call: the views share no cosine and sine. A matrix turns its cells too.
    virtual void applyRotation();
    std::array<CanvasPoint, 4> corners() const {
        return {rotatedTLCorner, rotatedTRCorner, rotatedBRCorner, rotatedBLCorner};
    }
    CanvasPoint topLeftOf() const;
    CanvasRect rotatedBoundingBox() const;
    CanvasRect selectionOutlineFrame() const;
    FixtureBounds fixtureBounds() const;
    // Whether a canvas point lies on the view, its touch area grown by `grow`.
    bool hitTest(CanvasPoint p, double grow) const;
    // Squares and circles are drawn unturned, whatever turn a project stored for them.
    bool isDrawnTurned() const {
        return shape != TessaroTouchMoveShape::Square && shape != TessaroTouchMoveShape::Circle &&
               normalizedDegrees(rotationAngle) != 0;
    }

    static double normalizedDegrees(double degrees);
    // Seconds since 1 January 2001, as selections are stamped.
    static double referenceNow();

    // What every frame reads or writes of a cell, side by side so that the effects and the
    // canvas each touch one or two cache lines of it: the selection applyEffectColor reads,
    // the colours, and the frame the canvas checks.
    TessaroSelectedMode tessaroSelectedMode = TessaroSelectedMode::Unselected;
    bool editMode = false;
    RgbaColor effectColor = RgbaColor::black();
    RgbaColor fixtureFillColor = RgbaColor::black();
    CanvasRect viewFrame;

    TessaroTouchMoveShape shape = TessaroTouchMoveShape::Circle;
    TessaroFillMode tessaroFillMode = TessaroFillMode::Fixture;
    TessaroTouchMoveSize tessaroViewSize = TessaroTouchMoveSize::M;
    bool isEnabled = true;
    bool canUpdateEffect = true;
    bool justChanged = false;
    bool selectChanged = false;
    double timeSelected = 0;
    int tag = 0;
    double rotationAngle = 0;
    double angleToMove = 0;
    double currentZoom = 1;
    double screenWidth = 150;
    double rows = 1;
    double columns = 1;
    int arrangementType = 0;
    CanvasPoint rotatedTLCorner;
    CanvasPoint rotatedTRCorner;
    CanvasPoint rotatedBRCorner;
    CanvasPoint rotatedBLCorner;
    // A matrix cell's fixture centre, which the cell turns about on screen; a
    // view of its own turns about its own centre.
    std::optional<CanvasPoint> superViewCenterPoint;
    int matrixSubTotal = 1;
    RgbaColor selectedColor = RgbaColor::black();
    std::function<void(TessaroTouchMoveView&)> updateEffectFixtureSelection;

protected:
    // Matrix views lay their cells out again whenever their frame changes.
    virtual void frameChanged() {}
    void adoptSelf(const Ref& self) { m_self = self; }

private:
    std::weak_ptr<TessaroTouchMoveView> m_self;
    std::vector<Ref> m_cells;
};

}  // namespace Plendra
