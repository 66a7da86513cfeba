/*
 * Builds small canvases by hand and checks what the selection helpers say about them: name, editor
 * segue, selection order and the values shared by the selected fixtures. A canvas here is a
 * FixtureModel whose dictionary pairs a view with a handle to a stored fixture. The view carries
 * the selected mode and the time of selection, the stored fixture carries the values. Each test
 * keeps the stored objects in a vector of its own until its checks are done, since the handles are
 * made from raw pointers.
 */
#include "Selection/SelectedFixtureTexts.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "Stage/FixtureModel.h"
#include "Stage/FixtureViewModel.h"
#include "Store/Channel.h"
#include "Store/TessaroArea.h"
#include "Store/TessaroFixture.h"

namespace Plendra {
namespace {

using namespace SelectedFixtureTexts;

// A missing name or type means the setter is never called, so the stored attribute stays unset
// instead of being an empty text.
struct Fixture {
    std::optional<std::string> name, type;
    int channels;
};

// The name is the shared one, "Various" when the fixtures differ, and empty for a fixture without
// a name. Three RGB channels open the colour editor and a lone D channel the slider; mixed types
// such as D with RGBW open the pop-up.
TEST(SelectedFixtureTexts, NamesAndTheEditorALongPressOpens) {
    struct Case {
        std::vector<Fixture> fixtures;
        const char* name;
        const char* segue;
    } cases[] = {
        {{{"RGB 2", "RGB", 3}, {"RGB 2", "RGB", 3}}, "RGB 2", "SelectColorSegue"},
        {{{"Spot", "D", 1}, {"Spot", "D", 1}}, "Spot", "SingleChannelSliderSegue"},
        {{{"Spot", "D", 1}, {"Wash", "RGBW", 4}}, "Various", "MultipleChannelTypePopUpSegue"},
        {{{std::nullopt, "rgb", 3}}, "", "MultipleChannelTypePopUpSegue"},  // upper case only
        {{{"A", "GB", 2}, {"B", "W", 1}}, "Various", "MultipleChannelTypePopUpSegue"},
    };
    for (const auto& c : cases) {
        FixtureModel model;
        // Holds fixtures and channels alike through their common base, so one vector keeps
        // everything alive through the expectations.
        std::vector<std::unique_ptr<StoreObject>> owned;
        double time = 1;
        for (const auto& f : c.fixtures) {
            auto stored = std::make_unique<TessaroFixture>();
            if (f.name) stored->setName(*f.name);
            if (f.type) stored->setType(*f.type);
            for (int i = 0; i < f.channels; ++i) {
                owned.push_back(std::make_unique<Channel>());
                stored->addChannelObject(static_cast<Channel*>(owned.back().get()));
            }
            auto v = TessaroTouchMoveView::make();
            v->tessaroSelectedMode = TessaroSelectedMode::Selected;
            // Times run 1, 2 and so on, so here the order of selection is the order in the table.
            v->timeSelected = time++;
            // The handle has to be taken before the move below: afterwards stored is null, while
            // the object itself keeps its address inside owned.
            model.fixturesDictionary.push_back({v, FixtureViewModel::handleOf(stored.get())});
            owned.push_back(std::move(stored));
        }
        EXPECT_EQ(selectedFixturesName(model), c.name);
        EXPECT_STREQ(colorEditorSegue(selectedFixturesChannelKind(model)), c.segue) << c.name;
    }
}

// A large selection's fixtures come in the order they were selected, whatever their order on
// the canvas; a view listed twice stands for its first entry's fixture, the views not selected
// for none.
TEST(SelectedFixtureTexts, ALargeSelectionInSelectionOrder) {
    FixtureModel model;
    std::vector<std::unique_ptr<TessaroFixture>> stored;
    std::vector<TessaroFixture*> expected;
    constexpr int kViews = 600;
    for (int i = 0; i < kViews; ++i) {
        stored.push_back(std::make_unique<TessaroFixture>());
        auto v = TessaroTouchMoveView::make();
        // Leaves out every third view: 400 of the 600 are selected, and views 2, 5, 8 up to 599
        // are not.
        if (i % 3 != 2) {
            v->tessaroSelectedMode = TessaroSelectedMode::Selected;
            // View 0 gets time 600 and view 598 gets time 2, so the selection order runs against
            // the dictionary order.
            v->timeSelected = double(kViews - i);  // the last on the canvas selected first
        }
        model.fixturesDictionary.push_back({v, FixtureViewModel::handleOf(stored.back().get())});
    }
    // Counts down from 599, which is not selected, so the expected list starts with fixtures 598,
    // 597, 595 and ends with 1, 0.
    for (int i = kViews; i-- > 0;)
        if (i % 3 != 2) expected.push_back(stored[size_t(i)].get());
    // Gives view 1 a second entry with a different fixture. That fixture must not turn up in the
    // result; fixture 1 does, twice.
    auto twice = std::make_unique<TessaroFixture>();
    model.fixturesDictionary.push_back(
        {model.fixturesDictionary[1].view, FixtureViewModel::handleOf(twice.get())});
    // The position before the last element lies between fixtures 1 and 0, so the list now ends 1,
    // 1, 0 and has 401 entries.
    expected.insert(expected.end() - 1, stored[1].get());  // its second listing, just after it
    EXPECT_EQ(selectedFixturesInSelectionOrder(model), expected);
}

// What the property editors show for a selection: agreed values or "Various",
// read from the earliest selected fixture.
TEST(SelectedFixtureTexts, SharedValuesOfTheSelection) {
    // The area is an index into the two areas made below; 2 stands for a fixture without an area.
    struct Stored {
        std::optional<std::string> type;
        int address, rotation, arrangement, shape, area;
    };
    struct Case {
        std::vector<Stored> fixtures;
        // Taken from the earliest selected fixture. RED is expected when that fixture has no type
        // and when nothing is selected.
        CHANNEL_TYPE channel;
        // Padded to three digits, so 7 reads "007" and 42 reads "042".
        const char* address;
        const char* rotation;
        // The arrangement is -1 when the fixtures differ, as with 2 and 1, or when none is
        // selected. The shape is not the stored number: a stored 1 gives 0 and a stored 3 gives 1.
        int arrangement, shape;
        bool shareArea;
        const char* areaName;
    } cases[] = {
        {{{"RGB", 7, 90, 2, 1, 0}}, CHANNEL_TYPE::RGB, "007", "90", 2, 0, true, "Stage"},
        {{{"Cw", 42, -45, 1, 3, 1}}, CHANNEL_TYPE::COLD_WHITE, "042", "-45", 1, 1, true, ""},
        {{{"RGBW", 512, 0, 1, 1, 0}, {"D", 3, 0, 2, 1, 0}},
         CHANNEL_TYPE::RED,
         "Various",
         "0",
         -1,
         0,
         true,
         "Stage"},
        {{{std::nullopt, 1, 10, 1, 1, 0}, {"D", 3, 20, 1, 5, 2}},
         CHANNEL_TYPE::RED,
         "Various",
         "Various",
         1,
         0,
         false,
         "Various"},
        {{}, CHANNEL_TYPE::RED, "Various", "Various", -1, 0, false, "Various"},
    };
    for (const auto& c : cases) {
        FixtureModel model;
        std::vector<std::unique_ptr<StoreObject>> owned;
        TessaroArea* areas[2] = {};
        for (auto*& a : areas) {
            owned.push_back(std::make_unique<TessaroArea>());
            a = static_cast<TessaroArea*>(owned.back().get());
        }
        // The second area stays unnamed, so the fixture in it shares an area yet shows an empty
        // name, not "Various".
        areas[0]->setName("Stage");
        double time = 10;
        for (const auto& f : c.fixtures) {
            auto stored = std::make_unique<TessaroFixture>();
            if (f.type) stored->setType(*f.type);
            stored->setAddress(int16_t(f.address));
            stored->setRotationDegrees(int16_t(f.rotation));
            stored->setArrangement(int16_t(f.arrangement));
            stored->setShape(int16_t(f.shape));
            if (f.area < 2) stored->setArea(areas[f.area]);
            auto v = TessaroTouchMoveView::make();
            v->tessaroSelectedMode = TessaroSelectedMode::Selected;
            v->timeSelected = time++;  // first selected, last in the dictionary
            // Inserting at the front reverses the dictionary. In the third case D comes before
            // RGBW there although RGBW was selected first, so reading in dictionary order would
            // start from the wrong fixture.
            model.fixturesDictionary.insert(model.fixturesDictionary.begin(),
                                            {v, FixtureViewModel::handleOf(stored.get())});
            owned.push_back(std::move(stored));
        }
        // The empty selection also expects the address "Various", so it gets a label of its own to
        // be recognised in a failure.
        const std::string label = c.fixtures.empty() ? "none" : c.address;
        EXPECT_EQ(channelTypeOfFirstSelectedFixture(model), c.channel) << label;
        EXPECT_EQ(selectedFixtureAddressText(model), c.address) << label;
        EXPECT_EQ(commonRotationOfSelectedFixtures(model), c.rotation) << label;
        EXPECT_EQ(selectedFixturesArrangement(model), c.arrangement) << label;
        EXPECT_EQ(selectedFixturesShape(model), c.shape) << label;
        EXPECT_EQ(selectedFixturesShareArea(model), c.shareArea) << label;
        EXPECT_EQ(selectedFixturesAreaName(model), c.areaName) << label;
    }
}

}  // namespace
}  // namespace Plendra
