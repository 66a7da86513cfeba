/*
 * Lights pairs of like fixtures, turns one off through its controllers' setters and the other with
 * a single switchControllersOff(), and compares what is left. Both are made from the same library
 * but stand in different universes and at different addresses, so state() flattens each into a
 * plain list of numbers that does not depend on its place. light() and the switch-off helper walk
 * the controllers and pick the setter by dynamic type. The comparison is made anew for each mode
 * in the table, and a further pass over a dark fixture must change nothing.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "FixtureTestSupport.h"
#include "Tarnwick/ColorController.h"
#include "Tarnwick/DimmerController.h"
#include "Tarnwick/ExtraColorController.h"

using namespace Tarnwick;
using namespace TarnwickTest;

namespace {

std::string white(const std::string& name, const std::string& colorMax) {
    return channel(31, name, "", "FYXCHANNELCOLORMAX=\"" + colorMax + "\"");
}

// Every controller lit: a colour, a level, extra colours.
void light(const Fixture::Ref& fixture) {
    for (const auto& controller : fixture->getControllers()) {
        if (auto* colour = dynamic_cast<ColorController*>(controller.get())) {
            colour->setDimmer(40000);
            colour->setRGB(200, 90, 30, false);
        } else if (auto* dimmer = dynamic_cast<DimmerController*>(controller.get())) {
            dimmer->setDimmer(50000, true, false);
        } else if (auto* extra = dynamic_cast<ExtraColorController*>(controller.get())) {
            extra->setExtraColours(120, 80, 60, 40, 20);
        }
    }
}

// The controllers switched off one by one through their own setters, each pushing.
void switchOffOneByOne(const Fixture::Ref& fixture) {
    for (const auto& controller : fixture->getControllers()) {
        // Only the colour itself goes to zero here, not the colour controller's dimmer, which
        // light() put at 40000. state() reads that dimmer too, so the single pass has to leave it
        // just as setRGB() does.
        if (auto* colour = dynamic_cast<ColorController*>(controller.get()))
            colour->setRGB(0, 0, 0, false);
        else if (auto* dimmer = dynamic_cast<DimmerController*>(controller.get()))
            dimmer->setDimmer(0, true, false);
        else if (auto* extra = dynamic_cast<ExtraColorController*>(controller.get()))
            extra->setExtraColours(0, 0, 0, 0, 0);
    }
}

// What a switch-off leaves: each channel's values, each record, the clock's bytes of the
// fixture's slots, and every controller's fields.
std::vector<double> state(const Fixture::Ref& fixture) {
    // No separators or names go in, so two results compare only when both fixtures come from the
    // same library and are walked in the same order. A list that is longer on one side shifts or
    // lengthens the result and fails the comparison as well.
    std::vector<double> out;
    for (const auto& channel : fixture->getListChannel()) {
        out.push_back(double(channel->getValue()));
        out.push_back(double(channel->getTempValue()));
    }
    for (const auto& record : fixture->getDMXDatas()) {
        // Taken relative to the fixture's address, or the two would never match: 102 in the
        // fixture at 100 and 2 in the one at 0 both give 2.
        out.push_back(double(record.getValue2() - fixture->getAddress()));
        out.push_back(double(record.getValue3()));
    }
    for (int64_t k = 0; k < fixture->countChannel(); ++k)
        out.push_back(
            double(DMXTimer::getValue(fixture->getUniverse(), fixture->getAddress() + k).value()));
    for (const auto& controller : fixture->getControllers()) {
        out.push_back(double(controller->getValueController()));
        if (auto* colour = dynamic_cast<ColorController*>(controller.get())) {
            const auto rgb = colour->getRgb();
            out.insert(out.end(), rgb.begin(), rgb.end());
            out.push_back(colour->getDimmer());
            out.push_back(double(colour->getListChannels().size()));
        }
        if (auto* extra = dynamic_cast<ExtraColorController*>(controller.get()))
            for (int64_t v : {extra->getWhite(), extra->getColdWhite(), extra->getWarmWhite(),
                              extra->getAmber(), extra->getColourTemperature()})
                out.push_back(double(v));
    }
    return out;
}

}  // namespace

using SwitchOff = FixtureTest;

// The switch-off in one pass leaves every kind of fixture as the setters one by one do,
// a locked channel too, and the clock ends with the same bytes.
TEST_F(SwitchOff, InOnePassLeavesWhatTheSettersOneByOneLeave) {
    const auto rgb = std::vector<std::string>{channel(25, "R"), channel(26, "G"), channel(27, "B")};
    const auto dimmer = channel(7, "Dim",
                                presets("<FYXPRESET FYXPRESETTYPE=\"4\" FYXPRESETDMXSTART=\"0\" "
                                        "FYXPRESETDMXEND=\"255\" FYXPRESETDMXDEFAULT=\"0\"/>"));
    struct Case {
        const char* name;
        std::vector<std::string> mode;
        int lockedChannel;  // -1: none
    };
    const Case cases[] = {
        {"rgb and its virtual dimmer", rgb, -1},
        {"rgb with a locked channel", rgb, 1},
        {"cmy and white",
         {channel(28, "C"), channel(29, "M"), channel(30, "Y"), channel(31, "W")},
         -1},
        {"rgb and a dimmer", {rgb[0], rgb[1], rgb[2], dimmer}, -1},
        {"a colour wheel",
         {channel(5, "Wheel", presets(colourPreset(255, 10) + colourPreset(65280, 90)))},
         -1},
        {"extra whites", {rgb[0], white("Cold", "12910591"), white("Amber", "16751104")}, -1},
    };
    for (const auto& c : cases) {
        clean();
        // One library serves both fixtures, so a difference between them can come only from the
        // way they were switched off.
        const auto lib = library({c.mode});
        auto oneByOne = make("a", lib, 0, 0), onePass = make("b", lib, 1, 100);
        for (const auto& fixture : {oneByOne, onePass}) {
            light(fixture);
            if (c.lockedChannel >= 0) {
                // Done after light(), so the channel already carries a lit value when 77 is put on
                // it. The index counts in getListChannel(), and both fixtures get the same
                // treatment.
                auto locked = fixture->getListChannel()[size_t(c.lockedChannel)];
                locked->setValue(77, true, true);
            }
        }
        switchOffOneByOne(oneByOne);
        onePass->switchControllersOff();
        EXPECT_EQ(state(onePass), state(oneByOne)) << c.name;
        // It is off: a second pass changes nothing.
        const auto off = state(onePass);
        // The earlier state was copied out first, so this compares the fixture with itself before
        // and after the repeated call.
        onePass->switchControllersOff();
        EXPECT_EQ(state(onePass), off) << c.name;
    }
}
