/*
 * Turns the taps, buttons and drags of one area's scene list into calls on the model, each
 * carrying `indexArea`. Only a drag keeps state here, from its first move until its end; the rest
 * is read from the model at each call.
 */
#include "HardwareLink/PlayWriteAreaCellController.h"

#include "HardwareLink/PlayWriteViewModel.h"

namespace Plendra {

namespace {

const PlayWriteAreaCellViewModel* area(const PlayWriteViewModel& model, int64_t index) {
    return index >= 0 && index < int64_t(model.areaCellViewModels.size())
               ? &model.areaCellViewModels[size_t(index)]
               : nullptr;
}

}  // namespace

void PlayWriteAreaCellController::selectRow(int64_t row) {
    const auto* a = area(m_model, indexArea);
    if (!a || row < 0 || row >= int64_t(a->scenes.size())) return;
    // Kept as a plain index, since the model calls below may rebuild the cells `a` points into.
    std::optional<int64_t> playing;
    for (const auto& s : a->scenes)
        if (s.isSelected) {
            playing = s.index;
            break;
        }
    if (playing != row) m_model.selectScene(row, indexArea, false);
    // Even when its row is scrolled away: two scenes of one area never play at once.
    if (playing) m_model.deselectScene(*playing, indexArea);
}

void PlayWriteAreaCellController::deselectRow(int64_t row) {
    m_model.deselectScene(row, indexArea);
}

int64_t PlayWriteAreaCellController::toggleWriteArea() {
    m_model.toggleWriteArea(indexArea);
    // Looked up after the change, so the answer is the new state; an area index out of range
    // answers 0.
    const auto* a = area(m_model, indexArea);
    return a ? a->write : 0;
}

int64_t PlayWriteAreaCellController::toggleWriteScene(int64_t row, bool written) {
    m_model.setSceneWrite(row, indexArea, written);
    const auto* a = area(m_model, indexArea);
    return a ? a->write : 0;
}

void PlayWriteAreaCellController::openEditScene(int64_t row, double x, double y) {
    m_model.showEditScene(row, x, y, indexArea);
}

void PlayWriteAreaCellController::dragMoved(int64_t from, int64_t to) {
    // Only the first move sets the origin: moves 1 to 2 and then 2 to 3 end as one `moveScene`
    // from 1 to 3.
    if (!m_isDragged) {
        m_from = from;
        m_isDragged = true;
    }
    m_to = to;
}

void PlayWriteAreaCellController::dragEnded() {
    if (m_isDragged && m_from && m_to) m_model.moveScene(*m_from, *m_to, indexArea);
    m_isDragged = false;
    m_from.reset();
    m_to.reset();
}

}  // namespace Plendra
