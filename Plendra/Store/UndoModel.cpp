#include "Store/UndoModel.h"

#include <algorithm>

namespace Plendra {

FixtureFrames UndoModel::fixtureViewFrames(const std::vector<TessaroFixture*>& fixtures) const {
    FixtureFrames frames;
    UndoCanvas* canvas = m_canvas.get();
    for (auto* f : fixtures) frames.emplace_back(f, canvas ? canvas->frame(f) : FixtureFrame{});
    return frames;
}

FixtureFrames UndoModel::currentFrames() const {
    UndoCanvas* canvas = m_canvas.get();
    return fixtureViewFrames(canvas ? canvas->fixtures() : std::vector<TessaroFixture*>{});
}

void UndoModel::apply(const FixtureFrames& frames) {
    UndoCanvas* canvas = m_canvas.get();
    if (!canvas) return;
    for (auto* f : canvas->fixtures()) {
        auto it = std::find_if(frames.begin(), frames.end(),
                               [f](const auto& entry) { return entry.first == f; });
        if (it != frames.end()) canvas->setFrame(f, it->second);
    }
}

void UndoModel::redraw(bool storePositions) const {
    UndoCanvas* canvas = m_canvas.get();
    if (!canvas) return;
    canvas->redraw();
    if (storePositions) canvas->storeFixturePositions();
}

void UndoModel::registerUndo(const FixtureFrames& before, const FixtureFrames& after) {
    undoManager.registerUndo([this, before, after] {
        apply(before);
        registerRedo(before, after);
    });
}

void UndoModel::registerRedo(const FixtureFrames& before, const FixtureFrames& after) {
    undoManager.registerUndo([this, before, after] {
        apply(after);
        registerUndo(before, after);
    });
}

void UndoModel::registerOneWay(std::function<void()> undoAction) {
    if (undoAction) undoManager.registerUndo(std::move(undoAction));
}

void UndoModel::undo() {
    undoManager.undo();
    redraw(true);
}

void UndoModel::redo() {
    undoManager.redo();
    redraw(false);
}

void UndoModel::projectOpened() {
    undoManager.removeAllActions();
    originalFrames.clear();
}

}  // namespace Plendra
