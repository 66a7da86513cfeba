#pragma once

namespace Plendra {

class FixtureViewModel;

// The canvas whose selection a fixture editor edits.
class FixtureDelegate {
public:
    virtual ~FixtureDelegate() = default;
    // Segment 1 of the shape control is square, segment 0 round on a two-segment control and
    // square otherwise; the store is saved and the canvas redrawn whatever the segment.
    virtual void shapeTypeChanged(int segment, int segments) = 0;
    // What deletes the selected fixtures.
    virtual FixtureViewModel& fixtureViewModel() = 0;
    // The tool bars of an empty selection.
    virtual void showSelectFixtureMode() = 0;
};

}  // namespace Plendra
