/*
 * Rebuilds a database from an SQL dump with the sqlite3 command, opens it through ObjectContext
 * and walks from its single project down to areas, fixtures, scenes, layers and groups. Objects
 * found early are kept as pointers and compared with what later links return. The ASSERT checks
 * end the test where the following lines need the object just found.
 */
#include <gtest/gtest.h>

#include "Store/ObjectContext.h"
#include "Store/StoreEntities.h"
#include "StoreTestSupport.h"

using namespace Plendra;

namespace {

// A file of the first version, kept as SQL, opens in every later version
// with its objects and links.
TEST(StoreVersions, AVersionOneFileOpens) {
    StoreTest::TempFolder dir;
    std::string path = dir.file("Tessaro.sqlite");
    std::string sql = std::string(QOR_SOURCE_DIR) + "/tests/Plendra/Store/data/Tessaro-v1.sql";
    // Folding stderr into the output makes a message from the shell or sqlite3 fail the comparison
    // with an empty string.
    ASSERT_EQ(StoreTest::run("sqlite3 " + StoreTest::quoted(path) + " < " + StoreTest::quoted(sql) +
                             " 2>&1"),
              "");
    auto opened = ObjectContext::open(path);
    ASSERT_TRUE(opened.context) << opened.error << " " << opened.userInfo;
    auto& context = *opened.context;
    auto projects = context.fetchAll<TessaroProject>();
    ASSERT_TRUE(projects && projects->size() == 1);
    auto* project = projects->front();
    EXPECT_EQ(project->name(), "Kept");
    EXPECT_EQ(project->date(), 1700000000.5);
    ASSERT_EQ(project->areas().size(), 1u);
    auto* area = project->areas()[0];
    ASSERT_EQ(area->fixtures().size(), 1u);
    auto* fixture = area->fixtures()[0];
    EXPECT_EQ(fixture->type(), "RGBW");
    EXPECT_EQ(fixture->address(), 513);
    EXPECT_EQ(fixture->channel().size(), 4u);
    ASSERT_EQ(area->scenes().size(), 1u);
    auto* scene = area->scenes()[0];
    // The comparison includes order: -1800000 must come before 3600000, and the indexes 0 and 1
    // below rely on that.
    std::vector<int64_t> times;
    for (auto* t : scene->calendarTriggers()) times.push_back(t->triggerTime());
    EXPECT_EQ(times, (std::vector<int64_t>{-1800000, 3600000}));
    EXPECT_EQ(scene->calendarTriggers()[0]->triggerTimeType(), 1);
    EXPECT_EQ(scene->calendarTriggers()[1]->startMonth(), std::nullopt);
    ASSERT_EQ(scene->layers().size(), 1u);
    auto* layer = scene->layers()[0];
    // Compares pointers, so the link must lead to the same object in this context, not to an equal
    // copy.
    EXPECT_EQ(layer->fixture(), std::vector<TessaroFixture*>{fixture});
    EXPECT_EQ(layer->colorMixes().size(), 2u);
    ASSERT_EQ(layer->fixturePositions().size(), 1u);
    EXPECT_EQ(layer->fixturePositions()[0]->fixture(), fixture);
    ASSERT_TRUE(layer->favoriteLayer());
    auto favorites = context.fetchAll<TessaroFavoriteLayers>();
    ASSERT_TRUE(favorites && favorites->size() == 1);
    // Checks the link from its other end.
    EXPECT_EQ(favorites->front()->layers(), std::vector<TessaroLayer*>{layer->favoriteLayer()});
    ASSERT_EQ(area->areaGroups().size(), 1u);
    EXPECT_EQ(area->areaGroups()[0]->groupPositions()[0]->fixture(), fixture);
    // Read after the walk: opening and fetching must leave the file's version at 1.
    EXPECT_EQ(StoreTest::sql(path, "PRAGMA user_version"), "1\n");
}

}  // namespace
