/*
 * Checks how dimmer levels and strobe speeds become DMX channel values, and how software strobes
 * flash fixtures as ticks arrive. The usual path is to build a library from channel and preset
 * strings, make a fixture from it, drive a controller directly or through its default manager, and
 * read the channels back. A strobe is armed first and then advanced by ticks, so the order of
 * those calls decides the expected sequence. The managers' strobe flags are static, and the DMX
 * clock is shared as well. The last test runs that clock on its own thread beside commands from
 * the test thread.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <thread>

#include "FixtureTestSupport.h"
#include "Tarnwick/ColorController.h"
#include "Tarnwick/DimmerController.h"
#include "Tarnwick/DimmerManager.h"
#include "Tarnwick/ShutterController.h"
#include "Tarnwick/ShutterManager.h"
#include "Tarnwick/VirtualDimmerController.h"
#include "Tarnwick/VirtualShutterController.h"

using namespace Tarnwick;
using namespace TarnwickTest;
using CT = ControllerType;

namespace {

// Builds one preset element as text. An inverted range keeps start below end and is marked only by
// a parameter minimum of 1 over a maximum of 0; an ordinary range has 0 for both. The dflt value
// is the DMX value stored in the preset, while isDefault marks the preset itself as the default
// one, so the two can be set independently.
std::string rangePreset(int type, int start, int end, bool inverted = false, bool isDefault = false,
                        int dflt = 0) {
    return "<FYXPRESET FYXPRESETTYPE=\"" + std::to_string(type) + "\" FYXPRESETDMXSTART=\"" +
           std::to_string(start) + "\" FYXPRESETDMXEND=\"" + std::to_string(end) +
           "\" FYXPRESETDMXDEFAULT=\"" + std::to_string(dflt) + "\" FYXPRESETPARAMMIN=\"" +
           (inverted ? "1" : "0") + "\" FYXPRESETPARAMMAX=\"0\" FYXPRESETDEFAULTPRESET=\"" +
           (isDefault ? "1" : "0") + "\"/>";
}

// Extra channel attributes that mark the coarse and fine halves of a 16-bit pair. Channels given
// neither are treated as 8-bit.
const std::string MSB = "FYXCHANNELMSB=\"1\"", LSB = "FYXCHANNELLSB=\"1\"";

// Reads by position in the fixture's channel list, not by DMX slot, and without a bounds check, so
// the index must exist. The result stays 64 bits wide because a channel can hold values far
// outside 0 to 255, as the 32-bit range test shows.
int64_t value(const Fixture::Ref& fixture, size_t channel) {
    return fixture->getListChannel()[channel]->getValue();
}

}  // namespace

using Dimmers = FixtureTest;

// One level reaches four kinds of channel in a single call. The high byte drives the 8-bit, coarse
// and inverted channels, and the low byte drives the fine one. Each byte is scaled by the
// controller's maximum over the preset's range.
TEST_F(Dimmers, LevelsMapIntoTheDimmerPresets) {
    auto lib = library({{channel(7, "D8", presets(rangePreset(4, 0, 255))),
                         channel(7, "Coarse", presets(rangePreset(4, 0, 255)), MSB),
                         channel(7, "Fine", presets(rangePreset(4, 0, 255)), LSB),
                         channel(7, "Down", presets(rangePreset(4, 0, 255, true)))}});
    auto fixture = make("dim", lib);
    auto dimmer = fixture->getControllers<DimmerController>(CT::CONTROLLER_DIMMER_CHANNELS())[0];
    EXPECT_EQ(dimmer->getMaxValue(), 254);
    struct Case {
        int64_t max, level;
        std::vector<int64_t> written;  // D8, coarse, fine, inverted
    };
    // 65025 is 0xFE01, so its bytes are 254 and 1. With a maximum of 255 they pass unchanged and
    // the inverted channel gets 255 - 254 = 1. With a maximum of 254 the high byte becomes 254 ×
    // 255 / 254 = 255, which is how the top level reaches full output, and the inverted channel
    // drops to 0.
    const Case cases[] = {
        {255, 0x8000, {128, 128, 0, 127}},
        {255, 0, {0, 0, 0, 255}},
        {255, 65025, {254, 254, 1, 1}},
        {255, 65280, {255, 255, 0, 0}},
        // With the fixture's maximum of 254, 65280 would reach 256: held at the preset end.
        {254, 65280, {255, 255, 0, 0}},
        {254, 65025, {255, 255, 1, 0}},
        // An empty range of levels writes the preset start.
        {0, 65025, {0, 0, 0, 255}},
    };
    for (const auto& c : cases) {
        // The maximum has to be set before the level, since it is the divisor used when the level
        // is mapped to the presets.
        dimmer->setMaxValue(c.max);
        dimmer->setDimmer(c.level, true, false);
        std::vector<int64_t> got;
        for (size_t i = 0; i < 4; ++i) got.push_back(value(fixture, i));
        EXPECT_EQ(got, c.written) << c.max << " " << c.level;
    }
    EXPECT_EQ(dimmer->getDimmer(), 65025);  // the level is not stored
    // Empties the recorder of output from the cases above, so that the next check sees only what
    // the call with a false second argument sends: nothing.
    recorder->take();
    dimmer->setDimmer(0x8000, false, false);
    EXPECT_TRUE(recorder->take().empty());
}

// The generic 16-bit dimmer's fine channel carries no preset, and a plain dimmer channel may
// carry none: each takes its byte over the whole range.
TEST_F(Dimmers, ChannelsWithoutDimmerPresetsTakeTheirByte) {
    auto fixture = make("dim", library({{channel(7, "Coarse", presets(rangePreset(4, 0, 255)), MSB),
                                         channel(7, "Fine", "", LSB), channel(7, "Plain")}}));
    auto dimmers = fixture->getControllers<DimmerController>(CT::CONTROLLER_DIMMER_CHANNELS());
    ASSERT_EQ(dimmers.size(), 1u);
    struct Case {
        int64_t level;
        std::vector<int64_t> written;  // coarse, fine, plain
    };
    // The maximum is left at the fixture's 254 here, so bytes are stretched slightly. In 0x12FE
    // the high byte 18 gives 18 × 255 / 254, cut to 18, while the low byte 254 gives 255. The
    // plain channel follows the high byte, like the coarse one.
    const Case cases[] = {
        {0, {0, 0, 0}}, {0x8080, {128, 128, 128}}, {0x12FE, {18, 255, 18}}, {65025, {255, 1, 255}}};
    for (const auto& c : cases) {
        dimmers[0]->setDimmer(c.level, true, false);
        std::vector<int64_t> got;
        // Reads the slots held by the clock rather than the channel objects, so this also covers
        // the step from channel to output. The fixture sits at the start of universe 0, which
        // makes slots 0 to 2 its three channels.
        for (int64_t slot = 0; slot < 3; ++slot) got.push_back(*DMXTimer::getValue(0, slot));
        EXPECT_EQ(got, c.written) << c.level;
    }
}

// A library file's range past 32 bits is held there, so the scaling of a byte over it cannot
// overflow; the slot values it gives are dropped by the clock.
TEST_F(Dimmers, ALibrarysRangePast32BitsScalesWithoutOverflow) {
    auto lib = library({{channel(7, "D",
                                 presets("<FYXPRESET FYXPRESETTYPE=\"4\" "
                                         "FYXPRESETDMXSTART=\"-9223372036854775807\" "
                                         "FYXPRESETDMXEND=\"99999999999\"/>"))}});
    auto fixture = make("dim", lib);
    const auto& preset = fixture->getListChannel()[0]->getPresets()[0]->getFyxPreset();
    EXPECT_EQ(preset->getDMXStart(), INT32_MIN);
    EXPECT_EQ(preset->getDMXEnd(), INT32_MAX);
    auto dimmer = fixture->getControllers<DimmerController>(CT::CONTROLLER_DIMMER_CHANNELS())[0];
    // With a maximum of 254, the high byte of 65025 is the full scale and lands exactly on the
    // range's end, and level 0 lands on its start. Both ends are tried because the span between
    // them is itself wider than a signed 32-bit integer can hold.
    dimmer->setDimmer(65025, true, false);
    EXPECT_EQ(value(fixture, 0), INT32_MAX);
    dimmer->setDimmer(0, true, false);
    EXPECT_EQ(value(fixture, 0), INT32_MIN);
    // The channel holds INT32_MIN at this point, yet the slot still reads 0, because values that
    // do not fit a slot never reach the output.
    EXPECT_EQ(DMXTimer::getValue(0, 0), 0);
}

TEST_F(Dimmers, AVirtualDimmerScalesItsColourController) {
    auto fixture = make("rgb", rgb());
    auto color = fixture->getControllers<ColorController>(CT::CONTROLLER_COLOR_CHANNELS())[0];
    auto dimmer =
        fixture->getControllers<VirtualDimmerController>(CT::CONTROLLER_DIMMER_CHANNELS())[0];
    EXPECT_EQ(dimmer->getMaxValue(), 254);
    EXPECT_TRUE(dimmer->getIsLEDLampType());
    color->setRGB(255, 255, 0, false);
    // 32512 is just under half of 65025, so 255 × 32512 / 65025 is 127.5 less a fraction and is
    // cut to 127. Red and green shrink alike, which keeps the hue.
    dimmer->setDimmer(32512, true, false);
    EXPECT_EQ(value(fixture, 0), 127);
    EXPECT_EQ(value(fixture, 1), 127);
    EXPECT_EQ(dimmer->getDimmer(), 65025);  // the colour controller's stored level
    EXPECT_EQ(dimmer->getValueController(), 32512);
    // Unlike setDimmer, this call also replaces the stored level, so getDimmer and the colour
    // controller both report 0 afterwards.
    dimmer->setVirtualDimmerValue(0, true);
    EXPECT_EQ(value(fixture, 0), 0);
    EXPECT_EQ(dimmer->getDimmer(), 0);
    EXPECT_EQ(color->getValueController(), 0);
}

TEST_F(Dimmers, TheSoftwareStrobeFlashesLedFixturesOnTicks) {
    auto fixture = make("rgb", rgb());
    auto color = fixture->getControllers<ColorController>(CT::CONTROLLER_COLOR_CHANNELS())[0];
    auto manager =
        GenericManager::getDefaultManager<DimmerManager>(ManagerType::MANAGER_DIMMER_CHANNELS);
    ASSERT_TRUE(manager);
    color->setRGB(255, 0, 0, false);
    struct Case {
        int64_t speed;
        std::vector<int64_t> red;  // after each tick
    };
    // At speed 0 the first flash comes on the seventeenth tick, after sixteen dark ones. It then
    // lasts two ticks, the same as at the fastest speed: speed changes the dark gap, not the
    // length of the flash.
    std::vector<int64_t> slow(16, 0);
    slow.insert(slow.end(), {255, 255, 0});
    const Case cases[] = {{65025, {255, 255, 0, 255, 255, 0}}, {0, slow}};
    for (const auto& c : cases) {
        // Closing first gives each case a dark start, so any red seen later comes from a tick of
        // the strobe and not from the colour set above or the case before.
        manager->close(true);
        EXPECT_EQ(value(fixture, 0), 0);
        manager->strobe(c.speed, 0, 65025, true);
        EXPECT_TRUE(DimmerManager::strobeOn);
        std::vector<int64_t> seen;
        for (size_t tick = 0; tick < c.red.size(); ++tick) {
            manager->onTimerTick(40);
            seen.push_back(value(fixture, 0));
        }
        EXPECT_EQ(seen, c.red) << c.speed;
    }
    // A level set while strobing waits for the next flash; open brings it back.
    auto dimmer =
        fixture->getControllers<VirtualDimmerController>(CT::CONTROLLER_DIMMER_CHANNELS())[0];
    // The slow case ended on a dark tick, so red is 0 here. The new level is kept for later, and
    // open then shows it as 127 instead of the earlier full red.
    dimmer->setVirtualDimmerValue(32512, true);
    EXPECT_EQ(value(fixture, 0), 0);
    manager->open(true);
    EXPECT_FALSE(DimmerManager::strobeOn);
    EXPECT_EQ(value(fixture, 0), 127);
    manager->onTimerTick(40);
    EXPECT_EQ(value(fixture, 0), 127);
}

TEST_F(Dimmers, OnlyLedFixturesWithoutShuttersStrobe) {
    auto lamp =
        make("lamp", library({{channel(25, "R"), channel(26, "G"), channel(27, "B")}}, "Halogen"));
    // Beam 1 has both a colour and a shutter channel, beam 2 only a colour, and the single virtual
    // dimmer found belongs to beam 2. The fixture is still passed over by the manager's strobe,
    // although that beam has no shutter of its own.
    auto beams2 =
        make("beams", library({{channel(25, "R1", beams({1})), channel(15, "S1", beams({1})),
                                channel(25, "R2", beams({2}))}}));
    auto lampDimmer =
        lamp->getControllers<VirtualDimmerController>(CT::CONTROLLER_DIMMER_CHANNELS())[0];
    auto beamDimmers =
        beams2->getControllers<VirtualDimmerController>(CT::CONTROLLER_DIMMER_CHANNELS());
    ASSERT_EQ(beamDimmers.size(), 1u);
    EXPECT_EQ(beamDimmers[0]->getBeam(), 2);
    auto manager =
        GenericManager::getDefaultManager<DimmerManager>(ManagerType::MANAGER_DIMMER_CHANNELS);
    manager->strobe(65025, 0, 65025, true);
    // The lamp does take the new speed, which shows as a changed interval. What it lacks is the
    // flashing itself: its tick count stays at 0 below, however many ticks the manager receives.
    EXPECT_EQ(lampDimmer->getStrobe().getCurrentFlashInterval(), 60.0);
    EXPECT_EQ(beamDimmers[0]->getStrobe().getCurrentFlashInterval(), 80.0);  // skipped
    lamp->getControllers<ColorController>(CT::CONTROLLER_COLOR_CHANNELS())[0]->setRGB(0, 255, 0,
                                                                                      false);
    for (int tick = 0; tick < 6; ++tick) manager->onTimerTick(40);
    EXPECT_EQ(lampDimmer->getStrobe().getTimerTickCount(), 0);  // a lamp never flashes
    lampDimmer->setVirtualDimmerValue(0, true);                 // applied at once
    EXPECT_EQ(value(lamp, 1), 0);
}

using Shutters = FixtureTest;

// A speed's high byte plus one is scaled over the preset's 115 steps, and the fixture's default
// bounds of 1 to 256 match that added one. Speeds below 0 or above the top end up at the ends of
// the range instead of outside it.
TEST_F(Shutters, StrobeSpeedsMapIntoTheStrobePresetRange) {
    auto fixture =
        make("s", library({{channel(15, "Up", presets(rangePreset(21, 16, 131))),
                            channel(15, "Down", presets(rangePreset(21, 16, 131, true)))}}));
    auto shutter = fixture->getControllers<ShutterController>(CT::CONTROLLER_SHUTTER_CHANNELS())[0];
    EXPECT_EQ(shutter->getMinValue(), 1);
    EXPECT_EQ(shutter->getMaxValue(), 256);
    struct Case {
        int64_t min, max, speed, up;
    };
    // The first strobe binding of an 8-bit channel ends the pass: only "Up" is written.
    const Case cases[] = {
        {0, 255, 0, 16},
        {0, 255, 65025, 131},
        {0, 255, -5, 16},
        {0, 255, 70000, 131},
        {0, 255, 32768, 74},  // 16 + 129 × 115 / 255
        // The fixture's bounds: speeds from 65280 give 256 steps, held at the preset end.
        {1, 256, 65280, 131},
        {5, 5, 9999, 16},  // an empty range writes the preset start
    };
    for (const auto& c : cases) {
        shutter->setMinValue(c.min);
        shutter->setMaxValue(c.max);
        shutter->strobe(c.speed);
        EXPECT_EQ(value(fixture, 0), c.up) << c.speed;
    }
    // Had the second channel been written, it would hold something between 16 and 131, so 0 proves
    // that the pass stopped at the first binding.
    EXPECT_EQ(value(fixture, 1), 0);

    // Upside down: the fastest speed writes the start.
    auto down =
        make("d", library({{channel(15, "Down", presets(rangePreset(21, 16, 131, true)))}}));
    auto downShutter =
        down->getControllers<ShutterController>(CT::CONTROLLER_SHUTTER_CHANNELS())[0];
    downShutter->setMinValue(0);
    downShutter->setMaxValue(255);
    downShutter->strobe(65025);
    EXPECT_EQ(value(down, 0), 16);
    downShutter->strobe(0);
    EXPECT_EQ(value(down, 0), 131);
}

// Neither half ends the pass here, unlike an 8-bit strobe channel. Two different speeds are sent
// so that a fine byte left over from the first would show up on the second.
TEST_F(Shutters, ASixteenBitStrobeWritesBothHalvesEveryTime) {
    auto fixture = make("s16", library({{channel(15, "C", presets(rangePreset(21, 0, 255)), MSB),
                                         channel(15, "F", presets(rangePreset(21, 0, 255)), LSB),
                                         channel(15, "Flash", presets(rangePreset(22, 0, 255)))}}));
    auto shutter = fixture->getControllers<ShutterController>(CT::CONTROLLER_SHUTTER_CHANNELS())[0];
    shutter->setMinValue(0);
    shutter->setMaxValue(255);
    for (int64_t speed : {int64_t{0x1234}, int64_t{0x4321}}) {
        shutter->strobe(speed);
        // The added one goes to the coarse half only. 0x1234 gives 0x12 + 1 = 19 and 0x34 = 52;
        // 0x4321 gives 68 and 33. Bounds of 0 and 255 over a preset of 0 to 255 keep the scaling
        // from changing these numbers.
        EXPECT_EQ(value(fixture, 0), ((speed >> 8) & 255) + 1);
        EXPECT_EQ(value(fixture, 1), speed & 255);
    }
    shutter->flashStrobe(65025);
    EXPECT_EQ(value(fixture, 2), 255);
}

TEST_F(Shutters, OpenPrefersTheOpenPresetAndCloseAppliesClosedOnes) {
    struct Case {
        std::string presets;
        int64_t opened;
    };
    // The expected number is the DMX default stored in the chosen preset, not its start: 15 from
    // the range 10 to 19, and 35 from 30 to 39. In the first two cases the competing preset is
    // flagged as default and holds 5, so a result of 5 would mean that the flag had won.
    const Case cases[] = {
        {rangePreset(20, 0, 9, false, true, 5) + rangePreset(19, 10, 19, false, false, 15), 15},
        {rangePreset(20, 0, 9, false, true, 5) + rangePreset(42, 30, 39, false, false, 35), 35},
        {rangePreset(42, 30, 39, false, false, 35), 35},
    };
    for (const auto& c : cases) {
        clean();
        auto fixture = make("o", library({{channel(15, "S", presets(c.presets))}}));
        auto shutter =
            fixture->getControllers<ShutterController>(CT::CONTROLLER_SHUTTER_CHANNELS())[0];
        shutter->open();
        EXPECT_EQ(value(fixture, 0), c.opened) << c.presets;
    }
    auto bare = make(
        "b", library({{channel(15, "S", presets(rangePreset(19, 10, 19, false, false, 15)))}}));
    auto shutter = bare->getControllers<ShutterController>(CT::CONTROLLER_SHUTTER_CHANNELS())[0];
    shutter->open();
    // Clears what open sent, so the later check can tell that close pushes output by itself even
    // when it changes no value.
    recorder->take();
    shutter->close();  // no closed preset: unchanged, still pushed
    EXPECT_EQ(value(bare, 0), 15);
    EXPECT_FALSE(recorder->take().empty());
}

TEST_F(Shutters, AVirtualShutterFlashesItsDimmerOnTicks) {
    auto fixture = make("vs", library({{channel(7, "D", presets(rangePreset(4, 0, 255)))}}));
    auto shutter = fixture->getControllers<VirtualShutterController>(
        CT::VIRTUAL_CONTROLLER_SHUTTER_CHANNELS());
    ASSERT_EQ(shutter.size(), 1u);
    auto manager =
        GenericManager::getDefaultManager<ShutterManager>(ManagerType::MANAGER_SHUTTER_CHANNELS);
    ASSERT_TRUE(manager);
    manager->strobe(65025, 0, 65025, true);
    std::vector<int64_t> seen;
    for (int tick = 0; tick < 6; ++tick) {
        manager->onTimerTick(40);
        seen.push_back(value(fixture, 0));
    }
    EXPECT_EQ(seen, (std::vector<int64_t>{255, 255, 0, 255, 255, 0}));
    // The flag comes first and the level second here, the reverse of the virtual dimmer's method
    // of the same name. The sixth tick was a dark one, so the level waits for the seventh, which
    // lights the channel at 128.
    shutter[0]->setVirtualDimmerValue(true, 0x8000);  // kept, not written
    EXPECT_EQ(value(fixture, 0), 0);
    manager->onTimerTick(40);
    EXPECT_EQ(value(fixture, 0), 128);
    manager->open(true);
    EXPECT_FALSE(ShutterManager::strobeOn);
    manager->onTimerTick(40);
    manager->onTimerTick(40);
    EXPECT_EQ(value(fixture, 0), 128);  // ticks no longer flash
}

TEST_F(Shutters, FlashesAndOpeningKeepTheLevelOfAVirtualDimmer) {
    auto fixture = make("rgb", rgb());
    auto color = fixture->getControllers<ColorController>(CT::CONTROLLER_COLOR_CHANNELS())[0];
    auto dimmer =
        fixture->getControllers<VirtualDimmerController>(CT::CONTROLLER_DIMMER_CHANNELS())[0];
    // This shutter is built by hand around the existing virtual dimmer and ticked directly through
    // strobing, so no manager takes part. It works on the same dimmer that scales the colour,
    // which is where a flash-off could overwrite the level.
    VirtualShutterController shutter(fixture, CT::VIRTUAL_CONTROLLER_SHUTTER_CHANNELS(),
                                     FYXChannelType::FYX_VIRTUAL_STROBE(), fixture->getFYXLibrary(),
                                     dimmer);
    color->setRGB(255, 0, 0, false);
    dimmer->setDimmer(65025, true, false);
    shutter.strobe(65025, true);
    std::vector<int64_t> seen;
    for (int tick = 0; tick < 6; ++tick) {
        shutter.strobing(40);
        seen.push_back(value(fixture, 0));
    }
    // The flash-off does not become the level the next flash-on reads.
    EXPECT_EQ(seen, (std::vector<int64_t>{255, 255, 0, 255, 255, 0}));
    // Closing darkens the output but leaves the dimmer's level alone, so open can restore full red
    // without being given a level again.
    shutter.close(true);
    EXPECT_EQ(value(fixture, 0), 0);
    shutter.open(true, false);
    EXPECT_EQ(value(fixture, 0), 255);
}

// Runs both managers' strobes on the clock thread while this thread changes colours, levels and
// speeds on the same controllers. Channel values are not checked, since they depend on how the
// threads interleave; what is checked is that the clock kept ticking meanwhile.
TEST_F(Shutters, ConcurrencyOfClockDrivenStrobesAndCommands) {
    auto fixture = make("rgbd", library({{channel(25, "R"), channel(26, "G"), channel(7, "D")}}));
    // Placed at address 10 in the same universe, clear of the first fixture's three channels, so
    // the two do not write to the same slots.
    auto other = make("rgb", rgb(), 0, 10);
    auto shutters =
        GenericManager::getDefaultManager<ShutterManager>(ManagerType::MANAGER_SHUTTER_CHANNELS);
    auto dimmers =
        GenericManager::getDefaultManager<DimmerManager>(ManagerType::MANAGER_DIMMER_CHANNELS);
    DMXTimer::addDelegate(shutters);
    DMXTimer::addDelegate(dimmers);
    shutters->strobe(65025, 0, 65025, true);
    dimmers->strobe(65025, 0, 65025, true);
    DMXTimer::startThread();
    auto color = other->getControllers<ColorController>(CT::CONTROLLER_COLOR_CHANNELS())[0];
    auto vs = fixture->getControllers<VirtualShutterController>(
        CT::VIRTUAL_CONTROLLER_SHUTTER_CHANNELS())[0];
    auto vd = other->getControllers<VirtualDimmerController>(CT::CONTROLLER_DIMMER_CHANNELS())[0];
    // At least 400 ms of commands, and on until the clock has ticked beside them (bounded).
    const auto start = std::chrono::steady_clock::now();
    // Both limits matter: 400 ms alone could pass with too few ticks on a loaded machine, and
    // waiting for five ticks alone could hang if the clock stalled, hence the cap of 20 seconds.
    const auto busy = [&] {
        const auto spent = std::chrono::steady_clock::now() - start;
        return spent < std::chrono::milliseconds(400) ||
               (DMXTimer::statistics().ticks < 5u && spent < std::chrono::seconds(20));
    };
    for (int round = 0; busy(); ++round) {
        color->setRGB(round % 256, 255, 0, false);
        // The remainder by 65026 keeps levels within 0 to 65025, and the different multipliers
        // make the two dimmers run through different values. Every fiftieth round also restarts
        // the shutter strobe at a new speed while ticks are arriving.
        vs->setVirtualDimmerValue(true, round * 97 % 65026);
        vd->setVirtualDimmerValue(round * 31 % 65026, true);
        if (round % 50 == 0) shutters->strobe(round * 13 % 65026, 0, 65025, true);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    // The clock is stopped before the delegates are removed, so the list is not changed under a
    // running tick and no strobe is still being driven when the fixtures go out of scope.
    DMXTimer::stopThread();
    DMXTimer::removeDelegate(shutters);
    DMXTimer::removeDelegate(dimmers);
    EXPECT_GE(DMXTimer::statistics().ticks, 5u);  // the strobes ran beside the commands
}
