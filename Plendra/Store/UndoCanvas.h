#pragma once

#include <functional>
#include <optional>
#include <vector>

namespace Plendra {

class TessaroFixture;
struct FixtureFrame;

// The canvas whose fixture placement the undo history restores: its views' fixtures and
// frames, a repaint, and the restored positions stored after an undo.
class UndoCanvas {
public:
    // What a step makes of a view's frame as it is now; none leaves the view where it is.
    using NextFrame =
        std::function<std::optional<FixtureFrame>(TessaroFixture*, const FixtureFrame& now)>;

    virtual std::vector<TessaroFixture*> fixtures() = 0;
    // The frames of these fixtures' views, in their order (an empty one for a fixture without a
    // view). Asked for all at once: one fixture at a time, each went over the whole canvas.
    virtual std::vector<FixtureFrame> frames(const std::vector<TessaroFixture*>& fixtures) = 0;
    // Each of `fixtures()` in turn: its view takes what `next` makes of its frame.
    virtual void updateFrames(const NextFrame& next) = 0;
    virtual void redraw() = 0;
    virtual void storeFixturePositions() = 0;

protected:
    ~UndoCanvas() = default;
};

}  // namespace Plendra
