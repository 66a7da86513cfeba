#include "Stage/FixtureModel.h"

#include <array>

namespace Plendra {

std::string_view fixtureModeTypeText(FixtureModeType mode) {
    static constexpr std::array<std::string_view, 4> kTexts = {"fixtureSelectionDraw", "sel_add",
                                                               "sel_minus", "warp"};
    return kTexts[static_cast<size_t>(mode)];
}

int FixtureModel::totalMatrixSubs() const {
    int total = 0;
    for (const auto& entry : fixturesDictionary)
        if (entry.view && entry.view->matrixSubTotal > 0) total += entry.view->matrixSubTotal;
    return total;
}

std::vector<TessaroTouchMoveView::Ref> FixtureModel::views() const {
    std::vector<TessaroTouchMoveView::Ref> out;
    out.reserve(fixturesDictionary.size());
    for (const auto& entry : fixturesDictionary)
        if (entry.view) out.push_back(entry.view);
    return out;
}

const FixtureModel::Entry* FixtureModel::entryOf(const TessaroTouchMoveView* view) const {
    for (const auto& entry : fixturesDictionary)
        if (entry.view.get() == view) return &entry;
    return nullptr;
}

void FixtureModel::removeView(const TessaroTouchMoveView* view) {
    std::erase_if(fixturesDictionary, [&](const Entry& e) { return e.view.get() == view; });
}

}  // namespace Plendra
