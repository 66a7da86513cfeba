#include "Stage/FixtureModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Plendra {
namespace {

// The first entry of the view by a plain search, which the indexed look-ups must match.
const FixtureModel::Entry* searched(const FixtureModel& m, const TessaroTouchMoveView* view) {
    auto it = std::find_if(m.fixturesDictionary.begin(), m.fixturesDictionary.end(),
                           [&](const FixtureModel::Entry& e) { return e.view.get() == view; });
    return it == m.fixturesDictionary.end() ? nullptr : &*it;
}

// Within one call's look-ups, however the list changes between them (views added, a view's first
// entry erased, a slot given another view, a view listed twice), each look-up answers the view's
// first entry as a search would, and views not listed none.
TEST(FixtureModel, IndexedLookUpsAnswerAsTheSearchWhileTheListChanges) {
    std::vector<TessaroTouchMoveView::Ref> views;
    for (int i = 0; i < 6; ++i) views.push_back(TessaroTouchMoveView::make());
    FixtureModel m;
    auto add = [&](size_t v) {
        m.fixturesDictionary.push_back({views[v], std::make_shared<int>(int(v))});
    };
    for (size_t v : {0, 1, 0, 2}) add(v);  // the first view listed twice

    struct Step {
        std::string what;
        std::function<void()> change;
    } steps[] = {
        {"as made", [] {}},
        {"a view added", [&] { add(3); }},
        {"the first entry of a twin erased",
         [&] { m.fixturesDictionary.erase(m.fixturesDictionary.begin()); }},
        {"a slot given another view", [&] { m.fixturesDictionary[1].view = views[4]; }},
        {"the slot's view given back", [&] { m.fixturesDictionary[1].view = views[1]; }},
        {"every entry gone", [&] { m.fixturesDictionary.clear(); }},
        {"listed again",
         [&] {
             add(5);
             add(1);
         }},
    };
    const auto lookups = m.indexedLookups();
    for (const auto& step : steps) {
        step.change();
        for (size_t v = 0; v < views.size(); ++v)
            EXPECT_EQ(m.entryOf(views[v].get()), searched(m, views[v].get()))
                << step.what << ", view " << v;
    }
}

// Many look-ups in one call go over the list once, where each alone searched it; the index goes
// with the last of nested calls, and look-ups after it search again.
TEST(FixtureModel, IndexedLookUpsGoOverTheListOnce) {
    FixtureModel m;
    for (int i = 0; i < 200; ++i)
        m.fixturesDictionary.push_back({TessaroTouchMoveView::make(), std::make_shared<int>(i)});
    const auto& entries = m.fixturesDictionary;
    uint64_t passes = m.entryPasses();
    {
        const auto outer = m.indexedLookups();
        {
            const auto inner = m.indexedLookups();
            for (const auto& e : entries) EXPECT_EQ(m.entryOf(e.view.get()), &e);
        }
        for (const auto& e : entries) EXPECT_EQ(m.entryOf(e.view.get()), &e);
        EXPECT_EQ(m.entryPasses() - passes, 1u) << "the list searched for each view";
    }
    passes = m.entryPasses();
    EXPECT_EQ(m.entryOf(entries.back().view.get()), &entries.back());
    EXPECT_EQ(m.entryPasses() - passes, 1u);
}

}  // namespace
}  // namespace Plendra
