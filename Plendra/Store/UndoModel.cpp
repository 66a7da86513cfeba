#include "Store/UndoModel.h"

#include <algorithm>
#include <cmath>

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

namespace {

const FixtureFrame* frameOf(const FixtureFrames& frames, const TessaroFixture* f) {
    auto it = std::find_if(frames.begin(), frames.end(),
                           [f](const auto& entry) { return entry.first == f; });
    return it == frames.end() ? nullptr : &it->second;
}

}  // namespace

void UndoModel::apply(const FixtureFrames& to, const FixtureFrames& from) {
    UndoCanvas* canvas = m_canvas.get();
    if (!canvas) return;
    for (auto* f : canvas->fixtures()) {
        const FixtureFrame* target = frameOf(to, f);
        if (!target) continue;
        const FixtureFrame* source = frameOf(from, f);
        if (!source) {
            canvas->setFrame(f, *target);
            continue;
        }
        const FixtureFrame now = canvas->frame(f);
        const double k = now.zoom / source->zoom;
        const double s = std::isfinite(k) && k > 0 ? k : 1;
        canvas->setFrame(f,
                         {now.x + (target->x - source->x) * s, now.y + (target->y - source->y) * s,
                          now.width + (target->width - source->width) * s,
                          now.height + (target->height - source->height) * s, now.zoom});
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
        apply(before, after);
        registerRedo(before, after);
    });
}

void UndoModel::registerRedo(const FixtureFrames& before, const FixtureFrames& after) {
    undoManager.registerUndo([this, before, after] {
        apply(after, before);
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
