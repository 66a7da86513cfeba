#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "Ground/ListenerSlot.h"
#include "Platform/UndoManager.h"
#include "Store/UndoCanvas.h"

namespace Plendra {

class TessaroFixture;

struct FixtureFrame {
    double x = 0, y = 0, width = 0, height = 0;
    // The canvas zoom the frame was taken at: a zoom rewrites every frame.
    double zoom = 1;
    bool operator==(const FixtureFrame&) const = default;
};
// Frames of fixture views, each tied to its view's fixture.
using FixtureFrames = std::vector<std::pair<TessaroFixture*, FixtureFrame>>;

// Undo and redo of fixture placement on the canvas. A change is the frames
// before and after it; a frame goes back to the view of its own fixture, so
// fixtures added or removed in between take no other view's frame. A step
// moves each view by its change, scaled to the zoom shown now, so a zoom or pan
// made since neither rescales the arrangement nor is undone with it.
class UndoModel {
public:
    // The canvas whose views the history moves, while it lives; without one a step moves
    // nothing and the frames read are empty.
    [[nodiscard]] ListenerSlot<UndoCanvas>::Registration attach(UndoCanvas& canvas) {
        return {m_canvas, canvas};
    }

    Platform::UndoManager undoManager;
    FixtureFrames originalFrames;

    FixtureFrames fixtureViewFrames(const std::vector<TessaroFixture*>& fixtures) const;
    FixtureFrames currentFrames() const;
    void registerUndo(const FixtureFrames& before, const FixtureFrames& after);
    void registerRedo(const FixtureFrames& before, const FixtureFrames& after);
    // A step that only undoes (an add: its fixtures go again); it leaves no redo.
    void registerOneWay(std::function<void()> undoAction);
    // The buttons: the history step, then a repaint.
    void undo();
    void redo();
    // A project was opened: the history of the one before does not apply.
    void projectOpened();

private:
    // Each view by the change from `from` to `to`.
    void apply(const FixtureFrames& to, const FixtureFrames& from);
    // After a step: a repaint, and after an undo the restored positions into the store.
    void redraw(bool storePositions) const;

    ListenerSlot<UndoCanvas> m_canvas;
};

}  // namespace Plendra
