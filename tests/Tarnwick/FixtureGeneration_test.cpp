/*
 * Builds fixtures from small XML libraries and checks which controllers come out of the channels
 * and presets, how they are linked, and which manager holds them. The controllers are reached in
 * two ways, through the fixture's own lists and through the global managers, and several tests
 * compare the two. Others drive a manager or controller and read the resulting byte from the clock
 * at the fixture's slot. Fixtures, managers and clock are shared by the whole process, so a loop
 * that builds several fixtures calls clean() before each one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "FixtureTestSupport.h"
#include "Tarnwick/ColorController.h"
#include "Tarnwick/DimmerController.h"
#include "Tarnwick/FYXPresetType.h"
#include "Tarnwick/GoboController.h"
#include "Tarnwick/GoboManager.h"
#include "Tarnwick/PrismManager.h"
#include "Tarnwick/RollerManager.h"
#include "Tarnwick/ShutterController.h"
#include "Tarnwick/VirtualDimmerController.h"
#include "Tarnwick/VirtualShutterController.h"

using namespace Tarnwick;
using namespace TarnwickTest;
using CT = ControllerType;

namespace {

// Kind name → number of controllers listed, in the fixture's order.
std::vector<std::pair<std::string, size_t>> shape(const Fixture::Ref& fixture) {
    std::vector<std::pair<std::string, size_t>> out;
    // Goes by the listed types and not by the controllers, so a type whose list is empty still
    // shows up, with a count of 0.
    for (const auto& type : fixture->getListTypeController())
        out.emplace_back(type->getName(), fixture->getControllers(type).size());
    return out;
}

}  // namespace

using Generation = FixtureTest;

TEST_F(Generation, ControllersVirtualDimmersAndShuttersByMode) {
    const std::string R = channel(25, "R"), G = channel(26, "G"), B = channel(27, "B");
    struct Case {
        const char* what;
        std::vector<std::string> mode;
        std::vector<std::pair<std::string, size_t>> shape;
        bool hasDimmer;
    };
    // A virtual dimmer is counted under "Dimmer controller", which is why "rgb" lists one while
    // hasDimmer stays false. Adding a real dimmer gives a virtual shutter instead, and adding a
    // shutter gives neither. In "two beams", R1 and G1 share the controller of beam 1 and R2 gets
    // its own, so three channels make two colour controllers and two dimmers.
    const Case cases[] = {
        {"rgb",
         {R, G, B},
         {{"Color controller", 1},
          {"Dimmer controller", 1},
          {"Shutter controller", 0},
          {"Virtual shutter Controller", 0}},
         false},
        {"rgb and dimmer",
         {R, G, B, channel(7, "D")},
         {{"Color controller", 1},
          {"Dimmer controller", 1},
          {"Shutter controller", 0},
          {"Virtual shutter Controller", 1}},
         true},
        {"rgb and shutter",
         {R, G, B, channel(15, "S")},
         {{"Color controller", 1},
          {"Shutter controller", 1},
          {"Dimmer controller", 0},
          {"Virtual shutter Controller", 0}},
         false},
        {"two beams",
         {channel(25, "R1", beams({1})), channel(26, "G1", beams({1})),
          channel(25, "R2", beams({2}))},
         {{"Color controller", 2},
          {"Dimmer controller", 2},
          {"Shutter controller", 0},
          {"Virtual shutter Controller", 0}},
         false},
        {"blade",
         {channel(33, "Blade")},
         {{"Blade controller", 0},
          {"Color controller", 0},
          {"Dimmer controller", 0},
          {"Shutter controller", 0},
          {"Virtual shutter Controller", 0}},
         false},
        {"undefined with a dimmer preset",
         {channel(0, "U", presets(preset(4, 0, 255, 0)))},
         // A generic controller under the preset's kind, kept out of the list.
         {{"Dimmer controller", 0},
          {"Color controller", 0},
          {"Shutter controller", 0},
          {"Virtual shutter Controller", 0}},
         false},
    };
    for (const auto& c : cases) {
        // SetUp cleaned for the first case alone; without this, fixtures of earlier cases would
        // stay registered while the next is built.
        clean();
        auto fixture = make(c.what, library({c.mode}));
        EXPECT_EQ(shape(fixture), c.shape) << c.what;
        EXPECT_EQ(fixture->getFixtureHasDimmerController(), c.hasDimmer) << c.what;
        // Counts the channels read from the mode, whether or not they led to a listed controller:
        // "blade" has one channel and no listed controller.
        EXPECT_EQ(fixture->getListChannel().size(), c.mode.size()) << c.what;
    }
}

TEST_F(Generation, SharedControllersLinksAndRanges) {
    auto rgb = make("rgb", library({{channel(25, "R"), channel(26, "G"), channel(27, "B")}}));
    auto colors = rgb->getControllers<ColorController>(CT::CONTROLLER_COLOR_CHANNELS());
    ASSERT_EQ(colors.size(), 1u);
    EXPECT_EQ(colors[0]->getChannels().size(), 3u);
    auto virtuals = rgb->getControllers<VirtualDimmerController>(CT::CONTROLLER_DIMMER_CHANNELS());
    ASSERT_EQ(virtuals.size(), 1u);
    EXPECT_EQ(virtuals[0]->getColorController(), colors[0]);
    // These channels name no beam, and -1 stands for that.
    EXPECT_EQ(virtuals[0]->getBeam(), -1);
    // The virtual dimmer has no channel of its own: it works on the red, green and blue channels
    // of the colour controller it is linked to.
    EXPECT_EQ(virtuals[0]->getChannels(), colors[0]->getChannels());
    EXPECT_EQ(rgb->getControllers<DimmerController>(CT::CONTROLLER_DIMMER_CHANNELS()).size(), 1u);
    auto colorManager = GenericManager::getDefaultManager(ManagerType::MANAGER_COLOR_CHANNELS);
    // Has to be checked before the next fixture is made, since the manager is shared and that
    // fixture brings a red channel of its own.
    EXPECT_EQ(colorManager->getControllers().size(), 1u);

    auto dimmed =
        make("d", library({{channel(25, "R"), channel(7, "D"), channel(15, "S", "", "")}}));
    auto shutter = dimmed->getControllers<ShutterController>(CT::CONTROLLER_SHUTTER_CHANNELS());
    ASSERT_EQ(shutter.size(), 1u);
    // Neither range is the plain 0 to 255 of a DMX byte: this shutter runs from 1 to 256, and the
    // dimmer further down ends at 254.
    EXPECT_EQ(shutter[0]->getMinValue(), 1);
    EXPECT_EQ(shutter[0]->getMaxValue(), 256);

    // The same channels without the shutter, so the fixture gets a virtual shutter, linked to its
    // real dimmer.
    auto plain = make("p", library({{channel(25, "R"), channel(7, "D")}}));
    auto dimmer = plain->getControllers<DimmerController>(CT::CONTROLLER_DIMMER_CHANNELS());
    ASSERT_EQ(dimmer.size(), 1u);
    EXPECT_EQ(dimmer[0]->getMaxValue(), 254);
    auto vs =
        plain->getControllers<VirtualShutterController>(CT::VIRTUAL_CONTROLLER_SHUTTER_CHANNELS());
    ASSERT_EQ(vs.size(), 1u);
    EXPECT_EQ(vs[0]->getDimmerController(), dimmer[0]);
}

TEST_F(Generation, BeamsGetTheirOwnControllersAndTheWheelsRotationOffIsColour) {
    auto fixture =
        make("beams", library({{channel(25, "R1", beams({1})), channel(25, "R2", beams({2})),
                                channel(5, "Wheel", presets(preset(40, 0, 9, 0)) + beams({1}))}}));
    auto colors = fixture->getControllers(CT::CONTROLLER_COLOR_CHANNELS());
    // Two from the red channels and a third from the wheel, whose single preset is a rotation off
    // and still gives a colour controller for beam 1.
    ASSERT_EQ(colors.size(), 3u);
    EXPECT_EQ(colors[0]->getBeam(), 1);
    EXPECT_EQ(colors[1]->getBeam(), 2);
    EXPECT_EQ(colors[2]->getBeam(), 1);
    const auto& wheelType = colors[2]->getAssociatedType();
    // Equal in value to the shared rotation-off colour type but a separate object, so code
    // comparing types by identity would not find it.
    EXPECT_EQ(wheelType->hashValue(), 63);
    EXPECT_NE(wheelType, FYXPresetType::FYX_PR_ROT_OFF_COLOR());  // an object of its own
    EXPECT_EQ(wheelType->getController(), CT::CONTROLLER_COLOR_CHANNELS());
    EXPECT_TRUE(fixture->getControllers(CT::CONTROLLER_GOBO_ROT()).empty());
    auto dimmers = fixture->getControllers(CT::CONTROLLER_DIMMER_CHANNELS());
    ASSERT_EQ(dimmers.size(), 2u);  // one per beam, the wheel's beam already covered
    EXPECT_EQ(dimmers[0]->getBeam(), 1);
    EXPECT_EQ(dimmers[1]->getBeam(), 2);
}

TEST_F(Generation, AColourWheelsRotationOffLeavesTheGoboRotationToAGoboController) {
    // Red is the low byte of the colour number: 255 is red and 16711680, which is 0xFF0000, is
    // blue. The presets cover 10 to 19 and 20 to 29, and the rotation off covers 0 to 9.
    const std::string wheel =
        channel(5, "Wheel",
                presets(colourPreset(255, 10) + colourPreset(16711680, 20) +  // red, blue
                        preset(40, 0, 9, 0)));
    // Rotation runs from 128 to 190, a span of 62, and rotation off covers 0 to 127 with 64 as its
    // default. Both channels thus carry a preset of type 40, and the test tells which controller
    // took which.
    const std::string rotation = channel(
        9, "Rot",
        presets("<FYXPRESET FYXPRESETTYPE=\"8\" FYXPRESETDMXSTART=\"128\" FYXPRESETDMXEND=\"190\" "
                "FYXPRESETEFFECTTYPE=\"1\"/>" +
                preset(40, 0, 127, 64)));
    // The wheel before the rotation, as moving heads list them, and after it.
    for (bool wheelFirst : {true, false}) {
        SCOPED_TRACE(wheelFirst ? "wheel first" : "rotation first");
        clean();
        auto fixture = make("head", library({wheelFirst ? std::vector{wheel, rotation}
                                                        : std::vector{rotation, wheel}}));
        // The fixture starts at address 0, so a channel's slot is its position in the mode.
        const int64_t wheelSlot = wheelFirst ? 0 : 1, rotationSlot = wheelFirst ? 1 : 0;
        auto gobos = fixture->getControllers<GoboController>(CT::CONTROLLER_GOBO_ROT());
        ASSERT_EQ(gobos.size(), 1u);
        auto rotations =
            GenericManager::getDefaultManager<GoboManager>(ManagerType::MANAGER_GOBO_ROT_CHANNELS);
        // Stops the test here if there is no such manager, since the next line dereferences it.
        ASSERT_TRUE(rotations);
        rotations->leftRotation(0x8000, 0, 255);
        // 129 × 62 is 7998, which over 255 gives 31, and 128 + 31 is 159.
        EXPECT_EQ(DMXTimer::getValue(0, rotationSlot), 159);  // 128 + 129 × 62 / 255
        rotations->noRotation();
        // The stop sends the default of the rotation-off preset, 64, and not the start of its
        // range, 0.
        EXPECT_EQ(DMXTimer::getValue(0, rotationSlot), 64);
        auto colours = fixture->getControllers<ColorController>(CT::CONTROLLER_COLOR_CHANNELS());
        ASSERT_EQ(colours.size(), 1u);
        colours[0]->setRGB(0, 0, 255, true, false);
        // Pure blue picks the second colour preset, which starts at 20.
        EXPECT_EQ(DMXTimer::getValue(0, wheelSlot), 20);
        // The colour change must leave the rotation slot where the stop put it.
        EXPECT_EQ(DMXTimer::getValue(0, rotationSlot), 64);
    }
}

TEST_F(Generation, APrismOrRollerRotationOffBeforeTheGoboRotationLeavesItToAGoboController) {
    const std::string rotation = channel(
        9, "Rot",
        presets("<FYXPRESET FYXPRESETTYPE=\"8\" FYXPRESETDMXSTART=\"128\" FYXPRESETDMXEND=\"190\" "
                "FYXPRESETEFFECTTYPE=\"1\"/>" +
                preset(40, 0, 127, 64)));
    struct Case {
        const char* name;
        std::string first;
        std::function<void()> stop;  // the first channel's own stop
    };
    // Both first channels turn from 10 to 99 and are off from 0 to 9 with 5 as default, so a stop
    // that reaches them reads 5, while the gobo rotation's stop reads 64.
    const Case cases[] = {
        {"prism rotation",
         channel(20, "PrismRot", presets(preset(32, 10, 99, 0) + preset(40, 0, 9, 5))),
         [] {
             GenericManager::getDefaultManager<PrismManager>(
                 ManagerType::MANAGER_PRISM_ROT_CHANNELS)
                 ->noRotation();
         }},
        {"roller", channel(3, "RollerX", presets(preset(36, 10, 99, 0) + preset(40, 0, 9, 5))),
         [] {
             GenericManager::getDefaultManager<RollerManager>(ManagerType::MANAGER_ROLLER_CHANNELS)
                 ->noRotation();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clean();
        auto fixture = make("head", library({{c.first, rotation}}));
        EXPECT_EQ(fixture->getControllers<GoboController>(CT::CONTROLLER_GOBO_ROT()).size(), 1u);
        auto rotations =
            GenericManager::getDefaultManager<GoboManager>(ManagerType::MANAGER_GOBO_ROT_CHANNELS);
        rotations->leftRotation(0x8000, 0, 255);
        EXPECT_EQ(DMXTimer::getValue(0, 1), 159);
        rotations->noRotation();
        EXPECT_EQ(DMXTimer::getValue(0, 1), 64);
        // Puts slot 0 at 50, inside the turning range, so that the 5 read afterwards can only come
        // from the stop that follows.
        DMXTimer::updateDatas({std::make_shared<DMXTriplet>(0, 0, 50)});
        c.stop();
        EXPECT_EQ(DMXTimer::getValue(0, 0), 5);
    }
}

// A controller made for a kind the fixture has no list for is in its manager but not listed
// by the fixture: a wheel's rotation-off colour before any colour list, with a beam or
// without, and an undefined channel's preset (a controller of no type is never listed). It
// must leave the managers with its fixture.
TEST_F(Generation, UnlistedControllersLeaveTheManagersWithTheirFixture) {
    // The presets are of kinds that give a controller without a list in the fixture, and each
    // channel stands alone in its mode so that no earlier channel creates that list.
    const std::pair<const char*, std::string> firsts[] = {
        {"wheel, a beam", channel(5, "Wheel", presets(preset(40, 0, 9, 0)) + beams({1}))},
        {"wheel", channel(5, "Wheel", presets(preset(40, 0, 9, 0)))},
        {"undefined", channel(0, "U", presets(preset(15, 0, 255, 200)))},
    };
    const std::pair<const char*, std::function<void(const Fixture::Ref&)>> drops[] = {
        {"mode changed", [](const Fixture::Ref& f) { f->setFyxMode(1); }},
        {"deleted", [](const Fixture::Ref& f) { f->deleteFixture(); }},
        {"all deleted", [](const Fixture::Ref&) { Fixture::deleteAll(); }},
    };
    // Gathers the controllers of all managers into a fresh list. The list holds strong references,
    // so it is used as a temporary and not kept: a kept one would hold the controller alive and
    // fail the last check.
    const auto managed = [] {
        std::vector<GenericController::Ref> all;
        for (const auto& manager : GenericManager::getAllDefaultManager())
            for (const auto& c : manager->getControllers()) all.push_back(c);
        return all;
    };
    for (const auto& [kind, first] : firsts)
        for (const auto& [how, drop] : drops) {
            SCOPED_TRACE(std::string(kind) + ", " + how);
            clean();
            // Mode 0 holds the channel under test and mode 1 a plain red one, which gives the mode
            // change somewhere to go.
            auto fixture = make("first", library({{first}, {channel(25, "R")}}));
            const auto listed = fixture->getControllers();
            // Weak, so that the test does not itself keep alive the controller whose end it waits
            // for.
            std::weak_ptr<GenericController> made;
            // The controller sought belongs to this fixture and is in a manager, but is missing
            // from the fixture's own list.
            for (const auto& c : managed())
                if (c->getFixture() == fixture &&
                    std::find(listed.begin(), listed.end(), c) == listed.end())
                    made = c;
            // Without this the checks below would pass on a controller that was never made.
            ASSERT_FALSE(made.expired());

            drop(fixture);
            for (const auto& c : managed()) EXPECT_NE(c, made.lock());
            // The test's own handle goes first, so that it cannot be what keeps the controller
            // alive. After a mode change the fixture itself lives on, and the old controller must
            // be gone all the same.
            fixture.reset();
            EXPECT_TRUE(made.expired());
        }
}

TEST_F(Generation, DefaultPresetsAreSentWhileBuildingUnlessUndefined) {
    make("defaults",
         library({{channel(14, "Zoom", presets(preset(15, 0, 255, 255, true))),
                   channel(0, "U", presets(preset(15, 0, 255, 200, true)))}}),
         0, 30);
    // Zoom sits at address 30 and the undefined channel at 31. Both have a default preset, but the
    // undefined one's 200 stays in the channel, as the last check shows, and its slot remains 0.
    EXPECT_EQ(DMXTimer::getValue(0, 30), 255);
    EXPECT_EQ(DMXTimer::getValue(0, 31), 0);
    auto fixture = Fixture::getFixtures()[0];
    EXPECT_EQ(fixture->getListChannel()[1]->getValue(), 200);
}

TEST_F(Generation, TheDebugListingWordForWord) {
    make("Wash", library({{channel(25, "Red"), channel(7, "Dim", presets(preset(4, 0, 255, 0)))}}),
         0, 10);
    // Compared letter by letter, spelling and spacing included. The header shows the address, 10,
    // while the channel lines count from 0. Dim gets its controller from its preset, so no channel
    // section is listed for it, and a dimmer without a shutter ends the listing with a virtual
    // shutter.
    const std::vector<std::string> expected = {
        "Tarnwick-DEBUG:   -------------- Parse fixture  Wash ( 10 ) ------------------",
        "Tarnwick-DEBUG:   ---- Channel :  Red ( 0 )",
        "Tarnwick-DEBUG:     -- PRESTS CONTROLLERS : ",
        "Tarnwick-DEBUG:     -- CHANNEL CONTROLLERS : ",
        "Tarnwick-DEBUG:       - Create controller type Optional(-1) : Color controller",
        "Tarnwick-DEBUG:   ---- Channel :  Dim ( 1 )",
        "Tarnwick-DEBUG:     -- PRESTS CONTROLLERS : ",
        "Tarnwick-DEBUG:       - Create controller type Optional(-1) : Dimmer controller",
        "Tarnwick-DEBUG:     -- VIRTUAL CONTROLLERS : ",
        "Tarnwick-DEBUG:       - Create controller type Optional(-1) : Virtual shutter Controller",
    };
    EXPECT_EQ(listing, expected);
    // Off: nothing is written.
    ::Tarnwick::Tarnwick::setDebugSink(nullptr);
    // Drops the lines of the first fixture, so that any line found afterwards must come from the
    // second.
    listing.clear();
    make("Quiet", rgb());
    EXPECT_TRUE(listing.empty());
}
