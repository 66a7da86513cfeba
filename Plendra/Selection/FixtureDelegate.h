#pragma once

#include <cstdint>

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
    // Which opening of a project the canvas shows. A question about the selected fixtures asked
    // under one opening acts on nothing under another: the selection is no longer the one named.
    virtual uint64_t shownProject() const { return 0; }
    // Whether the opening a question was `asked` under is shown still; when not, the designer
    // is told that its answer did nothing.
    virtual bool answeredInTime(uint64_t asked) { return asked == shownProject(); }
};

inline uint64_t shownProjectOf(const FixtureDelegate* delegate) {
    return delegate ? delegate->shownProject() : 0;
}

}  // namespace Plendra
