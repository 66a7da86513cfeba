/*
 * Sums up the selected fixtures for the editors. Each query collects the stored fixtures anew in
 * selection order, compares them, and reduces them to a name, a yes or no, or a channel kind that
 * colorEditorSegue maps to a segue name.
 */
#include "Canvas/SelectedFixtureTexts.h"

#include "Canvas/FixtureModel.h"
#include "Canvas/FixtureValuesHelper.h"
#include "Canvas/FixtureViewModel.h"
#include "Store/TessaroFixture.h"

namespace Plendra::SelectedFixtureTexts {

namespace {

std::vector<TessaroFixture*> selectedFixtures(const FixtureModel& model) {
    std::vector<TessaroFixture*> out;
    // Views without a model entry are skipped, but a null stored fixture can still enter the list,
    // so the callers check for null.
    for (const auto& v : FixtureValuesHelper::selectedFixtureViewsInSelectionOrder(model))
        if (const auto* e = model.entryOf(v.get()))
            out.push_back(FixtureViewModel::storedFixtureOf(e->storedFixture));
    return out;
}

}  // namespace

std::string selectedFixturesName(const FixtureModel& model) {
    const auto fixtures = selectedFixtures(model);
    if (fixtures.empty()) return "Various";
    auto nameOf = [](TessaroFixture* f) { return f ? f->name() : std::optional<std::string>(); };
    // Optionals are compared, so a fixture with no name differs from one whose name is empty.
    for (auto* f : fixtures)
        if (nameOf(f) != nameOf(fixtures.front())) return "Various";
    return nameOf(fixtures.front()).value_or("");
}

bool selectedFixturesAreColorFixtures(const FixtureModel& model) {
    for (auto* f : selectedFixtures(model)) {
        const auto type = f ? f->type() : std::nullopt;
        if (!type || type->find_first_of("RGB") == std::string::npos) return false;
    }
    return true;
}

int selectedFixturesChannelKind(const FixtureModel& model) {
    const auto fixtures = selectedFixtures(model);
    if (!fixtures.empty() && fixtures.front()) {
        auto typeOf = [](TessaroFixture* f) { return f ? f->type() : std::nullopt; };
        bool shared = true;
        for (auto* f : fixtures) shared = shared && typeOf(f) == typeOf(fixtures.front());
        // Tested before colour, so a shared type "R" with one channel gives 1 rather than 0.
        if (shared && fixtures.front()->channel().size() == 1) return 1;
    }
    // An empty selection ends here with 0, since the colour test holds when there is nothing to
    // check.
    return selectedFixturesAreColorFixtures(model) ? 0 : 2;
}

const char* colorEditorSegue(int kind) {
    switch (kind) {
        case 0:
            return "SelectColorSegue";
        case 1:
            return "SingleChannelSliderSegue";
        default:
            return "MultipleChannelTypePopUpSegue";
    }
}

}  // namespace Plendra::SelectedFixtureTexts
