#include "Store/ProjectManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>
#include <utility>
#include <vector>

#include "FakeScheduledEffect.h"
#include "Store/SortedQueries.h"
#include "StoreStandIns.h"
#include "StoreTestSupport.h"
#include "support/FullDisk.h"
#include "support/KilledWriter.h"

using namespace Plendra;

namespace {

class ProjectManagerTest : public ::testing::Test {
protected:
    StoreTest::TempFolder dir;
    ProjectManager pm{dir.file("Tessaro.sqlite")};

    std::vector<std::string> names(const std::vector<TessaroScene*>& scenes) {
        std::vector<std::string> out;
        for (auto* s : scenes) out.push_back(s->name().value_or(""));
        return out;
    }
    TessaroFixture* fixture(TessaroArea* area, int16_t address, int16_t universe, int channels,
                            int16_t rows = 1, int16_t columns = 1) {
        auto* f = pm.context().insert<TessaroFixture>();
        f->setAddress(address);
        f->setUniverse(universe);
        f->setRows(rows);
        f->setColumns(columns);
        f->setPatching(true);
        for (int i = 0; i < channels; ++i) {
            auto* c = pm.context().insert<Channel>();
            c->setChannelNumber(int16_t(i + 1));
            f->addChannelObject(c);
        }
        if (area) area->addFixturesObject(f);
        return f;
    }
};

TEST_F(ProjectManagerTest, ANewProjectHasItsGlobalAreaAndFirstScene) {
    pm.sceneIndex = 4;
    pm.createProject("Hall");
    ASSERT_EQ(pm.currentAreas.size(), 1u);
    EXPECT_EQ(pm.currentArea, pm.currentAreas[0]);
    EXPECT_EQ(pm.currentArea->name(), "Global");
    EXPECT_EQ(pm.currentArea->color(), 0);
    ASSERT_TRUE(pm.currentScene);
    EXPECT_EQ(pm.currentScene->name(), "Scene 1");
    EXPECT_TRUE(pm.currentScene->writeToStandAlone());
    EXPECT_EQ(pm.areaColorCount, 0);
    EXPECT_EQ(pm.sceneIndex, 0);
    EXPECT_FALSE(pm.context().hasChanges());
    EXPECT_EQ(StoreTest::sql(pm.storePath(), "SELECT name FROM TessaroScene"), "Scene 1\n");
}

// The saves asked for inside a batch reach the file together when the outermost batch ends;
// a batch in which no save was asked saves nothing.
TEST_F(ProjectManagerTest, SavesInABatchReachTheFileWhenTheOutermostEnds) {
    pm.createProject("Hall");
    const auto layers = [&] {
        return StoreTest::sql(pm.storePath(), "SELECT count(*) FROM TessaroLayer");
    };
    {
        ProjectManager::SaveBatch outer(pm);
        pm.createLayer(0);
        {
            ProjectManager::SaveBatch inner(pm);
            pm.createLayer(1);
            EXPECT_TRUE(pm.saveContext()) << "asked for";
        }
        EXPECT_EQ(layers(), "0\n");
        EXPECT_TRUE(pm.context().hasChanges());
    }
    EXPECT_EQ(layers(), "2\n");
    EXPECT_FALSE(pm.context().hasChanges());
    {
        ProjectManager::SaveBatch unasked(pm);
        pm.currentLayers[0]->setName(std::string("unsaved"));
    }
    EXPECT_TRUE(pm.context().hasChanges());
    EXPECT_EQ(
        StoreTest::sql(pm.storePath(), "SELECT count(*) FROM TessaroLayer WHERE name = 'unsaved'"),
        "0\n");
}

// A save that the disk cannot take is told failed, the file keeps the last good save for every
// reader, and the changes are saved whole with the next save once there is room: first into a
// new file (whose first save only inserts) and then into one holding projects.
TEST(ProjectManagerFullDisk, AFailedSaveIsToldAndTheNextOneWithRoomSavesTheChanges) {
    FullDisk disk(4 << 20);
    SKIP_WITHOUT_FULL_DISK(disk);
    struct Told final : SaveFailures {
        void saveFailed(const std::string& message) override { messages.push_back(message); }
        void fileNotStored(const std::string& message) override { ADD_FAILURE() << message; }
        std::vector<std::string> messages;
    } told;
    ProjectManager pm{disk.path() + "/Tessaro.sqlite"};
    auto link = pm.attach(told);
    const StoreBytes picture(512 * 1024, 0x5A);
    auto count = [&] {
        return StoreTest::sql(pm.storePath(),
                              "SELECT count(*), sum(length(projectImage)) FROM TessaroProject");
    };
    for (const char* name : {"First", "Second"}) {
        auto* project = pm.context().insert<TessaroProject>();
        project->setName(name);
        project->setProjectImage(picture);
        const std::string before = count();
        disk.fill(64 * 1024);
        EXPECT_FALSE(pm.saveContext()) << name;
        ASSERT_EQ(told.messages.size(), name == std::string("First") ? 1u : 2u) << name;
        EXPECT_NE(told.messages.back().find("disk"), std::string::npos) << told.messages.back();
        EXPECT_EQ(count(), before) << name;
        EXPECT_TRUE(pm.context().hasChanges());
        disk.release();
        EXPECT_TRUE(pm.saveContext()) << name;
        EXPECT_FALSE(pm.context().hasChanges());
    }
    EXPECT_EQ(count(), "2|1048576\n");
}

TEST_F(ProjectManagerTest, OpeningAProjectRecountsTheAreaColour) {
    for (auto [areas, expected] : {std::pair{1, 0}, {5, 4}, {12, -1}, {13, 0}}) {
        pm.createProject(std::string("P").append(std::to_string(areas)));
        for (int i = 1; i < areas; ++i) pm.addArea("A", 0);
        pm.projectPosition = 0;  // the newest
        pm.openSelectedProject();
        EXPECT_EQ(pm.areaColorCount, expected) << areas << " areas";
    }
}

TEST_F(ProjectManagerTest, UniqueProjectNames) {
    struct Case {
        std::vector<std::string> existing;
        std::string name, expected;
    };
    for (const auto& c : std::vector<Case>{
             {{}, "Office", "Office.1"},
             {{"Office.1", "Office.3"}, "Office.1", "Office.4"},
             {{"My.Plan"}, "My.Plan", "My.1"},
             {{"Office", "Office.2", "Back Office.7"}, "Office", "Office.8"},
             {{}, "Plan.", "Plan.1"},
             {{"Plan.x", "Plan..5.", "Plan.99999999999999999999"}, "Plan", "Plan.6"},
             {{"Büro ☀.2"}, "Büro ☀", "Büro ☀.3"},
             {{}, " ", " .1"},
             {{}, "", ".1"},
         }) {
        ProjectManager fresh(dir.file(c.name + ".sqlite"));
        for (const auto& n : c.existing) fresh.createProject(n);
        EXPECT_EQ(fresh.uniqueProjectName(c.name), c.expected) << c.name;
    }
    pm.createProject("Office");
    EXPECT_TRUE(pm.projectNameExists("Office"));
    EXPECT_FALSE(pm.projectNameExists("office"));
}

// A copy of the app on the store its test names: it saves a project, says so beside the store,
// and works on until killed.
TEST(ProjectManagerChild, HoldsTheStoreUntilKilled) {
    const char* path = std::getenv("PLENDRA_STORE_HOLDER");
    if (!path) GTEST_SKIP() << "run by a two-copies test";
    ProjectManager copy(path);
    if (!copy.openStore()) std::_Exit(3);
    copy.createProject("Hall");
    FullDisk::write(std::string(path) + ".saved", "1");
    std::this_thread::sleep_for(std::chrono::seconds(30));
    std::_Exit(0);
}

// A second copy of the app on the store the first has open is refused it, so neither writes
// its rows over the other's saves without either being told; a copy that crashes lets it go.
TEST(ProjectManagerTwoCopies, TheSecondIsRefusedUntilTheFirstEndsEvenByACrash) {
    StoreTest::TempFolder dir;
    const std::string path = dir.file("Tessaro.sqlite");
    KilledWriter first("ProjectManagerChild.HoldsTheStoreUntilKilled", "PLENDRA_STORE_HOLDER",
                       path);
    ASSERT_TRUE(first.started());
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!std::filesystem::exists(path + ".saved") && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(std::filesystem::exists(path + ".saved")) << "the first copy never saved";

    ProjectManager second(path);
    EXPECT_FALSE(second.openStore());
    EXPECT_EQ(second.storeRefusal().error, "The store file is in use by another copy of the app.");
    EXPECT_NE(second.storeRefusal().userInfo.find(path), std::string::npos);

    ASSERT_TRUE(first.kill());
    ASSERT_TRUE(second.openStore()) << second.storeRefusal().message();
    second.fetchProjects();
    ASSERT_EQ(second.tessaroProjects.size(), 1u);
    EXPECT_EQ(second.tessaroProjects[0]->name(), "Hall");
}

// A lock that cannot be taken on a store that opens would leave it open to a second copy's
// saves: the store is refused with why, and stays as it was.
TEST_F(ProjectManagerTest, AStoreWhoseLockCannotBeTakenIsRefused) {
    const std::string path = dir.file("Locked.sqlite");
    ProjectManager(path).createProject("Hall");
    const std::string sum = StoreTest::sha256(path);
    const std::string lock = path + ".lock";
    const std::vector<std::pair<std::string, std::function<void()>>> cases = {
        {"Too many levels of symbolic links",
         [&] { std::filesystem::create_symlink(dir.file("elsewhere"), lock); }},
        {"Is a directory", [&] { std::filesystem::create_directory(lock); }},
    };
    for (const auto& [why, make] : cases) {
        SCOPED_TRACE(why);
        std::filesystem::remove_all(lock);
        make();
        ProjectManager second(path);
        EXPECT_FALSE(second.openStore());
        EXPECT_EQ(second.storeRefusal().error,
                  "The store file cannot be kept from a second copy of the app.");
        EXPECT_EQ(second.storeRefusal().reason,
                  "its lock file cannot be used (" + lock + ": " + why + ")");
        EXPECT_FALSE(std::filesystem::exists(dir.file("elsewhere")));
    }
    EXPECT_EQ(StoreTest::sha256(path), sum);
}

TEST_F(ProjectManagerTest, AStoreThatCannotBeOpenedStopsWithTheMessage) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // the queues of earlier tests run on
    std::string path = dir.file("Newer.sqlite");
    {
        ProjectManager first(path);
        first.createProject("Hall");
    }
    StoreTest::sql(path, "PRAGMA user_version = 7");
    std::string sum = StoreTest::sha256(path);
    ProjectManager second(path);
    // An ordinary end, not an abort: a refused file is no crash.
    EXPECT_EXIT(second.context(), ::testing::ExitedWithCode(1),
                "Unresolved error The store file was written by a newer "
                "version of the app\\., \\{path = .*; reason = version 7\\}");
    EXPECT_EQ(StoreTest::sha256(path), sum);
    EXPECT_FALSE(second.openStore());
    EXPECT_EQ(second.storeRefusal().error,
              "The store file was written by a newer version of the app.");
    EXPECT_EQ(second.storeRefusal().reason, "version 7");
    EXPECT_EQ(StoreTest::sha256(path), sum);
}

// The model attached last answers; once it goes the one before it answers again, and once
// every one has gone the store calls nothing.
TEST_F(ProjectManagerTest, TheLatestAttachedListenerAnswersUntilItGoes) {
    pm.createProject("Hall");
    std::vector<std::string> calls;
    auto make = [&](const char* who) {
        return [&calls, who](TessaroFixture*, int64_t, int64_t, bool) { calls.push_back(who); };
    };
    auto create = [&] {
        pm.createFixture({CHANNEL_TYPE::DIMMER}, AddFixtureType::MONO, 1, 1, false, 1, 0, 0, true);
    };
    {
        StoreTest::FixtureViewsStandIn first{pm, make("first")};
        {
            StoreTest::FixtureViewsStandIn second{pm, make("second")};
            create();
        }
        create();
        EXPECT_EQ(first.propertiesShown, 1);
    }
    create();
    EXPECT_EQ(calls, (std::vector<std::string>{"second", "first"}));
}

TEST_F(ProjectManagerTest, ACopyWhoseFileCannotBeReadAddsNothing) {
    pm.createProject("Hall");
    StoreTest::DocumentsStandIn documents{pm};
    documents.generate = [](TessaroProject&) { return std::string("<broken"); };
    documents.create = [](const std::string&, const std::string&, double) {
        return static_cast<TessaroProject*>(nullptr);
    };
    pm.copyProject(0);
    EXPECT_EQ(pm.tessaroProjects.size(), 1u);
    std::string named;
    documents.create = [&](const std::string&, const std::string& name, double) {
        named = name;
        return pm.context().insert<TessaroProject>();
    };
    pm.copyProject(0);
    EXPECT_EQ(named, "Hall.1");
    EXPECT_EQ(pm.tessaroProjects.size(), 2u);
}

TEST_F(ProjectManagerTest, MissingDatesCountAsNow) {
    auto& c = pm.context();
    auto* old = c.insert<TessaroProject>();
    old->setDate(1000.0);
    auto* undated = c.insert<TessaroProject>();
    auto* future = c.insert<TessaroProject>();
    future->setDate(pm.now() + 3600);
    EXPECT_EQ(projectsInOrder({old, undated, future}),
              (std::vector<TessaroProject*>{future, undated, old}));

    auto* area = c.insert<TessaroArea>();
    auto* a = c.insert<TessaroScene>();
    auto* b = c.insert<TessaroScene>();
    auto* none = c.insert<TessaroScene>();
    a->setDateCreated(5.0);
    b->setDateCreated(5.0);
    for (auto* s : {none, a, b}) area->addScenesObject(s);
    EXPECT_EQ(scenesInOrder(*area), (std::vector<TessaroScene*>{a, b, none}));
}

TEST_F(ProjectManagerTest, MovingAScenePersistsTheNewOrder) {
    pm.createProject("Hall");
    pm.currentScene->setName(std::string("A"));
    pm.addScene("B");
    pm.addScene("C");
    pm.moveScene(2, 0, 0);
    EXPECT_EQ(names(pm.scenesOfArea(0)), (std::vector<std::string>{"C", "A", "B"}));
    EXPECT_EQ(StoreTest::sql(pm.storePath(), "SELECT name FROM TessaroScene ORDER BY dateCreated"),
              "C\nA\nB\n");
}

// The scene shown stays the current one when the scenes of its area are reordered: the next
// time the area is put back (after a fixture moves area, say) it is still the one shown,
// not the scene that took its old place.
TEST_F(ProjectManagerTest, TheCurrentSceneStaysCurrentWhenItsAreasScenesAreReordered) {
    struct Case {
        size_t from, to;
        int64_t index;  // of the shown scene B afterwards
    };
    for (const Case c : {Case{1, 0, 0}, Case{1, 2, 2}, Case{2, 0, 2}, Case{0, 2, 0}}) {
        SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
        pm.createProject("Hall");
        pm.currentScene->setName(std::string("A"));
        pm.addScene("B");
        auto* shown = pm.currentScene;
        pm.addScene("C");
        pm.currentScene = shown;  // as loading B from the scene picker leaves it
        pm.sceneIndex = 1;
        pm.moveScene(c.from, c.to, 0);
        EXPECT_EQ(pm.sceneIndex, c.index);
        pm.ensureCurrentArea();
        EXPECT_EQ(pm.currentScene, shown);
    }
}

// Areas, scenes and groups are listed by creation date; ones dated ahead of this clock (made
// before it was set back) must not let a new one land before them.
TEST_F(ProjectManagerTest, ANewAreaSceneOrGroupIsLastAlsoBelowDatesAheadOfTheClock) {
    pm.createProject("Hall");
    auto* global = pm.currentArea;
    auto* first = pm.currentScene;
    const double ahead = pm.now() + 3600;
    global->setDateCreated(ahead);
    first->setDateCreated(ahead);
    auto* a = fixture(global, 1, 1, 1);
    ASSERT_TRUE(pm.createGroupFromSelection({a}, "Front"));
    pm.groupsOfCurrentArea().front()->setDateCreated(ahead);
    ASSERT_TRUE(pm.saveContext());

    pm.addScene("B");
    EXPECT_EQ(pm.scenesOfCurrentArea().back(), pm.currentScene);
    EXPECT_EQ(names(pm.scenesOfCurrentArea()), (std::vector<std::string>{"Scene 1", "B"}));
    ASSERT_TRUE(pm.createGroupFromSelection({a}, "Back"));
    EXPECT_EQ(pm.groupNamesOfCurrentArea(), (std::vector<std::string>{"Front", "Back"}));
    pm.addArea("Stage", 1);
    ASSERT_EQ(pm.currentAreas.size(), 2u);
    EXPECT_EQ(pm.currentAreas[0], global);  // the whole installation stays first
    EXPECT_EQ(pm.currentAreas[1], pm.currentArea);
    EXPECT_EQ(pm.currentArea->name(), "Stage");
}

TEST_F(ProjectManagerTest, AreasAndScenesFollowTheRules) {
    pm.createProject("Hall");
    auto* global = pm.currentArea;
    StoreTest::ProjectCanvasStandIn canvas(pm);
    auto& updates = canvas.areasShown;
    pm.addScene("Two");
    pm.addScene("Three");
    pm.sceneIndex = 5;
    pm.setCurrentArea(global);  // same area, index past the scenes
    EXPECT_EQ(pm.currentScene->name(), "Scene 1");
    EXPECT_TRUE(updates.empty());
    pm.selectArea(1);  // no such area
    EXPECT_EQ(pm.currentArea, global);

    pm.areaColorCount = 3;
    pm.addArea("Stage", 1);
    EXPECT_EQ(pm.currentArea->color(), 3);
    EXPECT_EQ(pm.currentScene->name(), "Scene 1");
    auto* stage = pm.currentArea;
    pm.deleteArea(1);
    // A project without areas gets a loose area of its own, outside the list.
    pm.currentProject->removeAreasObject(global);
    pm.currentArea = nullptr;
    updates.clear();
    pm.ensureCurrentArea();
    ASSERT_TRUE(pm.currentArea);
    EXPECT_TRUE(pm.currentAreas.empty());
    EXPECT_EQ(pm.currentArea->project(), nullptr);
    EXPECT_TRUE(updates.empty());
    pm.currentProject->addAreasObject(global);
    pm.reloadCurrentAreas();
    pm.setCurrentArea(global);
    EXPECT_EQ(pm.currentArea, global);
    EXPECT_EQ(stage->project(), nullptr);
    EXPECT_FALSE(stage->isDeleted());
    // Global, the detached Stage and the loose one: none of them deleted.
    EXPECT_EQ(StoreTest::sql(pm.storePath(), "SELECT count(*) FROM TessaroArea"), "3\n");
}

TEST_F(ProjectManagerTest, EndOfPatchedAddressesIsTheLargestEndOfTheLastUniverse) {
    struct F {
        int16_t address, universe;
        int channels;
        int16_t rows, columns;
    };
    struct Case {
        std::vector<F> fixtures;
        int64_t expected;
    };
    for (const auto& c : std::vector<Case>{
             {{}, 0},
             {{{1, 1, 3, 1, 1}}, 4},
             // Addressed within universe 2: it plays from slot 522, and ends at 522 + 16.
             {{{1, 1, 3, 1, 1}, {10, 2, 4, 2, 2}}, 538},
             {{{1, 1, 3, 1, 1}, {600, 2, 4, 2, 2}}, 616},
             {{{1, 1, 3, 1, 1}, {20, 1, 1, 1, 1}}, 21},
             {{{20, 1, 1, 1, 1}, {1, 1, 3, 1, 1}}, 21},
             // A long fixture below a short one ends the patch after itself.
             {{{1, 1, 30, 1, 1}, {20, 1, 1, 1, 1}}, 31},
             {{{5, 3, 3, 1, 1}}, 0},
         }) {
        ProjectManager fresh(dir.file(std::to_string(c.expected) + ".sqlite"));
        fresh.createProject("P");
        for (const auto& f : c.fixtures) {
            auto* x = fresh.context().insert<TessaroFixture>();
            x->setAddress(f.address);
            x->setUniverse(f.universe);
            x->setRows(f.rows);
            x->setColumns(f.columns);
            for (int i = 0; i < f.channels; ++i)
                x->addChannelObject(fresh.context().insert<Channel>());
            fresh.currentArea->addFixturesObject(x);
        }
        EXPECT_EQ(fresh.endOfPatchedAddresses(), c.expected);
    }
}

TEST_F(ProjectManagerTest, FixturesGetChannelsAndWholeFreeBlocks) {
    pm.createProject("Hall");
    pm.makeRGBChannels();
    pm.addChannel(CHANNEL_TYPE::WHITE);
    pm.addChannel(CHANNEL_TYPE::MULTI_CHANNEL);
    ASSERT_EQ(pm.fixtureChannels.size(), 5u);
    std::vector<std::string> initials;
    for (auto* ch : pm.fixtureChannels) {
        initials.push_back(ch->initials().value_or(""));
        EXPECT_EQ(ch->channelNumber(), int16_t(initials.size()));
    }
    EXPECT_EQ(initials, (std::vector<std::string>{"R", "G", "B", "W", "R"}));

    // A 2 x 2 matrix of 3 channels sits at 20 and takes 12 slots.
    auto* matrix = fixture(pm.currentArea, 20, 1, 3, 2, 2);
    auto used = pm.usedAddresses(0);
    EXPECT_EQ(used.size(), 12u);
    EXPECT_EQ(used.front(), 20);
    EXPECT_EQ(used.back(), 31);
    // One brought in with a grid of 32767 by 32767 cells names no channel past those a show
    // holds, however many billions its cells reach.
    auto* huge = fixture(pm.currentArea, 40, 1, 3, 32767, 32767);
    used = pm.usedAddresses(0);
    EXPECT_EQ(used.size(), 12u + 65535 - 40);
    EXPECT_EQ(used.back(), 65534);
    pm.context().deleteObject(huge);

    // New fixtures find blocks around it, never across a universe's end.
    std::vector<TessaroFixture*> made;
    StoreTest::FixtureViewsStandIn views{pm, [&](TessaroFixture* f, int64_t, int64_t, bool) {
                                             pm.currentArea->addFixturesObject(f);
                                             made.push_back(f);
                                         }};
    pm.patchStartAddress = 14;
    for (int i = 0; i < 3; ++i)
        pm.createFixture({CHANNEL_TYPE::RED, CHANNEL_TYPE::GREEN, CHANNEL_TYPE::BLUE},
                         AddFixtureType::COLOUR, 1, 1, true, 3, 2, i, true);
    ASSERT_EQ(made.size(), 3u);
    EXPECT_EQ(views.propertiesShown, 3);
    EXPECT_EQ(made[0]->address(), 14);
    EXPECT_EQ(made[1]->address(), 17);
    EXPECT_EQ(made[2]->address(), 32);  // 20..31 is the matrix
    EXPECT_EQ(pm.patchStartAddress, 35);
    EXPECT_EQ(made[0]->type(), "RGB");
    EXPECT_EQ(made[0]->shape(), 1);
    EXPECT_EQ(made[0]->size(), 2);
    EXPECT_EQ(made[0]->arrangement(), 1);
    pm.patchStartAddress = 510;
    pm.createFixture({CHANNEL_TYPE::DIMMER, CHANNEL_TYPE::RED, CHANNEL_TYPE::GREEN},
                     AddFixtureType::MATRIX, 1, 2, true, 3, 0, 0, true);
    EXPECT_EQ(made.back()->address(), 512);
    EXPECT_EQ(made.back()->universe(), 2);
    EXPECT_EQ(made.back()->shape(), 3);
    EXPECT_TRUE(pm.isFixtureTypeUsed("DRG"));
    EXPECT_FALSE(pm.isFixtureTypeUsed("RGBW"));
    // A fixture the canvas cannot draw is not kept, nor are its channels.
    const std::string before =
        StoreTest::sql(pm.storePath(), "SELECT count(*) FROM TessaroFixture");
    const std::string channels =
        StoreTest::sql(pm.storePath(), "SELECT count(*) FROM TessaroChannel");
    views.drawn = false;
    pm.createFixture({CHANNEL_TYPE::RED, CHANNEL_TYPE::GREEN, CHANNEL_TYPE::BLUE},
                     AddFixtureType::COLOUR, 1, 1, true, 3, 0, 0, true);
    EXPECT_EQ(StoreTest::sql(pm.storePath(), "SELECT count(*) FROM TessaroFixture"), before);
    EXPECT_EQ(StoreTest::sql(pm.storePath(), "SELECT count(*) FROM TessaroChannel"), channels);
    EXPECT_EQ(views.propertiesShown, 4);
    (void)matrix;
}

// A fixture an older add left in no area is adopted by the next project opened, so its type's
// file is still needed.
TEST_F(ProjectManagerTest, FixtureInNoAreaKeepsItsTypeInUse) {
    pm.createProject("Hall");
    auto* loose = fixture(nullptr, 1, 1, 3);
    loose->setType(std::string("Spot"));
    pm.saveContext();
    EXPECT_TRUE(pm.isFixtureTypeUsed("Spot"));
    EXPECT_FALSE(pm.isFixtureTypeUsed("Wash"));
}

TEST_F(ProjectManagerTest, LayersStartWithTheirEffectsColours) {
    pm.createProject("Hall");
    pm.defaultColorMix.green = 255;  // a chosen colour goes to the next layer only
    pm.createLayer(1);               // Rainbow
    auto steps = colorMixValues(pm.colorMixesOfCurrentLayer());
    ASSERT_EQ(steps.size(), 6u);
    EXPECT_EQ(steps[0].red, 255);
    EXPECT_EQ(steps[0].green, 255);
    EXPECT_EQ(steps[5].red, 255);
    EXPECT_EQ(steps[5].blue, 255);
    EXPECT_EQ(steps[5].position, 5);
    EXPECT_EQ(pm.currentLayer->position(), 1);
    EXPECT_EQ(pm.currentLayer->duration(), 5000);
    EXPECT_EQ(pm.currentLayer->endTime(), 500);
    EXPECT_EQ(pm.currentLayer->scale(), 100);
    EXPECT_EQ(pm.currentLayer->speedPercent(), 20);

    pm.currentLayers.front()->setPosition(4);
    pm.createLayer(2);  // Chaser
    EXPECT_EQ(pm.currentLayer->position(), 5);
    steps = colorMixValues(pm.colorMixesOfCurrentLayer());
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[0].dimmer, 0);
    EXPECT_EQ(steps[1].red, 255);
    EXPECT_EQ(steps[1].green, 0);
    EXPECT_EQ(pm.currentLayers.size(), 2u);
    EXPECT_EQ(pm.currentLayers.front(), pm.currentLayer);

    pm.currentLayer->setDuration(7499.9f);
    EXPECT_EQ(pm.currentLayerParameterValue(EffectParameterName::Duration), 7499);
    EXPECT_EQ(pm.currentLayerParameterValue(EffectParameterName::Time), 0);
    EXPECT_EQ(pm.currentLayerParameterValue(EffectParameterName::Speed), 20);
    pm.setCurrentLayer(nullptr);
    EXPECT_EQ(pm.currentLayerParameterValue(EffectParameterName::Duration), 1000);
    EXPECT_EQ(pm.currentLayerParameterValue(EffectParameterName::Speed), 20);
    EXPECT_EQ(pm.currentLayerParameterValue(EffectParameterName::Size), 0);
}

TEST_F(ProjectManagerTest, FixtureCellsJoinALayerOnce) {
    pm.createProject("Hall");
    pm.createLayer(0);
    auto* matrix = fixture(pm.currentArea, 1, 1, 3, 2, 3);
    pm.addFixturePositions(7, *matrix, true);
    pm.addFixturePositions(20, *matrix, true);
    ASSERT_EQ(pm.currentFixturePositions.size(), 6u);
    EXPECT_EQ(pm.currentFixturePositions.front()->fixturePosition(), 7);
    EXPECT_EQ(pm.currentFixturePositions.back()->fixturePosition(), 12);
    pm.removeFixturePosition(0);
    EXPECT_EQ(pm.currentLayer->fixturePositions().size(), 5u);
    pm.setCurrentLayer(nullptr);
    EXPECT_EQ(pm.currentFixturePositions.size(), 5u);  // kept
}

// Positions for many fixtures in one call end as the same fixtures given them one at a time:
// one with positions gets none, one listed twice gets them once, one with no cells none, and the
// numbers stop at 32767; the positions are searched once, not once a fixture.
TEST_F(ProjectManagerTest, PositionsOfManyFixturesInOneCallAsOneAtATime) {
    pm.createProject("Hall");
    // Rows and columns: a 2 × 3 matrix, strips running past 32767, one without cells.
    const std::pair<int16_t, int16_t> shapes[] = {{1, 1}, {1, 1}, {2, 3}, {1, 2},
                                                  {2, 1}, {0, 1}, {1, 1}, {1, 1}};
    std::vector<TessaroFixture*> fixtures;
    for (const auto& [rows, columns] : shapes)
        fixtures.push_back(
            fixture(pm.currentArea, int16_t(fixtures.size() * 3), 1, 3, rows, columns));
    pm.createLayer(0);
    pm.addFixturePositions(1, *fixtures[0], false);  // already placed
    ASSERT_TRUE(pm.saveContext());
    const std::vector<std::pair<int16_t, TessaroFixture*>> numbered{
        {2, fixtures[0]},     {2, fixtures[1]},     {3, fixtures[2]},
        {9, fixtures[1]},     {9, fixtures[5]},     {9, nullptr},
        {32766, fixtures[3]}, {32767, fixtures[4]}, {32767, fixtures[2]}};
    auto state = [&] {
        std::vector<std::pair<TessaroFixture*, int>> out;
        for (const auto* p : pm.currentFixturePositions)
            out.emplace_back(p->fixture(), p->fixturePosition());
        std::vector<std::pair<TessaroFixture*, int>> layer;
        for (const auto* p : pm.currentLayer->fixturePositions())
            layer.emplace_back(p->fixture(), p->fixturePosition());
        return std::make_pair(out, layer);
    };
    for (const auto& [first, f] : numbered)
        if (f) pm.addFixturePositions(first, *f, false);
    const auto alone = state();
    ASSERT_EQ(alone.first.size(), 11u);
    pm.context().rollback();
    pm.reloadCurrentFixturePositions();
    ASSERT_EQ(pm.currentFixturePositions.size(), 1u);

    const uint64_t searches = pm.positionSearches();
    pm.addFixturePositionsOfEach(numbered, true);
    EXPECT_EQ(pm.positionSearches() - searches, 1u);
    EXPECT_EQ(state(), alone);
    EXPECT_FALSE(pm.context().hasChanges());
}

TEST_F(ProjectManagerTest, FixtureCellsLeaveTheLayersOfOtherAreas) {
    pm.createProject("Hall");
    auto* global = pm.currentArea;
    auto* f = fixture(global, 1, 1, 3);
    pm.createLayer(0);
    pm.addFixturePositions(1, *f, true);
    pm.currentLayer->addFixtureObject(f);
    const std::vector<TessaroFixture*> selected{f, nullptr};
    EXPECT_FALSE(pm.selectedFixturesUsedInLayers(selected));

    pm.addArea("Stage", 0);
    pm.createLayer(0);
    pm.addFixturePositions(1, *f, true);
    pm.currentLayer->addFixtureObject(f);
    EXPECT_TRUE(pm.selectedFixturesUsedInLayers(selected));
    ASSERT_EQ(f->fixturePosition().size(), 2u);

    pm.deleteFixtureCells(*f, false);  // moved: keeps its cells of the first area
    ASSERT_EQ(f->fixturePosition().size(), 1u);
    EXPECT_EQ(f->fixturePosition()[0]->layer()->area(), global);
    EXPECT_TRUE(pm.currentFixturePositions.empty());
    pm.deleteFixtureCells(*f, true);
    EXPECT_TRUE(f->fixturePosition().empty());
    ASSERT_TRUE(pm.saveContext());
    EXPECT_FALSE(f->isDeleted());
    EXPECT_EQ(StoreTest::sql(pm.storePath(), "SELECT count(*) FROM TessaroFixturePosition"), "0\n");
}

using FakeEffect = StoreTest::FakeScheduledEffect;

TEST_F(ProjectManagerTest, MovingAScheduledLayerRenumbersLayersAndEffects) {
    pm.createProject("Hall");
    for (int i = 0; i < 3; ++i) pm.createLayer(0);
    auto layers = pm.currentLayers;  // A, B, C: positions 3, 2, 1
    pm.scheduleLayers = layers;
    for (auto* l : layers)
        pm.scheduleEffects.push_back(std::make_shared<FakeEffect>(l->position()));
    auto effects = pm.scheduleEffects;
    pm.moveLayer(0, 2);
    EXPECT_EQ(pm.scheduleLayers, (std::vector<TessaroLayer*>{layers[1], layers[2], layers[0]}));
    EXPECT_EQ(layers[1]->position(), 3);
    EXPECT_EQ(layers[2]->position(), 2);
    EXPECT_EQ(layers[0]->position(), 1);
    EXPECT_EQ(pm.scheduleEffects[0], effects[1]);
    EXPECT_EQ(effects[1]->priorityNumber(), 3);
    EXPECT_EQ(effects[0]->priorityNumber(), 1);
    // Made in the order C, B, A (each new layer goes on top).
    EXPECT_EQ(StoreTest::sql(pm.storePath(), "SELECT position FROM TessaroLayer ORDER BY id"),
              "2\n3\n1\n");
}

// A layer made after the scene was scheduled is listed but not scheduled: the drag names rows
// of the list, so the scheduled layers follow the list's new order, not the same row numbers.
TEST_F(ProjectManagerTest, MovingALayerWithAnUnscheduledNewLayerKeepsTheListOrder) {
    pm.createProject("Hall");
    for (int i = 0; i < 3; ++i) pm.createLayer(0);
    const auto scheduled = pm.currentLayers;  // A, B, C
    pm.scheduleLayers = scheduled;
    for (auto* l : scheduled)
        pm.scheduleEffects.push_back(std::make_shared<FakeEffect>(l->position()));
    const auto effects = pm.scheduleEffects;
    pm.createLayer(0);                    // N on top, not scheduled
    const auto shown = pm.currentLayers;  // N, A, B, C
    ASSERT_EQ(shown.size(), 4u);
    pm.moveLayer(1, 2);  // A below B
    const std::vector<TessaroLayer*> wanted{shown[0], shown[2], shown[1], shown[3]};
    EXPECT_EQ(pm.currentLayers, wanted);
    pm.reloadCurrentLayers();
    EXPECT_EQ(pm.currentLayers, wanted);
    EXPECT_EQ(pm.scheduleLayers, (std::vector<TessaroLayer*>{shown[2], shown[1], shown[3]}));
    // Each scheduled effect keeps its layer's place.
    EXPECT_EQ(pm.scheduleEffects,
              (std::vector<std::shared_ptr<ScheduledEffect>>{effects[1], effects[0], effects[2]}));
    for (size_t i = 0; i < pm.scheduleLayers.size(); ++i)
        EXPECT_EQ(pm.scheduleEffects[i]->priorityNumber(), pm.scheduleLayers[i]->position()) << i;

    // A scene of one scheduled layer and one new one: the drag is kept too.
    pm.createProject("Yard");
    pm.createLayer(0);
    pm.scheduleLayers = pm.currentLayers;
    pm.scheduleEffects = {std::make_shared<FakeEffect>(1)};
    pm.createLayer(0);
    const auto two = pm.currentLayers;
    pm.moveLayer(0, 1);
    EXPECT_EQ(pm.currentLayers, (std::vector<TessaroLayer*>{two[1], two[0]}));
    // Its effect keeps its layer's number, so editing the other layer cannot replace it.
    EXPECT_EQ(pm.scheduleEffects[0]->priorityNumber(), two[1]->position());
}

TEST_F(ProjectManagerTest, ColourStepsAndPalette) {
    pm.createProject("Hall");
    pm.createLayer(12);  // Bouncing: seven steps
    while (pm.colorMixesOfCurrentLayer().size() > 4) pm.removeColorMix(4);
    auto before = pm.colorMixesOfCurrentLayer();
    pm.removeColorMix(1);
    auto after = pm.colorMixesOfCurrentLayer();
    ASSERT_EQ(after.size(), 3u);
    EXPECT_EQ(after, (std::vector<TessaroColorMix*>{before[0], before[2], before[3]}));
    for (size_t i = 0; i < after.size(); ++i) EXPECT_EQ(after[i]->position(), double(i));
    EXPECT_EQ(before[1]->layer(), nullptr);
    EXPECT_FALSE(before[1]->isDeleted());

    ColorMix blue;
    blue.blue = 255;
    blue.dimmer = 9;
    pm.addColorMixToCurrentLayer(blue);
    auto added = pm.colorMixesOfCurrentLayer().back();
    EXPECT_EQ(added->position(), 3);
    EXPECT_EQ(added->blue(), 255);
    EXPECT_EQ(added->dimmer(), 0);

    ColorMix first, second;
    first.red = 1;
    second.red = 2;
    pm.addColorMix(first, 4, true);
    pm.addColorMix(second, 4, true);
    pm.addColorMix(first, 5, true);
    pm.addColorMix(first, 0, true);
    pm.addColorMix(second, 2, true);
    auto palette = pm.fetchPaletteColorMixes();
    std::vector<double> slots;
    for (auto* c : palette) slots.push_back(c->index());
    EXPECT_EQ(slots, (std::vector<double>{0, 2, 4, 5}));
    EXPECT_EQ(palette[2]->red(), 2);
    EXPECT_TRUE(colorMixValues({}).empty());
    EXPECT_TRUE(pm.colorValues({}).empty());
    auto shown = pm.colorValues({palette[2]});
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(colorMixValues({palette[2]})[0].allFYXChannelTypes, ColorMix::redTypes());
}

TEST_F(ProjectManagerTest, Favourites) {
    pm.createProject("Hall");
    pm.loadFavoriteLayers();
    auto* record = pm.tessaroFavoriteLayers;
    pm.loadFavoriteLayers();
    EXPECT_EQ(pm.tessaroFavoriteLayers, record);
    EXPECT_EQ(pm.context().fetchAll<TessaroFavoriteLayers>()->size(), 1u);

    pm.createLayer(2);
    auto* source = pm.currentLayer;
    source->setDuration(7500);
    source->setStartTime(30);
    source->setFadeIn(4);
    source->addFixtureObject(fixture(pm.currentArea, 1, 1, 3));
    pm.storeLayerAsFavorite(*source);
    ASSERT_EQ(pm.favoriteLayers().size(), 1u);
    auto* favorite = pm.favoriteLayers()[0];
    EXPECT_EQ(source->favoriteLayer(), favorite);
    EXPECT_EQ(favorite->endTime(), 750);
    EXPECT_EQ(favorite->startTime(), 0);
    EXPECT_EQ(favorite->fadeIn(), 0);
    EXPECT_EQ(favorite->position(), 0);
    EXPECT_EQ(favorite->colorMixes().size(), 2u);
    EXPECT_TRUE(favorite->fixture().empty());
    EXPECT_EQ(favorite->dateCreated(), source->dateCreated());
    // A layer of 10:00:00.01, its duration left by the time editors: the float of 36,000,010 ms
    // is 36,000,008, yet the favourite keeps the last hundredth.
    source->setEndTime(30 + 3'600'001);
    source->setDuration(float(3'600'001 * 10));
    pm.storeLayerAsFavorite(*source);
    auto* longOne = source->favoriteLayer();
    ASSERT_TRUE(longOne && longOne != favorite);
    EXPECT_EQ(longOne->endTime(), 3'600'001);
    const auto all = pm.favoriteLayers();
    pm.deleteFavoriteLayer(size_t(std::find(all.begin(), all.end(), longOne) - all.begin()));
    ASSERT_EQ(pm.favoriteLayers().size(), 1u);
    source->setFavoriteLayer(favorite);
    source->setEndTime(500);
    source->setDuration(7500);

    source->setPosition(2);
    pm.reloadCurrentLayers();
    StoreTest::LayerRowsStandIn rows(pm);
    pm.insertFavoriteIntoScene(0);
    EXPECT_EQ(pm.currentLayer->position(), 3);
    EXPECT_EQ(pm.currentLayer->favoriteLayer(), favorite);
    EXPECT_EQ(pm.currentLayers.front(), pm.currentLayer);
    EXPECT_EQ(rows.added, std::vector<std::string>{"Chaser"});

    // The wizard: cells numbered over every fixture of every area.
    pm.addArea("Stage", 0);
    fixture(pm.currentArea, 40, 1, 3, 2, 2);
    auto* scene = pm.currentScene;
    pm.applyFavoriteLayer(0, *favorite, false);
    EXPECT_EQ(pm.currentScene, scene);
    auto scenes = pm.currentAreas[0]->scenes();
    TessaroLayer* built = nullptr;
    for (auto* s : scenes)
        if (s->name() == "Chaser") built = s->layers().front();
    ASSERT_TRUE(built);
    EXPECT_EQ(built->favoriteLayer(), nullptr);
    std::vector<int16_t> cells;
    for (auto* p : fixturePositionsInOrder(*built)) cells.push_back(p->fixturePosition());
    EXPECT_EQ(cells, (std::vector<int16_t>{1, 2, 3, 4, 5}));

    pm.deleteFavoriteLayer(0);
    EXPECT_TRUE(pm.favoriteLayers().empty());
    EXPECT_EQ(source->favoriteLayer(), nullptr);
    EXPECT_EQ(StoreTest::sql(pm.storePath(), "PRAGMA foreign_key_check"), "");
}

// The star stores the favourite as the editor shows the layer, but the layer's edits, its
// link to the favourite among them, go with the editor's Save or Cancel.
TEST_F(ProjectManagerTest, StarringAnEditedLayerStoresTheFavouriteOnly) {
    for (const bool cancelled : {true, false}) {
        SCOPED_TRACE(cancelled ? "editor cancelled" : "editor saved");
        StoreTest::TempFolder folder;
        ProjectManager store(folder.file("Tessaro.sqlite"));
        store.createProject("Hall");
        store.loadFavoriteLayers();
        store.createLayer(2);
        auto* layer = store.currentLayer;
        const auto name = layer->name();
        layer->setName(std::string("Edited"));
        store.storeLayerAsFavorite(*layer);
        {
            auto file = StoreTest::openStore(store.storePath());
            auto favorites = file->fetchAll<TessaroFavoriteLayers>();
            ASSERT_TRUE(favorites && favorites->size() == 1);
            ASSERT_EQ(favorites->front()->layers().size(), 1u);
            EXPECT_EQ(favorites->front()->layers()[0]->name(), "Edited");
            auto layers = file->fetchAll<TessaroLayer>();
            ASSERT_TRUE(layers);
            for (auto* l : *layers)
                if (l->objectID() == layer->objectID()) {
                    EXPECT_EQ(l->name(), name);
                    EXPECT_EQ(l->favoriteLayer(), nullptr);
                }
        }
        ASSERT_EQ(layer->favoriteLayer(), store.favoriteLayers().at(0));
        if (cancelled)
            store.context().rollback();
        else
            store.saveContext();
        EXPECT_FALSE(store.context().hasChanges());
        EXPECT_EQ(layer->name(), cancelled ? name : std::optional<std::string>("Edited"));
        EXPECT_EQ(layer->favoriteLayer(), cancelled ? nullptr : store.favoriteLayers().at(0));
        EXPECT_EQ(store.favoriteLayers().size(), 1u);
        EXPECT_EQ(StoreTest::sql(store.storePath(), "PRAGMA foreign_key_check"), "");
    }
}

// A favourite and the layers made from it each own their colour steps: deleting the project of
// the starred layer, or the favourite, leaves the others' colours in the file.
TEST_F(ProjectManagerTest, LayerCopiesOwnTheirColourSteps) {
    pm.createProject("Hall");
    pm.loadFavoriteLayers();
    pm.createLayer(2);
    auto* source = pm.currentLayer;
    const size_t steps = source->colorMixes().size();
    ASSERT_GT(steps, 0u);
    pm.storeLayerAsFavorite(*source);
    auto* favorite = pm.favoriteLayers().at(0);
    for (auto* m : favorite->colorMixes())
        for (auto* o : source->colorMixes()) EXPECT_NE(m, o);
    StoreTest::LayerRowsStandIn rows(pm);
    pm.createProject("Stage");
    pm.insertFavoriteIntoScene(0);
    auto* placed = pm.currentLayer;
    ASSERT_NE(placed, favorite);
    auto stepsOf = [this](const char* layer) {
        return StoreTest::sql(pm.storePath(), std::string("SELECT count(*) FROM TessaroColorMix "
                                                          "WHERE layer = ") +
                                                  layer);
    };
    const std::string favoriteId = std::to_string(favorite->objectID());
    const std::string placedId = std::to_string(placed->objectID());
    auto order = pm.projectsInOrder();
    const auto hall =
        std::find_if(order.begin(), order.end(), [](auto* p) { return p->name() == "Hall"; });
    ASSERT_NE(hall, order.end());
    pm.deleteProject(size_t(hall - order.begin()));
    EXPECT_EQ(stepsOf(favoriteId.c_str()), std::to_string(steps) + "\n");
    EXPECT_EQ(stepsOf(placedId.c_str()), std::to_string(steps) + "\n");
    pm.deleteFavoriteLayer(0);
    EXPECT_EQ(stepsOf(placedId.c_str()), std::to_string(steps) + "\n");
    EXPECT_EQ(placed->favoriteLayer(), nullptr);
}

TEST_F(ProjectManagerTest, DeletingAProjectTakesItsFixturesAlong) {
    pm.createProject("Old");
    fixture(pm.currentArea, 1, 1, 3);
    pm.createProject("New");
    pm.deleteProject(1);  // the older one
    EXPECT_EQ(pm.tessaroProjects.size(), 1u);
    EXPECT_EQ(StoreTest::sql(pm.storePath(), "SELECT count(*) FROM TessaroFixture"), "0\n");
    EXPECT_EQ(StoreTest::sql(pm.storePath(), "SELECT name FROM TessaroProject"), "New\n");
}

// The position of the project last opened names it after a delete: it named the project that
// moved up into its place, or the one after, which the menu then opened as the last project.
TEST_F(ProjectManagerTest, TheLastOpenedPositionFollowsItsProjectPastADelete) {
    for (const char* name : {"A", "B", "C", "D"}) pm.createProject(name);
    auto at = [this](const std::string& name) {
        const auto order = pm.projectsInOrder();
        for (size_t i = 0; i < order.size(); ++i)
            if (order[i]->name() == name) return i;
        return order.size();
    };
    auto opened = [this] { return pm.projectsInOrder().at(size_t(pm.projectPosition)); };
    pm.projectPosition = int64_t(at("B"));
    TessaroProject* b = opened();
    pm.deleteProject(at("A"));
    EXPECT_EQ(opened(), b);
    pm.deleteProject(at("C"));
    EXPECT_EQ(opened(), b);
    // Gone itself, the position is the newest project's, as before any was opened.
    pm.deleteProject(at("B"));
    EXPECT_EQ(pm.projectPosition, 0);
    pm.deleteProject(0);
    EXPECT_EQ(pm.projectPosition, 0);
}

TEST_F(ProjectManagerTest, GroupsKeepTheSelectionOrder) {
    pm.createProject("Hall");
    auto* a = fixture(pm.currentArea, 1, 1, 1);
    auto* b = fixture(pm.currentArea, 2, 1, 1);
    auto* c = fixture(pm.currentArea, 3, 1, 1);
    EXPECT_FALSE(pm.createGroupFromSelection({}, "None"));
    EXPECT_TRUE(pm.createGroupFromSelection({c, a, b}, "Front"));
    EXPECT_TRUE(pm.createGroupFromSelection({a}, "Back"));
    EXPECT_EQ(pm.groupNamesOfCurrentArea(), (std::vector<std::string>{"Front", "Back"}));
    std::vector<TessaroFixture*> order;
    for (auto* p : groupPositionsInOrder(*pm.groupsOfCurrentArea()[0]))
        order.push_back(p->fixture());
    EXPECT_EQ(order, (std::vector<TessaroFixture*>{c, a, b}));
    EXPECT_TRUE(pm.groupNameExists("Front"));
    EXPECT_FALSE(pm.groupNameExists("front"));
}

}  // namespace
