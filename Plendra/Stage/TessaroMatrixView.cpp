/*
 * Builds a matrix's cells and keeps them in step with its frame, wiring and angle. The cells are
 * stored row by row, and setCells() receives the same cells in wiring order. A frame change runs
 * layoutCells(), which places the cells and then has setArrangement() number, turn and order them
 * again.
 */
#include "Stage/TessaroMatrixView.h"

#include <algorithm>
#include <cmath>

#include "Ground/LargePageSlots.h"
#include "Stage/TessaroMatrixSubView.h"

namespace Plendra {

namespace {

// Rounds down into 1 to limit, so 2.7 becomes 2; NaN and infinity become 1.
double wholeCount(double v, double limit) {
    if (!std::isfinite(v)) return 1;
    return std::clamp(std::floor(v), 1.0, limit);
}

}  // namespace

TessaroMatrixView::MatrixRef TessaroMatrixView::make(CanvasRect frame, double rows, double columns,
                                                     double screenWidth) {
    auto view = makeInLargePageSlots<TessaroMatrixView>();
    view->adoptSelf(view);
    view->rows = wholeCount(rows, kMaxCells);
    // Rows come first because they set the limit for columns: if 1000 cells were allowed, 300 rows
    // would leave at most 3 columns.
    view->columns = wholeCount(columns, std::max(1.0, std::floor(kMaxCells / view->rows)));
    view->screenWidth = std::isfinite(screenWidth) && screenWidth > 0 ? screenWidth : 150;
    view->tessaroViewSize = TessaroTouchMoveSize::M;
    view->shape = TessaroTouchMoveShape::Matrix;
    // No cells exist yet, so any layout this starts returns early; layoutFrame() places them at
    // the end.
    view->setFrame(frame);
    view->applySize();
    const int n = int(view->rows * view->columns);
    view->m_subViews.reserve(size_t(n));
    for (int k = 1; k <= n; ++k) {
        view->m_subViews.push_back(TessaroMatrixSubView::make(k));
    }
    view->setCells(view->m_subViews);
    view->layoutFrame();
    return view;
}

void TessaroMatrixView::resize(double zoom) {
    // Read before the size changes, so that the view grows about its old centre. Width and height
    // share one cell side: 4 columns and 2 rows at screenWidth 150, divisor 3 and zoom 1 give 200
    // by 100.
    const CanvasPoint c = center();
    const double d = tessaroSizeDivisor(tessaroViewSize);
    viewFrame.width = screenWidth * columns / d * zoom;
    viewFrame.height = rows * screenWidth / d * zoom;
    setCenter(c);
}

void TessaroMatrixView::layoutFrame() { resize(1.0); }

void TessaroMatrixView::applySize() { resize(currentZoom); }

void TessaroMatrixView::frameChanged() { layoutCells(); }

void TessaroMatrixView::layoutCells() {
    // m_laying turns away a call that arrives while the cells are being placed.
    if (m_subViews.empty() || m_laying) return;
    m_laying = true;
    for (size_t i = 0; i < m_subViews.size(); ++i)
        static_cast<TessaroMatrixSubView&>(*m_subViews[i]).layoutCell(viewFrame, columns, i);
    m_laying = false;
    // Also turns the freshly placed cells about the matrix's present centre.
    setArrangement(m_arrangement);
}

void TessaroMatrixView::setArrangement(MatrixArrangementType type) {
    m_arrangement = type;
    arrangementType = int(type);
    if (m_subViews.empty()) return;
    const auto numbers = MatrixArrangements::numbering(type, int64_t(rows), int64_t(columns));
    const auto order = MatrixArrangements::effectOrder(type, int64_t(rows), int64_t(columns));
    // Without one number per cell, the tags and the wiring order stay as they were.
    if (numbers.size() != m_subViews.size()) return;
    for (size_t i = 0; i < m_subViews.size(); ++i) m_subViews[i]->tag = numbers[i];
    turnCells();
    std::vector<Ref> wiring;
    wiring.reserve(order.size());
    for (size_t index : order) wiring.push_back(m_subViews[index]);
    setCells(std::move(wiring));
}

void TessaroMatrixView::applyRotation() {
    TessaroTouchMoveView::applyRotation();
    turnCells();
}

void TessaroMatrixView::turnCells() {
    for (const auto& cell : m_subViews) {
        // Angle and centre are set first, as the cell's applyRotation() works from them.
        cell->rotationAngle = rotationAngle;
        cell->superViewCenterPoint = center();
        cell->applyRotation();
    }
}

}  // namespace Plendra
