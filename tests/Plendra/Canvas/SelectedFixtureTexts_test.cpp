/*
 * Runs a table of selections through the two lookups that name a selection and pick its editor.
 * Each case builds stored fixtures with their channels, wraps them in selected touch views, and
 * puts both in a model. The name and the segue are then read from that model alone.
 */
#include "Canvas/SelectedFixtureTexts.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "Canvas/FixtureModel.h"
#include "Canvas/FixtureViewModel.h"
#include "Store/Channel.h"
#include "Store/TessaroFixture.h"

namespace Plendra {
namespace {

using namespace SelectedFixtureTexts;

struct Fixture {
    // An empty value means the setter is skipped, so the stored fixture keeps whatever it holds
    // when new.
    std::optional<std::string> name, type;
    int channels;
};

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
        // Keeps the channels and fixtures alive until both expectations have run, since the model
        // is given only a handle made from a raw pointer.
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
            // Gives each view its own selection time, 1 then 2, in table order.
            v->timeSelected = time++;
            model.fixturesDictionary.push_back({v, FixtureViewModel::handleOf(stored.get())});
            owned.push_back(std::move(stored));
        }
        EXPECT_EQ(selectedFixturesName(model), c.name);
        EXPECT_STREQ(colorEditorSegue(selectedFixturesChannelKind(model)), c.segue) << c.name;
    }
}

}  // namespace
}  // namespace Plendra
