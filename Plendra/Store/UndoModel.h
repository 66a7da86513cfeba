#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "Platform/UndoManager.h"

namespace Plendra {

class TessaroFixture;

struct FixtureFrame {
    double x = 0, y = 0, width = 0, height = 0;
    bool operator==(const FixtureFrame&) const = default;
};
// Frames of fixture views, each tied to its view's fixture.
using FixtureFrames = std::vector<std::pair<TessaroFixture*, FixtureFrame>>;

// Undo and redo of fixture placement on the canvas. A change is the frames
// before and after it; a frame goes back to the view of its own fixture, so
// fixtures added or removed in between take no other view's frame.
class UndoModel {
public:
    // What the canvas gives: its fixture views and a repaint.
    struct Canvas {
        std::function<std::vector<TessaroFixture*>()> fixtures;
        std::function<FixtureFrame(TessaroFixture*)> frame;
        std::function<void(TessaroFixture*, const FixtureFrame&)> setFrame;
        std::function<void()> redraw;
        // After an undo: the restored positions go to the store.
        std::function<void()> storeFixturePositions;
    };

    Canvas canvas;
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
    void apply(const FixtureFrames& frames);
};

}  // namespace Plendra
