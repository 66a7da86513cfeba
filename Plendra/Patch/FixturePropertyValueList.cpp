/*
 * Turns a row picked in either value list into a change of the property being edited. Each list
 * checks the row against its own length, and both end in pick, which hands the index to the model.
 */
#include "Patch/FixturePropertyValueList.h"

#include <algorithm>

#include "Patch/FixturePropertyViewModel.h"

namespace Plendra {

// 3 rows give 150; 10 rows in a view 330 high are cut to 330.
double FixturePropertyValueList::popoverHeight(size_t rows, double viewHeight) {
    return std::min(kRowHeight * double(rows), viewHeight);
}

bool FixturePropertyValueList::pick(int64_t row) {
    // The index must be set first: applyChangedProperty reads the picked row from it.
    m_model.changePropertyIndex = row;
    m_model.applyChangedProperty();
    return true;
}

bool FixturePropertyValueList::pickPopoverRow(int64_t row, size_t rows) {
    if (row < 0 || size_t(row) >= rows) return false;
    return pick(row);
}

size_t FixturePropertyValueList::rowsInSection(int section) const {
    if (section == 0) return m_model.selectionData.size();
    return section == 1 ? size_t(kFillerRows) : 0;
}

std::string FixturePropertyValueList::label(int section, int64_t row) const {
    if (section != 0 || row < 0 || size_t(row) >= m_model.selectionData.size()) return {};
    return m_model.selectionData[size_t(row)];
}

bool FixturePropertyValueList::pickPushedRow(int section, int64_t row) {
    if (section != 0 || row < 0 || size_t(row) >= m_model.selectionData.size()) return false;
    return pick(row);
}

}  // namespace Plendra
