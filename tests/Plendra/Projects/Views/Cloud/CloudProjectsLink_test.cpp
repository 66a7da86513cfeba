#include "Projects/Views/CloudProjectsLink.h"

#include <gtest/gtest.h>

#include <fstream>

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

// A cloud file written by a newer version is never written over from here: its download is
// refused and told, the local copy stays as it was, and while the cloud file stays newer no
// edit of it is sent, after a restart too. Once the cloud file is of this format again the
// copies are kept in step as before.
TEST_F(CloudProjectsLink, ACloudFileOfANewerFormatIsNeverWrittenOver) {
    ASSERT_TRUE(clearAccount());
    ProjectManager store(dir.file("store.sqlite"));
    ProjectXMLDocuments storeDocuments{store, fixtureFiles};
    std::vector<bool> reloads;
    Reloads heard{reloads};
    auto listAndSync = [&](TessaroWayfernProjectManager& sync) {
        reloads.clear();
        sync.numberFileLoaded = 0;
        sync.loadProjectError.clear();
        sync.cloud.getListOfFiles(
            sync.cloud.accessToken(), sync.tessaroFileType,
            [&](bool ok, const nlohmann::json& list) { sync.synchronizeProjectList(ok, list); });
        const bool done = run([&] { return !reloads.empty() && reloads.back(); });
        // Any write the sync started has time to reach the server.
        CloudTest::MainLoop::shared().runFor(0.3);
        return done;
    };
    auto writes = [] {
        size_t n = 0;
        for (const auto& request : cloud().server.requests())
            n += (request["method"] == "PUT" || request["method"] == "POST") &&
                 request["path"].get<std::string>().rfind("/V2/CFS/Files/", 0) == 0;
        return n;
    };
    auto* files = Wayfernlink::WayfernManager::instance().get();
    auto putCloudText = [&](const std::string& uid, const std::string& text) {
        int written = -1;
        files->updateFile(accessToken(), uid, "Hall", text, "tessaro_project",
                          [&](bool ok, const std::string&) { written = ok; });
        return run([&] { return written >= 0; }) && written == 1;
    };
    auto told = [](const TessaroWayfernProjectManager& sync) {
        auto it = sync.loadProjectError.find("Hall");
        return it != sync.loadProjectError.end() &&
               it->second.find("newer format") != std::string::npos;
    };
    const auto rows = [&] {
        return StoreTest::sql(store.storePath(), "SELECT name, orbuid, date FROM TessaroProject");
    };

    auto first = makeCloudProjects(store);
    first->log = [](const std::string&) {};
    store.createProject("Hall");
    store.addArea("Stage", 0);
    auto* hall = store.tessaroProjects[0];
    std::string uid, current, newer;
    {
        const auto link = first->attach(heard);
        int uploaded = -1;
        first->uploadProject(*hall, [&](bool ok) { uploaded = ok; });
        ASSERT_TRUE(run([&] { return uploaded >= 0; }));
        ASSERT_EQ(uploaded, 1);
        uid = hall->orbuid().value_or("");
        current = storeDocuments.generateProjectXML(*hall).value_or("");
        newer = current;
        const size_t version = newer.find("VERSION=\"2\"");
        ASSERT_NE(version, std::string::npos);
        newer.replace(version, 11, "VERSION=\"3\"");
        // Another machine's newer version writes the file (the server dates it 09:00).
        ASSERT_TRUE(putCloudText(uid, newer));
        const std::string before = rows();

        cloud().server.clearLog();
        ASSERT_TRUE(listAndSync(*first));
        EXPECT_TRUE(told(*first)) << first->loadProjectError["Hall"];
        ASSERT_EQ(store.tessaroProjects.size(), 1u);
        EXPECT_EQ(store.tessaroProjects[0], hall);
        EXPECT_EQ(hall->areas().size(), 2u);
        EXPECT_EQ(rows(), before);
        EXPECT_EQ(writes(), 0u);
        // Kept with the file's link, the date beside it.
        const auto saved = nlohmann::json::parse(std::ifstream(dir.file("CloudLinks.json")));
        EXPECT_EQ(saved["u-1"][uid]["newerFormat"], "3") << saved.dump();

        // Edited here, later than the cloud's date: still not sent, by a sync or by the menu.
        hall->setDate(*hall->date() + 7200);
        store.saveContext();
        cloud().server.clearLog();
        ASSERT_TRUE(listAndSync(*first));
        EXPECT_TRUE(told(*first));
        EXPECT_FALSE(hall->isSynchronized());
        first->updateProject(*hall, true);
        first->renameProject(*hall);
        CloudTest::MainLoop::shared().runFor(0.3);
        EXPECT_EQ(writes(), 0u);
    }

    // The same after a restart, the local copy whole.
    auto second = makeCloudProjects(store);
    second->log = [](const std::string&) {};
    const auto link = second->attach(heard);
    cloud().server.clearLog();
    ASSERT_TRUE(listAndSync(*second));
    EXPECT_TRUE(told(*second));
    EXPECT_EQ(writes(), 0u);
    EXPECT_EQ(hall->areas().size(), 2u);
    EXPECT_TRUE(storeDocuments.generateProjectXML(*hall));

    // Back in this format in the cloud: the later local copy goes up again.
    ASSERT_TRUE(putCloudText(uid, current));
    cloud().server.clearLog();
    ASSERT_TRUE(listAndSync(*second));
    EXPECT_TRUE(second->loadProjectError.empty());
    ASSERT_TRUE(run([&] { return hall->isSynchronized(); }));
    EXPECT_EQ(writes(), 1u);
    EXPECT_EQ(store.tessaroProjects.size(), 1u);
    const auto saved = nlohmann::json::parse(std::ifstream(dir.file("CloudLinks.json")));
    EXPECT_TRUE(saved["u-1"][uid].is_number()) << saved.dump();
}

}  // namespace
