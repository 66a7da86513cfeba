/*
 * Sends a project from one store to the cloud service and imports it into a second, empty store,
 * then compares the two. The fixture signs in once and saves the tokens in the user defaults,
 * which has to happen before a test builds its cloud managers. Answers arrive through callbacks,
 * so each request is followed by a run that waits for a flag the callback sets.
 */
#include "Store/Views/CloudProjectsLink.h"

#include <gtest/gtest.h>

#include "../../../../Wayfernlink/WayfernFixture.h"
#include "../../StoreTestSupport.h"
#include "Store/StoreEntities.h"
#include "Store/TessaroArea.h"
#include "Wayfernlink/WayfernUserDefaultsManager.h"
#include "Writers/XMLUtils.h"

using namespace Plendra;

namespace {

// The store's cloud projects through the cloud framework against the tests'
// cloud service on 127.0.0.1: one store uploads, another one lists and imports.
class CloudProjectsLink : public WayfernTest {
protected:
    StoreTest::TempFolder dir;

    void SetUp() override {
        WayfernTest::SetUp();
        auto manager = signedUpManager();
        std::string access, refresh;
        bool done = false;
        manager->getAccessTokenAfterLogin(
            signInAnswer(manager->getLoginURL()),
            [&](bool, const std::string& at, const std::string& rt, auto&) {
                // The tokens are copied out because the callback's references need not outlive the
                // call.
                access = at;
                refresh = rt;
                done = true;
            });
        // The callback writes to locals of SetUp, so the wait has to come before they are used or
        // go out of scope.
        ASSERT_TRUE(run([&] { return done; }));
        Wayfernlink::WayfernUserDefaultsManager defaults;
        defaults.setRefreshToken(refresh);
        defaults.setAccessToken(access);
        defaults.setUserId("u-1");
        ASSERT_EQ(defaults.getAccessToken(), access);
        // Forgets the sign-in requests, so the log holds only what the test itself sends.
        cloud().server.clearLog();
    }
};

TEST_F(CloudProjectsLink, AProjectUploadedFromOneStoreIsImportedIntoAnother) {
    ProjectManager first(dir.file("first.sqlite"));
    installProjectXmlNeighbours(first);
    TessaroWayfernProjectManager firstCloud(first);
    installCloudProjects(firstCloud, first);
    // Checked before the upload, so that a wrong origin is reported by name and not merely as a
    // failed upload.
    EXPECT_EQ(firstCloud.cloudOrigin, cloud().server.base());
    firstCloud.log = [](const std::string&) {};
    first.createProject("Hall");
    first.addArea("Stage", 0);
    auto* project = first.tessaroProjects[0];
    // Three states in one int: -1 while no answer has come, 0 for a failed upload, 1 for a good
    // one. The wait ends on either answer, and the assertion after it tells them apart.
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
    // The last request logged has to be the upload; one sent after it would make these checks read
    // the wrong body.
    EXPECT_EQ(requests.back()["json"]["name"], "Hall");
    EXPECT_EQ(requests.back()["json"]["type"], "tessaro_project");

    ProjectManager second(dir.file("second.sqlite"));
    installProjectXmlNeighbours(second);
    TessaroWayfernProjectManager secondCloud(second);
    installCloudProjects(secondCloud, second);
    secondCloud.log = [](const std::string&) {};
    std::vector<bool> reloads;
    secondCloud.reloadProjectList = [&](bool c) { reloads.push_back(c); };
    bool listed = false;
    secondCloud.cloud.getListOfFiles(secondCloud.cloud.accessToken(), secondCloud.tessaroFileType,
                                     [&](bool ok, const nlohmann::json& list) {
                                         // Set before the list is worked through, so listed alone
                                         // does not mean that the import is over.
                                         listed = true;
                                         secondCloud.synchronizeProjectList(ok, list);
                                     });
    // Waits for a reload that reports true, since earlier ones may report false. The empty check
    // has to precede back(), which is undefined on an empty vector.
    ASSERT_TRUE(run([&] { return listed && !reloads.empty() && reloads.back(); }, 20));
    ASSERT_EQ(second.tessaroProjects.size(), 1u);
    auto* imported = second.tessaroProjects[0];
    EXPECT_EQ(imported->name(), "Hall");
    EXPECT_EQ(imported->orbuid(), project->orbuid());
    EXPECT_TRUE(imported->isSynchronized());
    // The test adds one area by name yet expects two, so the count also depends on the area a
    // project has without being asked.
    EXPECT_EQ(imported->areas().size(), 2u);
    EXPECT_TRUE(secondCloud.loadProjectError.empty());
    // Read from the file, so the import must have been saved and not just be present in memory.
    EXPECT_EQ(StoreTest::sql(second.storePath(), "SELECT name FROM TessaroProject"), "Hall\n");
}

}  // namespace
