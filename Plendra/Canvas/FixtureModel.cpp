/*
 * Sums the matrix cells of the canvas's views, skipping missing views and non-positive counts.
 */
#include "Canvas/FixtureModel.h"

namespace Plendra {

int FixtureModel::totalMatrixSubs() const {
    int total = 0;
    for (const auto& entry : fixturesDictionary)
        if (entry.view && entry.view->matrixSubTotal > 0) total += entry.view->matrixSubTotal;
    return total;
}

}  // namespace Plendra
