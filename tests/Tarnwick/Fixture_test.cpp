/*
 * Tests the fixture registry and the channels of a fixture against a recorder of the DMX changes
 * sent. New fixtures get an index and join a process-wide list kept in index order, as well as the
 * list of their library. Values set on them go out as universe, slot and value, the slot being the
 * fixture's address plus the channel's position. Taking from the recorder empties it, so each take
 * shows what was sent since the one before. The last test sets values from the timer's ticks and
 * from the caller at the same time.
 */
#include "Tarnwick/Fixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <functional>

#include "FixtureTestSupport.h"
#include "Tarnwick/Channel.h"
#include "Tarnwick/DMXTimer.h"

using namespace Tarnwick;
using namespace TarnwickTest;

namespace {

std::vector<std::string> names(const std::vector<Fixture::Ref>& fixtures) {
    std::vector<std::string> out;
    for (const auto& f : fixtures) out.push_back(f->getName() + std::to_string(f->getIndex()));
    return out;
}

// The address is a position inside the fixture, not a DMX slot: at(2, 255) on a fixture at address
// 10 lands on slot 12.
DMXTripletRef at(int64_t address, int64_t value) {
    return std::make_shared<DMXTriplet>(0, address, value);
}

}  // namespace

using FixtureRegistry = FixtureTest;

TEST_F(FixtureRegistry, IndicesSurviveDeletionAndNewFixturesSortAfterEqualOnes) {
    auto lib = rgb();
    auto a = make("A", lib), b = make("B", lib), c = make("C", lib);
    EXPECT_EQ(names(Fixture::getFixtures()), (std::vector<std::string>{"A0", "B1", "C2"}));
    a->deleteFixture();
    EXPECT_EQ(names(Fixture::getFixtures()), (std::vector<std::string>{"B1", "C2"}));
    // Two fixtures are left, so D gets index 2, the same as C; on a tie the newcomer goes behind,
    // and the numbers of B and C aren't closed up after A leaves.
    auto d = make("D", lib);
    EXPECT_EQ(names(Fixture::getFixtures()), (std::vector<std::string>{"B1", "C2", "D2"}));
    EXPECT_EQ(Fixture::getFixturesOfLibrary(lib), (std::vector<Fixture::Ref>{b, c, d}));
    a->deleteFixture();  // no longer registered: nothing more leaves
    EXPECT_EQ(Fixture::getFixtures().size(), 3u);
}

// The registry checks its order only after an index changed outside its inserts: a change
// by hand or from a fixture's XML is still seen by the next creation, which sorts the list.
TEST_F(FixtureRegistry, AnIndexChangedOutsideTheRegistryIsSortedInByTheNextCreation) {
    const std::vector<std::pair<const char*, std::function<void(Fixture&)>>> changes = {
        {"setIndex", [](Fixture& f) { f.setIndex(10); }},
        {"xml",
         [](Fixture& f) {
             auto element = f.createJdomElement();
             element.node.attribute("INDEX").set_value("10");
             f.parseJdomElement(element);
         }},
    };
    for (const auto& [what, change] : changes) {
        clean();
        auto lib = rgb();
        auto a = make("A", lib);
        make("B", lib), make("C", lib);
        change(*a);
        // Sorting moves A10 behind C2, and D, numbered by the three already present, fits between.
        // E then checks that a further creation, with no outside change before it, still finds its
        // place ahead of A.
        make("D", lib);
        make("E", lib);
        EXPECT_EQ(names(Fixture::getFixtures()),
                  (std::vector<std::string>{"B1", "C2", "D3", "E4", "A10"}))
            << what;
    }
}

TEST_F(FixtureRegistry, ReorderMovesOnePlaceAtATimeCarryingIndices) {
    struct Case {
        size_t from, to;
        std::vector<std::string> order;
    };
    // Each step swaps two neighbours while the indices stay with the places: moving 0 to 2 goes A0
    // B1 C2, then B0 A1 C2, then B0 C1 A2. Swapping the two ends directly would give C0 B1 A2
    // instead.
    const Case cases[] = {
        {0, 2, {"B0", "C1", "A2"}},
        {2, 0, {"C0", "A1", "B2"}},
        {1, 1, {"A0", "B1", "C2"}},
        {0, 9, {"A0", "B1", "C2"}},  // outside the list: ignored
    };
    for (const auto& c : cases) {
        clean();
        auto lib = rgb();
        make("A", lib), make("B", lib), make("C", lib);
        Fixture::reorderFixture(c.from, c.to);
        EXPECT_EQ(names(Fixture::getFixtures()), c.order) << c.from << "->" << c.to;
    }
}

TEST_F(FixtureRegistry, OrderByAddressIsStableAndFiltersByUniverse) {
    auto lib = rgb();
    // C and D share address 10 and must keep registry order. B has the lowest address but sits in
    // universe 0, so it appears only in the unfiltered list.
    make("A", lib, 1, 40), make("B", lib, 0, 5), make("C", lib, 1, 10), make("D", lib, 1, 10);
    EXPECT_EQ(names(Fixture::getFixtureOrderedByAddress(1)),
              (std::vector<std::string>{"C2", "D3", "A0"}));
    EXPECT_EQ(names(Fixture::getFixtureOrderedByAddress()),
              (std::vector<std::string>{"B1", "C2", "D3", "A0"}));
}

TEST_F(FixtureRegistry, AModeTheLibraryLacksRaisesAndRegistersNothing) {
    auto lib = rgb();
    // 2 to the power 40 has its low 32 bits all zero: cut to 32 bits it would pass for mode 0, so
    // the range check has to use the full width.
    for (int64_t mode : {int64_t{1}, int64_t{-1}, int64_t{1} << 40}) {
        try {
            make("X", lib, 0, 0, mode);
            FAIL() << mode;
        } catch (const FYXLibraryException& e) {
            EXPECT_EQ(e, FYXLibraryException::sdk_EXCEPTION__FIXTURE__MODE_NOT_IN_RANGE);
            EXPECT_STREQ(e.what(), "This mode does not exist");
        }
    }
    EXPECT_TRUE(Fixture::getFixtures().empty());
    EXPECT_TRUE(Fixture::getFixturesOfLibrary(lib).empty());
    // An empty library still gives an empty fixture.
    auto empty = Fixture::createFixture(std::make_shared<FYXLibrary>());
    EXPECT_EQ(empty->getName(), "");
    EXPECT_TRUE(empty->getListChannel().empty());
    EXPECT_TRUE(empty->getDMXDatas().empty());
}

TEST_F(FixtureRegistry, SettingAChannelSendsEveryRecordAndPlaceholdersAreDropped) {
    auto fixture = make("F", rgb(), 0, 10);
    EXPECT_TRUE(recorder->take().empty());  // nothing set yet
    fixture->setDatas({at(2, 255)});
    EXPECT_EQ(recorder->take(), (std::vector<Change>{{0, 12, 255}}));
    EXPECT_EQ(DMXTimer::getValue(0, 12), 255);
    // Setting one channel sends the whole set again: slot 12 goes out with its old 255 beside the
    // new 7, in slot order, while channel 1, never set, is absent.
    fixture->setDatas({at(0, 7), at(9, 1), nullptr});  // no channel 9: skipped
    EXPECT_EQ(recorder->take(), (std::vector<Change>{{0, 10, 7}, {0, 12, 255}}));
    fixture->notifyDataSetChanged();
    EXPECT_EQ(recorder->take(), (std::vector<Change>{{0, 10, 7}, {0, 12, 255}}));
}

TEST_F(FixtureRegistry, MovingAFixtureMovesTheSlotsItHasAlreadySet) {
    auto fixture = make("F", rgb(), 0, 10);
    fixture->setDatas({at(0, 5)});
    recorder->take();
    // Changing the address sends nothing by itself; the next set does. Channel 0 keeps its 5 and
    // goes to 20 + 0, the new value to 20 + 1.
    fixture->setAddress(20);
    fixture->setDatas({at(1, 7)});
    // The old slot 10 is not lit again.
    EXPECT_EQ(recorder->take(), (std::vector<Change>{{0, 20, 5}, {0, 21, 7}}));
    fixture->setUniverse(1);
    fixture->notifyDataSetChanged();
    EXPECT_EQ(recorder->take(), (std::vector<Change>{{1, 20, 5}, {1, 21, 7}}));
    auto records = fixture->getDMXDatas();
    EXPECT_EQ(records[2].getValue2(), -1);  // never set: still a placeholder
}

// An address read from a fixture element may be any 64-bit number: the slots past it are past
// every universe, sent nowhere, and follow the fixture back when it moves into range.
TEST_F(FixtureRegistry, AnAddressAtTheEndOfTheIntegersSendsNothing) {
    auto fixture = Fixture::createFixture(
        library({{channel(14, "Z1"), channel(14, "Z2", presets(preset(15, 0, 255, 9, true)))}}));
    auto document = std::make_shared<pugi::xml_document>();
    ASSERT_TRUE(
        document->load_string("<FIXTURE ADDRESS=\"9223372036854775807\" FYXMODEINDEX=\"0\"/>"));
    fixture->parseJdomElement(XmlElement::root(document));
    fixture->setDatas({at(0, 7)});
    EXPECT_TRUE(recorder->take().empty());
    // The second channel would be at INT64_MAX + 1, which doesn't fit; the record stops at
    // INT64_MAX rather than wrapping to a negative slot. Its position 1 isn't lost: address 30
    // later gives 31.
    EXPECT_EQ(fixture->getDMXDatas()[1].getValue2(), INT64_MAX);
    fixture->setAddress(30);
    fixture->notifyDataSetChanged();
    EXPECT_EQ(recorder->take(), (std::vector<Change>{{0, 30, 7}, {0, 31, 9}}));
}

TEST_F(FixtureRegistry, ChangingTheModeRebuildsChannelsRecordsAndGobos) {
    auto lib = library({{channel(8, "Gobo"), channel(7, "Dim")},
                        {channel(25, "R"), channel(8, "G1"), channel(8, "G2")}});
    auto fixture = make("F", lib);
    ASSERT_EQ(fixture->getGoboChannelList().size(), 1u);
    auto oldDimmer = fixture->getControllers(ControllerType::CONTROLLER_DIMMER_CHANNELS());
    ASSERT_EQ(oldDimmer.size(), 1u);
    fixture->setFyxMode(1);
    EXPECT_EQ(fixture->getFyxMode(), 1);
    EXPECT_EQ(fixture->countChannel(), 3);
    EXPECT_EQ(fixture->getDMXDatas().size(), 3u);
    auto gobos = fixture->getGoboChannelList();
    ASSERT_EQ(gobos.size(), 2u);
    EXPECT_EQ(gobos[0]->getName(), "G1");
    EXPECT_EQ(gobos[1]->getName(), "G2");
    auto dimmers = GenericManager::getDefaultManager(ManagerType::MANAGER_DIMMER_CHANNELS);
    for (const auto& c : dimmers->getControllers()) EXPECT_NE(c, oldDimmer[0]);
    EXPECT_THROW(fixture->setFyxMode(2), FYXLibraryException);
    EXPECT_EQ(fixture->getFyxMode(), 1);
    EXPECT_EQ(fixture->getListChannel().size(), 3u);
}

// A reader keeps what it read while the stamps stay: every change of what it reads moves
// the fixture's stamp and the generation, other changes and reads move neither, and a new
// fixture never starts on a stamp another fixture had.
TEST_F(FixtureRegistry, PatchChangesMoveTheStampAndTheGeneration) {
    auto lib = library({{channel(25, "R"), channel(26, "G")}, {channel(27, "B")}});
    auto fixture = make("F", lib);
    // The entries run in order on one fixture, and each must move both counters from values read
    // just before it. The last one reads back the fixture's own unchanged element, so reading
    // counts as a change even when no value differs.
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"name", [&] { fixture->setName("G"); }},
        {"address", [&] { fixture->setAddress(40); }},
        {"universe", [&] { fixture->setUniverse(2); }},
        {"patched", [&] { fixture->setPatched(false); }},
        {"mode", [&] { fixture->setFyxMode(1); }},
        {"xml", [&] { fixture->parseJdomElement(fixture->createJdomElement()); }},
    };
    for (const auto& [what, change] : changes) {
        const auto stamp = fixture->patchStamp();
        const auto generation = Fixture::patchGeneration();
        change();
        EXPECT_NE(fixture->patchStamp(), stamp) << what;
        EXPECT_NE(Fixture::patchGeneration(), generation) << what;
    }
    const auto stamp = fixture->patchStamp();
    const auto generation = Fixture::patchGeneration();
    // Index, brand and channel values aren't part of the patch, so what a reader has kept stays
    // good through them.
    fixture->setIndex(7);
    fixture->setBrand("B");
    fixture->setDatas({at(0, 5)});
    (void)fixture->getName(), (void)fixture->getListChannel();
    EXPECT_EQ(fixture->patchStamp(), stamp);
    EXPECT_EQ(Fixture::patchGeneration(), generation);
    EXPECT_THROW(fixture->setFyxMode(5), FYXLibraryException);
    EXPECT_EQ(fixture->patchStamp(), stamp) << "a refused mode changes nothing";

    auto other = make("O", lib);
    EXPECT_GT(Fixture::patchGeneration(), generation);
    EXPECT_NE(other->patchStamp(), stamp);
}

TEST_F(FixtureRegistry, DeleteAllEmptiesTheListsButKeepsFixturesWhole) {
    auto lib = rgb();
    auto kept = make("A", lib);
    auto group = FixtureGroup::create("G");
    group->addFixture(kept);
    kept->getListChannel()[0]->setValue(99, true, false);
    Fixture::deleteAll();
    EXPECT_TRUE(Fixture::getFixtures().empty());
    EXPECT_TRUE(Fixture::getFixturesOfLibrary(lib).empty());
    EXPECT_TRUE(FixtureGroup::getListGroup().empty());
    EXPECT_EQ(kept->getListChannel()[0]->getValue(), 99);
    auto colors = GenericManager::getDefaultManager(ManagerType::MANAGER_COLOR_CHANNELS);
    EXPECT_TRUE(colors->getControllers().empty());
}

// The app makes a library fixture each time a view is attached, from a library of its own
// when the type's is not loaded: a library no registered fixture uses is not kept.
TEST_F(FixtureRegistry, LibrariesGoWithTheirLastFixture) {
    std::vector<std::weak_ptr<FYXLibrary>> deleted, cleared;
    for (int cycle = 0; cycle < 200; ++cycle) {
        auto one = rgb();
        make("A", one)->deleteFixture();
        deleted.push_back(one);
        auto other = rgb();
        make("B", other);
        cleared.push_back(other);
    }
    // Checked before deleteAll, since each of these must have gone with its own deleted fixture;
    // the libraries in cleared still have a registered fixture and go only with the clearing.
    for (const auto& library : deleted) EXPECT_TRUE(library.expired());
    Fixture::deleteAll();
    for (const auto& library : cleared) EXPECT_TRUE(library.expired());
    // A library still in use keeps its list.
    auto lib = rgb();
    auto a = make("A", lib), b = make("B", lib);
    a->deleteFixture();
    EXPECT_EQ(Fixture::getFixturesOfLibrary(lib), (std::vector<Fixture::Ref>{b}));
}

using FixtureChannel = FixtureTest;

TEST_F(FixtureChannel, SetLockUnlockAndForce) {
    // Three channels ahead of Dim give it position 3, which getAddress reports as it stands; the
    // slot sent is 100 + 3.
    auto lib = library({{channel(1, "a"), channel(1, "b"), channel(1, "c"), channel(7, "Dim")}});
    auto fixture = make("F", lib, 1, 100);
    auto ch = fixture->getListChannel()[3];
    EXPECT_EQ(ch->getAddress(), 3);
    EXPECT_EQ(ch->hashValue(), 3);
    EXPECT_EQ(ch->getFixture(), fixture);
    recorder->take();

    ch->setValue(200, true, false);
    EXPECT_EQ(ch->getValue(), 200);
    EXPECT_EQ(recorder->take(), (std::vector<Change>{{1, 103, 200}}));
    // The second argument decides sending, the third locking. Locking sends the value even when
    // the second is false, as 60 shows; once locked, 80 is kept as the temporary value and neither
    // the value nor the slot changes.
    ch->setValue(50, false, false);
    EXPECT_EQ(ch->getValue(), 50);
    EXPECT_TRUE(recorder->take().empty());
    ch->setValue(60, false, true);
    EXPECT_TRUE(ch->isLock());
    EXPECT_EQ(recorder->take(), (std::vector<Change>{{1, 103, 60}}));
    ch->setValue(80, true, false);
    EXPECT_EQ(ch->getValue(), 60);
    EXPECT_EQ(ch->getTempValue(), 80);
    EXPECT_TRUE(recorder->take().empty());
    // Unlocking goes to 0 and sends it; it doesn't bring in the 80 that arrived during the lock,
    // which stays readable as the temporary value.
    ch->unlock();
    EXPECT_EQ(ch->getValue(), 0);
    EXPECT_EQ(ch->getTempValue(), 80);
    EXPECT_EQ(recorder->take(), (std::vector<Change>{{1, 103, 0}}));
    ch->forceValue(300);  // stored, dropped by the clock
    EXPECT_EQ(ch->getValue(), 300);
    EXPECT_TRUE(recorder->take().empty());
    auto p = std::make_shared<FYXPreset>(
        AttributeMap{{"FYXPRESETDMXDEFAULT", "128"}, {"FYXPRESETTYPE", "4"}});
    ch->setPresetValue(p);
    EXPECT_EQ(recorder->take(), (std::vector<Change>{{1, 103, 128}}));
}

TEST_F(FixtureChannel, UndefinedChannelsRecordWithoutSending) {
    auto fixture = make("F", library({{channel(0, "u")}}), 0, 4);
    auto ch = fixture->getListChannel()[0];
    ASSERT_TRUE(std::dynamic_pointer_cast<UndefinedChannel>(ch));
    recorder->take();
    // The three-argument call leaves the value at 0 even with its second argument true; the
    // two-argument form stores 80 only when its flag is true. Unlocking sends 0 but keeps 80,
    // where the dimmer channel in the test above drops to 0.
    ch->setValue(80, true, false);
    EXPECT_EQ(ch->getValue(), 0);
    ch->setValue(80, false);
    EXPECT_EQ(ch->getValue(), 0);
    ch->setValue(80, true);
    EXPECT_EQ(ch->getValue(), 80);
    EXPECT_TRUE(recorder->take().empty());
    ch->unlock();
    EXPECT_EQ(recorder->take(), (std::vector<Change>{{0, 4, 0}}));
    EXPECT_EQ(ch->getValue(), 80);
}

TEST_F(FixtureChannel, ChannelsTheLibraryForbidsIgnoreSetsButNotForce) {
    auto fixture = make("F", library({{channel(25, "r", "", "FYXCHANNELCOLORMAX=\"255\"")}}), 0, 0);
    auto ch = fixture->getListChannel()[0];
    ASSERT_FALSE(ch->getFYXChannel()->getAllowChannel());
    // A refused set doesn't reach even the temporary value, unlike one held back by a lock;
    // forceValue gets through regardless of the permission.
    ch->setValue(9, true, false);
    EXPECT_EQ(ch->getValue(), 0);
    EXPECT_EQ(ch->getTempValue(), 0);
    ch->forceValue(9);
    EXPECT_EQ(DMXTimer::getValue(0, 0), 9);
}

namespace {

// Drives a controller from the clock's tick, as the strobes do.
class TickDriver : public DMXTimerProtocol {
public:
    explicit TickDriver(GenericController::Ref controller) : m_controller(std::move(controller)) {}
    void onTimerStart() override {}
    void onDataChange(int64_t, int64_t, uint8_t) override {}
    void onTimerTick(double) override {
        m_controller->setValue(++m_ticks % 2 ? 65025 : 0);
        ticks = m_ticks;
    }
    void onTimerStop() override {}
    // Read by the test's thread while the timer's writes it, so it has to be atomic; m_ticks is
    // touched only inside onTimerTick and can be a plain int.
    std::atomic<int> ticks{0};

private:
    GenericController::Ref m_controller;
    int m_ticks = 0;
};

}  // namespace

TEST_F(FixtureRegistry, ConcurrencyOfTickDrivenAndCallerDrivenControllers) {
    auto fixture =
        make("F", library({{channel(25, "R"), channel(26, "G"), channel(7, "D")}}), 0, 0);
    auto dimmer = fixture->getControllers(ControllerType::CONTROLLER_DIMMER_CHANNELS())[0];
    auto color = fixture->getControllers(ControllerType::CONTROLLER_COLOR_CHANNELS())[0];
    auto driver = std::make_shared<TickDriver>(dimmer);
    DMXTimer::addDelegate(driver);
    DMXTimer::startThread();
    // The deadline ends the loop if the clock doesn't tick; the count below then fails instead of
    // the test hanging.
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (int round = 0; driver->ticks.load() < 5 && std::chrono::steady_clock::now() < end;
         ++round) {
        // The remainder keeps the value from 0 to 65025: round 255 gives 65025, round 256 gives
        // 65280 - 65026 = 254. The next line writes channel 1 directly, so controller, channel and
        // timer overlap; no value is compared, because the outcome depends on timing.
        color->setValue(round * 255 % 65026);
        fixture->getListChannel()[1]->setValue(round % 256, true, false);
        (void)fixture->getDMXDatas();
        (void)dimmer->getChannels();
    }
    DMXTimer::stopThread();
    EXPECT_GE(driver->ticks.load(), 5);
    DMXTimer::removeDelegate(driver);
}
