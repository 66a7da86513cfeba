#include "Shell/CloudVersionLinks.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "../Store/ScriptedCloud.h"
#include "../Store/StoreTestSupport.h"
#include "Store/ProjectDateFormat.h"
#include "Store/TessaroProject.h"

namespace Plendra {
namespace {

const std::string kUrl = "https://127.0.0.1:8443/content/uid-1";

// The newer-version alert's Duplicate over a store of its own and a scripted cloud: the
// designer's local project "Hall" of the cloud file uid-1, and another project, "Foyer".
class DuplicateCloudVersionTest : public ::testing::Test {
protected:
    StoreTest::TempFolder dir;
    ProjectManager pm{dir.file("Tessaro.sqlite")};
    StoreTest::ScriptedCloud sc{pm};
    TessaroWayfernProjectManager cloud = sc.manager(pm);
    CloudVersionAlertModel alert{"127.0.0.1", cloudVersionLinks(cloud, pm), nullptr};
    TessaroProject* hall = project("Hall", "uid-1");
    TessaroProject* foyer = project("Foyer", std::nullopt);

    void SetUp() override {
        sc.contents[kUrl] = {true, "project:cloud version"};
        sc.list = nlohmann::json::array();
        pm.currentProject = hall;
    }
    TessaroProject* project(const std::string& name, std::optional<std::string> orbuid) {
        auto* p = pm.context().insert<TessaroProject>();
        p->setName(name);
        p->setDate(1000);
        if (orbuid) p->setOrbuid(*orbuid);
        pm.tessaroProjects.push_back(p);
        pm.saveContext();
        return p;
    }
    bool stored(const TessaroProject* p) const {
        const auto& all = pm.tessaroProjects;
        return std::find(all.begin(), all.end(), p) != all.end();
    }
    std::vector<std::string> uploaded() const {
        std::vector<std::string> names;
        for (const auto& call : sc.calls)
            if (call.op == "upload") names.push_back(call.name);
        return names;
    }
};

// Both are kept: the cloud version under a new name, the local project as a file of its own.
TEST_F(DuplicateCloudVersionTest, KeepsTheLocalProjectBesideTheCloudVersion) {
    ASSERT_TRUE(alert.duplicateLocalProject(kUrl, "Hall", "uid-1"));
    ASSERT_TRUE(stored(hall));
    EXPECT_EQ(hall->name(), "Hall");
    EXPECT_EQ(hall->orbuid(), "uid-new-1");
    EXPECT_EQ(uploaded(), std::vector<std::string>{"Hall"});
    ASSERT_EQ(pm.tessaroProjects.size(), 3u);
    const TessaroProject* taken = pm.tessaroProjects.back();
    EXPECT_EQ(taken->orbuid(), "uid-1");
    EXPECT_NE(taken->name(), "Hall");
}

// The alert comes over the canvas, where a screen may hold an edit it can still cancel: the
// Duplicate stores what it changes, and the edit stays the screen's.
TEST_F(DuplicateCloudVersionTest, LeavesAnEditStillOpenUnstored) {
    hall->addAreasObject(pm.context().insert<TessaroArea>());
    foyer->setName(std::string("Renamed"));
    ASSERT_TRUE(alert.duplicateLocalProject(kUrl, "Hall", "uid-1"));
    const char* rows =
        "SELECT name FROM TessaroProject ORDER BY id; SELECT count(*) FROM TessaroArea";
    const std::string kept = StoreTest::sql(pm.storePath(), rows);
    EXPECT_EQ(kept.substr(0, 11), "Hall\nFoyer\n");
    EXPECT_EQ(kept.substr(kept.size() - 2), "0\n");
    EXPECT_EQ(hall->orbuid(), "uid-new-1");
    pm.context().rollback();
    EXPECT_EQ(foyer->name(), "Foyer");
    EXPECT_TRUE(hall->areas().empty());
    EXPECT_EQ(hall->orbuid(), "uid-new-1");
    EXPECT_EQ(StoreTest::sql(pm.storePath(), rows), kept);
}

// The download comes after the designer has opened another project, or deleted the local one,
// or brings no project: only the project the answer was about is touched, and it keeps its file
// when the cloud version is not read in.
TEST_F(DuplicateCloudVersionTest, ActsOnTheProjectChosenWhateverHappensBeforeTheDownloadComes) {
    sc.holdLoads = true;
    ASSERT_TRUE(alert.duplicateLocalProject(kUrl, "Hall", "uid-1"));
    pm.currentProject = foyer;
    ASSERT_EQ(sc.heldLoads.size(), 1u);
    sc.heldLoads.front().second(true, "project:cloud version");
    EXPECT_FALSE(foyer->orbuid());
    EXPECT_EQ(uploaded(), std::vector<std::string>{"Hall"});
    EXPECT_TRUE(stored(hall));

    sc.heldLoads.clear();
    sc.calls.clear();
    ASSERT_TRUE(alert.duplicateLocalProject(kUrl, "Hall", "uid-1"));
    auto& all = pm.tessaroProjects;
    TessaroProject* doomed = *std::find_if(all.begin(), all.end(), [](auto* p) {
        return p->orbuid() == std::optional<std::string>("uid-1");
    });
    all.erase(std::find(all.begin(), all.end(), doomed));
    sc.heldLoads.front().second(true, "project:cloud version");
    EXPECT_TRUE(uploaded().empty());

    sc.holdLoads = false;
    sc.calls.clear();
    TessaroProject* local = project("Stage", "uid-2");
    sc.contents["https://127.0.0.1:8443/content/uid-2"] = {true, "not a project"};
    EXPECT_TRUE(
        alert.duplicateLocalProject("https://127.0.0.1:8443/content/uid-2", "Stage", "uid-2"));
    EXPECT_TRUE(stored(local));
    EXPECT_EQ(local->orbuid(), "uid-2");
    EXPECT_TRUE(uploaded().empty());
}

// The cloud version is taken without some of its parts while another cloud file of the same
// name waits in the list's notice: the alert tells this file's omissions, and the other file's
// notice stays.
TEST_F(DuplicateCloudVersionTest, TellsItsOwnOmissionsAndKeepsAnotherFileOfTheSameName) {
    std::vector<std::string> told;
    CloudVersionAlertModel telling{"127.0.0.1", cloudVersionLinks(cloud, pm), nullptr,
                                   [&](const std::string& text) { told.push_back(text); }};
    const std::string other = "Imported without: fixture c: it is in no area";
    const std::string own = "Imported without: group member ghost: no such fixture (group Front)";
    cloud.noteOmissions("Hall", "uid-2", other);
    auto parse = sc.documents.parse;
    sc.documents.parse = [&](const std::string& xml, double date, const std::string& name,
                             const std::string& uid, auto done) {
        parse(xml, date, name, uid,
              [&, done](bool ok, const std::optional<std::string>&) { done(ok, own); });
    };
    ASSERT_TRUE(telling.duplicateLocalProject(kUrl, "Hall", "uid-1"));
    EXPECT_EQ(told, std::vector<std::string>{CloudVersionAlertModel::takenWithoutText(own)});
    EXPECT_EQ(cloud.importOmissions, (std::map<std::string, std::string>{{"Hall", other}}));
}

// Another install changed the cloud copy, dated by a server clock an hour ahead of this
// machine's. Once Discard Changes took that copy, a change made here must still go to the cloud
// at the next listing, not have the same cloud copy read in over it.
TEST_F(DuplicateCloudVersionTest, DiscardKeepsLaterChangesAheadOfTheCloudClock) {
    struct Offers : TessaroWayfernProjectManager::NewerVersion {
        int count = 0;
        void showVersionMoreRecentMessage(const std::string&, const std::string&,
                                          const std::string&) override {
            ++count;
        }
    } offers;
    auto registration = cloud.attach(offers);
    const std::string ahead =
        ProjectDateFormat::format(pm.now() + 3600, ProjectDateFormat::kCloudPattern);
    sc.info = StoreTest::ScriptedCloud::record("uid-1", "Hall", ahead);
    cloud.checkForNewerCloudVersion(*hall);
    ASSERT_EQ(offers.count, 1);
    CloudVersionAlertModel discarding{"127.0.0.1", cloudVersionLinks(cloud, pm),
                                      [](const std::string&) {}};
    ASSERT_TRUE(discarding.discardLocalChanges(kUrl, "Hall", "uid-1"));
    TessaroProject* taken = nullptr;
    for (auto* p : pm.tessaroProjects)
        if (p->orbuid() == "uid-1") taken = p;
    ASSERT_NE(taken, nullptr);

    taken->setDate(pm.modificationDate(*taken));
    pm.saveContext();
    sc.calls.clear();
    cloud.synchronizeProjectList(
        true, nlohmann::json::array({StoreTest::ScriptedCloud::record("uid-1", "Hall", ahead)}));
    EXPECT_EQ(sc.count("load"), 0u);
    EXPECT_EQ(sc.count("update"), 1u);
}

}  // namespace
}  // namespace Plendra
