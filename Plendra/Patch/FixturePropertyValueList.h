#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Plendra {

class FixturePropertyViewModel;

// What the two value lists of a fixture property show and do, apart from drawing:
// the popover list over its own labels, the pushed list over the model's values
// with filler rows below.
class FixturePropertyValueList {
public:
    static constexpr double kRowHeight = 50;
    static constexpr int kFillerRows = 16;
    static constexpr double kPreferredWidth = 400, kPreferredHeight = 330;

    explicit FixturePropertyValueList(FixturePropertyViewModel& model) : m_model(model) {}

    // The popover list: 50 points a row, never taller than its view.
    static double popoverHeight(size_t rows, double viewHeight);
    // Picks row `row` of the list; false (nothing changed) for a row with no value.
    bool pickPopoverRow(int64_t row, size_t rows);
    // The pushed list: section 0 the values, section 1 the fillers.
    size_t rowsInSection(int section) const;
    std::string label(int section, int64_t row) const;
    bool pickPushedRow(int section, int64_t row);

private:
    bool pick(int64_t row);
    FixturePropertyViewModel& m_model;
};

}  // namespace Plendra
