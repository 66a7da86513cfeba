/*
 * Builds fixtures from small channel libraries and follows a controller's level down to channel
 * bytes, presets and the DMX buffer, then checks how managers gather the controllers of several
 * fixtures. A level set on a controller becomes a coarse and a fine byte on its channels; when the
 * fixture is pushed those bytes reach DMXTimer, where getValue reads them back and the recorder
 * lists the changes. Default managers sit in a registry shared by the whole process, so the
 * manager tests count on finding it empty when they begin. The three suites are one fixture class
 * under different names.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "FixtureTestSupport.h"
#include "Tarnwick/ColorManager.h"
#include "Tarnwick/DimmerController.h"
#include "Tarnwick/ExtraColorManager.h"
#include "Tarnwick/FYXChannelType.h"
#include "Tarnwick/FYXPresetType.h"
#include "Tarnwick/GenericController.h"
#include "Tarnwick/GenericManager.h"
#include "Tarnwick/SmokeController.h"
#include "Tarnwick/SmokeManager.h"

using namespace Tarnwick;
using namespace TarnwickTest;

using ControllerBase = FixtureTest;

// A controller built by hand has no channels yet, but it already stands at full level: 65025 is
// 255 * 255, while its minimum and maximum are on the byte scale of 0 to 255.
TEST_F(ControllerBase, ANewControllerTakesItsKindsName) {
    auto fixture = make("F", rgb());
    GenericController zoom(fixture, ControllerType::CONTROLLER_ZOOM_CHANNELS(),
                           FYXChannelType::FYX_CH_ZOOM());
    EXPECT_EQ(zoom.getName(), "Zoom controller");
    EXPECT_EQ(zoom.getBeam(), -1);
    EXPECT_EQ(zoom.getValueController(), 65025);
    EXPECT_EQ(zoom.getMinValue(), 0);
    EXPECT_EQ(zoom.getMaxValue(), 255);
    EXPECT_TRUE(zoom.getChannels().empty());
    EXPECT_TRUE(zoom.getListChannels().empty());
    EXPECT_TRUE(zoom.getChannel(FYXChannelType::FYX_CH_ZOOM()).empty());
    EXPECT_EQ(GenericController::getClassType(), ControllerType::CONTROLLER_NO_TYPE());
    // The manager kind follows from the controller type alone: the virtual dimmer shares the
    // manager of the plain dimmer, and a type without a manager of its own answers
    // MANAGER_NO_TYPE.
    EXPECT_EQ(ControllerType::VIRTUAL_CONTROLLER_DIMMER_CHANNELS()->getManager(),
              ManagerType::MANAGER_DIMMER_CHANNELS);
    EXPECT_EQ(ControllerType::CONTROLLER_BLADE_CHANNELS()->getManager(),
              ManagerType::MANAGER_NO_TYPE);
}

// A name read before a rename stays whole: a reader keeps what it read, and one thread reads
// while another renames (the rename drops the old name).
TEST_F(ControllerBase, ConcurrencyARenameLeavesNamesReadBeforeItWhole) {
    auto fixture = make("F", rgb());
    GenericController zoom(fixture, ControllerType::CONTROLLER_ZOOM_CHANNELS(),
                           FYXChannelType::FYX_CH_ZOOM());
    zoom.setName(std::string(64, 'a'));
    // This is a reference, not a copy, so it still points at the first string after the rename.
    // With 64 letters the text is too long for the in-object storage of the usual standard
    // libraries and lies on the heap, where a sanitizer would notice a read after a free.
    const std::string& held = zoom.getName();
    zoom.setName("renamed");
    EXPECT_EQ(held, std::string(64, 'a'));
    EXPECT_EQ(zoom.getName(), "renamed");

    std::atomic<bool> done{false};
    std::thread renamer([&] {
        // The new names have 32 to 38 letters, so a whole name is either "renamed" or at least 32
        // long. The reader's check rests on that gap.
        for (int i = 0; i < 2000; ++i) zoom.setName(std::string(32 + i % 7, char('b' + i % 3)));
        done = true;
    });
    size_t reads = 0;
    // The second condition forces one read even if the renamer has finished before the loop
    // begins.
    while (!done.load() || reads == 0) {
        const std::string name = zoom.getName();
        EXPECT_TRUE(name == "renamed" || name.size() >= 32u) << name;
        ++reads;
    }
    renamer.join();
}

TEST_F(ControllerBase, LevelsBecomeCoarseAndFineBytes) {
    // A plain channel, then the coarse and fine halves of a 16-bit pair.
    auto lib = library({{channel(14, "Zoom"), channel(14, "Coarse", "", "FYXCHANNELMSB=\"1\""),
                         channel(14, "Fine", "", "FYXCHANNELLSB=\"1\"")}});
    auto fixture = make("F", lib, 0, 20);
    auto zoom = fixture->getControllers(ControllerType::CONTROLLER_ZOOM_CHANNELS());
    // The three channels share one type, so they are gathered under a single controller instead of
    // getting one each.
    ASSERT_EQ(zoom.size(), 1u);
    auto channels = fixture->getListChannel();
    struct Case {
        int64_t level, coarse, fine;
    };
    // The coarse byte is level / 256 + 1, held at 255, and the fine byte is level & 255. For 65025
    // that gives 254 + 1 = 255 and 1; for 255 it gives 0 + 1 = 1 and 255. Level 0 therefore still
    // sends a coarse byte of 1.
    const Case cases[] = {
        {65025, 255, 1},
        {32768, 129, 0},
        {256, 2, 0},
        {255, 1, 255},
        {0, 1, 0},
        // From 65280 up the coarse byte stays at 255 instead of leaving the slot range.
        {65280, 255, 0},
        {65535, 255, 255},
    };
    for (const auto& c : cases) {
        zoom[0]->setValue(c.level);
        EXPECT_EQ(zoom[0]->getValueController(), c.level);
        EXPECT_EQ(channels[0]->getValue(), c.coarse) << c.level;
        // The plain channel and the coarse half take the same byte; the fine half alone gets the
        // low bits.
        EXPECT_EQ(channels[1]->getValue(), c.coarse) << c.level;
        EXPECT_EQ(channels[2]->getValue(), c.fine) << c.level;
        EXPECT_EQ(DMXTimer::getValue(0, 20), c.coarse) << c.level;
        // The fixture starts at slot 20, so its third channel is at 20 + 2 = 22.
        EXPECT_EQ(DMXTimer::getValue(0, 22), c.fine) << c.level;
    }
}

// A coarse half with presets makes the controller; the fine half, without presets, joins it.
TEST_F(ControllerBase, AFineHalfWithoutPresetsTakesTheFineByte) {
    auto fixture =
        make("F",
             library({{channel(14, "Coarse", presets(preset(15, 0, 255, 0)), "FYXCHANNELMSB=\"1\""),
                       channel(14, "Fine", "", "FYXCHANNELLSB=\"1\"")}}),
             0, 40);
    auto zoom = fixture->getControllers(ControllerType::CONTROLLER_ZOOM_CHANNELS());
    ASSERT_EQ(zoom.size(), 1u);
    // 0x8080 gives 128 + 1 = 129 and 128, 0x12FE gives 18 + 1 = 19 and 254, and 65535 gives 255
    // and 255. The coarse side is compared with coarseByte itself, so the formula is pinned by the
    // table in the test before, not here.
    for (int64_t level : {0x8080, 0x12FE, 65535}) {
        zoom[0]->setValue(level);
        EXPECT_EQ(DMXTimer::getValue(0, 40), GenericController::coarseByte(level)) << level;
        EXPECT_EQ(DMXTimer::getValue(0, 41), level & 255) << level;
    }
}

TEST_F(ControllerBase, WithoutUpdateNothingIsSentUntilTheFixtureIsPushed) {
    auto fixture = make("F", library({{channel(14, "Zoom")}}), 1, 3);
    auto zoom = fixture->getControllers(ControllerType::CONTROLLER_ZOOM_CHANNELS())[0];
    // Empties the recorder, so that the takes below show what this test sends and nothing earlier.
    recorder->take();
    // With false the channel takes its byte at once, 32768 / 256 + 1 = 129, but the push to the
    // timer is left to updateFixture. This lets a caller change several levels and send them
    // together.
    zoom->setValue(32768, false);
    EXPECT_EQ(fixture->getListChannel()[0]->getValue(), 129);
    EXPECT_TRUE(recorder->take().empty());
    zoom->updateFixture();
    EXPECT_EQ(recorder->take(), (std::vector<Change>{{1, 3, 129}}));
}

TEST_F(ControllerBase, PresetsWriteTheirOwnDmxValue) {
    auto lib = library({{channel(14, "Zoom", presets(preset(15, 100, 200, 128))),
                         channel(14, "Fine", "", "FYXCHANNELLSB=\"1\"")}});
    auto fixture = make("F", lib);
    auto zooms = fixture->getControllers(ControllerType::CONTROLLER_ZOOM_CHANNELS());
    ASSERT_EQ(zooms.size(), 1u);
    auto zoom = zooms[0];
    // Made from the preset: its library type is the preset type, its channel
    // listed under the channel's type.
    EXPECT_EQ(zoom->getAssociatedType(), FYXPresetType::FYX_PR_ZOOM());
    auto bound = zoom->getListPreset();
    ASSERT_EQ(bound.size(), 1u);
    auto channels = fixture->getListChannel();
    EXPECT_EQ(zoom->getListPresetByChannel(channels[0]), bound);
    // The fine half has no presets of its own, so a lookup by that channel finds none, although it
    // belongs to the same fixture.
    EXPECT_TRUE(zoom->getListPresetByChannel(channels[1]).empty());
    // The level reaches the channel through the preset and is pushed.
    zoom->setValue(65025);
    // The preset covers 100 to 200, yet a level set through it is not squeezed into that range:
    // 65025 arrives as its coarse byte 255.
    EXPECT_EQ(DMXTimer::getValue(0, 0), 255);
    // The preset's value 128 goes out as 128, not as the level's coarse byte 1.
    zoom->applyPreset(bound[0]->getFyxPreset());
    EXPECT_EQ(channels[0]->getValue(), 128);
    EXPECT_EQ(DMXTimer::getValue(0, 0), 128);
    // After a preset is applied the controller's own level follows it, as the DMX value times 255:
    // 128 * 255 = 32640.
    EXPECT_EQ(zoom->getValueController(), 128 * 255);
    // A null preset is accepted and leaves the channel as it was.
    zoom->applyPreset(nullptr);
    EXPECT_EQ(channels[0]->getValue(), 128);
}

TEST_F(ControllerBase, ChannelsAreListedOncePerTypeAndPresetsWithoutChannelAreSkipped) {
    auto fixture = make("F", library({{channel(14, "Zoom")}}));
    auto ch = fixture->getListChannel()[0];
    GenericController c(fixture, ControllerType::CONTROLLER_ZOOM_CHANNELS(),
                        FYXPresetType::FYX_PR_ZOOM());
    // Uniqueness is per type, not per controller. The second call with the same type and channel
    // adds nothing, while the same channel under the focus type is a new entry, so both lists end
    // with two.
    c.addChannel(FYXChannelType::FYX_CH_ZOOM(), ch);
    c.addChannel(FYXChannelType::FYX_CH_ZOOM(), ch);
    c.addChannel(FYXChannelType::FYX_CH_FOCUS(), ch);
    EXPECT_EQ(c.getChannel(FYXChannelType::FYX_CH_ZOOM()).size(), 1u);
    EXPECT_EQ(c.getChannels().size(), 2u);
    EXPECT_EQ(c.getListChannels().size(), 2u);
    // The null channel pointer is the case under test: setValue has to step over such a preset
    // without following the pointer. The channels added by hand above are not written here either,
    // so ch stays at 0.
    auto p = std::make_shared<FYXPreset>(AttributeMap{{"FYXPRESETTYPE", "15"}});
    c.addPreset(FYXPresetType::FYX_PR_ZOOM(), std::make_shared<PresetEquatable>(p, nullptr, 0));
    c.setValue(65025);  // the preset has no channel: nothing happens for it
    EXPECT_EQ(ch->getValue(), 0);
}

using Managers = FixtureTest;

TEST_F(Managers, DefaultManagersAreMadeOnceWithTheirClassAndName) {
    struct Case {
        ManagerType type;
        const char* name;
    };
    const Case cases[] = {
        {ManagerType::MANAGER_ZOOM_CHANNELS, "Default Zoom Manager"},
        {ManagerType::MANAGER_NO_TYPE, "No type"},
        {ManagerType::MANAGER_EXTRA_COLOR_CHANNELS, "Default Extra Color Manager"},
        {ManagerType::MANAGER_PAN_TILT_CHANNELS, "Default Pantilt Manager"},
        {ManagerType::MANAGER_GOBO_WHEEL_ROT_CHANNELS, "Default Gobo Wheel Rot Manager"},
        {ManagerType::MANAGER_ROLLER_CHANNELS, "Default Roller Manager"},
    };
    for (const auto& c : cases) {
        // The first request for a kind makes its manager and the second returns the same object,
        // even for MANAGER_NO_TYPE.
        auto manager = GenericManager::getDefaultManager(c.type);
        ASSERT_TRUE(manager);
        EXPECT_EQ(manager->getName(), c.name);
        EXPECT_EQ(manager->getManagerType(), c.type);
        EXPECT_TRUE(manager->getControllers().empty());
        EXPECT_EQ(GenericManager::getDefaultManager(c.type), manager);
    }
    EXPECT_TRUE(GenericManager::getDefaultManager<BaseManager>(ManagerType::MANAGER_ZOOM_CHANNELS));
    EXPECT_TRUE(GenericManager::getDefaultManager<ExtraColorManager>(
        ManagerType::MANAGER_EXTRA_COLOR_CHANNELS));
    // The template form casts to the class asked for and gives null when the manager is of another
    // class. The manager for this kind exists, as the table shows, but it is not a BaseManager.
    EXPECT_FALSE(GenericManager::getDefaultManager<BaseManager>(ManagerType::MANAGER_NO_TYPE));
    // Six kinds were asked for, so six are registered: repeated requests and the cast that gave
    // null add none.
    EXPECT_EQ(GenericManager::getAllDefaultManager().size(), std::size(cases));
}

TEST_F(Managers, TheStrobeKindHasNoDefaultAndRegistrationsReplace) {
    // Asking for a kind without a default gives null and leaves the registry empty. Such a kind
    // has a manager only once one is registered by hand.
    EXPECT_FALSE(GenericManager::getDefaultManager(ManagerType::MANAGER_STROBE_VIRTUAL_CHANNELS));
    EXPECT_TRUE(GenericManager::getAllDefaultManager().empty());
    auto mine = std::make_shared<BaseManager>("mine", ManagerType::MANAGER_STROBE_VIRTUAL_CHANNELS);
    GenericManager::addGenericManager(ManagerType::MANAGER_STROBE_VIRTUAL_CHANNELS, mine);
    EXPECT_EQ(GenericManager::getDefaultManager(ManagerType::MANAGER_STROBE_VIRTUAL_CHANNELS),
              mine);

    auto color = GenericManager::getDefaultManager(ManagerType::MANAGER_COLOR_CHANNELS);
    auto other = std::make_shared<ColorManager>("other", ManagerType::MANAGER_COLOR_CHANNELS);
    // Registering over an existing default replaces it, and later requests get the new object.
    GenericManager::addGenericManager(ManagerType::MANAGER_COLOR_CHANNELS, other);
    EXPECT_EQ(GenericManager::getDefaultManager(ManagerType::MANAGER_COLOR_CHANNELS), other);
    GenericManager::removeGenericManager(ManagerType::MANAGER_COLOR_CHANNELS);
    // Removing a kind that is no longer registered does nothing. The next request then makes a
    // fresh default.
    GenericManager::removeGenericManager(ManagerType::MANAGER_COLOR_CHANNELS);
    auto fresh =
        GenericManager::getDefaultManager<ColorManager>(ManagerType::MANAGER_COLOR_CHANNELS);
    ASSERT_TRUE(fresh);
    // The variable color still owns the first manager, so its address cannot be reused and the
    // comparison of pointers is meaningful.
    EXPECT_NE(fresh, color);
    EXPECT_EQ(fresh->getName(), "Default Color Manager");
}

TEST_F(Managers, FixturesLeaveEveryManagerWhenDeleted) {
    auto lib = library({{channel(7, "Dim")}});
    // Both fixtures take the default address, so their dimmers write the same slot. That is why
    // the recorder later shows {0, 0, 255} twice.
    auto a = make("A", lib), b = make("B", lib);
    auto dimmers = GenericManager::getDefaultManager(ManagerType::MANAGER_DIMMER_CHANNELS);
    auto aDim = a->getControllers(ControllerType::CONTROLLER_DIMMER_CHANNELS())[0];
    auto bDim = b->getControllers(ControllerType::CONTROLLER_DIMMER_CHANNELS())[0];
    dimmers->addControllers(aDim);  // listed twice
    // addControllers appends without looking for duplicates, which gives the order a, b, a.
    // Building the fixtures has already listed the first two.
    EXPECT_EQ(dimmers->getControllers(), (std::vector<GenericController::Ref>{aDim, bDim, aDim}));
    // Removal has to take out each entry of the fixture, not just the first, so both listings of
    // aDim go.
    GenericManager::removeAllControllersForFixture(a);
    EXPECT_EQ(dimmers->getControllers(), (std::vector<GenericController::Ref>{bDim}));
    // Unlike addControllers, adding by fixture does not list a controller twice: bDim is already
    // there and the size stays 1.
    dimmers->addControllersByFixture(b);
    EXPECT_EQ(dimmers->getControllers().size(), 1u);

    recorder->take();
    // setController replaces the whole list, so aDim is back although its fixture was removed from
    // the managers, and an empty list clears the manager.
    dimmers->setController({aDim, bDim});
    dimmers->setValue(65025);
    EXPECT_EQ(aDim->getValueController(), 65025);
    EXPECT_EQ(recorder->take(), (std::vector<Change>{{0, 0, 255}, {0, 0, 255}}));
    dimmers->setController({});
    EXPECT_TRUE(dimmers->getControllers().empty());
}

TEST_F(Managers, ConcurrencyOfFirstRequestsMakesOneManagerPerKind) {
    std::vector<std::thread> threads;
    // The vector has its full size before the threads start and each thread writes its own
    // element, so no lock is needed; the joins make the results visible here.
    std::vector<GenericManager::Ref> seen(8);
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&, t] {
            seen[t] = GenericManager::getDefaultManager(ManagerType::MANAGER_IRIS_CHANNELS);
        });
    for (auto& thread : threads) thread.join();
    for (const auto& manager : seen) EXPECT_EQ(manager, seen[0]);
}

using Smoke = FixtureTest;

TEST_F(Smoke, VolumesMapIntoThePresetRangeAndMachinesStartOff) {
    auto lib = library({{channel(24, "Smoke", presets(preset(37, 10, 250, 10, true))),
                         channel(24, "Fix", presets(preset(38, 0, 255, 0))),
                         channel(24, "Other", presets(preset(37, 100, 200, 0, false)))}});
    auto fixture = make("F", lib);
    auto smokes =
        fixture->getControllers<SmokeController>(ControllerType::CONTROLLER_SMOKE_CHANNELS());
    // Three channels with two preset types still give one smoke controller, which drives them
    // together.
    ASSERT_EQ(smokes.size(), 1u);
    auto channels = fixture->getListChannel();
    EXPECT_EQ(channels[0]->getValue(), 10);  // off after the build
    struct Case {
        int64_t volume, smoke, fix, other;
    };
    // The volume is held to 0..255 and then scaled into each preset's range with whole-number
    // division. For 128, the range 10..250 gives 10 + 240 * 128 / 255 = 130 and 100..200 gives 100
    // + 50 = 150. A volume of 300 counts as 255 and -1 as 0, which give the ends of each range.
    const Case cases[] = {{128, 130, 128, 150}, {300, 250, 255, 200}, {-1, 10, 0, 100}};
    for (const auto& c : cases) {
        smokes[0]->smokeVolume(c.volume, true);
        EXPECT_EQ(channels[0]->getValue(), c.smoke) << c.volume;
        EXPECT_EQ(channels[1]->getValue(), c.fix) << c.volume;
        EXPECT_EQ(channels[2]->getValue(), c.other) << c.volume;
    }
    smokes[0]->smokeVolume(200, true);
    smokes[0]->smokeOff(true);  // only default smoke presets go back to their start
    EXPECT_EQ(channels[0]->getValue(), 10);
    // This preset is not marked as default, so it keeps the volume of 200: 100 + 78 = 178.
    EXPECT_EQ(channels[2]->getValue(), 100 + 100 * 200 / 255);
    EXPECT_EQ(DMXTimer::getValue(0, 0), 10);

    auto manager =
        GenericManager::getDefaultManager<SmokeManager>(ManagerType::MANAGER_SMOKE_CHANNELS);
    ASSERT_TRUE(manager);
    // The manager reaches the same controller without being handed it: building the fixture has
    // listed it there. On means the top of the preset's range, 250, and off means its start, 10.
    manager->smokeOn();
    EXPECT_EQ(channels[0]->getValue(), 250);
    manager->smokeOff();
    EXPECT_EQ(channels[0]->getValue(), 10);
}

TEST_F(Smoke, OnlyAFixedPresetLeavesOffToTheControllersOwnValue) {
    auto fixture = make("F", library({{channel(24, "Fix", presets(preset(38, 20, 40, 0)))}}));
    auto smoke =
        fixture->getControllers<SmokeController>(ControllerType::CONTROLLER_SMOKE_CHANNELS())[0];
    smoke->smokeVolume(255, true);
    EXPECT_EQ(fixture->getListChannel()[0]->getValue(), 40);
    smoke->smokeOff(true);
    // Switching off leaves the channel of a fixed preset at 40, the top of its range 20..40, while
    // the controller's own level drops to 0. The two values may therefore differ after smokeOff.
    EXPECT_EQ(fixture->getListChannel()[0]->getValue(), 40);
    EXPECT_EQ(smoke->getValueController(), 0);
}
