#pragma once

#include <vector>

namespace Plendra {

class TessaroFixture;
struct FixtureFrame;

// The canvas whose fixture placement the undo history restores: its views' fixtures and
// frames, a repaint, and the restored positions stored after an undo.
class UndoCanvas {
public:
    virtual std::vector<TessaroFixture*> fixtures() = 0;
    virtual FixtureFrame frame(TessaroFixture* fixture) = 0;
    virtual void setFrame(TessaroFixture* fixture, const FixtureFrame& frame) = 0;
    virtual void redraw() = 0;
    virtual void storeFixturePositions() = 0;

protected:
    ~UndoCanvas() = default;
};

}  // namespace Plendra
