/*
 * Answers what the selected fixtures have in common, so that an editor can show one value or
 * "Various". Every question starts from selectedFixturesInSelectionOrder(), which maps the
 * selected views to stored fixtures anew on each call; nothing is cached between calls. The
 * comparisons measure each fixture against the earliest selected one. An entry may be null, and
 * the small readers turn that into an empty or zero value. An empty selection counts as agreement
 * for some questions and not for others.
 */
#include "Selection/SelectedFixtureTexts.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "Stage/FixtureModel.h"
#include "Stage/FixtureValuesHelper.h"
#include "Stage/FixtureViewModel.h"
#include "Store/TessaroArea.h"
#include "Store/TessaroFixture.h"

namespace Plendra::SelectedFixtureTexts {

std::vector<TessaroFixture*> selectedFixturesInSelectionOrder(const FixtureModel& model) {
    // Each view's first entry, found by halves among the entries sorted by view: a search of the
    // whole list for each selected view made every text of a large selection quadratic, and the
    // edit screen asks for them again for each fixture a rotation turns.
    const auto& entries = model.fixturesDictionary;
    std::vector<std::pair<const TessaroTouchMoveView*, size_t>> byView;
    byView.reserve(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) byView.emplace_back(entries[i].view.get(), i);
    // std::less gives pointers to unrelated objects a consistent order, which a plain < does not
    // promise. Equal views are ordered by their place in the dictionary.
    const auto before = [](const auto& a, const auto& b) {
        return std::less<>()(a.first, b.first) || (a.first == b.first && a.second < b.second);
    };
    std::sort(byView.begin(), byView.end(), before);
    std::vector<TessaroFixture*> out;
    for (const auto& v : FixtureValuesHelper::selectedFixtureViewsInSelectionOrder(model)) {
        // Place 0 is the lowest possible, so the search lands on the view's first entry. If view V
        // is at places 2 and 5, the key (V, 0) finds (V, 2). A view without an entry is skipped,
        // so the result can be shorter than the selection.
        const std::pair<const TessaroTouchMoveView*, size_t> key{v.get(), 0};
        auto at = std::lower_bound(byView.begin(), byView.end(), key, before);
        if (at != byView.end() && at->first == v.get())
            out.push_back(FixtureViewModel::storedFixtureOf(entries[at->second].storedFixture));
    }
    return out;
}

namespace {

// False for an empty list, which lets callers use front() without a further check once this has
// answered true.
template <class Value>
bool allShare(const std::vector<TessaroFixture*>& fixtures, Value value) {
    if (fixtures.empty()) return false;
    for (auto* f : fixtures)
        if (value(f) != value(fixtures.front())) return false;
    return true;
}

// A null fixture reads the same as one without a name, so the two agree; likewise the number
// readers below give 0, which matches a stored 0.
std::optional<std::string> nameOf(TessaroFixture* f) {
    return f ? f->name() : std::optional<std::string>();
}
TessaroArea* areaOf(TessaroFixture* f) { return f ? f->area() : nullptr; }
int64_t rotationOf(TessaroFixture* f) { return f ? int64_t(f->rotationDegrees()) : 0; }
int64_t arrangementOf(TessaroFixture* f) { return f ? int64_t(f->arrangement()) : 0; }
int64_t shapeOf(TessaroFixture* f) { return f ? int64_t(f->shape()) : 0; }

}  // namespace

CHANNEL_TYPE channelTypeOfFirstSelectedFixture(const FixtureModel& model) {
    const auto fixtures = selectedFixturesInSelectionOrder(model);
    const auto type =
        fixtures.empty() || !fixtures.front() ? std::nullopt : fixtures.front()->type();
    if (!type) return CHANNEL_TYPE::RED;
    // Relies on the enumerators running without gaps from 0 to MULTI_CHANNEL; one placed after it
    // would not be tried. The display text must match the whole type.
    for (int c = 0; c <= int(CHANNEL_TYPE::MULTI_CHANNEL); ++c)
        if (fixtureTypeDisplayString({CHANNEL_TYPE(c)}) == *type) return CHANNEL_TYPE(c);
    return CHANNEL_TYPE::RED;
}

std::string selectedFixtureAddressText(const FixtureModel& model) {
    const auto fixtures = selectedFixturesInSelectionOrder(model);
    // An empty selection gives "Various" as well, since only exactly one fixture has an address to
    // show.
    if (fixtures.size() != 1) return "Various";
    return FixtureValuesHelper::addressText(fixtures.front() ? int(fixtures.front()->address())
                                                             : 0);
}

bool selectedFixturesShareArea(const FixtureModel& model) {
    return allShare(selectedFixturesInSelectionOrder(model), areaOf);
}
bool selectedFixturesShareName(const FixtureModel& model) {
    return allShare(selectedFixturesInSelectionOrder(model), nameOf);
}
bool selectedFixturesShareRotation(const FixtureModel& model) {
    return allShare(selectedFixturesInSelectionOrder(model), rotationOf);
}
bool selectedFixturesShareArrangement(const FixtureModel& model) {
    return allShare(selectedFixturesInSelectionOrder(model), arrangementOf);
}

bool selectedFixturesShareShape(const FixtureModel& model) {
    const auto fixtures = selectedFixturesInSelectionOrder(model);
    // Unlike the other share questions, no selection counts as agreement here, so a true answer
    // does not prove there is a front().
    return fixtures.empty() || allShare(fixtures, shapeOf);
}

bool selectedFixturesHaveShape(const FixtureModel& model, AddFixtureType kind) {
    for (auto* f : selectedFixturesInSelectionOrder(model))
        if (!f || shapeOf(f) != int64_t(kind)) return false;
    return true;
}

std::string selectedFixturesAreaName(const FixtureModel& model) {
    if (!selectedFixturesShareArea(model)) return "Various";
    // The selection is looked up a second time; front() exists because the share test fails on an
    // empty list.
    TessaroArea* area = areaOf(selectedFixturesInSelectionOrder(model).front());
    return area ? area->name().value_or("") : "";
}

std::string commonRotationOfSelectedFixtures(const FixtureModel& model) {
    if (!selectedFixturesShareRotation(model)) return "Various";
    return std::to_string(rotationOf(selectedFixturesInSelectionOrder(model).front()));
}

int16_t selectedFixturesArrangement(const FixtureModel& model) {
    if (!selectedFixturesShareArrangement(model)) return -1;
    return int16_t(arrangementOf(selectedFixturesInSelectionOrder(model).front()));
}

int selectedFixturesShape(const FixtureModel& model) {
    const auto fixtures = selectedFixturesInSelectionOrder(model);
    // Emptiness is tested separately since the share test is true for no fixtures, and front()
    // below needs one.
    if (fixtures.empty() || !selectedFixturesShareShape(model)) return 0;
    return shapeOf(fixtures.front()) == 1 ? 0 : 1;
}

std::string selectedFixturesName(const FixtureModel& model) {
    if (!selectedFixturesShareName(model)) return "Various";
    return nameOf(selectedFixturesInSelectionOrder(model).front()).value_or("");
}

bool selectedFixturesAreColorFixtures(const FixtureModel& model) {
    for (auto* f : selectedFixturesInSelectionOrder(model)) {
        const auto type = f ? f->type() : std::nullopt;
        // One of the three letters is enough: "RGBW" passes and "W" fails. A null fixture or a
        // missing type fails the whole selection.
        if (!type || type->find_first_of("RGB") == std::string::npos) return false;
    }
    return true;
}

int selectedFixturesChannelKind(const FixtureModel& model) {
    const auto fixtures = selectedFixturesInSelectionOrder(model);
    if (!fixtures.empty() && fixtures.front()) {
        auto typeOf = [](TessaroFixture* f) { return f ? f->type() : std::nullopt; };
        bool shared = true;
        for (auto* f : fixtures) shared = shared && typeOf(f) == typeOf(fixtures.front());
        // Tested before colour, so fixtures that share the type "R" with a single channel give 1,
        // not 0. Only the first fixture's channels are counted; the others are compared by type
        // alone.
        if (shared && fixtures.front()->channel().size() == 1) return 1;
    }
    // An empty selection ends up here and gives 0, because the colour test is true for no
    // fixtures; a null first fixture gives 2.
    return selectedFixturesAreColorFixtures(model) ? 0 : 2;
}

const char* colorEditorSegue(int kind) {
    switch (kind) {
        case 0:
            return "SelectColorSegue";
        case 1:
            return "SingleChannelSliderSegue";
        // Takes kind 2 and any number outside the known kinds, so the result is never null.
        default:
            return "MultipleChannelTypePopUpSegue";
    }
}

}  // namespace Plendra::SelectedFixtureTexts
