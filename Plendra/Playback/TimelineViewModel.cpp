#include "Playback/TimelineViewModel.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "Playback/ClockEffects.h"
#include "Playback/TimeViewModel.h"
#include "Playback/TimelineEditorTimeViewModel.h"
#include "Store/ProjectManager.h"
#include "Store/TessaroColorMix.h"
#include "Store/TessaroLayer.h"

namespace Plendra {

TimelineViewModel::TimelineViewModel(ClockEffects& engine, ProjectManager& projectManager,
                                     TimeViewModel& timeViewModel)
    : m_engine(engine), m_projectManager(projectManager), m_timeViewModel(timeViewModel) {}

TessaroLayer* TimelineViewModel::layerAt(size_t row) const {
    if (row >= m_projectManager.currentLayers.size()) return nullptr;
    return m_projectManager.currentLayers[row];
}

void TimelineViewModel::save() { m_projectManager.saveContext(); }

void TimelineViewModel::showEditor(bool shown) {
    TimelineEditorTimeViewModel* editor = m_timeEditors.get();
    if (!editor) return;
    editor->showCollectionView = shown;
    editor->resetTimeScale();
}

// The editor shows the selected row only: a retimed row that is not the
// selected one would put its times (and fades clamped to them) into another
// layer's editor.
void TimelineViewModel::setEditorRow(size_t row, size_t editorRow, int64_t value) {
    if (auto* editor = m_timeEditors.get(); editor && selectedEffectIndex == row)
        editor->setRowValues(editorRow, timeComponents(value));
}

void TimelineViewModel::reloadTimeline() {
    selectedEffectIndex.reset();
    showEditor(false);
    timelineCellVMs.clear();
    for (const auto* layer : m_projectManager.currentLayers)
        if (layer) addCellViewModel(*layer);
    if (auto* v = m_rowsViews.get()) v->reinitView();
}

bool TimelineViewModel::rowsCurrent() const {
    const auto& layers = m_projectManager.currentLayers;
    size_t k = 0;
    for (const auto* layer : layers) {
        if (!layer) continue;
        if (k >= timelineCellVMs.size() || timelineCellVMs[k].layer != layer) return false;
        ++k;
    }
    return k == timelineCellVMs.size();
}

bool TimelineViewModel::rowsInStep() {
    if (rowsCurrent()) return true;
    reloadTimeline();
    return false;
}

TimelineEffectCellViewModel TimelineViewModel::rowOf(const TessaroLayer& layer) const {
    TimelineEffectCellViewModel row;
    row.layer = &layer;
    row.name = layer.name().value_or("");
    row.type = layer.type();
    row.startTimeEffect = layer.startTime();
    row.endTimeEffect = layer.endTime();
    row.fadeIn = layer.fadeIn();
    row.fadeOut = layer.fadeOut();
    auto mixes = layer.colorMixes();
    std::stable_sort(mixes.begin(), mixes.end(),
                     [](const auto* a, const auto* b) { return a->position() > b->position(); });
    if (!mixes.empty()) row.gradientColors = m_projectManager.colorValues(mixes);
    return row;
}

void TimelineViewModel::addCellViewModel(const TessaroLayer& layer) {
    timelineCellVMs.push_back(rowOf(layer));
}

void TimelineViewModel::refreshRowsFromLayers() {
    // Hidden rows are built again when the timeline is shown.
    if (timelineToggleValue != 1 || !rowsInStep()) return;
    bool changed = false;
    for (size_t r = 0; r < timelineCellVMs.size(); ++r) {
        auto& row = timelineCellVMs[r];
        auto fresh = rowOf(*row.layer);
        if (fresh == row) continue;
        row = std::move(fresh);
        changed = true;
        auto* editor = m_timeEditors.get();
        if (!editor || selectedEffectIndex != r) continue;
        // Filled with no row selected, as a selection fills it: the fades clamped on the way
        // are written into no layer, and nothing is saved under an open effect editor.
        const auto selected = std::exchange(selectedEffectIndex, std::nullopt);
        using Editor = TimelineEditorTimeViewModel;
        editor->setRowValues(Editor::Start, timeComponents(row.startTimeEffect));
        editor->setRowValues(Editor::End, timeComponents(row.endTimeEffect));
        editor->setRowValues(Editor::FadeIn, timeComponents(row.fadeIn));
        editor->setRowValues(Editor::FadeOut, timeComponents(row.fadeOut));
        selectedEffectIndex = selected;
    }
    if (auto* v = m_rowsViews.get(); v && changed) v->reloadTimelineTableView();
}

// What a new start or end leaves to do: the running layer, the clock, the save
// and the effect's speed for its new length.
void TimelineViewModel::clearFavoriteMark(TessaroLayer& layer) {
    // A retimed layer is no unchanged favourite, whichever screen retimed it.
    if (layer.isFavorite()) layer.setIsFavorite(false);
}

void TimelineViewModel::retimed(TessaroLayer& layer) {
    // Stored times may lie anywhere in 64 bits: their difference is taken as doubles.
    const float duration = float(double(layer.endTime()) - double(layer.startTime())) * 10;
    layer.setDuration(duration);
    m_engine.retimeRunningLayer(&layer, layer.startTime(), layer.endTime(), duration);
    m_engine.setScenePosition(m_timeViewModel.timeElapsed);
    m_engine.setEffectsRefreshPending();
    // The clock holds its place while the layer is retimed, as under a dragged head: played on
    // afterwards, it goes on from here, not from where it was last paused.
    m_timeViewModel.invalidateTimer();
    m_timeViewModel.pausedTime = m_timeViewModel.timeElapsed;
    m_timeViewModel.playMode = PlayMode::MOVING;
    m_timeViewModel.applyPlayMode();
    m_engine.advanceRunningEffects();
    clearFavoriteMark(layer);
    save();
    m_engine.setCurrentEffectParameter(EffectParameterName::Duration, layer.speedPercent());
}

void TimelineViewModel::setStartTime(size_t row, int64_t value) {
    if (!rowsInStep()) return;
    auto* layer = layerAt(row);
    if (!layer || row >= timelineCellVMs.size()) return;
    // Beside an open effect editor: stored alone, the editor's edits stay its own.
    auto rows = m_projectManager.ownRows();
    // The bar is stored as it is drawn: its start, its end and its length together.
    rows.claim(*layer, {"startTime", "endTime", "duration"});
    timelineCellVMs[row].startTimeEffect = value;
    setEditorRow(row, TimelineEditorTimeViewModel::Start, value);
    // Only the row's own layer: the current layer may be another one.
    layer->setStartTime(value);
    retimed(*layer);
}

void TimelineViewModel::setEndTime(size_t row, int64_t value) {
    if (!rowsInStep()) return;
    auto* layer = layerAt(row);
    if (!layer || row >= timelineCellVMs.size()) return;
    auto rows = m_projectManager.ownRows();
    rows.claim(*layer, {"startTime", "endTime", "duration"});
    timelineCellVMs[row].endTimeEffect = value;
    layer->setEndTime(value);
    m_timeViewModel.updateTotalTimeParts();
    m_timeViewModel.updatePlayTime();
    setEditorRow(row, TimelineEditorTimeViewModel::End, value);
    retimed(*layer);
}

void TimelineViewModel::setFadeIn(size_t row, int64_t value) {
    if (!rowsInStep()) return;
    auto* layer = layerAt(row);
    if (!layer || row >= timelineCellVMs.size()) return;
    auto rows = m_projectManager.ownRows();
    timelineCellVMs[row].fadeIn = value;
    layer->setFadeIn(value);
    m_engine.refadeRunningLayers(layer, layer->fadeIn(), layer->fadeOut());
    clearFavoriteMark(*layer);
    save();
}

void TimelineViewModel::setFadeOut(size_t row, int64_t value) {
    if (!rowsInStep()) return;
    auto* layer = layerAt(row);
    if (!layer || row >= timelineCellVMs.size()) return;
    auto rows = m_projectManager.ownRows();
    value = std::max<int64_t>(value, 0);
    timelineCellVMs[row].fadeOut = value;
    layer->setFadeOut(value);
    m_engine.refadeRunningLayers(layer, layer->fadeIn(), layer->fadeOut());
    clearFavoriteMark(*layer);
    save();
}

int64_t TimelineViewModel::latestCellEndTime() const {
    int64_t end = 0;
    for (const auto& row : timelineCellVMs) end = std::max(end, row.endTimeEffect);
    return end;
}

void TimelineViewModel::moveCursor(int64_t milliseconds, bool) {
    const int64_t position = milliseconds / 10;
    m_timeViewModel.moveToTime(double(position));
    // A drag that starts at zero runs with the clock stopped.
    if (lastTime == 0) {
        m_timeViewModel.invalidateTimer();
        m_timeViewModel.pausedTime = m_timeViewModel.timeElapsed;
    }
    lastTime = position;
}

int64_t TimelineViewModel::currentCursorTime() {
    const double t = m_timeViewModel.timeElapsed;
    lastTime = std::isfinite(t) ? int64_t(std::clamp(t, -9.0e15, 9.0e15)) : 0;
    return lastTime;
}

void TimelineViewModel::selectEffect(size_t row) {
    if (!rowsInStep() || row >= timelineCellVMs.size()) return;
    // No row is selected while the editor is filled, so the fades clamped on
    // the way are written into no layer.
    selectedEffectIndex.reset();
    if (auto* editor = m_timeEditors.get()) {
        const auto& vm = timelineCellVMs[row];
        editor->setRowValues(TimelineEditorTimeViewModel::Start,
                             timeComponents(vm.startTimeEffect));
        editor->setRowValues(TimelineEditorTimeViewModel::End, timeComponents(vm.endTimeEffect));
        editor->setRowValues(TimelineEditorTimeViewModel::FadeIn, timeComponents(vm.fadeIn));
        editor->setRowValues(TimelineEditorTimeViewModel::FadeOut, timeComponents(vm.fadeOut));
    }
    selectedEffectIndex = row;
    showEditor(true);
}

void TimelineViewModel::moveEffect(size_t from, size_t to) {
    if (!rowsInStep() || from >= timelineCellVMs.size()) return;
    const auto moved = timelineCellVMs[from];
    // The rows first, so they are in step with the layers the store reports moved.
    timelineCellVMs.erase(timelineCellVMs.begin() + std::ptrdiff_t(from));
    to = std::min(to, timelineCellVMs.size());
    timelineCellVMs.insert(timelineCellVMs.begin() + std::ptrdiff_t(to), moved);
    {
        auto rows = m_projectManager.ownRows();
        m_projectManager.moveLayer(from, to);
    }
    // The moved row becomes the selected one, its times in the editor.
    selectEffect(to);
    m_timeViewModel.stopPlayback();
    if (auto* v = m_rowsViews.get()) v->reloadTimelineTableView();
}

void TimelineViewModel::makeLayerCurrent(size_t row) {
    if (!rowsInStep()) return;
    auto& layers = m_projectManager.currentLayers;
    if (row < layers.size()) m_projectManager.setCurrentLayer(layers[row]);
}

}  // namespace Plendra
