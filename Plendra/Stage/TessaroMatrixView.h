#pragma once

#include <memory>
#include <vector>

#include "Ground/MatrixArrangementType.h"
#include "Ground/TessaroTouchMoveView.h"

namespace Plendra {

// A matrix or bar fixture: one square cell per pixel, numbered in the
// fixture's wiring order. `effectViews()` lists the cells in that order, the
// order the effects colour them; `matrixSubViews()` keeps them row by row.
class TessaroMatrixView : public TessaroTouchMoveView {
public:
    using MatrixRef = std::shared_ptr<TessaroMatrixView>;

    // Rows and columns are bounded to whole numbers of at least 1 whose product
    // stays within the largest grid a fixture can patch.
    static MatrixRef make(CanvasRect frame, double rows, double columns, double screenWidth);

    // Resizes about the centre from the size class, then lays the cells out.
    void layoutFrame();
    void applySize() override;
    // The cells take the matrix's angle and turn about its centre.
    void applyRotation() override;
    void layoutCells();
    // Numbers every cell again and rebuilds the wiring order; frames stay.
    void setArrangement(MatrixArrangementType type);
    MatrixArrangementType arrangement() const { return m_arrangement; }
    const std::vector<Ref>& matrixSubViews() const { return m_subViews; }

    static constexpr double kMaxCells = double(MatrixArrangements::kMaxCells);

protected:
    void frameChanged() override;

private:
    void resize(double zoom);
    void turnCells();

    std::vector<Ref> m_subViews;
    MatrixArrangementType m_arrangement = MatrixArrangementType::RIGHT_DOWN;
    bool m_laying = false;
};

}  // namespace Plendra
