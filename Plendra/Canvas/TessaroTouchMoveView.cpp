/*
 * Creates canvas views and decides which of them carry effect colours, when a colour is shown and
 * when a selection change is reported.
 */
#include "Canvas/TessaroTouchMoveView.h"

namespace Plendra {

TessaroTouchMoveView::Ref TessaroTouchMoveView::make(TessaroTouchMoveShape shape) {
    auto view = std::make_shared<TessaroTouchMoveView>();
    view->shape = shape;
    // Weak, so the view does not keep itself alive. A view not created through make has no self
    // reference, and effectViews returns an empty list for it unless it has cells.
    view->m_self = view;
    return view;
}

std::vector<TessaroTouchMoveView::Ref> TessaroTouchMoveView::effectViews() const {
    if (!m_cells.empty()) return m_cells;
    if (auto self = m_self.lock()) return {self};
    return {};
}

void TessaroTouchMoveView::setCells(std::vector<Ref> cells) {
    m_cells = std::move(cells);
    matrixSubTotal = m_cells.empty() ? 1 : static_cast<int>(m_cells.size());
}

void TessaroTouchMoveView::applyEffectColor() {
    if (editMode && tessaroSelectedMode == TessaroSelectedMode::Selected) return;
    fixtureFillColor = effectColor;
}

void TessaroTouchMoveView::notifySelectionChanged() {
    if (canUpdateEffect && updateEffectFixtureSelection) updateEffectFixtureSelection(*this);
}

}  // namespace Plendra
