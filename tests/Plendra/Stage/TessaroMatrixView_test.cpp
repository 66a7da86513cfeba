/*
 * Checks how a matrix numbers, sizes and bounds its cells. The cells exist in two orders, by place
 * in the grid and by wiring, and setArrangement decides the tags and the second order. The size
 * follows from the grid and the zoom, not from the rectangle given to make.
 */
#include "Stage/TessaroMatrixView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace Plendra {
namespace {

using T = MatrixArrangementType;

// Tags read row by row and the tags in wiring order, as "1 2 3 / 4 5 6".
std::string tags(const TessaroMatrixView& m) {
    // Both orders go into one string, so a case fails when either the tags or the wiring is wrong.
    std::string out;
    for (const auto& c : m.matrixSubViews()) out += std::to_string(c->tag) + " ";
    out += "/";
    for (const auto& c : m.effectViews()) out.append(" ").append(std::to_string(c->tag));
    return out;
}

TEST(TessaroMatrixView, WiringOrdersOfBarsAndGrids) {
    struct Case {
        double rows, columns;
        T type;
        const char* expected;
    } cases[] = {
        {1, 5, T::RIGHT_DOWN, "1 2 3 4 5 / 1 2 3 4 5"},
        {1, 5, T::UP_RIGHT_ALT, "1 2 3 4 5 / 1 2 3 4 5"},
        {1, 5, T::LEFT_DOWN, "5 4 3 2 1 / 1 2 3 4 5"},
        {1, 5, T::UP_LEFT_ALT, "5 4 3 2 1 / 1 2 3 4 5"},
        // Reversed cases: tags of their walk, wiring in descending tag order.
        {1, 5, T::RIGHT_UP, "5 4 3 2 1 / 5 4 3 2 1"},
        {1, 5, T::LEFT_UP, "1 2 3 4 5 / 5 4 3 2 1"},
        {5, 1, T::RIGHT_DOWN, "1 2 3 4 5 / 1 2 3 4 5"},
        {1, 1, T::DOWN_LEFT_ALT, "1 / 1"},
        {3, 4, T::DOWN_RIGHT_ALT, "1 6 7 12 2 5 8 11 3 4 9 10 / 1 2 3 4 5 6 7 8 9 10 11 12"},
    };
    // The 3 by 4 case walks down one column and up the next: 1 2 3 fill the first column
    // downwards, 4 5 6 the second upwards, hence a top row of 1 6 7 12.
    for (const auto& c : cases) {
        auto m = TessaroMatrixView::make({0, 0, 10, 10}, c.rows, c.columns, 700);
        m->setArrangement(c.type);
        EXPECT_EQ(tags(*m), c.expected) << c.rows << "x" << c.columns << " " << int(c.type);
    }
    // The first cell wired of a RIGHT_UP bar is its leftmost.
    auto bar = TessaroMatrixView::make({0, 0, 10, 10}, 1, 5, 700);
    bar->setArrangement(T::RIGHT_UP);
    EXPECT_EQ(bar->effectViews().front(), bar->matrixSubViews().front());
}

TEST(TessaroMatrixView, SizeFollowsZoomAboutTheCentreAndCellsFollowTheFrame) {
    auto m = TessaroMatrixView::make({0, 0, 1, 1}, 2, 2, 700);
    // Taken after make, which has already grown the 1 by 1 rectangle to two cells of 50.
    const CanvasPoint c = m->center();
    EXPECT_DOUBLE_EQ(m->frame().width, 100);
    EXPECT_DOUBLE_EQ(m->matrixSubViews()[3]->frame().width, 50);
    m->currentZoom = 0.5;
    // Setting the zoom alone does not resize; this call does.
    m->applySize();
    EXPECT_DOUBLE_EQ(m->frame().width, 50);
    EXPECT_DOUBLE_EQ(m->matrixSubViews()[0]->frame().height, 25);
    EXPECT_DOUBLE_EQ(m->center().x, c.x);
    // Moving the matrix carries its cells, row by row from its corner.
    m->setFrame({200, 300, 50, 50});
    EXPECT_EQ(m->matrixSubViews()[3]->frame(), (CanvasRect{225, 325, 25, 25}));
    EXPECT_EQ(m->matrixSubTotal, 4);
}

TEST(TessaroMatrixView, ImportedGridSizesAreBounded) {
    // Comparisons with NaN are false, so the lower bound below also proves that a NaN count was
    // replaced.
    for (double rows : {0.0, -3.0, 1e9, std::nan("")}) {
        auto m = TessaroMatrixView::make({0, 0, 10, 10}, rows, 1e9, 700);
        EXPECT_GE(m->rows, 1);
        EXPECT_LE(m->rows * m->columns, TessaroMatrixView::kMaxCells);
        EXPECT_EQ(m->effectViews().size(), m->matrixSubViews().size());
    }
}

}  // namespace
}  // namespace Plendra
