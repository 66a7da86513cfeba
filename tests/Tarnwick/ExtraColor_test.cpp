#include <gtest/gtest.h>

#include "FixtureTestSupport.h"
#include "Tarnwick/ExtraColorController.h"
#include "Tarnwick/ExtraColorManager.h"

using namespace Tarnwick;
using namespace TarnwickTest;

namespace {

std::string white(const std::string& name, const std::string& colorMax) {
    return channel(31, name, "", colorMax.empty() ? "" : "FYXCHANNELCOLORMAX=\"" + colorMax + "\"");
}

}  // namespace

using ExtraColor = FixtureTest;

TEST_F(ExtraColor, EachWhiteChannelTakesTheLevelOfItsKind) {
    // Declared colours with a part below 230, or unreadable ones, are not
    // under the fixture's control (the library reader clears them): of these
    // channels only plain white and the two unknown kinds take a level.
    auto fixture =
        make("w", library({{white("W", "16777215"), white("None", ""), white("Hex", "#FFFFFF"),
                            white("Other", "16777214"), white("Amber", "16751104")}}));
    auto controllers = fixture->getControllers<ExtraColorController>(
        ControllerType::CONTROLLER_EXTRA_COLOR_CHANNELS());
    ASSERT_EQ(controllers.size(), 1u);
    auto extra = controllers[0];
    EXPECT_EQ(extra->getType(), ControllerType::CONTROLLER_EXTRA_COLOR_CHANNELS());
    recorder->take();
    extra->setExtraColours(200, 0, 0, 50, 10, false);
    std::vector<int64_t> values;
    for (const auto& ch : fixture->getListChannel()) values.push_back(ch->getValue());
    EXPECT_EQ(values, (std::vector<int64_t>{200, 10, 0, 10, 0}));
    EXPECT_FALSE(recorder->take().empty());  // each channel writes at once
    extra->setExtraColours(1, 2, 3, 4, 5);
    EXPECT_EQ(extra->getWhite(), 1);
    EXPECT_EQ(extra->getColdWhite(), 2);
    EXPECT_EQ(extra->getWarmWhite(), 3);
    EXPECT_EQ(extra->getColourTemperature(), 4);
    EXPECT_EQ(extra->getAmber(), 5);
    EXPECT_EQ(DMXTimer::getValue(0, 1), 4);
    auto manager = GenericManager::getDefaultManager<ExtraColorManager>(
        ManagerType::MANAGER_EXTRA_COLOR_CHANNELS);
    ASSERT_TRUE(manager);
    EXPECT_EQ(manager->getControllers().size(), 1u);
}
