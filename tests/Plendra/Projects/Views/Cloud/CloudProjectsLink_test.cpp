#include "Projects/Views/CloudProjectsLink.h"

#include <gtest/gtest.h>

#include <fstream>

#include "../../../Store/StoreStandIns.h"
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

// The uploads and updates the server was asked since its log was cleared.
size_t fileWrites(const CloudTest::CloudServer& server) {
    size_t n = 0;
    for (const auto& request : server.requests())
        n += (request["method"] == "PUT" || request["method"] == "POST") &&
             request["path"].get<std::string>().rfind("/V2/CFS/Files/", 0) == 0;
    return n;
}

// The store's cloud projects through the cloud framework against the tests'
// cloud service on 127.0.0.1: one store uploads, another one lists and imports.
class CloudProjectsLink : public SignedInCloud {
protected:
    StoreTest::TempFolder dir;
    std::shared_ptr<TessaroFileManager> fixtureFiles =
        std::make_shared<TessaroFileManager>(dir.path.string(), dir.path.string());
    // "Hall" with a "Stage" area, uploaded (the server dates it 08:00); null when it was not.
    TessaroProject* uploadedHall(ProjectManager& store, TessaroWayfernProjectManager& sync) {
        store.createProject("Hall");
        store.addArea("Stage", 0);
        auto* hall = store.tessaroProjects.back();
        int uploaded = -1;
        sync.uploadProject(*hall, [&](bool ok) { uploaded = ok; });
        return run([&] { return uploaded >= 0; }) && uploaded == 1 ? hall : nullptr;
    }
    // A listing of the cloud and its synchronisation, its errors of the last listing only; whether
    // it ended.
    bool listedAndSynced(TessaroWayfernProjectManager& sync) {
        std::vector<bool> reloads;
        Reloads heard{reloads};
        const auto link = sync.attach(heard);
        sync.numberFileLoaded = 0;
        sync.loadProjectError.clear();
        sync.cloud.getListOfFiles(sync.cloud.accessToken(), sync.tessaroFileType,
                                  sync.listingAnswer());
        return run([&] { return !reloads.empty() && reloads.back(); });
    }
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
    auto writes = [] { return fileWrites(cloud().server); };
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
        auto* area = hall->areas().at(0);
        area->setName(area->name().value_or("") + ", lit");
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

    // Back in this format in the cloud, the copy both last shared: the edited one goes up again.
    ASSERT_TRUE(putCloudText(uid, current));
    cloud().server.clearLog();
    ASSERT_TRUE(listAndSync(*second));
    EXPECT_TRUE(second->loadProjectError.empty());
    ASSERT_TRUE(run([&] { return hall->isSynchronized(); }));
    EXPECT_EQ(writes(), 1u);
    EXPECT_EQ(store.tessaroProjects.size(), 1u);
    const auto saved = nlohmann::json::parse(std::ifstream(dir.file("CloudLinks.json")));
    // The link keeps the date and the copy sent, no longer a newer format.
    const auto& entry = saved["u-1"][uid];
    EXPECT_TRUE(entry.is_object() && entry["date"].is_number() && entry.contains("shared") &&
                !entry.contains("newerFormat"))
        << saved.dump();
}

// The cloud's answers to another install's versions.
struct Offers : TessaroWayfernProjectManager::NewerVersion {
    int count = 0;
    void showVersionMoreRecentMessage(const std::string&, const std::string&,
                                      const std::string&) override {
        ++count;
    }
};

std::string areaNames(const TessaroProject& project) {
    std::vector<std::string> names;
    for (auto* area : project.areas()) names.push_back(area->name().value_or(""));
    std::sort(names.begin(), names.end());
    std::string joined;
    for (const auto& name : names) joined += name + ";";
    return joined;
}

// "Hall" went to the cloud from here (the server dates it 08:00); then, while this install
// was out of reach, the other install may have added "Encore" and sent it (dated 09:00), and
// this one "Balcony" (at 08:30 or 10:00). The next listing here keeps every change made: when
// both sides changed, the cloud copy is taken into "Hall" and this install's changes stay in a
// copy of their own, unlinked, which the designer is told of; one side alone is taken as ever.
// The same holds when the canvas is left, its update asking the cloud's date first.
TEST_F(CloudProjectsLink, AProjectChangedOnBothSidesKeepsEachSidesWork) {
    struct Case {
        const char* what;
        bool otherEdits;
        double localEdit;  // seconds after the upload; 0: none here
        bool open;
        std::string hall, copy, cloudFile;  // areas; copy empty: none made
        size_t writes;
        int offers;
        bool left = false;    // the canvas left, in place of the listing
        bool opened = false;  // opened here and left unedited, dated anew
    };
    const std::string kept = "Balcony;Global;Stage;", theirs = "Encore;Global;Stage;";
    const Case cases[] = {
        {"both, cloud newer", true, 1800, false, theirs, kept, theirs, 0, 0},
        {"both, local newer", true, 7200, false, theirs, kept, theirs, 0, 0},
        {"only here", false, 7200, false, kept, "", kept, 1, 0},
        {"only the cloud", true, 0, false, theirs, "", theirs, 0, 0},
        {"both, cloud newer, open on the canvas", true, 1800, true, kept, "", theirs, 0, 1},
        {"both, local newer, open on the canvas", true, 7200, true, kept, "", theirs, 0, 1},
        {"both, the canvas left", true, 7200, false, theirs, kept, theirs, 0, 0, true},
        {"only here, the canvas left", false, 7200, false, kept, "", kept, 1, 0, true},
        {"only the cloud, opened here", true, 0, false, theirs, "", theirs, 0, 0, false, true},
        {"only the cloud, opened here, the canvas left", true, 0, false, theirs, "", theirs, 0, 0,
         true, true},
    };
    auto writes = [] { return fileWrites(cloud().server); };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(clearAccount());
        StoreTest::TempFolder folder;
        ProjectManager here(folder.file("here.sqlite")), other(folder.file("other.sqlite"));
        ProjectXMLDocuments hereDocuments{here, fixtureFiles}, otherDocuments{other, fixtureFiles};
        auto hereCloud = makeCloudProjects(here), otherCloud = makeCloudProjects(other);
        std::vector<bool> reloads;
        Reloads heard{reloads};
        auto listAndSync = [&](TessaroWayfernProjectManager& sync) {
            const auto link = sync.attach(heard);
            reloads.clear();
            sync.numberFileLoaded = 0;
            sync.cloud.getListOfFiles(sync.cloud.accessToken(), sync.tessaroFileType,
                                      sync.listingAnswer());
            const bool done = run([&] { return !reloads.empty() && reloads.back(); });
            CloudTest::MainLoop::shared().runFor(0.3);
            return done;
        };
        for (auto* sync : {hereCloud.get(), otherCloud.get()}) sync->log = [](auto&) {};
        auto* hall = uploadedHall(here, *hereCloud);
        ASSERT_NE(hall, nullptr);
        const std::string uid = hall->orbuid().value_or("");
        const double uploadedAt = hall->date().value_or(0);

        if (c.otherEdits) {
            ASSERT_TRUE(listAndSync(*otherCloud));
            ASSERT_EQ(other.tessaroProjects.size(), 1u);
            other.currentProject = other.tessaroProjects[0];
            other.addArea("Encore", 0);
            other.currentProject->setIsSynchronized(false);
            otherCloud->updateProject(*other.currentProject, true);
            ASSERT_TRUE(run([&] { return other.currentProject->isSynchronized(); }));
        }
        if (c.localEdit > 0) {
            here.currentProject = hall;
            here.addArea("Balcony", 0);
            hall->setDate(uploadedAt + c.localEdit);
            here.saveContext();
        }
        if (c.opened) {
            here.projectPosition = 0;
            here.openSelectedProject();
            hall->setDate(here.modificationDate(*hall));
            here.saveContext();
        }
        std::optional<StoreTest::ProjectCanvasStandIn> canvas;
        Offers offers;
        const auto offering = hereCloud->attach(offers);
        if (c.open) {
            here.currentProject = hall;
            canvas.emplace(here);
        }
        cloud().server.clearLog();
        if (c.left) {
            const auto link = hereCloud->attach(heard);
            reloads.clear();
            hall->setIsSynchronized(false);
            hereCloud->updateLeftProject(*hall);
            // Sent and in step, or the cloud's copy taken in and the list told.
            ASSERT_TRUE(run(
                [&] { return hall->isSynchronized() || (!reloads.empty() && reloads.back()); }));
            CloudTest::MainLoop::shared().runFor(0.3);
        } else {
            ASSERT_TRUE(listAndSync(*hereCloud));
        }
        EXPECT_EQ(writes(), c.writes);
        EXPECT_EQ(offers.count, c.offers);

        TessaroProject *linked = nullptr, *copy = nullptr;
        for (auto* p : here.tessaroProjects) (p->orbuid() == uid ? linked : copy) = p;
        ASSERT_NE(linked, nullptr);
        EXPECT_EQ(linked->name(), "Hall");
        EXPECT_EQ(areaNames(*linked), c.hall);
        EXPECT_EQ(copy != nullptr, !c.copy.empty());
        if (copy) {
            EXPECT_EQ(areaNames(*copy), c.copy);
            EXPECT_EQ(copy->name(), "Hall.1");
            EXPECT_FALSE(copy->orbuid());
            EXPECT_FALSE(copy->isSynchronized());
            const auto notice = hereCloud->importOmissions.find("Hall.1");
            ASSERT_NE(notice, hereCloud->importOmissions.end());
            EXPECT_NE(notice->second.find("\"Hall\""), std::string::npos) << notice->second;
            // Its next save makes it a cloud file of its own, the other one left as it is.
            int uploaded = -1;
            hereCloud->uploadProject(*copy, [&](bool ok) { uploaded = ok; });
            ASSERT_TRUE(run([&] { return uploaded >= 0; }));
            EXPECT_EQ(uploaded, 1);
            EXPECT_NE(copy->orbuid().value_or(uid), uid);
        }
        EXPECT_EQ(here.tessaroProjects.size(), copy ? 2u : 1u);

        // What the cloud holds, as a third store reads it.
        ProjectManager reader(folder.file("reader.sqlite"));
        ProjectXMLDocuments readerDocuments{reader, fixtureFiles};
        auto readerCloud = makeCloudProjects(reader);
        readerCloud->log = [](auto&) {};
        ASSERT_TRUE(listAndSync(*readerCloud));
        std::string files;
        for (auto* p : reader.tessaroProjects)
            if (p->orbuid() == uid) files = areaNames(*p);
        EXPECT_EQ(files, c.cloudFile);
        EXPECT_EQ(reader.tessaroProjects.size(), copy ? 2u : 1u);
    }
}

// An update the cloud took whose answer was lost leaves the cloud's date later than the one
// this install last saw, and the project changed since: the next listing finds the cloud
// holding this very copy and keeps no second one.
TEST_F(CloudProjectsLink, AnUpdateTakenWithoutAnAnswerKeepsNoSecondCopy) {
    ASSERT_TRUE(clearAccount());
    ProjectManager store(dir.file("store.sqlite"));
    ProjectXMLDocuments storeDocuments{store, fixtureFiles};
    auto sync = makeCloudProjects(store);
    sync->log = [](const std::string&) {};
    struct Heard : Reloads {
        using Reloads::Reloads;
        int unsynced = 0;
        void updatesSynchronisationInfoForProject(const std::string&, bool s) override {
            unsynced += !s;
        }
    };
    std::vector<bool> reloads;
    Heard heard{reloads};
    const auto link = sync->attach(heard);
    auto* hall = uploadedHall(store, *sync);
    ASSERT_NE(hall, nullptr);
    const std::string uid = hall->orbuid().value_or("");

    store.currentProject = hall;
    store.addArea("Balcony", 0);
    hall->setDate(*hall->date() + 7200);
    store.saveContext();
    cloud().server.setMode("lost-update");
    sync->updateProject(*hall, true);
    // Refused as unanswered, the update finds the file still there and leaves it linked.
    ASSERT_TRUE(run([&] { return heard.unsynced > 0; }));
    cloud().server.setMode("");
    EXPECT_EQ(hall->orbuid(), uid);

    cloud().server.clearLog();
    reloads.clear();
    sync->numberFileLoaded = 0;
    sync->cloud.getListOfFiles(sync->cloud.accessToken(), sync->tessaroFileType,
                               sync->listingAnswer());
    ASSERT_TRUE(run([&] { return !reloads.empty() && reloads.back(); }));
    ASSERT_EQ(store.tessaroProjects.size(), 1u);
    EXPECT_EQ(store.tessaroProjects[0], hall);
    EXPECT_EQ(hall->orbuid(), uid);
    EXPECT_TRUE(hall->isSynchronized());
    EXPECT_EQ(areaNames(*hall), "Balcony;Global;Stage;");
    EXPECT_TRUE(sync->importOmissions.empty());
    EXPECT_EQ(fileWrites(cloud().server), 0u);
}

// A cloud file holding the effect presets' document in place of a project is no project: the
// listing ends and tells it, the presets and the projects here stay as they were, and once the
// file holds a project again the next listing takes it in.
TEST_F(CloudProjectsLink, ACloudFileOfPresetsIsRefusedAndToldAndTakenLater) {
    ASSERT_TRUE(clearAccount());
    ProjectManager store(dir.file("store.sqlite")), reader(dir.file("reader.sqlite"));
    ProjectXMLDocuments storeDocuments{store, fixtureFiles}, readerDocuments{reader, fixtureFiles};
    auto sync = makeCloudProjects(store), readerSync = makeCloudProjects(reader);
    for (auto* s : {sync.get(), readerSync.get()}) s->log = [](const std::string&) {};
    auto* hall = uploadedHall(store, *sync);
    ASSERT_NE(hall, nullptr);
    const std::string uid = hall->orbuid().value_or("");
    const std::string project = storeDocuments.generateProjectXML(*hall).value_or("");
    auto putCloudText = [&](const std::string& text) {
        int written = -1;
        Wayfernlink::WayfernManager::instance()->updateFile(
            accessToken(), uid, "Hall", text, "tessaro_project",
            [&](bool ok, const std::string&) { written = ok; });
        return run([&] { return written >= 0; }) && written == 1;
    };
    // Dated 09:00 by the server, after the copy here.
    ASSERT_TRUE(
        putCloudText(R"(<?xml version="1.0" encoding="UTF-8"?><ORBTLEFFECTS>)"
                     R"(<E ORBTLTYPE="1" ORBTLDURATION="1000" ORBTLSTARTTIME="0")"
                     R"( ORBTLFADEIN="0" ORBTLFADEOUT="0" ORBTLSPEED="5"/></ORBTLEFFECTS>)"));
    for (auto* s : {sync.get(), readerSync.get()}) {
        ASSERT_TRUE(listedAndSynced(*s));
        EXPECT_NE(s->loadProjectError.find("Hall"), s->loadProjectError.end());
    }
    CloudTest::MainLoop::shared().runFor(0.3);
    EXPECT_TRUE(store.tessaroPreProgrammedLayers.empty());
    EXPECT_TRUE(reader.tessaroPreProgrammedLayers.empty());
    ASSERT_EQ(store.tessaroProjects.size(), 1u);
    EXPECT_EQ(store.tessaroProjects[0], hall);
    EXPECT_EQ(areaNames(*hall), "Global;Stage;");
    EXPECT_TRUE(reader.tessaroProjects.empty());

    ASSERT_TRUE(putCloudText(project));
    ASSERT_TRUE(listedAndSynced(*readerSync));
    ASSERT_EQ(reader.tessaroProjects.size(), 1u);
    EXPECT_EQ(reader.tessaroProjects[0]->orbuid(), uid);
    EXPECT_EQ(areaNames(*reader.tessaroProjects[0]), "Global;Stage;");
}

}  // namespace
