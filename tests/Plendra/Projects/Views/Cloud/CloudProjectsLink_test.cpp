#include "Projects/Views/CloudProjectsLink.h"

#include <gtest/gtest.h>

#include "../../../Store/StoreTestSupport.h"
#include "SignedInCloud.h"
#include "Store/StoreEntities.h"
#include "Store/TessaroArea.h"
#include "Store/TessaroFileManager.h"
#include "Writers/ProjectXMLDocuments.h"
#include "Writers/XMLUtils.h"

using namespace Plendra;

namespace {

// The completion flags of the cloud manager's list reloads.
struct Reloads : TessaroWayfernProjectManager::ProjectList {
    std::vector<bool>& into;
    explicit Reloads(std::vector<bool>& log) : into(log) {}
    void showErrorNimbrelMessage(const std::string&) override {}
    void reloadProjectList(bool complete) override { into.push_back(complete); }
    void updatesSynchronisationInfoForProject(const std::string&, bool) override {}
    void showKeptProjects() override {}
};

// The store's cloud projects through the cloud framework against the tests'
// cloud service on 127.0.0.1: one store uploads, another one lists and imports.
class CloudProjectsLink : public SignedInCloud {
protected:
    StoreTest::TempFolder dir;
    std::shared_ptr<TessaroFileManager> fixtureFiles =
        std::make_shared<TessaroFileManager>(dir.path.string(), dir.path.string());
};

TEST_F(CloudProjectsLink, AProjectUploadedFromOneStoreIsImportedIntoAnother) {
    ProjectManager first(dir.file("first.sqlite"));
    ProjectXMLDocuments firstDocuments{first, fixtureFiles};
    TessaroWayfernProjectManager firstCloud = cloudProjects(first);
    EXPECT_EQ(firstCloud.cloudOrigin, cloud().server.base());
    firstCloud.log = [](const std::string&) {};
    first.createProject("Hall");
    first.addArea("Stage", 0);
    auto* project = first.tessaroProjects[0];
    int uploaded = -1;
    firstCloud.uploadProject(*project, [&](bool ok) { uploaded = ok; });
    ASSERT_TRUE(run([&] { return uploaded >= 0; }));
    ASSERT_EQ(uploaded, 1);
    ASSERT_TRUE(project->orbuid());
    EXPECT_TRUE(project->isSynchronized());
    // The cloud's date, 2026-12-27 08:00:00 UTC, became the project's.
    EXPECT_EQ(project->date(), 1798358400.0);
    const auto requests = cloud().server.requests();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.back()["json"]["name"], "Hall");
    EXPECT_EQ(requests.back()["json"]["type"], "tessaro_project");

    ProjectManager second(dir.file("second.sqlite"));
    ProjectXMLDocuments secondDocuments{second, fixtureFiles};
    TessaroWayfernProjectManager secondCloud = cloudProjects(second);
    secondCloud.log = [](const std::string&) {};
    std::vector<bool> reloads;
    Reloads heard{reloads};
    const auto link = secondCloud.attach(heard);
    bool listed = false;
    secondCloud.cloud.getListOfFiles(secondCloud.cloud.accessToken(), secondCloud.tessaroFileType,
                                     [&](bool ok, const nlohmann::json& list) {
                                         listed = true;
                                         secondCloud.synchronizeProjectList(ok, list);
                                     });
    ASSERT_TRUE(run([&] { return listed && !reloads.empty() && reloads.back(); }, 20));
    ASSERT_EQ(second.tessaroProjects.size(), 1u);
    auto* imported = second.tessaroProjects[0];
    EXPECT_EQ(imported->name(), "Hall");
    EXPECT_EQ(imported->orbuid(), project->orbuid());
    EXPECT_TRUE(imported->isSynchronized());
    EXPECT_EQ(imported->areas().size(), 2u);
    EXPECT_TRUE(secondCloud.loadProjectError.empty());
    EXPECT_EQ(StoreTest::sql(second.storePath(), "SELECT name FROM TessaroProject"), "Hall\n");
}

// A listing the cloud answers without its array of records changes nothing, and
// projects whose cloud files are deleted stay here, changed since or not.
TEST_F(CloudProjectsLink, NoListingAnswerLosesLocalWork) {
    ProjectManager store(dir.file("store.sqlite"));
    ProjectXMLDocuments storeDocuments{store, fixtureFiles};
    TessaroWayfernProjectManager sync = cloudProjects(store);
    sync.log = [](const std::string&) {};
    std::vector<bool> reloads;
    Reloads heard{reloads};
    const auto link = sync.attach(heard);
    auto listAndSync = [&] {
        reloads.clear();
        sync.numberFileLoaded = 0;
        sync.cloud.getListOfFiles(
            sync.cloud.accessToken(), sync.tessaroFileType,
            [&](bool ok, const nlohmann::json& list) { sync.synchronizeProjectList(ok, list); });
        return run([&] { return !reloads.empty() && reloads.back(); });
    };
    auto* files = Wayfernlink::WayfernManager::instance().get();
    ASSERT_TRUE(clearAccount());
    for (const char* name : {"Hall", "Spare"}) {
        store.createProject(name);
        int uploaded = -1;
        sync.uploadProject(*store.tessaroProjects.back(), [&](bool ok) { uploaded = ok; });
        ASSERT_TRUE(run([&] { return uploaded >= 0; }));
        ASSERT_EQ(uploaded, 1);
    }
    auto* hall = store.tessaroProjects[0];
    const std::string hallUid = hall->orbuid().value_or("");
    const std::string spareUid = store.tessaroProjects[1]->orbuid().value_or("");
    ASSERT_TRUE(listAndSync());
    EXPECT_TRUE(hall->isSynchronized());
    // Edited here after the upload, as a save does.
    hall->setDate(*hall->date() + 3600);
    store.saveContext();

    for (const char* mode : {"list-no-data", "list-null-data", "list-object-data"}) {
        SCOPED_TRACE(mode);
        cloud().server.setMode(mode);
        ASSERT_TRUE(listAndSync());
        EXPECT_EQ(store.tessaroProjects.size(), 2u);
    }
    cloud().server.setMode("");
    EXPECT_EQ(StoreTest::sql(store.storePath(), "SELECT name FROM TessaroProject ORDER BY name"),
              "Hall\nSpare\n");

    // Both cloud files go: both projects stay, unlinked.
    int deleted = 0;
    for (const auto& uid : {hallUid, spareUid})
        files->deleteFile(sync.cloud.accessToken(), uid, true, [&](bool ok) { deleted += ok; });
    ASSERT_TRUE(run([&] { return deleted == 2; }));
    ASSERT_TRUE(listAndSync());
    ASSERT_EQ(store.tessaroProjects.size(), 2u);
    EXPECT_FALSE(hall->isSynchronized());
    EXPECT_EQ(sync.keptProjects, (std::vector<std::string>{"Hall", "Spare"}));
    EXPECT_EQ(
        StoreTest::sql(store.storePath(), "SELECT name, orbuid FROM TessaroProject ORDER BY name"),
        "Hall|\nSpare|\n");
}

}  // namespace
