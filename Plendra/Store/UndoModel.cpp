/*
 * Keeps a fixture move as two frame lists, before and after, and replays the difference on the
 * attached canvas. An undo step applies the older list and then registers a redo step with the
 * same pair, which in turn registers the undo again, so one move can go back and forth. Without a
 * canvas, steps still run and register their opposite but move nothing. The steps capture `this`,
 * so the model must stay at its address while they are held.
 */
#include "Store/UndoModel.h"

#include <cmath>
#include <optional>
#include <unordered_map>

namespace Plendra {

FixtureFrames UndoModel::fixtureViewFrames(const std::vector<TessaroFixture*>& fixtures) const {
    FixtureFrames frames;
    UndoCanvas* canvas = m_canvas.get();
    const auto read = canvas ? canvas->frames(fixtures) : std::vector<FixtureFrame>{};
    frames.reserve(fixtures.size());
    // A canvas may answer with fewer frames than asked; the remaining fixtures get default frames,
    // so the result has one entry for each fixture.
    for (size_t i = 0; i < fixtures.size(); ++i)
        frames.emplace_back(fixtures[i], i < read.size() ? read[i] : FixtureFrame{});
    return frames;
}

FixtureFrames UndoModel::currentFrames() const {
    UndoCanvas* canvas = m_canvas.get();
    return fixtureViewFrames(canvas ? canvas->fixtures() : std::vector<TessaroFixture*>{});
}

namespace {

// Each fixture's first frame, found without a search of the whole list for each fixture.
std::unordered_map<const TessaroFixture*, const FixtureFrame*> indexOf(
    const FixtureFrames& frames) {
    std::unordered_map<const TessaroFixture*, const FixtureFrame*> index;
    index.reserve(frames.size());
    // The index points into `frames`, so that list must outlive it and not be resized meanwhile.
    for (const auto& [fixture, frame] : frames) index.try_emplace(fixture, &frame);
    return index;
}

}  // namespace

void UndoModel::apply(const FixtureFrames& to, const FixtureFrames& from) {
    UndoCanvas* canvas = m_canvas.get();
    if (!canvas) return;
    const auto targets = indexOf(to), sources = indexOf(from);
    canvas->updateFrames(
        [&](TessaroFixture* f, const FixtureFrame& now) -> std::optional<FixtureFrame> {
            // Fixtures serve only as lookup keys: one absent from `to` keeps its place, and an
            // entry whose fixture has left the canvas is not asked for.
            auto target = targets.find(f);
            if (target == targets.end()) return std::nullopt;
            auto source = sources.find(f);
            // With no starting frame there is no change to measure, so the target is taken whole,
            // its old zoom included.
            if (source == sources.end()) return *target->second;
            const FixtureFrame& t = *target->second;
            const FixtureFrame& s0 = *source->second;
            // A move from x 100 to 40 taken at zoom 1, replayed at zoom 2 on a view now at 230,
            // gives 230 + (40 - 100) * 2 = 110. A zero zoom in the source makes the ratio infinite
            // or NaN, and the change is then applied unscaled.
            const double k = now.zoom / s0.zoom;
            const double s = std::isfinite(k) && k > 0 ? k : 1;
            return FixtureFrame{now.x + (t.x - s0.x) * s, now.y + (t.y - s0.y) * s,
                                now.width + (t.width - s0.width) * s,
                                now.height + (t.height - s0.height) * s, now.zoom};
        });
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
    // Both the steps and the original frames hold fixture pointers of the project being left, so
    // they are dropped together.
    undoManager.removeAllActions();
    originalFrames.clear();
}

}  // namespace Plendra
