#pragma once

#include <functional>
#include <vector>

#include "Ground/TessaroTouchMoveView.h"

namespace Plendra {

class TessaroArea;
class TessaroFixture;

// What the fixture view model asks of the effects engine and the canvas's lists above it.
// The owner above attaches one for as long as it lives; without one no view gets a control
// object (so none is made) and the other calls do nothing.
class FixtureViewControls {
public:
    virtual ~FixtureViewControls() = default;
    // Makes the control object of one effect view, patched at the stored fixture's address
    // plus `offset`, and files it under the area (and the first area). False when none could
    // be made: the view is not kept.
    virtual bool attachControlObject(const TessaroFixture& fixture, int offset,
                                     const TessaroTouchMoveView::Ref& view, TessaroArea* area,
                                     TessaroArea* firstArea) = 0;
    // Lets go of an effect view's control object, in every area list too.
    virtual void detachControlObject(const TessaroTouchMoveView& view) = 0;
    // The same for the effect views of one delete, together.
    virtual void detachControlObjects(const std::vector<const TessaroTouchMoveView*>& views) {
        for (const auto* view : views) detachControlObject(*view);
    }
    // The current layer gains or loses a view.
    virtual void currentLayerSelection(TessaroTouchMoveView& view, bool selected) = 0;
    // Many views' changes of selection, reported as one for the current layer.
    virtual void inOneSelection(const std::function<void()>& reports) { reports(); }
    // The real fixture of a view is lit up or switched back.
    virtual void lightUp(TessaroTouchMoveView& view, bool lit) = 0;
    // The area list counts the canvas's views again.
    virtual void refreshAreaCells() = 0;
};

}  // namespace Plendra
