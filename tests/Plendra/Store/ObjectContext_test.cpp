#include "Store/ObjectContext.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

#include "Store/ChannelKinds.h"
#include "Store/StoreEntities.h"
#include "StoreTestSupport.h"
#include "support/ChildTest.h"
#include "support/DescriptorsExhausted.h"

using namespace Plendra;
using StoreTest::TempFolder;

namespace {

template <class T>
bool contains(const std::vector<T*>& list, const T* object) {
    return std::find(list.begin(), list.end(), object) != list.end();
}

TEST(ObjectContext, OneEndOfAnInverseSetsTheOther) {
    TempFolder dir;
    auto context = StoreTest::openStore(dir.file("Tessaro.sqlite"));
    ASSERT_TRUE(context);
    auto* area = context->insert<TessaroArea>();
    auto* other = context->insert<TessaroArea>();
    auto* fixture = context->insert<TessaroFixture>();
    auto* layer = context->insert<TessaroLayer>();
    auto* position = context->insert<TessaroFixturePosition>();

    fixture->addFixturePositionObject(position);
    layer->addFixturePositionsObject(position);
    EXPECT_EQ(position->fixture(), fixture);
    EXPECT_EQ(position->layer(), layer);

    fixture->setArea(area);
    EXPECT_TRUE(contains(area->fixtures(), fixture));
    other->addFixturesObject(fixture);  // moves it
    EXPECT_EQ(fixture->area(), other);
    EXPECT_TRUE(area->fixtures().empty());

    layer->addFixtureObject(fixture);  // many to many
    EXPECT_TRUE(contains(fixture->layer(), layer));
    ASSERT_TRUE(context->save());

    // The same links come back from the file.
    auto reopened = StoreTest::openStore(dir.file("Tessaro.sqlite"));
    context.reset();
    auto fixtures = reopened->fetchAll<TessaroFixture>();
    ASSERT_TRUE(fixtures && fixtures->size() == 1);
    auto* f = fixtures->front();
    ASSERT_TRUE(f->area());
    EXPECT_EQ(f->area()->fixtures(), std::vector<TessaroFixture*>{f});
    ASSERT_EQ(f->layer().size(), 1u);
    EXPECT_EQ(f->layer()[0]->fixture(), std::vector<TessaroFixture*>{f});
    ASSERT_EQ(f->fixturePosition().size(), 1u);
    EXPECT_EQ(f->fixturePosition()[0]->layer(), f->layer()[0]);
    f->layer()[0]->removeFixtureObject(f);
    EXPECT_TRUE(f->layer().empty());
}

TEST(ObjectContext, TriggerOrderSurvivesAReopenInANewProcess) {
    TempFolder dir;
    std::string path = dir.file("Tessaro.sqlite");
    {
        auto context = StoreTest::openStore(path);
        auto* scene = context->insert<TessaroScene>();
        // Ids rise with insertion; the wanted order is another one.
        std::vector<TessaroCalendarTrigger*> triggers;
        for (int i = 0; i < 5; ++i) {
            triggers.push_back(context->insert<TessaroCalendarTrigger>());
            triggers.back()->setTriggerTime(i);
        }
        for (int i : {3, 1, 4, 0, 2}) scene->addCalendarTriggersObject(triggers[size_t(i)]);
        ASSERT_TRUE(context->save());
        scene->removeObjectFromCalendarTriggersAtIndex(1);  // drops 1
        auto* late = context->insert<TessaroCalendarTrigger>();
        late->setTriggerTime(9);
        scene->addCalendarTriggersObject(late);
        ASSERT_TRUE(context->save());
    }
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto context = StoreTest::openStore(path);
        auto scenes = context ? context->fetchAll<TessaroScene>() : std::nullopt;
        std::vector<int64_t> times;
        if (scenes && scenes->size() == 1)
            for (auto* t : scenes->front()->calendarTriggers()) times.push_back(t->triggerTime());
        _exit(times == std::vector<int64_t>{3, 4, 0, 2, 9} ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// A stored trigger whose own row changes in the save that gives it a new place (taken out and
// put back last, moved from another scene) keeps that place in the file.
TEST(ObjectContext, TriggersWhoseRowsChangeKeepTheirNewPlace) {
    using Triggers = std::vector<TessaroCalendarTrigger*>;
    struct Case {
        const char* what;
        std::function<void(TessaroScene*, TessaroScene*, const Triggers&)> before, after;
    };
    const std::vector<Case> cases = {
        {"put back last",
         [](TessaroScene* s, TessaroScene*, const Triggers& t) {
             s->addCalendarTriggersObject(t[0]);
             s->addCalendarTriggersObject(t[1]);
         },
         [](TessaroScene* s, TessaroScene*, const Triggers& t) {
             s->removeCalendarTriggersObject(t[0]);
             s->addCalendarTriggersObject(t[0]);
         }},
        {"moved in from another scene",
         [](TessaroScene*, TessaroScene* other, const Triggers& t) {
             other->addCalendarTriggersObject(t[2]);
         },
         [](TessaroScene* s, TessaroScene*, const Triggers& t) {
             s->addCalendarTriggersObject(t[2]);
             s->addCalendarTriggersObject(t[0]);
         }},
        {"moved in behind stored ones",
         [](TessaroScene* s, TessaroScene* other, const Triggers& t) {
             s->addCalendarTriggersObject(t[0]);
             s->addCalendarTriggersObject(t[1]);
             other->addCalendarTriggersObject(t[2]);
         },
         [](TessaroScene* s, TessaroScene*, const Triggers& t) {
             t[2]->setScene(s);
             t[1]->setTriggerTime(7);
         }},
    };
    for (const auto& c : cases) {
        TempFolder dir;
        const std::string path = dir.file("Tessaro.sqlite");
        std::vector<int64_t> wanted;
        {
            auto context = StoreTest::openStore(path);
            auto* scene = context->insert<TessaroScene>();
            auto* other = context->insert<TessaroScene>();
            Triggers triggers;
            for (int i = 0; i < 3; ++i) {
                triggers.push_back(context->insert<TessaroCalendarTrigger>());
                triggers.back()->setTriggerTime(i);
            }
            c.before(scene, other, triggers);
            ASSERT_TRUE(context->save()) << c.what;
            c.after(scene, other, triggers);
            ASSERT_TRUE(context->save()) << c.what;
            for (auto* t : scene->calendarTriggers()) wanted.push_back(t->triggerTime());
        }
        auto reopened = StoreTest::openStore(path);
        auto scenes = reopened->fetchAll<TessaroScene>();
        ASSERT_TRUE(scenes && scenes->size() == 2);
        auto* scene = std::min(scenes->front(), scenes->back(),
                               [](auto* a, auto* b) { return a->objectID() < b->objectID(); });
        std::vector<int64_t> times;
        for (auto* t : scene->calendarTriggers()) times.push_back(t->triggerTime());
        EXPECT_EQ(times, wanted) << c.what;
    }
}

TEST(ObjectContext, FetchedChannelsReadTheirKind) {
    TempFolder dir;
    std::string path = dir.file("Tessaro.sqlite");
    {
        auto context = StoreTest::openStore(path);
        auto* fixture = context->insert<TessaroFixture>();
        fixture->addChannelObject(DimmerChannel::make(*context, 4));
        fixture->addChannelObject(ColorTemperatureChannel::make(*context, 5));
        ASSERT_TRUE(context->save());
    }
    auto context = StoreTest::openStore(path);
    auto channels = context->fetchAll<Channel>();
    ASSERT_TRUE(channels && channels->size() == 2);
    std::sort(channels->begin(), channels->end(),
              [](auto* a, auto* b) { return a->channelNumber() < b->channelNumber(); });
    auto* dimmer = (*channels)[0];
    EXPECT_EQ(dimmer->type(), 5);
    EXPECT_EQ(dimmer->initials(), "D");
    EXPECT_EQ(dimmer->name(), "Dimmer");
    EXPECT_EQ(dimmer->imageAssetName(), "dimmer_channel");
    EXPECT_EQ(dimmer->channelNumber(), 4);
    EXPECT_EQ(dimmer->color1(), 0);
    EXPECT_EQ(dimmer->color2(), 0);
    auto* temperature = (*channels)[1];
    EXPECT_EQ(temperature->type(), 10);
    EXPECT_EQ(temperature->initials(), "Ct");
    EXPECT_EQ(temperature->color1(), 2);
    EXPECT_EQ(temperature->color2(), 4);
    ASSERT_TRUE(dimmer->fixture());
    EXPECT_EQ(dimmer->fixture()->channel().size(), 2u);
}

// A project's preview picture read back from the file is its bytes whole, zero bytes and all;
// a project without one reads none.
TEST(ObjectContext, APreviewPictureReadBackKeepsEveryByte) {
    TempFolder dir;
    std::string path = dir.file("Tessaro.sqlite");
    StoreBytes picture = {0x89, 'P', 'N', 'G', 0, 0, 0x0D, 0x0A, 0x1A, 0, 0xFF};
    for (int k = 0; k < 5000; ++k) picture.push_back(uint8_t(k * 7));
    {
        auto context = StoreTest::openStore(path);
        context->insert<TessaroProject>()->setName("With");
        context->insert<TessaroProject>()->setName("Without");
        ASSERT_TRUE(context->save());
        auto projects = context->fetchAll<TessaroProject>();
        ASSERT_TRUE(projects && projects->size() == 2);
        for (auto* p : *projects)
            if (p->name() == "With") p->setProjectImage(picture);
        ASSERT_TRUE(context->save());
    }
    auto context = StoreTest::openStore(path);
    auto projects = context->fetchAll<TessaroProject>();
    ASSERT_TRUE(projects && projects->size() == 2);
    for (auto* p : *projects) {
        SCOPED_TRACE(p->name().value_or(""));
        if (p->name() == "With")
            EXPECT_EQ(p->projectImage(), std::optional<StoreBytes>(picture));
        else
            EXPECT_FALSE(p->projectImage());
    }
}

// A first save of more rows and links than a statement takes, read back: each row
// with its own values, many members read in one pass over their table and a few one
// by one, each fixture given only its own, the links in the file's order, and every
// member the one object of its row.
TEST(ObjectContext, ManyRowsSavedAndReadBackKeepTheirValuesAndSets) {
    TempFolder dir;
    std::string path = dir.file("Tessaro.sqlite");
    constexpr int kFixtures = 150;
    {
        auto context = StoreTest::openStore(path);
        auto* area = context->insert<TessaroArea>();
        std::vector<TessaroLayer*> layers;
        for (int l = 0; l < 3; ++l) layers.push_back(context->insert<TessaroLayer>());
        for (int i = 0; i < kFixtures; ++i) {
            auto* f = context->insert<TessaroFixture>();
            f->setAddress(int16_t(i));
            f->setName(std::string("F").append(std::to_string(i)));
            area->addFixturesObject(f);
            for (int c = 0; c <= i % 3; ++c) f->addChannelObject(RedChannel::make(*context, c + 1));
            layers[size_t(i % 3)]->addFixtureObject(f);
        }
        ASSERT_TRUE(context->save());
    }
    // The indexes rebuilt after the large tables' rows and those kept make the schema of a new
    // file.
    const std::string master = "SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY name";
    ASSERT_TRUE(StoreTest::openStore(dir.file("Empty.sqlite")));
    EXPECT_EQ(StoreTest::sql(path, master), StoreTest::sql(dir.file("Empty.sqlite"), master));
    EXPECT_EQ(StoreTest::sql(path, "PRAGMA integrity_check"), "ok\n");
    EXPECT_EQ(
        StoreTest::sql(path, "SELECT count(*) FROM TessaroFixture WHERE name != 'F' || address"),
        "0\n");
    auto context = StoreTest::openStore(path);
    auto fixtures = context->fetchAll<TessaroFixture>();
    ASSERT_TRUE(fixtures && fixtures->size() == size_t(kFixtures));
    size_t channels = 0;
    for (size_t i = 0; i < fixtures->size(); ++i) {
        auto* f = (*fixtures)[i];
        EXPECT_EQ(f->address(), int16_t(i));
        const auto& own = f->channel();
        ASSERT_EQ(own.size(), i % 3 + 1);
        for (size_t c = 0; c < own.size(); ++c) {
            EXPECT_EQ(own[c]->fixture(), f);
            EXPECT_EQ(own[c]->channelNumber(), int16_t(c + 1));
        }
        ASSERT_EQ(f->layer().size(), 1u);
        EXPECT_TRUE(contains(f->layer()[0]->fixture(), f));
        channels += own.size();
    }
    auto all = context->fetchAll<Channel>();
    ASSERT_TRUE(all);
    EXPECT_EQ(all->size(), channels);
    for (auto* ch : *all) EXPECT_TRUE(contains(ch->fixture()->channel(), ch));

    auto layers = context->fetchAll<TessaroLayer>();
    ASSERT_TRUE(layers && layers->size() == 3);
    for (auto* layer : *layers) {
        std::string order;
        for (auto* f : layer->fixture()) order += std::to_string(f->objectID()) + "\n";
        EXPECT_EQ(order,
                  StoreTest::sql(path, "SELECT owner FROM TessaroFixture_layer WHERE member = " +
                                           std::to_string(layer->objectID()) + " ORDER BY rowid"));
        EXPECT_EQ(layer->fixture().size(), size_t(kFixtures / 3));
    }
    ASSERT_EQ((*fixtures)[0]->area()->fixtures().size(), size_t(kFixtures));
    EXPECT_EQ((*fixtures)[0]->area()->fixtures().back(), fixtures->back());
}

// A project of one area holding one fixture, which one layer lights.
struct Hall {
    TessaroProject* project;
    TessaroArea* area;
    TessaroFixture* fixture;
    TessaroLayer* layer;

    Hall(ObjectContext& context, const std::string& name)
        : project(context.insert<TessaroProject>()),
          area(context.insert<TessaroArea>()),
          fixture(context.insert<TessaroFixture>()),
          layer(context.insert<TessaroLayer>()) {
        project->setName(name);
        project->addAreasObject(area);
        area->addFixturesObject(fixture);
        layer->addFixtureObject(fixture);
    }
};

TEST(ObjectContext, RollbackLeavesTheFileAndTheObjectsAsTheyWere) {
    TempFolder dir;
    std::string path = dir.file("Tessaro.sqlite");
    auto context = StoreTest::openStore(path);
    auto [project, area, fixture, layer] = Hall(*context, "Hall");
    ASSERT_TRUE(context->save());
    std::string before = StoreTest::dump(path);

    project->setName(std::string("Renamed"));
    auto* added = context->insert<TessaroArea>();
    project->addAreasObject(added);
    layer->removeFixtureObject(fixture);
    fixture->setAddress(99);
    context->deleteObject(area);  // cascades to the fixture
    EXPECT_TRUE(context->hasChanges());
    context->rollback();

    EXPECT_FALSE(context->hasChanges());
    EXPECT_EQ(StoreTest::dump(path), before);
    EXPECT_EQ(project->name(), "Hall");
    EXPECT_EQ(project->areas(), std::vector<TessaroArea*>{area});
    EXPECT_FALSE(area->isDeleted());
    EXPECT_EQ(fixture->address(), 0);
    EXPECT_EQ(layer->fixture(), std::vector<TessaroFixture*>{fixture});
    EXPECT_TRUE(added->isDeleted());
    EXPECT_EQ(context->fetchAll<TessaroArea>()->size(), 1u);
}

// Work answering from elsewhere while an edit is pending saves its own changes only: a row both
// changed keeps the edit's values out of the file, and the edit is then cancelled or saved whole.
TEST(ObjectContext, OwnRowsSaveOnlyTheChangesMadeWhileTheyLive) {
    for (const bool cancelled : {true, false}) {
        SCOPED_TRACE(cancelled ? "edit cancelled" : "edit saved");
        TempFolder dir;
        const std::string path = dir.file("Tessaro.sqlite");
        auto context = StoreTest::openStore(path);
        auto [project, area, fixture, layer] = Hall(*context, "Hall");
        ASSERT_TRUE(context->save());

        project->setName(std::string("Renamed"));
        fixture->setAddress(99);
        project->addAreasObject(context->insert<TessaroArea>());
        context->deleteObject(layer);
        TessaroProject* copy = nullptr;
        {
            ObjectContext::OwnRows rows(context.get());
            project->setOrbuid(std::string("uid-1"));
            project->setIsSynchronized(true);
            copy = context->insert<TessaroProject>();
            copy->setName(std::string("Cloud"));
            ASSERT_TRUE(context->save());
        }
        EXPECT_TRUE(context->hasChanges());
        EXPECT_EQ(StoreTest::sql(path,
                                 "SELECT name, orbuid, isSynchronized FROM TessaroProject "
                                 "ORDER BY id; SELECT address FROM TessaroFixture; "
                                 "SELECT count(*) FROM TessaroArea; "
                                 "SELECT count(*) FROM TessaroLayer"),
                  "Hall|uid-1|1\nCloud||0\n0\n1\n1\n");

        if (cancelled)
            context->rollback();
        else
            ASSERT_TRUE(context->save());
        EXPECT_FALSE(context->hasChanges());
        EXPECT_EQ(project->orbuid(), "uid-1");
        EXPECT_FALSE(copy->isDeleted());
        EXPECT_EQ(project->name(), cancelled ? "Hall" : "Renamed");
        EXPECT_EQ(fixture->address(), cancelled ? 0 : 99);
        EXPECT_EQ(layer->isDeleted(), !cancelled);
        context.reset();
        EXPECT_EQ(
            StoreTest::sql(path,
                           "SELECT name, orbuid FROM TessaroProject ORDER BY id; "
                           "SELECT address FROM TessaroFixture; "
                           "SELECT count(*) FROM TessaroArea; "
                           "SELECT count(*) FROM TessaroLayer"),
            cancelled ? "Hall|uid-1\nCloud|\n0\n1\n1\n" : "Renamed|uid-1\nCloud|\n99\n2\n0\n");
    }
}

// Work that stores its own rows while an edit is open leaves the edit's rows whole in the file:
// an area the edit moved out of the project this work deletes is not deleted with it, and a
// trigger the edit added to a scene this work adds to keeps its place.
TEST(ObjectContext, OwnRowsLeaveTheOpenEditsRowsWhole) {
    TempFolder dir;
    const std::string path = dir.file("Tessaro.sqlite");
    auto context = StoreTest::openStore(path);
    auto [project, area, fixture, layer] = Hall(*context, "Hall");
    auto* other = context->insert<TessaroProject>();
    other->setName(std::string("Other"));
    auto* scene = context->insert<TessaroScene>();
    auto trigger = [&](int64_t time) {
        auto* t = context->insert<TessaroCalendarTrigger>();
        t->setTriggerTime(time);
        return t;
    };
    scene->addCalendarTriggersObject(trigger(1));
    scene->addCalendarTriggersObject(trigger(2));
    ASSERT_TRUE(context->save());

    other->addAreasObject(area);
    scene->addCalendarTriggersObject(trigger(3));
    {
        ObjectContext::OwnRows rows(context.get());
        context->deleteObject(project);
        scene->addCalendarTriggersObject(trigger(4));
        ASSERT_TRUE(context->save());
    }
    ASSERT_TRUE(context->save());
    EXPECT_FALSE(area->isDeleted());
    context.reset();
    EXPECT_EQ(StoreTest::sql(path,
                             "SELECT p.name FROM TessaroArea a JOIN TessaroProject p ON "
                             "a.project = p.id; SELECT count(*) FROM TessaroFixture; "
                             "SELECT triggerTime FROM TessaroCalendarTrigger "
                             "ORDER BY calendarTriggersOrder, id"),
              "Other\n1\n1\n2\n3\n4\n");
}

TEST(ObjectContext, DeletingAProjectCascadesInTheGraphAndTheFile) {
    TempFolder dir;
    std::string path = dir.file("Tessaro.sqlite");
    auto context = StoreTest::openStore(path);
    auto* project = context->insert<TessaroProject>();
    auto* area = context->insert<TessaroArea>();
    project->addAreasObject(area);
    auto* fixture = context->insert<TessaroFixture>();
    area->addFixturesObject(fixture);
    fixture->addChannelObject(RedChannel::make(*context, 1));
    auto* layer = context->insert<TessaroLayer>();
    area->addLayersObject(layer);
    layer->addFixtureObject(fixture);
    auto* favorite = context->insert<TessaroLayer>();
    layer->setFavoriteLayer(favorite);
    auto* favorites = context->insert<TessaroFavoriteLayers>();
    favorites->addLayersObject(favorite);
    ASSERT_TRUE(context->save());

    context->deleteObject(project);
    context->deleteObject(favorite);
    ASSERT_TRUE(context->save());
    EXPECT_TRUE(fixture->isDeleted());
    EXPECT_TRUE(favorites->layers().empty());
    for (const char* table : {"TessaroArea", "TessaroFixture", "TessaroChannel", "TessaroLayer",
                              "TessaroFixture_layer", "TessaroFavoriteLayers_layers"})
        EXPECT_EQ(StoreTest::sql(path, std::string("SELECT count(*) FROM ") + table), "0\n")
            << table;
    EXPECT_EQ(StoreTest::sql(path, "PRAGMA foreign_key_check"), "");
}

TEST(ObjectContext, ANameMadeOfSqlRoundTrips) {
    TempFolder dir;
    std::string path = dir.file("Tessaro.sqlite");
    const std::string name = "x'); DROP TABLE TessaroProject;--";
    {
        auto context = StoreTest::openStore(path);
        context->insert<TessaroProject>()->setName(name);
        ASSERT_TRUE(context->save());
    }
    auto context = StoreTest::openStore(path);
    auto projects = context->fetchAll<TessaroProject>();
    ASSERT_TRUE(projects && projects->size() == 1);
    EXPECT_EQ(projects->front()->name(), name);
    EXPECT_EQ(StoreTest::sql(path, "SELECT name FROM TessaroProject"), name + "\n");
}

struct BadFile {
    const char* what;
    const char* prepare;  // sqlite3 statements applied to a good store file, or raw bytes
    bool raw;
    const char* error;
};

class RefusedFile : public ::testing::TestWithParam<BadFile> {};

TEST_P(RefusedFile, IsLeftUntouched) {
    TempFolder dir;
    std::string path = dir.file("Tessaro.sqlite");
    const auto& bad = GetParam();
    if (bad.raw) {
        FILE* f = fopen(path.c_str(), "wb");
        fputs(bad.prepare, f);
        fclose(f);
    } else {
        {
            auto context = StoreTest::openStore(path);
            auto* fixture = context->insert<TessaroFixture>();
            fixture->setAddress(7);
            ASSERT_TRUE(context->save());
        }
        StoreTest::sql(path, bad.prepare);
        StoreTest::sql(path, "PRAGMA wal_checkpoint(TRUNCATE)");
    }
    std::string sum = StoreTest::sha256(path);
    auto opened = ObjectContext::open(path);
    EXPECT_FALSE(opened.context);
    EXPECT_EQ(opened.error, bad.error);
    EXPECT_NE(opened.userInfo.find(path), std::string::npos);
    EXPECT_EQ(StoreTest::sha256(path), sum);
}

INSTANTIATE_TEST_SUITE_P(
    Store, RefusedFile,
    ::testing::Values(
        BadFile{"newer", "PRAGMA user_version = 2", false,
                "The store file was written by a newer version of the app."},
        // The version is a signed number: one below zero is no version this app wrote.
        BadFile{"negative version", "PRAGMA user_version = -1", false,
                "The store file is not a project store."},
        BadFile{"garbage", "this is not a database, only some words padding it out to a page", true,
                "The store file is not a project store."},
        BadFile{"address out of range",
                "PRAGMA ignore_check_constraints = ON; UPDATE TessaroFixture SET address = 40000",
                false, "The store file is damaged."},
        // Rows are numbered from 1 up: a row at the top id leaves no number for the next one.
        BadFile{"id at its top", "UPDATE TessaroFixture SET id = 9223372036854775807", false,
                "The store file is damaged."},
        BadFile{"missing column", "ALTER TABLE TessaroLayer DROP COLUMN pattern", false,
                "The store file is damaged."},
        BadFile{"dangling reference",
                "PRAGMA foreign_keys = OFF; UPDATE TessaroFixture SET area = 12345", false,
                "The store file is damaged."},
        BadFile{"dangling link",
                "PRAGMA foreign_keys = OFF; INSERT INTO TessaroFixture_layer VALUES (1, 12345)",
                false, "The store file is damaged."},
        BadFile{"link owner gone",
                "PRAGMA foreign_keys = OFF; INSERT INTO TessaroFixture_layer VALUES (12345, 1);"
                "INSERT INTO TessaroLayer (id) VALUES (1)",
                false, "The store file is damaged."}),
    [](const auto& info) {
        std::string name = info.param.what;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

// A store another program holds locked (a backup tool, the sqlite3 command) is the designer's
// good file: it is told as in use, never as no store or damaged, and opens once let go.
TEST(ObjectContext, AStoreLockedByAnotherProgramIsToldInUseAndLeftWhole) {
    TempFolder dir;
    std::string path = dir.file("Tessaro.sqlite");
    {
        auto context = StoreTest::openStore(path);
        context->insert<TessaroProject>()->setName(std::string("Hall"));
        ASSERT_TRUE(context->save());
    }
    const std::string sum = StoreTest::sha256(path);
    SqliteDatabase holder;
    ASSERT_TRUE(holder.open(path, false));
    ASSERT_TRUE(holder.exec("PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE"));
    auto opened = ObjectContext::open(path);
    EXPECT_FALSE(opened.context);
    EXPECT_EQ(opened.error, "The store file is in use by another program.");
    EXPECT_NE(opened.userInfo.find(path), std::string::npos);
    holder.exec("ROLLBACK");
    holder.close();
    EXPECT_EQ(StoreTest::sha256(path), sum);
    EXPECT_EQ(StoreTest::sql(path, "PRAGMA integrity_check"), "ok\n");
    auto context = StoreTest::openStore(path);
    ASSERT_TRUE(context);
    auto projects = context->fetchAll<TessaroProject>();
    ASSERT_TRUE(projects && projects->size() == 1);
    EXPECT_EQ(projects->front()->name(), "Hall");
}

// A store kept elsewhere through a link (another disk) whose file is away, the disk not
// mounted: a new empty store made through the link would show no project and lie under the
// designer's once the disk is back. The link is refused and left; one whose file is there opens.
TEST(ObjectContext, AStoreLinkToAFileNotThereIsRefusedAndNothingIsMade) {
    TempFolder dir;
    std::filesystem::create_directory(dir.file("disk"));
    const std::string away = dir.file("disk/Tessaro.sqlite");
    const std::string path = dir.file("Tessaro.sqlite");
    std::filesystem::create_symlink(away, path);
    auto opened = ObjectContext::open(path);
    EXPECT_FALSE(opened.context);
    EXPECT_EQ(opened.error, "The store file is a link to a file that is not there.");
    EXPECT_NE(opened.reason.find(away), std::string::npos) << opened.reason;
    EXPECT_TRUE(std::filesystem::is_empty(dir.file("disk")));
    EXPECT_TRUE(std::filesystem::is_symlink(path));

    {
        auto context = StoreTest::openStore(away);
        context->insert<TessaroProject>()->setName(std::string("Hall"));
        ASSERT_TRUE(context->save());
    }
    auto context = StoreTest::openStore(path);
    ASSERT_TRUE(context);
    auto projects = context->fetchAll<TessaroProject>();
    ASSERT_TRUE(projects && projects->size() == 1);
    EXPECT_EQ(projects->front()->name(), "Hall");
}

TEST(ObjectContext, AFailedSaveIsReportedAndKeepsItsChangesPending) {
    TempFolder dir;
    std::string path = dir.file("Tessaro.sqlite");
    auto context = StoreTest::openStore(path);
    auto* project = context->insert<TessaroProject>();
    project->setName(std::string("First"));
    ASSERT_TRUE(context->save());
    std::string good = StoreTest::dump(path);

    // Another writer holds the file while we save.
    SqliteDatabase blocker;
    ASSERT_TRUE(blocker.open(path, false));
    ASSERT_TRUE(blocker.exec("BEGIN IMMEDIATE"));
    project->setName(std::string("Second"));
    context->insert<TessaroArea>();
    std::string error;
    EXPECT_FALSE(context->save(&error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(context->hasChanges());
    blocker.exec("ROLLBACK");
    blocker.close();
    EXPECT_EQ(StoreTest::dump(path), good);

    ASSERT_TRUE(context->save());
    EXPECT_EQ(StoreTest::sql(path, "SELECT name FROM TessaroProject"), "Second\n");
    EXPECT_EQ(StoreTest::sql(path, "SELECT count(*) FROM TessaroArea"), "1\n");
}

// The user is told a failed save's changes are kept for the next one: a rollback after it
// drops only what changed since, in memory and in what the next save writes.
TEST(ObjectContext, ARollbackAfterAFailedSaveKeepsWhatThatSaveWasToWrite) {
    TempFolder dir;
    std::string path = dir.file("Tessaro.sqlite");
    auto context = StoreTest::openStore(path);
    auto [project, hall, fixture, layer] = Hall(*context, "First");
    auto* doomed = context->insert<TessaroScene>();
    hall->addScenesObject(doomed);
    ASSERT_TRUE(context->save());

    SqliteDatabase blocker;
    ASSERT_TRUE(blocker.open(path, false));
    ASSERT_TRUE(blocker.exec("BEGIN IMMEDIATE"));
    project->setName(std::string("Second"));
    auto* stage = context->insert<TessaroArea>();
    project->addAreasObject(stage);
    stage->addFixturesObject(fixture);
    layer->removeFixtureObject(fixture);
    auto* added = context->insert<TessaroFixture>();
    hall->addFixturesObject(added);
    context->deleteObject(doomed);
    ASSERT_FALSE(context->save());

    // Edits after the failure, then a cancel.
    project->setName(std::string("Third"));
    auto* later = context->insert<TessaroArea>();
    project->addAreasObject(later);
    fixture->setAddress(7);
    added->setAddress(8);
    layer->addFixtureObject(added);
    context->deleteObject(stage);
    context->rollback();

    auto check = [&](TessaroProject* p) {
        EXPECT_EQ(p->name(), "Second");
        ASSERT_EQ(p->areas().size(), 2u);
        auto* f = p->areas()[0]->fixtures().size() == 1 ? p->areas()[0] : p->areas()[1];
        auto* s = f == p->areas()[0] ? p->areas()[1] : p->areas()[0];
        EXPECT_EQ(f->scenes().size(), 0u);
        ASSERT_EQ(s->fixtures().size(), 1u);
        EXPECT_EQ(s->fixtures()[0]->address(), 0);
        EXPECT_TRUE(s->fixtures()[0]->layer().empty());
        EXPECT_EQ(f->fixtures()[0]->address(), 0);
        EXPECT_TRUE(f->fixtures()[0]->layer().empty());
    };
    EXPECT_TRUE(context->hasChanges());
    EXPECT_TRUE(later->isDeleted());
    EXPECT_FALSE(stage->isDeleted());
    EXPECT_EQ(fixture->area(), stage);
    EXPECT_EQ(added->area(), hall);
    EXPECT_TRUE(doomed->isDeleted());
    check(project);

    blocker.exec("ROLLBACK");
    blocker.close();
    ASSERT_TRUE(context->save());
    context.reset();
    auto reopened = StoreTest::openStore(path);
    auto projects = reopened->fetchAll<TessaroProject>();
    ASSERT_TRUE(projects && projects->size() == 1);
    check(projects->front());
    EXPECT_EQ(StoreTest::sql(path, "SELECT count(*) FROM TessaroScene"), "0\n");
}

// Once nothing is pending, a save finds the file holding everything: a later rollback goes back
// to that, not to a failed save's state undone since.
TEST(ObjectContext, ARollbackAfterTheFailedChangesWereUndoneKeepsThemUndone) {
    TempFolder dir;
    std::string path = dir.file("Tessaro.sqlite");
    auto context = StoreTest::openStore(path);
    context->insert<TessaroProject>();
    ASSERT_TRUE(context->save());
    SqliteDatabase blocker;
    ASSERT_TRUE(blocker.open(path, false));
    ASSERT_TRUE(blocker.exec("BEGIN IMMEDIATE"));
    auto* area = context->insert<TessaroArea>();
    ASSERT_FALSE(context->save());
    context->deleteObject(area);
    EXPECT_FALSE(context->hasChanges());
    EXPECT_TRUE(context->save());
    auto* later = context->insert<TessaroArea>();
    context->rollback();
    EXPECT_TRUE(area->isDeleted());
    EXPECT_TRUE(later->isDeleted());
    EXPECT_FALSE(context->hasChanges());
    EXPECT_TRUE(context->fetchAll<TessaroArea>()->empty());
}

TEST(ObjectContext, AChildKilledMidSaveLeavesTheLastFinishedSaveWhole) {
    TempFolder dir;
    std::string path = dir.file("Tessaro.sqlite");
    { ASSERT_TRUE(StoreTest::openStore(path)); }
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(pipeEnds[0]);
        auto context = StoreTest::openStore(path);
        auto* project = context->insert<TessaroProject>();
        auto* area = context->insert<TessaroArea>();
        project->addAreasObject(area);
        // Each save adds 50 fixtures and names the project after the count.
        for (int generation = 1;; ++generation) {
            for (int i = 0; i < 50; ++i) {
                auto* f = context->insert<TessaroFixture>();
                area->addFixturesObject(f);
                f->addChannelObject(RedChannel::make(*context, 1));
            }
            project->setName(std::to_string(generation * 50));
            if (!context->save()) _exit(2);
            if (generation == 3) (void)!write(pipeEnds[1], "x", 1);
        }
    }
    close(pipeEnds[1]);
    char c;
    ASSERT_EQ(read(pipeEnds[0], &c, 1), 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    close(pipeEnds[0]);
    ASSERT_TRUE(WIFSIGNALED(status));

    auto context = StoreTest::openStore(path);
    ASSERT_TRUE(context);
    auto projects = context->fetchAll<TessaroProject>();
    ASSERT_TRUE(projects && projects->size() == 1);
    auto count = std::stoul(projects->front()->name().value_or("0"));
    EXPECT_GE(count, 150u);
    EXPECT_EQ(context->fetchAll<TessaroFixture>()->size(), count);
    EXPECT_EQ(context->fetchAll<Channel>()->size(), count);
    context.reset();
    EXPECT_EQ(StoreTest::sql(path, "PRAGMA integrity_check"), "ok\n");
    EXPECT_EQ(StoreTest::sql(path, "PRAGMA foreign_key_check"), "");
    EXPECT_EQ(StoreTest::sql(path, "SELECT count(*) FROM TessaroFixture"),
              std::to_string(count) + "\n");
    for (const auto& e : storeSchema())
        EXPECT_EQ(StoreTest::sql(path, "SELECT count(*) > -1 FROM " + e.name), "1\n") << e.name;
}

}  // namespace

// A layer's fixtures written with the new layer in one save, then changed on the
// stored layer in the next: the sqlite3 command reads a whole file holding exactly
// the second set.
TEST(ObjectContext, LinksOfNewAndStoredOwnersAreWrittenWhole) {
    TempFolder dir;
    std::string path = dir.file("Tessaro.sqlite");
    auto context = StoreTest::openStore(path);
    ASSERT_TRUE(context);
    auto* layer = context->insert<TessaroLayer>();
    std::vector<TessaroFixture*> f;
    for (int i = 0; i < 3; ++i) f.push_back(context->insert<TessaroFixture>());
    layer->addFixtureObject(f[0]);
    layer->addFixtureObject(f[1]);
    ASSERT_TRUE(context->save());
    layer->removeFixtureObject(f[0]);
    layer->addFixtureObject(f[2]);
    ASSERT_TRUE(context->save());
    const auto layerId = std::to_string(layer->objectID());
    const auto f1 = std::to_string(f[1]->objectID()), f2 = std::to_string(f[2]->objectID());
    context.reset();

    std::string table, expected;
    for (const auto& e : storeSchema())
        for (const auto& r : e.relationships) {
            if (!r.ownsLinkTable) continue;
            const auto& target = storeSchema()[r.target].name;
            if (e.name == "TessaroLayer" && target == "TessaroFixture")
                table = r.linkTable, expected = layerId + "|" + f1 + "\n" + layerId + "|" + f2;
            if (e.name == "TessaroFixture" && target == "TessaroLayer")
                table = r.linkTable, expected = f1 + "|" + layerId + "\n" + f2 + "|" + layerId;
        }
    ASSERT_FALSE(table.empty());
    EXPECT_EQ(StoreTest::sql(path, "PRAGMA integrity_check"), "ok\n");
    EXPECT_EQ(StoreTest::sql(path, "PRAGMA foreign_key_check"), "");
    EXPECT_EQ(StoreTest::sql(path, "SELECT owner, member FROM " + table + " ORDER BY 1, 2"),
              expected + "\n");
}

namespace {

// A new file's first save builds its indexes after the rows and checks its
// values and references once: the file ends with the schema the first version
// wrote, its checks and its cascades.
TEST(ObjectContext, AFirstSaveKeepsTheSchemaItsChecksAndItsCascades) {
    TempFolder dir;
    const std::string versionOne = dir.file("One.sqlite"), path = dir.file("Tessaro.sqlite");
    const std::string sql =
        std::string(QOR_SOURCE_DIR) + "/tests/Plendra/Store/data/Tessaro-v1.sql";
    ASSERT_EQ(StoreTest::run("sqlite3 " + StoreTest::quoted(versionOne) + " < " +
                             StoreTest::quoted(sql) + " 2>&1"),
              "");
    const std::string master = "SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY name";

    auto context = StoreTest::openStore(path);
    auto* fixture = context->insert<TessaroFixture>();
    fixture->addChannelObject(RedChannel::make(*context, 1));
    auto* layer = context->insert<TessaroLayer>();
    layer->addFixtureObject(fixture);
    // Out of its column's range: refused as before, nothing written.
    fixture->setValue(TessaroFixture::a_address, int64_t{40000});
    std::string error;
    EXPECT_FALSE(context->save(&error));
    EXPECT_NE(error.find("CHECK constraint failed"), std::string::npos) << error;
    EXPECT_EQ(StoreTest::sql(path, "SELECT count(*) FROM TessaroFixture"), "0\n");

    fixture->setAddress(int16_t(12));
    ASSERT_TRUE(context->save());
    EXPECT_EQ(StoreTest::sql(path, master), StoreTest::sql(versionOne, master));
    EXPECT_EQ(StoreTest::sql(path, "PRAGMA integrity_check"), "ok\n");
    EXPECT_EQ(StoreTest::sql(path, "PRAGMA foreign_key_check"), "");
    EXPECT_EQ(StoreTest::sql(path, "SELECT address FROM TessaroFixture"), "12\n");

    // The file's own cascades hold again for the next save: the layer's links go with it.
    context->deleteObject(layer);
    ASSERT_TRUE(context->save());
    EXPECT_EQ(StoreTest::sql(path, "SELECT count(*) FROM TessaroFixture_layer"), "0\n");
    EXPECT_EQ(StoreTest::sql(path, "SELECT count(*) FROM TessaroChannel"), "1\n");
}

}  // namespace

namespace {

// A new file's first save whose fixture names an area of another store: the
// reference names no row of this file, and the save is refused as SQLite's own
// reference check refuses it, with nothing written.
TEST(ObjectContext, AFirstSaveNamingARowItDoesNotWriteIsRefused) {
    TempFolder dir;
    auto other = StoreTest::openStore(dir.file("Other.sqlite"));
    other->insert<TessaroArea>();
    auto* stranger = other->insert<TessaroArea>();
    const std::string path = dir.file("Tessaro.sqlite");
    auto context = StoreTest::openStore(path);
    auto* fixture = context->insert<TessaroFixture>();
    fixture->setArea(stranger);
    std::string error;
    EXPECT_FALSE(context->save(&error));
    EXPECT_NE(error.find("FOREIGN KEY constraint failed"), std::string::npos) << error;
    EXPECT_EQ(StoreTest::sql(path, "SELECT count(*) FROM TessaroFixture"), "0\n");
}

}  // namespace

namespace {

// Opens the store as a user without root's right to write anything, in a
// process of its own, and prints what the refusal says.
void openAsUser(const std::string& path) {
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) std::_Exit(2);
    auto opened = ObjectContext::open(path);
    std::fprintf(stderr, "[%s] [%s]\n", opened.error.c_str(), opened.reason.c_str());
    std::_Exit(opened.context ? 3 : 0);
}

}  // namespace

// A folder or file the user may not write is named as the cause, not taken for
// a file that is no store; the file stays as it was.
TEST(ObjectContext, AStoreThatCannotBeWrittenSaysSo) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    TempFolder dir;
    const std::string path = dir.file("Tessaro.sqlite");
    {
        auto context = StoreTest::openStore(path);
        context->insert<TessaroFixture>();
        ASSERT_TRUE(context->save());
    }
    const std::string sum = StoreTest::sha256(path);
    // The folder read-only: even a read needs the shared-memory file beside the store.
    ::chmod(path.c_str(), 0666);
    ::chmod(dir.path.c_str(), 0555);
    EXPECT_EXIT(openAsUser(path), ::testing::ExitedWithCode(0),
                "\\[The store folder cannot be written\\.\\] \\[folder .*plendra-store-");
    EXPECT_EXIT(openAsUser(dir.file("New.sqlite")), ::testing::ExitedWithCode(0),
                "\\[The store folder cannot be written\\.\\]");
    // The file read-only in a folder that may be written.
    ::chmod(dir.path.c_str(), 0777);
    ::chmod(path.c_str(), 0644);
    EXPECT_EXIT(openAsUser(path), ::testing::ExitedWithCode(0),
                "\\[The store file cannot be written\\.\\] \\[the file is read-only\\]");
    ::chmod(dir.path.c_str(), 0700);
    EXPECT_EQ(StoreTest::sha256(path), sum);
    EXPECT_FALSE(std::filesystem::exists(dir.file("New.sqlite")));
}

// A damaged index page, which no row's read meets, is told as a damaged file and the file is
// left as it is: opened as good, a project's areas read back as none.
TEST(ObjectContext, ADamagedIndexPageIsToldAndTheFileLeftWhole) {
    TempFolder dir;
    const std::string path = dir.file("Tessaro.sqlite");
    {
        auto context = StoreTest::openStore(path);
        auto* project = context->insert<TessaroProject>();
        for (int i = 0; i < 5; ++i) project->addAreasObject(context->insert<TessaroArea>());
        ASSERT_TRUE(context->save());
    }
    StoreTest::sql(path, "PRAGMA wal_checkpoint(TRUNCATE)");
    const long page = std::stol(StoreTest::sql(path, "PRAGMA page_size"));
    const long root = std::stol(StoreTest::sql(
        path, "SELECT rootpage FROM sqlite_master WHERE name = 'TessaroArea_project'"));
    FILE* f = std::fopen(path.c_str(), "r+b");
    ASSERT_TRUE(f);
    std::fseek(f, (root - 1) * page, SEEK_SET);
    for (int i = 0; i < 64; ++i) std::fputc(0xA5, f);
    std::fclose(f);
    const std::string sum = StoreTest::sha256(path);
    auto opened = ObjectContext::open(path);
    EXPECT_FALSE(opened.context);
    EXPECT_EQ(opened.error, "The store file is damaged.");
    EXPECT_NE(opened.reason.find("Page " + std::to_string(root)), std::string::npos)
        << opened.reason;
    EXPECT_EQ(StoreTest::sha256(path), sum);
}

// A set whose read from the file fails part-way is not written back: the save would clear
// its stored links and write the part read.
TEST(ObjectContext, ASetThatFailedToReadIsNotWrittenOverItsLinks) {
    TempFolder dir;
    const std::string path = dir.file("Tessaro.sqlite");
    {
        auto context = StoreTest::openStore(path);
        auto* fixture = context->insert<TessaroFixture>();
        for (int i = 0; i < 3; ++i) fixture->addLayerObject(context->insert<TessaroLayer>());
        ASSERT_TRUE(context->save());
    }
    const auto answer = [&](const std::string& statement) {
        std::string text = StoreTest::sql(path, statement);
        text.erase(text.find_last_not_of('\n') + 1);
        return text;
    };
    const std::string table = answer(
        "SELECT name FROM sqlite_master WHERE name IN ('TessaroLayer_fixture', "
        "'TessaroFixture_layer')");
    ASSERT_FALSE(table.empty());
    const auto links = [&] { return answer("SELECT count(*) FROM " + table); };
    ASSERT_EQ(links(), "3");

    auto context = StoreTest::openStore(path);
    ASSERT_TRUE(context);
    auto fixtures = context->fetchAll<TessaroFixture>();
    ASSERT_TRUE(fixtures && fixtures->size() == 1);
    TessaroFixture* fixture = fixtures->front();
    // The links are out of reach while the set is read, then back.
    StoreTest::sql(path, "ALTER TABLE " + table + " RENAME TO away");
    EXPECT_TRUE(fixture->layer().empty());
    EXPECT_FALSE(context->lastError().empty());
    StoreTest::sql(path, "ALTER TABLE away RENAME TO " + table);

    fixture->addLayerObject(context->insert<TessaroLayer>());
    std::string why;
    EXPECT_FALSE(context->save(&why));
    EXPECT_NE(why.find("could not be read"), std::string::npos) << why;
    EXPECT_EQ(links(), "3");
}

// A damaged file says what is broken, down to the row.
TEST(ObjectContext, ADamagedStoreNamesWhatIsBroken) {
    const struct {
        const char* prepare;
        const char* reason;
    } cases[] = {
        {"PRAGMA foreign_keys = OFF; UPDATE TessaroFixture SET area = 12345",
         "broken reference: TessaroFixture 1 (area) names TessaroArea 12345, which is not in the "
         "file"},
        {"PRAGMA foreign_keys = OFF; INSERT INTO TessaroFixture_layer VALUES (1, 12345)",
         "broken reference: TessaroFixture 1 (TessaroFixture_layer) names TessaroLayer 12345, "
         "which is not in the file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.prepare);
        TempFolder dir;
        const std::string path = dir.file("Tessaro.sqlite");
        {
            auto context = StoreTest::openStore(path);
            context->insert<TessaroFixture>();
            ASSERT_TRUE(context->save());
        }
        StoreTest::sql(path, c.prepare);
        auto opened = ObjectContext::open(path);
        EXPECT_FALSE(opened.context);
        EXPECT_EQ(opened.error, "The store file is damaged.");
        EXPECT_EQ(opened.reason, c.reason);
        EXPECT_NE(opened.userInfo.find(c.reason), std::string::npos);
    }
}

// The child: a store opened while the process has no descriptor left, then once it has.
TEST(ObjectContext, ChildOpensAStoreWithoutDescriptors) {
    if (!std::getenv("PLENDRA_STORE_NO_DESCRIPTOR_CHILD")) GTEST_SKIP() << "run by the parent";
    TempFolder dir;
    const std::string path = dir.file("Tessaro.sqlite");
    {
        DescriptorsExhausted exhausted;
        ASSERT_TRUE(exhausted.active());
        const auto refused = ObjectContext::open(path);
        EXPECT_EQ(refused.context, nullptr);
        EXPECT_EQ(refused.error, "The store file could not be opened.");
        EXPECT_NE(refused.reason.find("Too many open files"), std::string::npos) << refused.reason;
    }
    auto context = StoreTest::openStore(path);
    ASSERT_NE(context, nullptr);
    context->insert<TessaroScene>();
    EXPECT_TRUE(context->save());
}

// A store opened while the process has as many files open as it may (many projects and
// devices in a long session) is refused with the system's reason: SQLite's "unable to open
// database file" alone named none.
TEST(ObjectContext, AStoreOpenedWithoutDescriptorsToldTheSystemsReason) {
    const int status = ChildTest::run("ObjectContext.ChildOpensAStoreWithoutDescriptors",
                                      "PLENDRA_STORE_NO_DESCRIPTOR_CHILD");
    EXPECT_TRUE(ChildTest::exitedCleanly(status)) << "status " << status;
}
