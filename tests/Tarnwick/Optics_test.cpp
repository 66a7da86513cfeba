/*
 * Drives gobo, iris, prism and shutter controllers over small fixtures built from preset XML and
 * checks the DMX bytes that come out. The tests describe presets as P values, withPresets turns
 * them into channel XML, and make builds the fixture from the resulting library. A controller call
 * then moves the channels, and value reads them back, except in the coarse-half test, which reads
 * DMXTimer. Speeds and positions go in as 16-bit numbers, with 65025 (255 × 255) as full scale.
 * Two tests also go through the default manager of a kind, which must reach the controllers of the
 * fixture just made.
 */
#include <gtest/gtest.h>

#include <functional>

#include "FixtureTestSupport.h"
#include "Tarnwick/DMXTimer.h"
#include "Tarnwick/GoboController.h"
#include "Tarnwick/GoboManager.h"
#include "Tarnwick/IrisController.h"
#include "Tarnwick/PrismController.h"
#include "Tarnwick/PrismManager.h"
#include "Tarnwick/ShutterController.h"

using namespace Tarnwick;
using namespace TarnwickTest;
using CT = ControllerType;

namespace {

// The tests fill this by position, so the order of the fields matters. In P{14, 50, 60, false,
// false, false, false, true} the last value sets random; with one false fewer it would set
// isDefault instead.
struct P {
    int type, start, end;
    bool effect = false, inverted = false, selfRotary = false, isDefault = false, random = false;
    int dflt = 0, prism = 0;
};

// Inversion has no attribute of its own: an inverted preset is written with a minimum of 1 above a
// maximum of 0, while the others get 0 for both.
std::string presetXml(const P& p) {
    auto n = [](int v) { return std::to_string(v); };
    auto flag = [](bool b) { return b ? "1" : "0"; };
    return "<FYXPRESET FYXPRESETTYPE=\"" + n(p.type) + "\" FYXPRESETDMXSTART=\"" + n(p.start) +
           "\" FYXPRESETDMXEND=\"" + n(p.end) + "\" FYXPRESETEFFECTTYPE=\"" + flag(p.effect) +
           "\" FYXPRESETPARAMMIN=\"" + (p.inverted ? "1" : "0") + "\" FYXPRESETPARAMMAX=\"0\"" +
           " FYXPRESETSELFROTARY=\"" + flag(p.selfRotary) + "\" FYXPRESETDEFAULTPRESET=\"" +
           flag(p.isDefault) + "\" FYXPRESETRANDOM=\"" + flag(p.random) +
           "\" FYXPRESETDMXDEFAULT=\"" + n(p.dflt) + "\" FYXPRESETPRISMTYPE=\"" + n(p.prism) +
           "\"/>";
}

// The presets keep the order of the list, which counts where a controller takes the first suitable
// one. The attributes go on the channel itself and are how MSB or LSB marks it as half of a 16-bit
// pair.
std::string withPresets(int type, const std::string& name, std::initializer_list<P> list,
                        const std::string& attributes = "") {
    std::string inner;
    for (const auto& p : list) inner += presetXml(p);
    return channel(type, name, presets(inner), attributes);
}

const std::string MSB = "FYXCHANNELMSB=\"1\"", LSB = "FYXCHANNELLSB=\"1\"";

// The channel index counts from 0 in the order the library lists the channels, whatever their
// type.
int64_t value(const Fixture::Ref& fixture, size_t channel) {
    return fixture->getListChannel()[channel]->getValue();
}

}  // namespace

using Optics = FixtureTest;

TEST_F(Optics, GoboRotationMapsSpeedsIntoTheRotationPresets) {
    // Both presets have type 8; the effect flag alone tells the left-turning one from the
    // right-turning one.
    const P left{8, 128, 190, true}, right{8, 0, 100, false};
    auto fixture = make("g", library({{withPresets(9, "Rot", {left, right}),
                                       withPresets(9, "Coarse", {P{8, 0, 255, true}}, MSB),
                                       withPresets(9, "Fine", {P{8, 0, 255, true}}, LSB)}}));
    auto gobos = fixture->getControllers<GoboController>(CT::CONTROLLER_GOBO_ROT());
    ASSERT_EQ(gobos.size(), 1u);
    auto gobo = gobos[0];
    gobo->leftRotation(0x8000, 0, 255);
    EXPECT_EQ(value(fixture, 0), 159);  // 128 + 129 × 62 / 255
    EXPECT_EQ(gobo->getValueController(), 0x8000);
    // By the same sum as for the left turn, 129 × 100 / 255 = 50.6, and the fraction is dropped.
    gobo->rightRotation(0x8000, 0, 255);
    EXPECT_EQ(value(fixture, 0), 50);
    EXPECT_EQ(value(fixture, 1), 0);  // the first binding ends the pass of a plain channel

    auto pair = make("pair", library({{withPresets(9, "Coarse", {P{8, 0, 255, true}}, MSB),
                                       withPresets(9, "Fine", {P{8, 0, 255, true}}, LSB)}}));
    auto pairGobo = pair->getControllers<GoboController>(CT::CONTROLLER_GOBO_ROT())[0];
    // The two halves move by one in opposite directions: the high byte 1 is written as 2 and the
    // low byte 2 as 1.
    pairGobo->leftRotation(0x0102, 0, 255);
    EXPECT_EQ(value(pair, 0), 2);
    EXPECT_EQ(value(pair, 1), 1);
    struct Case {
        int64_t speed, coarse, fine;
    };
    // A fine byte of 0 would give −1 and a coarse byte of 255 would give 256:
    // both stay inside the preset's range.
    const Case cases[] = {{0x0100, 2, 0}, {0xFF05, 255, 4}};
    for (const auto& c : cases) {
        pairGobo->leftRotation(c.speed, 0, 255);
        EXPECT_EQ(value(pair, 0), c.coarse) << c.speed;
        EXPECT_EQ(value(pair, 1), c.fine) << c.speed;
    }
    pairGobo->setMaxValue(0);  // an empty range of bounds writes the preset start
    pairGobo->leftRotation(0x8000, 0, 255);
    EXPECT_EQ(value(pair, 0), 0);
}

TEST_F(Optics, GoboStopsAndPresetValues) {
    // The type 40 preset covers 0 to 9 and has 5 as its default, so a stop that sent the start of
    // the range would show up as 0.
    auto fixture = make("g", library({{withPresets(9, "Rot",
                                                   {P{8, 10, 99, true}, P{40, 0, 9, false, false,
                                                                          false, false, false, 5}}),
                                       withPresets(8, "Wheel", {P{7, 0, 255}})}}));
    auto rot = fixture->getControllers<GoboController>(CT::CONTROLLER_GOBO_ROT())[0];
    rot->leftRotation(65025, 0, 255);
    EXPECT_EQ(value(fixture, 0), 99);
    rot->noRotation();
    EXPECT_EQ(value(fixture, 0), 5);  // the rotation-off preset's default
    auto wheel = fixture->getControllers<GoboController>(CT::CONTROLLER_GOBO())[0];
    // Empties the recorder, so that what the next take returns can only come from noRotation. The
    // channel stays at 0, yet something must still be sent.
    recorder->take();
    wheel->noRotation();  // a plain gobo wheel has nothing to stop
    EXPECT_EQ(value(fixture, 1), 0);
    EXPECT_FALSE(recorder->take().empty());
    auto bound = wheel->getListPreset()[0];
    // The high byte 128 is written as 129. For 65535 the same step would give 256, so the result
    // is held at 255.
    wheel->setValue(bound, 0x8000, true);
    EXPECT_EQ(value(fixture, 1), 129);
    wheel->setValue(bound, 65535, true);
    EXPECT_EQ(value(fixture, 1), 255);
    auto manager =
        GenericManager::getDefaultManager<GoboManager>(ManagerType::MANAGER_GOBO_ROT_CHANNELS);
    ASSERT_TRUE(manager);
    // The check is on the speed the controller keeps, not on the channel: the fixture has no type
    // 8 preset without the effect flag for a right turn.
    manager->rightRotation(0, 0, 255);
    EXPECT_EQ(rot->getValueController(), 0);
}

// A 16-bit pair whose fine half has no presets: the coarse half gets the byte a plain channel
// gets from its first suitable preset, not that of a second preset of the same channel.
TEST_F(Optics, CoarseHalfWithAPresetlessFineHalfTakesItsFirstPresetOnly) {
    struct Case {
        const char* what;
        int channelType;
        // The array behind each list lives as long as the cases array only because the lists are
        // initialised in place there. A Case built in a function and returned would be left with a
        // dangling list.
        std::initializer_list<P> list;
        std::function<void(const Fixture::Ref&)> act;
    };
    // In each case the second preset lies in a range apart from the first, so using it by mistake
    // changes the byte. The gobo stop, for example, would send 15 instead of 5.
    const Case cases[] = {
        {"iris open",
         13,
         {P{12, 0, 127}, P{13, 200, 210}},
         [](const Fixture::Ref& f) {
             f->getControllers<IrisController>(CT::CONTROLLER_IRIS_CHANNELS())[0]->open(0x8000,
                                                                                        true);
         }},
        {"gobo turn",
         9,
         {P{8, 0, 99, true}, P{8, 150, 200, true}},
         [](const Fixture::Ref& f) {
             f->getControllers<GoboController>(CT::CONTROLLER_GOBO_ROT())[0]->leftRotation(0x8000,
                                                                                           0, 255);
         }},
        {"gobo stop",
         9,
         {P{40, 0, 9, false, false, false, false, false, 5},
          P{40, 10, 19, false, false, false, false, false, 15}},
         [](const Fixture::Ref& f) {
             f->getControllers<GoboController>(CT::CONTROLLER_GOBO_ROT())[0]->noRotation();
         }},
        {"prism turn",
         20,
         {P{32, 0, 99, true}, P{32, 150, 200, true}},
         [](const Fixture::Ref& f) {
             f->getControllers<PrismController>(CT::CONTROLLER_PRISM_ROT())[0]->leftRotation(
                 0x8000, 0, 255);
         }},
        {"strobe",
         15,
         {P{21, 16, 131}, P{21, 200, 250}},
         [](const Fixture::Ref& f) {
             f->getControllers<ShutterController>(CT::CONTROLLER_SHUTTER_CHANNELS())[0]->strobe(
                 0x8000, true);
         }},
    };
    for (const auto& c : cases) {
        clean();
        // Both fixtures get the same presets and the same call. The addresses 0 and 10 keep their
        // bytes apart, so that both can be read afterwards.
        auto plain = make("plain", library({{withPresets(c.channelType, "Coarse", c.list)}}), 0, 0);
        auto pair = make("pair",
                         library({{withPresets(c.channelType, "Coarse", c.list, MSB),
                                   channel(c.channelType, "Fine", presets(""), LSB)}}),
                         0, 10);
        c.act(plain);
        c.act(pair);
        const auto alone = DMXTimer::getValue(0, 0), coarse = DMXTimer::getValue(0, 10);
        ASSERT_TRUE(alone && coarse) << c.what;
        // Without this, two fixtures that both wrote 0 would count as agreeing.
        EXPECT_NE(*alone, 0) << c.what;
        EXPECT_EQ(*coarse, *alone) << c.what;
    }
}

TEST_F(Optics, IrisOpensClosesAndPulses) {
    auto fixture =
        make("i", library({{withPresets(13, "Iris",
                                        {P{12, 0, 255}, P{14, 10, 20}, P{14, 30, 40, true},
                                         P{14, 50, 60, false, false, false, false, true}}),
                            withPresets(13, "Small", {P{12, 0, 127}})}}));
    auto iris = fixture->getControllers<IrisController>(CT::CONTROLLER_IRIS_CHANNELS())[0];
    iris->open(0x8000, true);
    EXPECT_EQ(value(fixture, 0), 128);
    iris->close(true);
    EXPECT_EQ(value(fixture, 0), 0);
    iris->pulseOpen(65025, true);
    EXPECT_EQ(value(fixture, 0), 20);
    iris->pulseClose(0, true);
    EXPECT_EQ(value(fixture, 0), 30);
    iris->pulseRandom(0x8000, true);
    EXPECT_EQ(value(fixture, 0), 55);                           // 50 + 128 × 10 / 255 = 55.02
    auto small = iris->getListPreset()[1];                      // the small iris: 0..127
    // Both results lie just under a half, so they must go down; rounding up would give 1 and 2.
    EXPECT_EQ(iris->calculateValueOn16Bits(small, 0x0100), 0);  // 0.498
    EXPECT_EQ(iris->calculateValueOn16Bits(small, 0x0300), 1);  // 1.494
    EXPECT_EQ(iris->calculateValueOn16Bits(small, 0xFF00), 127);
}

TEST_F(Optics, PrismRotationFollowsThePrismNowSelected) {
    // Prisms 2 and 3 each have a fixed range and a turning one, told apart by the effect and
    // selfRotary flags; prism 4 has only a fixed range. The ranges don't overlap, so the channel's
    // value alone tells which prism is in.
    const P fixed3{31, 0, 49, false, false, false, true, false, 20, 2};
    const P turning3{31, 50, 99, true, false, true, false, false, 0, 2};
    const P fixed4{31, 100, 149, false, false, false, false, false, 120, 3};
    const P turning4{31, 150, 199, true, false, true, false, false, 0, 3};
    const P other{31, 200, 249, false, false, false, false, false, 0, 4};
    auto fixture = make(
        "p", library({{withPresets(19, "Prism", {fixed3, turning3, fixed4, turning4, other})}}));
    auto prism = fixture->getControllers<PrismController>(CT::CONTROLLER_PRISM())[0];
    auto ch = fixture->getListChannel()[0];
    EXPECT_EQ(ch->getValue(), 20);  // the default preset, sent while building
    // The channel stands at 20, in the fixed range of prism 2, so the turn goes to 50..99: 50 +
    // 128 × 49 / 255 is about 74.6, which comes out as 75.
    prism->leftRotation(0x8000, 0, 255);
    EXPECT_EQ(ch->getValue(), 75);  // the turning variant of the same prism
    // Moves the channel into the fixed range of prism 3 without using the controller. The next
    // turn must follow the channel and land in 150..199.
    ch->setValue(120, true, false);
    prism->leftRotation(0x8000, 0, 255);
    EXPECT_EQ(ch->getValue(), 175);
    // The stop goes to the start of the fixed range, 100, and not to that preset's default of 120.
    prism->noRotation();
    EXPECT_EQ(ch->getValue(), 100);  // back to the fixed variant
    ch->setValue(220, true, false);
    prism->leftRotation(0x8000, 0, 255);
    EXPECT_EQ(ch->getValue(), 220);  // no turning variant of that prism
    prism->setPrism(FYXPrismType::PRISM_8F);
    // Keeps what setPrism gave from 220. The channel is put back to 220 first, so noPrism starts
    // from the same place and must end at the same value.
    int64_t set = ch->getValue();
    ch->setValue(220, true, false);
    auto manager =
        GenericManager::getDefaultManager<PrismManager>(ManagerType::MANAGER_PRISM_CHANNELS);
    ASSERT_TRUE(manager);
    manager->noPrism();
    EXPECT_EQ(ch->getValue(), set);  // the prism type selects nothing
}
