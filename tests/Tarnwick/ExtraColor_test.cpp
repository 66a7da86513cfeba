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
    // The kinds are told apart by colours the library reader keeps out of
    // colour mixing (a part below 230); the controller writes them all. Every
    // other white-type channel takes the colour-temperature level.
    auto fixture =
        make("w", library({{white("W", "16777215"), white("Amber", "16751104"),
                            white("Cold", "12910591"), white("Warm", "16766607"), white("None", ""),
                            white("Hex", "#FFFFFF"), white("Other", "16777214"), white("Dark", "1"),
                            // The amber the design app writes into its own library files.
                            white("App amber", "48895")}}));
    auto controllers = fixture->getControllers<ExtraColorController>(
        ControllerType::CONTROLLER_EXTRA_COLOR_CHANNELS());
    ASSERT_EQ(controllers.size(), 1u);
    auto extra = controllers[0];
    EXPECT_EQ(extra->getType(), ControllerType::CONTROLLER_EXTRA_COLOR_CHANNELS());
    recorder->take();
    extra->setExtraColours(200, 30, 40, 50, 10, false);
    std::vector<int64_t> values;
    for (const auto& ch : fixture->getListChannel()) values.push_back(ch->getValue());
    EXPECT_EQ(values, (std::vector<int64_t>{200, 50, 30, 40, 10, 10, 10, 10, 50}));
    EXPECT_EQ(DMXTimer::getValue(0, 1), 50);
    EXPECT_FALSE(recorder->take().empty());  // each channel writes at once
    // The controller's own rule: elsewhere such a channel still takes nothing.
    fixture->getListChannel()[1]->setValue(99, true, false);
    EXPECT_EQ(fixture->getListChannel()[1]->getValue(), 50);
    // A locked channel keeps its value and records the level asked for.
    fixture->getListChannel()[2]->lock();
    extra->setExtraColours(0, 31, 0, 0, 0, false);
    EXPECT_EQ(fixture->getListChannel()[2]->getValue(), 30);
    EXPECT_EQ(fixture->getListChannel()[2]->getTempValue(), 31);
    fixture->getListChannel()[2]->unlock();
    extra->setExtraColours(1, 2, 3, 4, 5);
    EXPECT_EQ(extra->getWhite(), 1);
    EXPECT_EQ(extra->getColdWhite(), 2);
    EXPECT_EQ(extra->getWarmWhite(), 3);
    EXPECT_EQ(extra->getColourTemperature(), 4);
    EXPECT_EQ(extra->getAmber(), 5);
    EXPECT_EQ(DMXTimer::getValue(0, 1), 5);  // amber
    auto manager = GenericManager::getDefaultManager<ExtraColorManager>(
        ManagerType::MANAGER_EXTRA_COLOR_CHANNELS);
    ASSERT_TRUE(manager);
    EXPECT_EQ(manager->getControllers().size(), 1u);
}
