#include "EffectEditors/EffectSpeedTimeViewModel.h"

#include <algorithm>
#include <cstdint>

#include "Effects/EffectEngine.h"
#include "Effects/EffectManager.h"
#include "Effects/StoredParameterEdit.h"
#include "Playback/TimelineEditorTimeViewModel.h"
#include "Store/ProjectManager.h"
#include "Store/TessaroLayer.h"

namespace Plendra {

namespace {

// The stored times may lie anywhere in 64 bits, so their difference may not fit: it is taken
// in unsigned words and held at the largest length; an end before the start is no length.
int64_t layerLength(const TessaroLayer& layer) {
    const int64_t start = layer.startTime(), end = layer.endTime();
    if (end <= start) return 0;
    const uint64_t span = uint64_t(end) - uint64_t(start);
    return span > uint64_t(INT64_MAX) ? INT64_MAX : int64_t(span);
}

}  // namespace

EffectSpeedTimeViewModel::EffectSpeedTimeViewModel(EffectEngine& engine,
                                                   ProjectManager& projectManager)
    : m_engine(engine), m_projectManager(projectManager), m_engineLink(engine.attach(*this)) {}

void EffectSpeedTimeViewModel::reload() {
    if (auto* l = listener()) l->reloadCollectionView();
}

bool EffectSpeedTimeViewModel::tappedRowExists() const {
    return cellIndexTapped >= 0 && cellIndexTapped < int64_t(timePropertyValues.size());
}

void EffectSpeedTimeViewModel::fill(const std::vector<EffectParameterName>& properties) {
    timePropertyValues.clear();
    reload();
    currentProperties = properties;
    if (auto* l = listener()) l->updateContainerView();
    // Rows show the layer's length, so a layer starting later reads as it is edited.
    const auto* layer = m_projectManager.currentLayer;
    const int64_t length = layer ? layerLength(*layer) : 0;
    for (size_t i = 0; i < currentProperties.size(); ++i) {
        timePropertyValues.push_back(timeComponents(length));
        reload();
    }
}

void EffectSpeedTimeViewModel::layerRetimed(const void* storedLayer) {
    const auto* layer = m_projectManager.currentLayer;
    if (!layer || storedLayer != layer) return;
    for (auto& row : timePropertyValues) row = timeComponents(layerLength(*layer));
    reload();
}

int64_t EffectSpeedTimeViewModel::currentTimeFieldValue() const {
    if (!tappedRowExists()) return 0;
    return timePropertyValues[size_t(cellIndexTapped)][size_t(timeProperty)];
}

void EffectSpeedTimeViewModel::timePropertyValueChanged() {
    if (!tappedRowExists()) return;
    // Values past a field's full scale are taken to it, so the joined time stays small.
    timePropertyValues[size_t(cellIndexTapped)][size_t(timeProperty)] =
        std::clamp<int64_t>(timePropertyValue, 0, timePropertyMaximum(timeProperty));
    reload();
    applyTimeToLayer();
    reload();
}

void EffectSpeedTimeViewModel::applyTimeToLayer() {
    auto* layer = m_projectManager.currentLayer;
    if (!layer || !tappedRowExists()) return;
    auto& row = timePropertyValues[size_t(cellIndexTapped)];
    int64_t total = joinTime(row);
    // The timeline holds a layer within one day, as its time editor does: an end past 24:00
    // would show there at 24:00, and the next drag of the bar would cut the layer to it.
    constexpr int64_t day = TimelineEditorTimeViewModel::dayHundredths;
    int64_t room = 0;
    if (layer->startTime() < day && !__builtin_sub_overflow(day, layer->startTime(), &room) &&
        total > room) {
        total = room;
        row = timeComponents(total);
    }
    int64_t end = 0;
    if (__builtin_add_overflow(layer->startTime(), total, &end)) end = INT64_MAX;
    layer->setEndTime(end);
    layer->setDuration(float(total * 10));
    if (layer->isFavorite()) layer->setIsFavorite(false);
    // The timeline open beside the editor shows the new length on the layer's bar.
    m_engine.timelineViewModel.refreshRowsFromLayers();
}

void EffectSpeedTimeViewModel::speedChanged(int64_t speed) {
    setStoredParameter(m_engine, &m_projectManager, EffectParameterName::Speed,
                       int(std::clamp<int64_t>(speed, -1000, 1000)));
    auto* layer = m_projectManager.currentLayer;
    if (layer && layer->isFavorite()) layer->setIsFavorite(false);
}

}  // namespace Plendra
