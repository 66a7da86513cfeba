#include "Patch/AddFixtureViewModel.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "Patch/PatchAddressing.h"
#include "Platform/DispatchQueue.h"
#include "Plendra/Store/StoreStandIns.h"
#include "Plendra/Store/StoreTestSupport.h"
#include "Store/TessaroFixture.h"
#include "Store/UnreadableLibraryTexts.h"

using namespace Plendra;
using C = CHANNEL_TYPE;
using S = AddFixtureSelectionType;

namespace {

// The add screen as the model tells it.
struct Screen final : AddFixtureViewModel::Listener {
    explicit Screen(AddFixtureViewModel& model) : link(model.attach(*this)) {}
    void reloadFixtureTable() override {}
    void selectionMade() override { ++opened; }
    void updateWarning(const std::string&) override {}
    void showAlert(const std::string& message) override { alerts.push_back(message); }
    int opened = 0;
    std::vector<std::string> alerts;
    ListenerSlot<AddFixtureViewModel::Listener>::Registration link;
};

class AddFixtureTest : public ::testing::Test {
protected:
    StoreTest::TempFolder dir;
    ProjectManager pm{dir.file("Tessaro.sqlite")};
    std::optional<StoreTest::FixtureViewsStandIn> views;
    std::vector<std::string> files{"RGB", "RGBA", "RGBD", "RGBW"};
    std::vector<std::string> loaded = files;
    std::map<std::string, std::string> unreadable;
    struct Write {
        std::string xml, type;
        std::function<void(bool, const std::string&)> done;
    };
    std::vector<Write> writes;
    struct Made {
        TessaroFixture* fixture;
        int64_t last, index;
    };
    std::vector<Made> made;
    AddFixtureViewModel model{pm, library()};

    AddFixtureViewModel::Library library() {
        return {
            .fileNames = [this] { return files; },
            .fileExists =
                [this](const std::string& t) {
                    return std::find(files.begin(), files.end(), t) != files.end();
                },
            .write =
                [this](const std::string& xml, const std::string& type, auto done) {
                    writes.push_back({xml, type, done});
                },
            .isLoaded =
                [this](const std::string& t) {
                    return std::find(loaded.begin(), loaded.end(), t) != loaded.end();
                },
            .unreadable =
                [this](const std::string& t) {
                    auto it = unreadable.find(t);
                    return it == unreadable.end() ? std::string() : it->second;
                },
            .loads = nullptr,
        };
    }

    void SetUp() override {
        Platform::DispatchQueue::setMainExecutor([](Platform::DispatchQueue::Work w) { w(); });
        pm.createProject("Hall");
        // What the canvas does with each new fixture.
        views.emplace(pm, [this](TessaroFixture* f, int64_t last, int64_t i, bool) {
            pm.currentArea->addFixturesObject(f);
            made.push_back({f, last, i});
        });
    }

    void choose(AddFixtureType kind, std::vector<C> type) {
        model.addFixtureType = kind;
        model.currentFixtureType = std::move(type);
        model.reloadSelectionCells();
    }
    void pick(S property, int64_t index) {
        model.currentFixtureSelectionType = property;
        model.fixturePropertyIndex = index;
        model.applySelection();
    }
};

TEST_F(AddFixtureTest, RowsOfEachKind) {
    struct Case {
        AddFixtureType kind;
        std::vector<C> type;
        AddFixtureCellViewModel rows;
    };
    const Case cases[] = {
        {AddFixtureType::MATRIX,
         {C::RED, C::GREEN, C::BLUE},
         {"Type", "RGB", "Width", "4", "Height", "3", "Patching", "Patch to DMX512"}},
        {AddFixtureType::STRIP,
         {C::RED, C::GREEN, C::BLUE},
         {"Type", "RGB", "Dots", "4", "Patching", "Patch to DMX512", "Patching",
          "Patch to DMX512"}},
        {AddFixtureType::MONO,
         {C::DIMMER},
         {"No. of fixtures", "1", "Type", "Dimmer", "Patching", "Patch to DMX512", "Patching",
          "Patch to DMX512"}},
    };
    model.currentNoOfFixtures = "7";
    model.currentWidth = "4";
    model.currentHeight = "3";
    for (const auto& c : cases) {
        choose(c.kind, c.type);
        EXPECT_EQ(model.addFixtureCellViewModel, c.rows) << int(c.kind);
    }
    // Every kind forced its unused numbers back to "1".
    EXPECT_EQ(model.currentNoOfFixtures, "1");
    EXPECT_EQ(model.currentWidth, "1");
    EXPECT_EQ(model.currentHeight, "1");
}

TEST_F(AddFixtureTest, FixtureTypeTexts) {
    const std::pair<std::vector<C>, std::string> cases[] = {
        {{C::RED, C::GREEN, C::BLUE}, "RGB"},
        {{C::DIMMER}, "Dimmer"},
        {{C::COLOR_TEMPERATURE}, "Temperature"},
        {{C::DIMMER, C::DIMMER}, "DD"},
        {{C::RED, C::COLD_WHITE, C::WARM_WHITE}, "RCwWw"},
        {{}, ""},
    };
    for (const auto& [type, name] : cases)
        EXPECT_EQ(AddFixtureViewModel::fixtureTypeText(type), name);
}

TEST_F(AddFixtureTest, TappedRowsOpenTheirOptions) {
    struct Case {
        AddFixtureType kind;
        int64_t row;
        S property;
        size_t options;
    };
    const Case cases[] = {
        {AddFixtureType::MONO, 0, S::NUMBER_OF_FIXTURES, 50},
        {AddFixtureType::COLOUR, 1, S::FIXTURE_TYPE, 4},
        {AddFixtureType::COLOUR, 2, S::PATCHING, 2},
        {AddFixtureType::MONO, 3, S::NUMBER_OF_FIXTURES, 50},
        {AddFixtureType::MONO, 9, S::NUMBER_OF_FIXTURES, 50},
        {AddFixtureType::MATRIX, 2, S::HEIGHT, 50},
        {AddFixtureType::MATRIX, 3, S::PATCHING, 2},
        {AddFixtureType::MATRIX, 4, S::PATCHING, 2},  // unchanged
        {AddFixtureType::STRIP, 1, S::WIDTH, 50},
        {AddFixtureType::CUSTOM, 0, S::WIDTH, 50},  // unchanged
    };
    Screen screen(model);
    for (const auto& c : cases) {
        model.addFixtureType = c.kind;
        model.fixtureSelectionIndex = c.row;
        model.selectProperty();
        EXPECT_EQ(model.currentFixtureSelectionType, c.property) << int(c.kind) << " row " << c.row;
        EXPECT_EQ(model.selectionData.size(), c.options);
    }
    EXPECT_EQ(screen.opened, int(std::size(cases)));
    EXPECT_EQ(AddFixtureViewModel::patchingOptions(),
              (std::vector<std::string>{"Don't Patch", "Patch to DMX512"}));
}

TEST_F(AddFixtureTest, ChoosingATypeRebuildsTheChannelList) {
    choose(AddFixtureType::COLOUR, {C::RED, C::GREEN, C::BLUE});
    pick(S::FIXTURE_TYPE, 3);
    EXPECT_EQ(model.currentFixtureType, (std::vector<C>{C::RED, C::GREEN, C::BLUE, C::WHITE}));
    ASSERT_EQ(pm.fixtureChannels.size(), 4u);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(pm.fixtureChannels[size_t(i)]->channelNumber(), i + 1);
    EXPECT_EQ(model.addFixtureCellViewModel.secondCellValue, "RGBW");
    // A listed name that is no type, or a row past the list, changes nothing.
    files.push_back("R/../x");
    pick(S::FIXTURE_TYPE, 4);
    pick(S::FIXTURE_TYPE, 40);
    pick(S::NUMBER_OF_FIXTURES, -1);
    EXPECT_EQ(model.currentFixtureType.size(), 4u);
    EXPECT_EQ(model.currentNoOfFixtures, "1");
    // Custom kinds apply nothing.
    model.addFixtureType = AddFixtureType::CUSTOM;
    pick(S::NUMBER_OF_FIXTURES, 4);
    EXPECT_EQ(model.currentNoOfFixtures, "1");
}

// The type list stays as it opened while a download writes the library files of its project:
// the tapped row gives the type it shows, not the folder's entry at that place now.
TEST_F(AddFixtureTest, ATappedTypeIsTheOneItsRowShows) {
    choose(AddFixtureType::COLOUR, {C::RED, C::GREEN, C::BLUE});
    model.fixtureSelectionIndex = 1;
    model.selectProperty();
    ASSERT_EQ(model.selectionData, files);
    files.insert(files.begin(), "D");
    files.insert(files.begin() + 2, "RGBCw");
    const std::pair<int64_t, std::vector<C>> cases[] = {
        {3, {C::RED, C::GREEN, C::BLUE, C::WHITE}},
        {0, {C::RED, C::GREEN, C::BLUE}},
        {2, {C::RED, C::GREEN, C::BLUE, C::DIMMER}},
    };
    for (const auto& [row, type] : cases) {
        model.fixturePropertyIndex = row;
        model.applySelection();
        EXPECT_EQ(model.currentFixtureType, type) << "row " << row;
        EXPECT_EQ(pm.fixtureChannels.size(), type.size()) << "row " << row;
    }
}

// A library file named otherwise than by channel letters is offered as the folder holds it; a
// tap on it changes nothing, and the window says why instead of closing the list unsaid.
TEST_F(AddFixtureTest, AListedFileThatNamesNoTypeIsTold) {
    Screen screen(model);
    files = {"RGB", "Spot lamp", "RGBW"};
    choose(AddFixtureType::COLOUR, {C::RED, C::GREEN, C::BLUE});
    model.fixtureSelectionIndex = 1;
    model.selectProperty();
    model.fixturePropertyIndex = 1;
    model.applySelection();
    EXPECT_EQ(model.currentFixtureType, (std::vector<C>{C::RED, C::GREEN, C::BLUE}));
    ASSERT_EQ(screen.alerts.size(), 1u);
    EXPECT_NE(screen.alerts[0].find("Spot lamp"), std::string::npos) << screen.alerts[0];
    model.fixturePropertyIndex = 2;
    model.applySelection();
    EXPECT_EQ(model.currentFixtureType.size(), 4u);
    EXPECT_EQ(screen.alerts.size(), 1u);
}

TEST_F(AddFixtureTest, ThreeFixturesOfAnExistingTypeFollowOneAnother) {
    choose(AddFixtureType::COLOUR, {C::RED, C::GREEN, C::BLUE});
    pick(S::NUMBER_OF_FIXTURES, 2);
    ASSERT_TRUE(model.checkPatchSpace());
    int finished = 0;
    model.startAddingFixtures([&] { ++finished; });
    ASSERT_EQ(made.size(), 3u);
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(writes.empty());
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(made[i].fixture->name(), "RGB");
        EXPECT_EQ(made[i].index, int64_t(i));
        EXPECT_EQ(made[i].last, 2);
        EXPECT_EQ(made[i].fixture->address(), int16_t(3 * i));
        EXPECT_TRUE(made[i].fixture->patching());
    }
    // Two more colour fixtures right after a monochrome add: still 3 apart.
    files.push_back("D");
    loaded.push_back("D");
    choose(AddFixtureType::MONO, {C::DIMMER});
    pick(S::NUMBER_OF_FIXTURES, 0);
    model.startAddingFixtures(nullptr);
    choose(AddFixtureType::COLOUR, {C::RED, C::GREEN, C::BLUE});
    pick(S::NUMBER_OF_FIXTURES, 1);
    ASSERT_TRUE(model.checkPatchSpace());
    EXPECT_EQ(pm.patchStartAddress, 10);
    made.clear();
    model.startAddingFixtures(nullptr);
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[1].fixture->address() - made[0].fixture->address(), 3);
    EXPECT_EQ(StoreTest::sql(pm.storePath(), "SELECT count(*) FROM TessaroFixture"), "6\n");
}

// Each pick of a type, and the add itself, makes a new channel list: the channels of the lists
// no fixture took are not stored, however often the designer chooses.
TEST_F(AddFixtureTest, OnlyTheAddedFixturesChannelsAreStored) {
    pm.makeRGBChannels();
    choose(AddFixtureType::COLOUR, {C::RED, C::GREEN, C::BLUE});
    pick(S::FIXTURE_TYPE, 3);
    pick(S::FIXTURE_TYPE, 1);
    ASSERT_TRUE(model.checkPatchSpace());
    model.startAddingFixtures(nullptr);
    ASSERT_TRUE(pm.saveContext());
    const std::string counts = "SELECT count(*), count(fixture) FROM TessaroChannel";
    EXPECT_EQ(StoreTest::sql(pm.storePath(), counts), "4|4\n");
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].fixture->channel().size(), 4u);
    // The canvas set up twice: only the list waiting for the next add is kept.
    pm.makeRGBChannels();
    pm.makeRGBChannels();
    ASSERT_TRUE(pm.saveContext());
    EXPECT_EQ(StoreTest::sql(pm.storePath(), counts), "7|4\n");
}

TEST_F(AddFixtureTest, NoRoomAddsNothingUntilTheBlockFits) {
    // 1000 channels taken; 24 remain at the end of universe 2.
    auto* big = pm.context().insert<TessaroFixture>();
    big->setPatching(true), big->setRows(1), big->setColumns(1000), big->setAddress(0);
    big->addChannelObject(pm.context().insert<Channel>());
    pm.currentArea->addFixturesObject(big);
    choose(AddFixtureType::COLOUR, {C::RED, C::GREEN, C::BLUE});
    pick(S::NUMBER_OF_FIXTURES, 9);  // 10 x 3 = 30
    EXPECT_FALSE(model.checkPatchSpace());
    model.warning = "Insufficient continous space for fixtures";
    model.startAddingFixtures(nullptr);
    EXPECT_TRUE(made.empty());
    // Not patched: no room needed, and the fixtures come unpatched.
    pick(S::PATCHING, 0);
    EXPECT_TRUE(model.checkPatchSpace());
    model.warning.clear();
    model.startAddingFixtures(nullptr);
    ASSERT_EQ(made.size(), 10u);
    EXPECT_FALSE(made[0].fixture->patching());
    pick(S::PATCHING, 1);
    pick(S::NUMBER_OF_FIXTURES, 7);  // 24 channels fit
    EXPECT_TRUE(model.checkPatchSpace());
    EXPECT_EQ(pm.patchStartAddress, 1000);
}

// The check asks of the block what the add does of it: no fixture runs over a universe's end,
// so one that would starts again at channel 1 of universe 2, and the rest follow it there.
TEST_F(AddFixtureTest, TheRoomCheckedIsTheRoomTheFixturesTakeAcrossTheUniverseEnd) {
    const struct {
        int64_t freeEnd;                 // channels 507 up to here are free
        std::vector<int16_t> addresses;  // none: the check refuses the block
    } cases[] = {
        {516, {}},  // 9 channels, but the second fixture must start again at 512
        {518, {507, 512, 515}},
    };
    for (const auto& c : cases) {
        StoreTest::TempFolder folder;
        ProjectManager manager(folder.file("Tessaro.sqlite"));
        manager.createProject("Hall");
        StoreTest::FixtureViewsStandIn drawn(manager,
                                             [&](TessaroFixture* f, int64_t, int64_t, bool) {
                                                 manager.currentArea->addFixturesObject(f);
                                             });
        AddFixtureViewModel add(manager, library());
        for (auto [address, channels] :
             {std::pair{int64_t(0), int64_t(507)}, {c.freeEnd, 1024 - c.freeEnd}}) {
            auto* held = manager.context().insert<TessaroFixture>();
            held->setPatching(true), held->setRows(1), held->setColumns(int16_t(channels));
            held->setAddress(int16_t(address));
            held->addChannelObject(manager.context().insert<Channel>());
            manager.currentArea->addFixturesObject(held);
        }
        add.addFixtureType = AddFixtureType::COLOUR;
        add.currentFixtureType = {C::RED, C::GREEN, C::BLUE};
        add.currentNoOfFixtures = "3";
        EXPECT_EQ(add.checkPatchSpace(), !c.addresses.empty()) << c.freeEnd;
        if (c.addresses.empty()) continue;
        add.startAddingFixtures(nullptr);
        std::vector<int16_t> addresses;
        for (auto* f : manager.allFixturesOfCurrentAreas())
            if (f->channel().size() == 3) addresses.push_back(f->address());
        std::sort(addresses.begin(), addresses.end());
        EXPECT_EQ(addresses, c.addresses);
    }
}

// A fixture the canvas cannot make is not kept, and the screen says how many of the add were
// left out; the add still ends.
TEST_F(AddFixtureTest, FixturesTheCanvasCannotMakeAreTold) {
    Screen screen(model);
    choose(AddFixtureType::COLOUR, {C::RED, C::GREEN, C::BLUE});
    pick(S::NUMBER_OF_FIXTURES, 2);
    int finished = 0;
    views->make = [&](TessaroFixture*, int64_t, int64_t i, bool) { views->drawn = i != 1; };
    model.startAddingFixtures([&] { ++finished; });
    EXPECT_EQ(screen.alerts,
              std::vector<std::string>{"1 of 3 fixtures could not be added: the canvas could not "
                                       "make them from their fixture library."});
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(StoreTest::sql(pm.storePath(), "SELECT count(*) FROM TessaroFixture"), "2\n");
    screen.alerts.clear();
    views->drawn = true;
    views->make = nullptr;
    model.startAddingFixtures(nullptr);
    EXPECT_TRUE(screen.alerts.empty());
}

TEST_F(AddFixtureTest, ANewTypeIsWrittenAndAddedOnlyOnItsOwnLoad) {
    choose(AddFixtureType::CUSTOM, {C::RED, C::GREEN, C::BLUE, C::AMBER, C::COLD_WHITE});
    int finished = 0;
    model.startAddingFixtures([&] { ++finished; });
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].type, "RGBACw");
    EXPECT_TRUE(made.empty());
    std::string path = dir.file("RGBACw.xml");
    std::ofstream(path) << writes[0].xml;
    EXPECT_EQ(writes[0].xml.rfind(R"(<?xml version="1.0" encoding="UTF-8"?>)", 0), 0u);
    EXPECT_EQ(system(("xmllint --noout " + StoreTest::quoted(path)).c_str()), 0);

    writes[0].done(true, "");
    EXPECT_TRUE(made.empty());  // stored but not loaded yet
    loaded.push_back("RGBW");
    model.libraryAdded();
    EXPECT_TRUE(made.empty());  // another file's load
    loaded.push_back("RGBACw");
    model.libraryAdded();
    EXPECT_EQ(made.size(), 1u);
    EXPECT_EQ(finished, 1);
    model.libraryAdded();
    EXPECT_EQ(made.size(), 1u);  // once
    EXPECT_EQ(finished, 1);
}

// An add that waits for its type's file belongs to the project open when it was asked for:
// once another project is open (or the same one opened anew) it is dropped, told, and adds
// nothing to the project now open.
TEST_F(AddFixtureTest, AWaitingAddIsDroppedWhenAnotherProjectOpens) {
    const struct {
        const char* name;
        bool newType;
        bool reopen;  // the same project opened anew rather than another made
    } cases[] = {
        {"new type, another project", true, false},
        {"new type, reopened", true, true},
        {"file still loading, another project", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Screen screen(model);
        writes.clear();
        made.clear();
        files = {"RGB", "RGBA", "RGBD", "RGBW"};
        loaded = files;
        if (!c.newType) loaded.erase(std::find(loaded.begin(), loaded.end(), "RGBW"));
        choose(AddFixtureType::CUSTOM,
               c.newType ? std::vector<C>{C::RED, C::GREEN, C::BLUE, C::AMBER, C::COLD_WHITE}
                         : std::vector<C>{C::RED, C::GREEN, C::BLUE, C::WHITE});
        const std::string type = c.newType ? "RGBACw" : "RGBW";
        int finished = 0;
        model.startAddingFixtures([&] { ++finished; });
        if (c.reopen)
            pm.openSelectedProject();
        else
            pm.createProject(std::string("Other ") + c.name);
        if (c.newType) {
            ASSERT_EQ(writes.size(), 1u);
            writes[0].done(true, "");
        }
        loaded.push_back(type);
        model.libraryAdded();
        EXPECT_TRUE(made.empty());
        EXPECT_EQ(finished, 0);
        EXPECT_FALSE(model.addLoadedFYX);
        ASSERT_EQ(screen.alerts.size(), 1u);
        EXPECT_NE(screen.alerts[0].find("a project was opened"), std::string::npos);
    }
}

TEST_F(AddFixtureTest, AFailedStoreIsToldAndEndsTheAdd) {
    Screen screen(model);
    choose(AddFixtureType::CUSTOM, {C::OTHER, C::OTHER});
    bool finished = false;
    model.startAddingFixtures([&] { finished = true; });
    ASSERT_EQ(writes.size(), 1u);
    writes[0].done(false, "disk full");
    EXPECT_EQ(screen.alerts,
              std::vector<std::string>{"The fixture type could not be stored: disk full"});
    EXPECT_FALSE(model.addLoadedFYX);
    loaded.push_back("OO");
    model.libraryAdded();
    EXPECT_TRUE(made.empty());
    EXPECT_FALSE(finished);
}

// A type whose file is in the folder but not loaded stores nothing: one that could not be read
// is refused at once, naming the file and why; one still loading waits, and is refused when its
// load gives up, or added once it has loaded.
TEST_F(AddFixtureTest, ATypeWhoseLibraryIsNotLoadedStoresNothing) {
    Screen screen(model);
    loaded = {"RGBA", "RGBD", "RGBW"};
    unreadable["RGB"] = "the file is damaged";
    choose(AddFixtureType::COLOUR, {C::RED, C::GREEN, C::BLUE});
    pick(S::NUMBER_OF_FIXTURES, 3);
    EXPECT_EQ(model.libraryWarning(),
              "The fixture library file \"RGB.fyx2\" could not be read: the file is damaged");
    bool finished = false;
    model.startAddingFixtures([&] { finished = true; });
    const std::string refused =
        "The fixture library file \"RGB.fyx2\" could not be read: the file is damaged. No RGB "
        "fixture was added.";
    EXPECT_EQ(screen.alerts, std::vector<std::string>{refused});
    EXPECT_TRUE(writes.empty());

    unreadable.clear();
    EXPECT_EQ(model.libraryWarning(), "");
    model.startAddingFixtures([&] { finished = true; });
    EXPECT_TRUE(model.addLoadedFYX);  // waits for the load
    unreadable["RGB"] = "the file is damaged";
    model.libraryUnreadable();
    EXPECT_EQ(screen.alerts, (std::vector<std::string>{refused, refused}));
    EXPECT_FALSE(model.addLoadedFYX);
    loaded.push_back("RGB");
    model.libraryAdded();
    EXPECT_TRUE(made.empty());
    EXPECT_FALSE(finished);
    EXPECT_EQ(StoreTest::sql(pm.storePath(), "SELECT count(*) FROM TessaroFixture"), "0\n");

    unreadable.clear();
    model.startAddingFixtures([&] { finished = true; });
    EXPECT_EQ(made.size(), 4u);
    EXPECT_TRUE(finished);
}

// A loaded file whose channels are not the type's (its reason said as an unreadable one's) is
// refused as such, at once and when a written file loads so: no fixture of it is stored.
TEST_F(AddFixtureTest, ATypeWhoseLoadedLibraryIsUnusableStoresNothing) {
    Screen screen(model);
    const std::string why = "the file holds 4 channels where RGB fixtures have 3";
    unreadable["RGB"] = why;
    choose(AddFixtureType::COLOUR, {C::RED, C::GREEN, C::BLUE});
    pick(S::NUMBER_OF_FIXTURES, 1);
    bool finished = false;
    model.startAddingFixtures([&] { finished = true; });
    EXPECT_EQ(screen.alerts,
              std::vector<std::string>{UnreadableLibraryTexts::addRefused("RGB", why)});

    choose(AddFixtureType::COLOUR, {C::RED, C::OTHER});
    model.startAddingFixtures([&] { finished = true; });
    ASSERT_EQ(writes.size(), 1u);
    files.push_back("RO");
    loaded.push_back("RO");
    unreadable["RO"] = "the file holds 3 channels where RO fixtures have 2";
    writes[0].done(true, "");
    EXPECT_EQ(screen.alerts.size(), 2u);
    EXPECT_FALSE(model.addLoadedFYX);
    EXPECT_TRUE(made.empty());
    EXPECT_FALSE(finished);
    EXPECT_EQ(StoreTest::sql(pm.storePath(), "SELECT count(*) FROM TessaroFixture"), "0\n");
}

TEST_F(AddFixtureTest, CustomChannelsAndBadNumbers) {
    pm.fixtureChannels.clear();
    model.currentFixtureType.clear();
    for (auto kind : {C::RED, C::WARM_WHITE, C::MULTI_CHANNEL}) model.addCustomChannel(kind);
    EXPECT_EQ(model.currentFixtureType, (std::vector<C>{C::RED, C::WARM_WHITE, C::MULTI_CHANNEL}));
    EXPECT_EQ(pm.fixtureChannels.back()->channelNumber(), 3);
    for (const char* bad : {"", " 3", "abc", "\n", "-1", "99999", "3x", "٣"})
        EXPECT_EQ(AddFixtureViewModel::count(bad), 0) << bad;
    EXPECT_EQ(AddFixtureViewModel::count("x", 1), 1);
    EXPECT_EQ(AddFixtureViewModel::count("50"), 50);
}

// The most fixtures one add makes, with the canvas saving as it draws each: all are in the file
// when the add tells it is finished, one after another from the first free channel.
TEST_F(AddFixtureTest, FiftyAtOnceAreStoredBeforeTheAddFinishes) {
    files.push_back("D");
    loaded.push_back("D");
    views->make = [&](TessaroFixture* f, int64_t, int64_t, bool) {
        pm.saveContext();
        pm.currentArea->addFixturesObject(f);
        pm.saveContext();
    };
    choose(AddFixtureType::MONO, {C::DIMMER});
    pick(S::NUMBER_OF_FIXTURES, 49);
    ASSERT_TRUE(model.checkPatchSpace());
    std::string stored;
    model.startAddingFixtures([&] {
        stored = StoreTest::sql(pm.storePath(),
                                "SELECT count(*), count(DISTINCT address), max(address) "
                                "FROM TessaroFixture");
    });
    EXPECT_EQ(stored, "50|50|49\n");
    EXPECT_FALSE(pm.context().hasChanges());
}

}  // namespace
