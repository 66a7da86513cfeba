#include "Store/TessaroWayfernProjectManager.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>

#include "ScriptedCloud.h"
#include "Store/StoreEntities.h"
#include "StoreTestSupport.h"
#include "support/FullDisk.h"
#include "support/WithoutFileOverride.h"

using namespace Plendra;
using StoreTest::ScriptedCloud;

namespace {

// 2026-03-04 05:06:07 UTC
constexpr double kCloudDate = 1772600767;
const char* kCloudText = "2026-03-04 05:06:07 +0000";

class CloudProjectsTest : public ::testing::Test,
                          private TessaroWayfernProjectManager::ProjectList {
protected:
    StoreTest::TempFolder dir;
    ProjectManager pm{dir.file("Tessaro.sqlite")};
    ScriptedCloud sc{pm};
    TessaroWayfernProjectManager m = sc.manager(pm, dir.file("links.json"));
    std::vector<bool> reloads;
    std::vector<std::pair<std::string, bool>> syncReports;
    std::vector<std::string> logLines;
    ListenerSlot<TessaroWayfernProjectManager::ProjectList>::Registration link{m.attach(*this)};

    void showErrorNimbrelMessage(const std::string& message) override { shown.push_back(message); }
    std::vector<std::string> shown;
    void reloadProjectList(bool c) override { reloads.push_back(c); }
    void updatesSynchronisationInfoForProject(const std::string& u, bool s) override {
        syncReports.push_back({u, s});
    }
    void showKeptProjects() override { ++keptTold; }
    int keptTold = 0;
    // Another manager's reports go to the same lists.
    auto listenTo(TessaroWayfernProjectManager& other) { return other.attach(*this); }

    void SetUp() override {
        m.log = [this](const std::string& line) { logLines.push_back(line); };
    }
    TessaroProject* project(const std::string& name, std::optional<double> date,
                            std::optional<std::string> orbuid = std::nullopt) {
        auto* p = pm.context().insert<TessaroProject>();
        p->setName(name);
        if (date) p->setDate(*date);
        if (orbuid) p->setOrbuid(*orbuid);
        pm.tessaroProjects.push_back(p);
        pm.saveContext();
        return p;
    }
    // Links as the manager keeps them, each cloud copy dated kCloudDate.
    void linked(const std::vector<std::string>& uids, const std::string& account = "account-1") {
        nlohmann::json dates = nlohmann::json::object();
        for (const auto& uid : uids) dates[uid] = kCloudDate;
        std::ofstream(m.linksFile) << nlohmann::json{{account, dates}}.dump();
    }
    // The projects a listing left without their cloud file, by name.
    std::vector<std::string> unlinked() const {
        std::vector<std::string> out;
        for (auto* p : pm.tessaroProjects)
            if (p->orbuid() == "") out.push_back(p->name().value_or(""));
        std::sort(out.begin(), out.end());
        return out;
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (auto* p : pm.tessaroProjects) out.push_back(p->name().value_or(""));
        std::sort(out.begin(), out.end());
        return out;
    }
    std::string ops() const {
        std::string out;
        for (const auto& c : sc.calls) out += (out.empty() ? "" : " ") + c.op;
        return out;
    }
};

// The listing's cases: what is asked of the cloud, what is told to the list
// screen, and which linked projects it leaves out: those stay, unlinked.
TEST_F(CloudProjectsTest, SynchronisingAListing) {
    using json = nlohmann::json;
    struct Case {
        const char* what;
        json list;
        const char* ops;
        std::vector<std::string> unlinked;
        std::vector<bool> reloads;
        const char* fetched = nullptr;
        // The listing's errors the list screen shows, by file name.
        std::map<std::string, std::string> errors = {};
    };
    const std::string other = "https://10.0.0.9/content/c";
    const std::vector<std::string> everyLinked = {"Newer", "Older", "Same", "Undated"};
    const std::vector<Case> cases = {
        {"no records: every linked project stays, unlinked; the unlinked one and another "
         "account's are untouched",
         json::array(),
         "",
         everyLinked,
         {true}},
        {"only other file types: counted, nothing fetched",
         json::array({{{"uid", "x"}, {"type", {{"typeName", "fyx"}}}},
                      {{"uid", "y"}, {"type", {{"typeName", "image"}}}}}),
         "",
         everyLinked,
         {true}},
        {"equal date: synchronised without a request",
         json::array({ScriptedCloud::record("a", "Same", kCloudText)}),
         "",
         {"Newer", "Older", "Undated"},
         {true}},
        {"local newer: pushed",
         json::array({ScriptedCloud::record("b", "Newer", kCloudText)}),
         "update",
         {"Older", "Same", "Undated"},
         {true}},
        {"no local date counts as now: pushed",
         json::array({ScriptedCloud::record("c", "Undated", kCloudText)}),
         "update",
         {"Newer", "Older", "Same"},
         {true}},
        {"cloud newer: replaced by the download",
         json::array({ScriptedCloud::record("d", "Older", kCloudText)}),
         "load",
         {"Newer", "Same", "Undated"},
         {true, true}},
        {"new cloud file: imported",
         json::array({ScriptedCloud::record("n", "Fresh", kCloudText)}),
         "load",
         everyLinked,
         {true, true},
         "Fresh"},
        {"a record that is no dictionary stops the pass: no project is unlinked, the sync ends",
         json::array({ScriptedCloud::record("a", "Same", kCloudText), 7,
                      ScriptedCloud::record("b", "Newer", kCloudText)}),
         "",
         {},
         {true}},
        {"an import under way when the listing is cut short still ends the sync",
         json::array({ScriptedCloud::record("n", "Fresh", kCloudText), "x"}),
         "load",
         {},
         {false, true},
         "Fresh"},
        {"a record without publicUrl is skipped and counted, its project linked",
         json::array({{{"uid", "a"},
                       {"name", "Same"},
                       {"updatedDate", kCloudText},
                       {"type", {{"typeName", "tessaro_project"}}}}}),
         "",
         {"Newer", "Older", "Undated"},
         {true}},
        {"records with a mistyped type or uid are skipped and counted",
         json::array({{{"uid", "q"}, {"type", "tessaro_project"}},
                      {{"uid", 5},
                       {"name", "Five"},
                       {"updatedDate", kCloudText},
                       {"publicUrl", "https://127.0.0.1:8443/content/5"},
                       {"type", {{"typeName", "tessaro_project"}}}}}),
         "",
         everyLinked,
         {true}},
        {"a record with an empty uid is skipped: it names no project",
         json::array({ScriptedCloud::record("", "Nameless", kCloudText)}),
         "",
         everyLinked,
         {true}},
        {"a download address off the cloud host is refused and counted",
         json::array({{{"uid", "n"},
                       {"name", "Fresh"},
                       {"updatedDate", kCloudText},
                       {"publicUrl", other},
                       {"type", {{"typeName", "tessaro_project"}}}}}),
         "",
         everyLinked,
         {true, true},
         nullptr,
         {{"Fresh", "The file's address is not on the cloud"}}},
        {"a failed download is counted and told",
         json::array({ScriptedCloud::record("gone", "Gone", kCloudText)}),
         "load",
         everyLinked,
         {true, true},
         nullptr,
         {{"Gone", "The file could not be downloaded"}}},
        {"a uid listed twice is handled once, by its first record",
         json::array({ScriptedCloud::record("d", "Older", kCloudText),
                      ScriptedCloud::record("d", "Older", "2020-01-01 00:00:00 +0000")}),
         "load",
         {"Newer", "Same", "Undated"},
         {false, true}},
        {"a bad date counts as now: the cloud copy is fetched",
         json::array({ScriptedCloud::record("d", "Older", "yesterday")}),
         "load",
         {"Newer", "Same", "Undated"},
         {true, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        while (!pm.tessaroProjects.empty()) pm.deleteProject(0);
        sc.calls.clear();
        reloads.clear();
        project("Local", kCloudDate);
        project("Foreign", kCloudDate, "z");
        project("Same", kCloudDate, "a");
        project("Newer", kCloudDate + 0.5, "b");
        project("Undated", std::nullopt, "c");
        project("Older", kCloudDate - 60, "d");
        linked({"a", "b", "c", "d"});
        // No notice of an earlier case is left to be read.
        std::filesystem::remove(m.noticesFile());
        TessaroWayfernProjectManager fresh = sc.manager(pm, dir.file("links.json"));
        const auto freshLink = listenTo(fresh);
        sc.contents["https://127.0.0.1:8443/content/d"] = {true, "project:older"};
        sc.contents["https://127.0.0.1:8443/content/n"] = {true, "project:fresh"};
        fresh.synchronizeProjectList(true, c.list);
        EXPECT_EQ(ops(), c.ops);
        std::vector<std::string> left = {"Foreign", "Local", "Newer", "Older", "Same", "Undated"};
        if (c.fetched) left.push_back(c.fetched);
        std::sort(left.begin(), left.end());
        EXPECT_EQ(names(), left);
        EXPECT_EQ(unlinked(), c.unlinked);
        EXPECT_EQ(fresh.keptProjects.size(), c.unlinked.size());
        EXPECT_EQ(reloads, c.reloads);
        EXPECT_EQ(fresh.loadProjectError, c.errors);
    }
}

// A linked project the cloud stops listing stays whole, changed here or not: its link
// goes, its card is told unsynchronised, the list screen is told once for them all, and
// no later answer about its old uid reaches it.
TEST_F(CloudProjectsTest, AProjectTheCloudStopsListingIsKeptUnlinked) {
    auto* edited = project("Edited", kCloudDate + 60, "e");
    auto* untouched = project("Untouched", kCloudDate, "u");
    linked({"e", "u"});
    m.synchronizeProjectList(true, nlohmann::json::array());
    EXPECT_EQ(names(), (std::vector<std::string>{"Edited", "Untouched"}));
    EXPECT_FALSE(edited->isSynchronized());
    EXPECT_FALSE(untouched->isSynchronized());
    EXPECT_EQ(syncReports, (std::vector<std::pair<std::string, bool>>{{"e", false}, {"u", false}}));
    EXPECT_EQ(m.keptProjects, (std::vector<std::string>{"Edited", "Untouched"}));
    EXPECT_EQ(keptTold, 1);
    EXPECT_EQ(StoreTest::sql(pm.storePath(),
                             "SELECT name, orbuid IS NULL, orbuid FROM TessaroProject "
                             "ORDER BY name"),
              "Edited|0|\nUntouched|0|\n");
    auto saved = nlohmann::json::parse(std::ifstream(m.linksFile));
    EXPECT_TRUE(saved["account-1"].empty());

    // The old uid listed again, newer: a new project; the kept one is left as it is.
    sc.contents["https://127.0.0.1:8443/content/e"] = {true, "project:e"};
    m.synchronizeProjectList(
        true, nlohmann::json::array({ScriptedCloud::record("e", "Edited", kCloudText)}));
    EXPECT_EQ(ops(), "load");
    EXPECT_EQ(edited->orbuid(), "");
    EXPECT_EQ(edited->date(), kCloudDate + 60);
    EXPECT_EQ(pm.tessaroProjects.size(), 3u);
    EXPECT_EQ(keptTold, 1);
    // Nothing of the cloud is asked for a kept project.
    sc.calls.clear();
    m.renameProject(*untouched);
    m.checkForNewerCloudVersion(*untouched);
    m.deleteCloudFile(*untouched);
    EXPECT_TRUE(sc.calls.empty());

    // A link of an older file carries no date: its project is kept the same way.
    project("Old link", kCloudDate, "o");
    std::ofstream(m.linksFile) << R"({"account-1": ["o"]})";
    TessaroWayfernProjectManager fresh = sc.manager(pm, m.linksFile);
    fresh.synchronizeProjectList(true, nlohmann::json::array());
    // The notice of the first two was not read: it is still there.
    EXPECT_EQ(fresh.keptProjects, (std::vector<std::string>{"Edited", "Untouched", "Old link"}));
    EXPECT_EQ(unlinked(), (std::vector<std::string>{"Edited", "Old link", "Untouched"}));
}

// A notice the designer has not read (projects kept unlinked, what an import left out) is
// there again after a restart, until it is read.
TEST_F(CloudProjectsTest, AnUnreadNoticeOutlastsARestart) {
    project("Edited", kCloudDate + 60, "e");
    linked({"e"});
    m.synchronizeProjectList(true, nlohmann::json::array());
    ASSERT_EQ(m.keptProjects, std::vector<std::string>{"Edited"});
    {
        TessaroWayfernProjectManager again = sc.manager(pm, m.linksFile);
        EXPECT_EQ(again.keptProjects, std::vector<std::string>{"Edited"});
        again.noticesRead();
    }
    EXPECT_TRUE(sc.manager(pm, m.linksFile).keptProjects.empty());
    EXPECT_FALSE(std::filesystem::exists(m.noticesFile()));

    std::ofstream(m.noticesFile()) << R"({"kept": [], "importOmissions": {"Hall": "Imported )"
                                      R"(without: fixture c: it is in no area"}})";
    const auto omissions = sc.manager(pm, m.linksFile).importOmissions;
    EXPECT_EQ(omissions, (std::map<std::string, std::string>{
                             {"Hall", "Imported without: fixture c: it is in no area"}}));
}

// The links are kept whole on a full disk: the file keeps the links it had, nothing is left
// beside it, the failure is logged and told on the list once however many saves fail, and the
// next change with room writes them all.
TEST_F(CloudProjectsTest, LinksThatCannotBeSavedLeaveTheFileAsItWas) {
    FullDisk disk;
    SKIP_WITHOUT_FULL_DISK(disk);
    project("Edited", kCloudDate + 60, "e");
    TessaroWayfernProjectManager full = sc.manager(pm, disk.path() + "/links.json");
    auto registration = listenTo(full);
    std::vector<std::string> said;
    full.log = [&](const std::string& line) { said.push_back(line); };
    const std::string before = nlohmann::json{{"account-1", {{"e", kCloudDate}}}}.dump();
    FullDisk::write(full.linksFile, before);
    disk.fill();
    full.synchronizeProjectList(true, nlohmann::json::array());
    full.synchronizeProjectList(true, nlohmann::json::array());
    EXPECT_EQ(FullDisk::read(full.linksFile), before);
    EXPECT_EQ(disk.names(), std::set<std::string>{"links.json"});
    EXPECT_TRUE(std::any_of(said.begin(), said.end(), [](const std::string& line) {
        return line.find("links") != std::string::npos &&
               line.find("No space left on device") != std::string::npos;
    })) << "the failure is not logged";
    const auto toldOfLinks = [&] {
        return std::count_if(shown.begin(), shown.end(), [](const std::string& line) {
            return line.starts_with("The cloud links could not be saved: ") &&
                   line.find("No space left on device") != std::string::npos;
        });
    };
    EXPECT_EQ(toldOfLinks(), 1) << "the failure is not told in the window once";

    disk.release();
    sc.contents["https://127.0.0.1:8443/content/e"] = {true, "project:e"};
    full.synchronizeProjectList(
        true, nlohmann::json::array({ScriptedCloud::record("e", "Edited", kCloudText)}));
    const auto saved = nlohmann::json::parse(FullDisk::read(full.linksFile), nullptr, false);
    EXPECT_TRUE(saved.is_object() && saved["account-1"].contains("e")) << saved.dump();
    // Beside them, the notice of the project kept unlinked meanwhile, not read yet.
    EXPECT_EQ(disk.names(), (std::set<std::string>{"CloudNotices.json", "links.json"}));
}

// A links or notices file that cannot be read (another user's, or cut) is told and kept as it
// is: the links of the listing are not written over what it holds.
TEST_F(CloudProjectsTest, SideFilesThatCannotBeReadAreToldAndKeptAsTheyAre) {
    const std::string links = nlohmann::json{{"account-1", {{"e", kCloudDate}}}}.dump();
    const std::string notices = R"({"kept": ["Gone"], "importOmissions": {}})";
    struct Case {
        const char* name;
        std::string links, notices;
        bool foreign;  // owned by another user, readable by none else
    };
    for (const auto& c : {Case{"cut", links.substr(0, 12), notices.substr(0, 9), false},
                          Case{"another user's", links, notices, true}}) {
        SCOPED_TRACE(c.name);
        StoreTest::TempFolder folder;
        ProjectManager store{folder.file("Tessaro.sqlite")};
        ScriptedCloud cloud{store};
        const std::string linksFile = folder.file("CloudLinks.json");
        std::ofstream(linksFile) << c.links;
        std::ofstream(folder.file("CloudNotices.json")) << c.notices;
        for (const auto& file : {linksFile, folder.file("CloudNotices.json")}) {
            if (!c.foreign) continue;
            ASSERT_EQ(::chown(file.c_str(), 65534, 65534), 0);
            ASSERT_EQ(::chmod(file.c_str(), 0600), 0);
        }
        auto* edited = store.context().insert<TessaroProject>();
        edited->setName("Edited");
        edited->setDate(kCloudDate + 60);
        edited->setOrbuid("e");
        store.tessaroProjects.push_back(edited);
        store.saveContext();

        std::vector<std::string> said;
        {
            WithoutFileOverride asAUser;
            TessaroWayfernProjectManager manager = cloud.manager(store, linksFile);
            manager.log = [&](const std::string& line) { said.push_back(line); };
            auto registration = listenTo(manager);
            shown.clear();
            manager.synchronizeProjectList(
                true, nlohmann::json::array({ScriptedCloud::record("e", "Edited", kCloudText)}));
            manager.noticesRead();
            // The later local copy is not sent: the cloud file may be of a newer format, which
            // only the unread links file would tell.
            EXPECT_TRUE(std::none_of(cloud.calls.begin(), cloud.calls.end(),
                                     [](const auto& call) { return call.op == "update"; }));
            EXPECT_EQ(manager.loadProjectError["Edited"],
                      "The cloud links file cannot be read: this copy is kept here and not sent");
        }
        EXPECT_EQ(FullDisk::read(linksFile), c.links);
        EXPECT_EQ(FullDisk::read(folder.file("CloudNotices.json")), c.notices);
        EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [&](const std::string& line) {
            return line.starts_with("The cloud links file " + linksFile + " is not read: ");
        }));
        EXPECT_TRUE(std::any_of(said.begin(), said.end(), [](const std::string& line) {
            return line.starts_with("The cloud notices are not saved");
        }));
        EXPECT_EQ(std::count_if(shown.begin(), shown.end(),
                                [&](const std::string& line) {
                                    return line.starts_with("The cloud notices are not saved: " +
                                                            folder.file("CloudNotices.json") +
                                                            " was not read (");
                                }),
                  1)
            << "the notices' file not read is not told in the window once";
    }
}

// Notices read in a folder that refuses their file's removal: the file, if it takes a write, is
// emptied in place so that they are not read again at the next start; if not, that they stay is
// told.
TEST_F(CloudProjectsTest, ReadNoticesTheFolderKeepsAreEmptiedOrTold) {
    const std::string notices = R"({"kept": ["Gone"], "importOmissions": {}})";
    for (const bool writable : {true, false}) {
        SCOPED_TRACE(writable ? "the file writable" : "the file read-only");
        StoreTest::TempFolder folder;
        ProjectManager store{folder.file("Tessaro.sqlite")};
        ScriptedCloud cloud{store};
        const std::filesystem::path side = folder.path / "side";
        std::filesystem::create_directory(side);
        const std::string linksFile = (side / "CloudLinks.json").string();
        const std::string noticesFile = (side / "CloudNotices.json").string();
        std::ofstream(noticesFile) << notices;
        ASSERT_EQ(::chmod(noticesFile.c_str(), writable ? 0644 : 0444), 0);
        ASSERT_EQ(::chmod(side.c_str(), 0555), 0);
        {
            WithoutFileOverride asAUser;
            TessaroWayfernProjectManager manager = cloud.manager(store, linksFile);
            ASSERT_EQ(manager.keptProjects, std::vector<std::string>{"Gone"});
            auto registration = listenTo(manager);
            shown.clear();
            manager.noticesRead();
            const bool told = std::any_of(shown.begin(), shown.end(), [&](const std::string& l) {
                return l.starts_with(
                    "The cloud notices could not be saved: the read notices "
                    "stay in " +
                    noticesFile + ": ");
            });
            EXPECT_EQ(told, !writable);
            EXPECT_EQ(cloud.manager(store, linksFile).keptProjects.empty(), writable);
        }
        ASSERT_EQ(::chmod(side.c_str(), 0755), 0);
    }
}

TEST_F(CloudProjectsTest, AFailedListingTouchesNothing) {
    project("Kept", kCloudDate, "a");
    linked({"a"});
    m.synchronizeProjectList(false, nlohmann::json::array());
    m.synchronizeProjectList(true, nlohmann::json::object());
    EXPECT_EQ(names(), std::vector<std::string>{"Kept"});
    EXPECT_EQ(reloads, (std::vector<bool>{true, true}));
}

TEST_F(CloudProjectsTest, PushedProjectTakesTheCloudDateAndMatchesAreSynchronised) {
    auto* newer = project("Newer", kCloudDate + 10, "b");
    auto* same = project("Same", kCloudDate, "a");
    m.synchronizeProjectList(true, {ScriptedCloud::record("b", "Newer", kCloudText),
                                    ScriptedCloud::record("a", "Same", kCloudText)});
    ASSERT_EQ(sc.count("update"), 1u);
    EXPECT_EQ(sc.calls[0].uid, "b");
    EXPECT_TRUE(sc.calls[0].withData);
    EXPECT_EQ(sc.calls[0].data.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?><", 0), 0u);
    EXPECT_EQ(newer->date(), kCloudDate);
    EXPECT_TRUE(newer->isSynchronized());
    EXPECT_TRUE(same->isSynchronized());
    EXPECT_EQ(syncReports, (std::vector<std::pair<std::string, bool>>{{"b", true}, {"a", true}}));
    EXPECT_EQ(StoreTest::sql(pm.storePath(), "SELECT isSynchronized FROM TessaroProject"),
              "1\n1\n");
}

TEST_F(CloudProjectsTest, TwoDownloadsFinishingInReverseOrder) {
    sc.holdLoads = true;
    m.synchronizeProjectList(true, {ScriptedCloud::record("p", "P", kCloudText),
                                    ScriptedCloud::record("q", "Q", kCloudText),
                                    {{"uid", "o"}, {"type", {{"typeName", "other"}}}}});
    ASSERT_EQ(sc.heldLoads.size(), 2u);
    EXPECT_EQ(reloads, std::vector<bool>{false});
    sc.heldLoads[1].second(true, "project:q");
    EXPECT_EQ(m.numberFileLoaded, 2);
    sc.heldLoads[0].second(true, "project:p");
    EXPECT_EQ(m.numberFileLoaded, 3);
    EXPECT_EQ(reloads, (std::vector<bool>{false, false, true}));
    EXPECT_EQ(names(), (std::vector<std::string>{"P", "Q"}));
}

// A listing answered while an earlier listing's download of the same file runs (the refresh
// button beside the 30 s timer): the file is fetched once, and the project it made is not
// replaced by a second copy; the running download counts for the later listing too.
TEST_F(CloudProjectsTest, AFileListedAgainWhileItDownloadsIsFetchedOnce) {
    sc.holdLoads = true;
    const auto list = nlohmann::json::array(
        {ScriptedCloud::record("p", "P", kCloudText), ScriptedCloud::record("q", "Q", kCloudText)});
    m.synchronizeProjectList(true, list);
    ASSERT_EQ(sc.heldLoads.size(), 2u);
    auto answer = sc.heldLoads[0].second;
    answer(true, "project:p");
    const TessaroProject* imported = pm.tessaroProjects.back();
    m.numberFileLoaded = 0;  // the refresh starts its count again
    m.synchronizeProjectList(true, list);
    EXPECT_EQ(sc.count("load"), 2u);
    EXPECT_EQ(reloads, (std::vector<bool>{false, false, false}));
    answer = sc.heldLoads[1].second;
    answer(true, "project:q");
    EXPECT_EQ(reloads.back(), true);
    EXPECT_EQ(names(), (std::vector<std::string>{"P", "Q"}));
    EXPECT_EQ(pm.tessaroProjects.front(), imported);

    // Listed twice in one listing, the file is fetched once and counted twice.
    while (!pm.tessaroProjects.empty()) pm.deleteProject(0);
    sc.heldLoads.clear();
    sc.calls.clear();
    reloads.clear();
    m.numberFileLoaded = 0;
    m.synchronizeProjectList(true,
                             nlohmann::json::array({ScriptedCloud::record("r", "R", kCloudText),
                                                    ScriptedCloud::record("r", "R", kCloudText)}));
    ASSERT_EQ(sc.heldLoads.size(), 1u);
    answer = sc.heldLoads[0].second;
    answer(true, "project:r");
    EXPECT_EQ(m.numberFileLoaded, 2);
    EXPECT_EQ(reloads.back(), true);
    EXPECT_EQ(names(), std::vector<std::string>{"R"});
}

TEST_F(CloudProjectsTest, ImportErrorsAreKeptByFileNameAndHugeFilesRefused) {
    m.synchronizeProjectList(
        true, nlohmann::json::array({ScriptedCloud::record("n", "Broken", kCloudText)}));
    sc.contents["https://127.0.0.1:8443/content/n"] = {true, "not a project"};
    m.numberFileLoaded = 0;
    m.synchronizeProjectList(
        true, nlohmann::json::array({ScriptedCloud::record("n", "Broken", kCloudText)}));
    EXPECT_EQ(m.loadProjectError.at("Broken"), "Error during parsing");
    bool called = false;
    m.parseDownloadedProject(true,
                             std::string(TessaroWayfernProjectManager::kMaxDownloadBytes + 1, 'x'),
                             kCloudDate, "Huge", "h", [&](bool ok) { called = !ok; });
    EXPECT_TRUE(called);
    EXPECT_TRUE(m.loadProjectError.count("Huge"));
    EXPECT_TRUE(pm.tessaroProjects.empty());
}

TEST_F(CloudProjectsTest, UploadRenameAndUpdateOutcomes) {
    auto* p = project("Hall", std::nullopt);
    sc.uploadOk = false;
    sc.listOk = false;  // unanswered, the account's listing is asked again at the next upload
    m.uploadProject(*p);
    EXPECT_FALSE(p->orbuid());
    EXPECT_FALSE(p->isSynchronized());
    EXPECT_EQ(syncReports.back(), (std::pair<std::string, bool>{"", false}));

    sc.uploadOk = true;
    sc.listOk = true;
    m.uploadProject(*p);
    EXPECT_EQ(ops(), "list upload list upload");
    EXPECT_EQ(p->orbuid(), "uid-new-2");
    EXPECT_EQ(p->date(), kCloudDate);
    EXPECT_TRUE(p->isSynchronized());
    EXPECT_EQ(StoreTest::sql(pm.storePath(), "SELECT orbuid FROM TessaroProject"), "uid-new-2\n");

    sc.calls.clear();
    m.renameProject(*p);
    ASSERT_EQ(sc.calls.size(), 1u);
    EXPECT_FALSE(sc.calls[0].withData);
    EXPECT_EQ(sc.calls[0].name, "Hall");

    // Refused while the cloud file still exists: no second copy.
    sc.calls.clear();
    sc.updateOk = false;
    sc.info = {{"uid", "uid-new-2"}};
    m.updateProject(*p, true);
    EXPECT_EQ(ops(), "update info");
    EXPECT_EQ(p->orbuid(), "uid-new-2");
    EXPECT_FALSE(p->isSynchronized());

    // Refused because the file is gone: uploaded anew under a new uid.
    sc.calls.clear();
    sc.infoOk = false;
    m.updateProject(*p, true);
    EXPECT_EQ(ops(), "update info upload");
    EXPECT_EQ(p->orbuid(), "uid-new-1");
    EXPECT_TRUE(p->isSynchronized());

    for (const auto& line : logLines) EXPECT_EQ(line.find("token-1"), std::string::npos) << line;
}

// Cloud answers arriving while a screen holds an edit it may still cancel (a scene's settings,
// the layer editor) store what they changed, and only that: the edit, on the answered project's
// own row too, stays the screen's to save or cancel.
TEST_F(CloudProjectsTest, AnAnswerStoresItsOwnChangesNotAnEditStillOpen) {
    auto* p = project("Hall", std::nullopt);
    p->setName(std::string("Renamed"));
    p->addAreasObject(pm.context().insert<TessaroArea>());
    m.uploadProject(*p);
    sc.contents["https://127.0.0.1:8443/content/d"] = {true, "project:d"};
    sc.list = nlohmann::json::array({ScriptedCloud::record("uid-new-1", "Hall", kCloudText),
                                     ScriptedCloud::record("d", "Downloaded", kCloudText)});
    m.cloud.getListOfFiles("token-1", m.tessaroFileType, m.listingAnswer());
    EXPECT_EQ(ops(), "list upload list load");
    const char* rows =
        "SELECT name, orbuid, isSynchronized FROM TessaroProject ORDER BY id; "
        "SELECT count(*) FROM TessaroArea";
    EXPECT_EQ(StoreTest::sql(pm.storePath(), rows), "Hall|uid-new-1|1\nDownloaded|d|1\n0\n");
    EXPECT_EQ(p->name(), "Renamed");

    pm.context().rollback();  // the screen's Cancel
    EXPECT_EQ(p->name(), "Hall");
    EXPECT_EQ(p->orbuid(), "uid-new-1");
    EXPECT_EQ(names(), (std::vector<std::string>{"Downloaded", "Hall"}));
    EXPECT_TRUE(p->areas().empty());
    pm.saveContext();
    EXPECT_EQ(StoreTest::sql(pm.storePath(), rows), "Hall|uid-new-1|1\nDownloaded|d|1\n0\n");
}

// An upload is answered with a new file's uid; one already known is another file: the upload
// failed, the project stays unlinked and whole, and no listing then makes either replace the
// other, whichever date is the later.
TEST_F(CloudProjectsTest, AnUploadAnsweredWithAKnownUidFails) {
    struct Case {
        const char* what;
        const char* answerDate;
    };
    const std::vector<Case> dates = {{"answer older than the file", "2026-03-04 04:00:00 +0000"},
                                     {"answer newer than the file", "2026-03-04 06:00:00 +0000"}};
    const std::vector<const char*> holders = {"another local project", "a listed file",
                                              "a linked file"};
    for (const char* holder : holders)
        for (const auto& d : dates) {
            SCOPED_TRACE(std::string(holder) + ", " + d.what);
            while (!pm.tessaroProjects.empty()) pm.deleteProject(0);
            std::ofstream(m.linksFile) << "{}";
            TessaroWayfernProjectManager fresh = sc.manager(pm, m.linksFile);
            const auto freshLink = listenTo(fresh);
            const std::string h = holder;
            if (h == "another local project") project("Server Copy", kCloudDate, "s");
            if (h == "a linked file") linked({"s"});
            sc.list = nlohmann::json::array();
            if (h == "a listed file")
                sc.list.push_back(ScriptedCloud::record("s", "Server Copy", kCloudText));
            auto* mine = project("Mine", kCloudDate - 3600);
            sc.calls.clear();
            sc.answerUid = "s";
            sc.updatedDate = d.answerDate;
            int uploaded = -1;
            fresh.uploadProject(*mine, [&](bool ok) { uploaded = ok; });
            EXPECT_EQ(ops(), "list upload");
            EXPECT_EQ(uploaded, 0);
            EXPECT_FALSE(mine->orbuid());
            EXPECT_FALSE(mine->isSynchronized());
            EXPECT_FALSE(fresh.isLinked("s") && h != "a linked file");
            // The next listing names the other file: it is fetched or matched, never
            // written over by Mine, and Mine stays.
            sc.calls.clear();
            sc.contents["https://127.0.0.1:8443/content/s"] = {true, "project:server"};
            fresh.synchronizeProjectList(
                true,
                nlohmann::json::array({ScriptedCloud::record("s", "Server Copy", kCloudText)}));
            EXPECT_EQ(sc.count("update"), 0u);
            EXPECT_EQ(StoreTest::sql(pm.storePath(),
                                     "SELECT name, orbuid FROM TessaroProject ORDER BY name"),
                      "Mine|\nServer Copy|s\n");
        }
    // A new uid is taken.
    sc.answerUid.clear();
    auto* plain = project("Plain", std::nullopt);
    m.uploadProject(*plain);
    EXPECT_EQ(plain->orbuid(), "uid-new-1");
}

// Deleted from the list while its first upload ran, a project keeps no cloud file: the one the
// upload made brought it back with the next listing. Let go at sign-out, it keeps the file.
TEST_F(CloudProjectsTest, AnUploadAnsweredForADeletedProjectTakesBackTheFileItMade) {
    sc.holdUploads = true;
    auto deleteFromList = [&](TessaroProject* p) {
        m.deleteCloudFile(*p);
        const auto order = pm.projectsInOrder();
        pm.deleteProject(size_t(std::find(order.begin(), order.end(), p) - order.begin()));
    };
    auto* hall = project("Hall", kCloudDate);
    m.uploadProject(*hall);
    deleteFromList(hall);
    sc.heldUploads[0]();
    EXPECT_TRUE(pm.tessaroProjects.empty());
    EXPECT_EQ(StoreTest::sql(pm.storePath(), "SELECT count(*) FROM TessaroProject"), "0\n");
    EXPECT_EQ(ops(), "list upload delete");
    EXPECT_EQ(sc.calls.back().uid, "uid-new-1");
    EXPECT_EQ(sc.calls.back().name, "permanently");
    EXPECT_TRUE(shown.empty());

    // A refusal is told as a delete from the list is.
    sc.deleteOk = false;
    auto* stage = project("Stage", kCloudDate);
    m.uploadProject(*stage);
    deleteFromList(stage);
    sc.heldUploads[1]();
    EXPECT_EQ(shown,
              std::vector<std::string>{TessaroWayfernProjectManager::cloudDeleteFailure("Stage")});

    // Let go at sign-out, or answered with another file's uid, nothing is deleted.
    sc.calls.clear();
    auto* loft = project("Loft", kCloudDate);
    m.uploadProject(*loft);
    pm.deleteProject(0);
    sc.heldUploads[2]();
    project("Bar", kCloudDate, "uid-other");
    auto* cellar = project("Cellar", kCloudDate);
    sc.answerUid = "uid-other";
    m.uploadProject(*cellar);
    deleteFromList(cellar);
    sc.heldUploads[3]();
    EXPECT_EQ(ops(), "upload upload");
}

// A listing asked before a project's cloud file was deleted still names the file: it was
// downloaded as a new project, the deleted one back. A delete the cloud refused brings the
// project back with the next listing, as the list says.
TEST_F(CloudProjectsTest, AListingOlderThanADeleteBringsNothingBack) {
    const auto listing = nlohmann::json::array({ScriptedCloud::record("h", "Hall", kCloudText),
                                                ScriptedCloud::record("s", "Stage", kCloudText)});
    sc.contents["https://127.0.0.1:8443/content/s"] = {true, "project:stage"};
    m.deleteCloudFile(*project("Hall", kCloudDate, "h"));
    pm.deleteProject(0);
    sc.deleteOk = false;
    m.deleteCloudFile(*project("Stage", kCloudDate, "s"));
    pm.deleteProject(0);
    m.synchronizeProjectList(true, listing);
    EXPECT_EQ(names(), std::vector<std::string>{"Stage"});
    EXPECT_EQ(sc.count("load"), 1u);
    EXPECT_EQ(m.numberFileLoaded, 2);
    EXPECT_EQ(reloads.back(), true);
}

// A project deleted while its newer cloud copy downloads stays deleted: the copy came in as a
// new project, the deleted one back under its name although its cloud file was gone.
TEST_F(CloudProjectsTest, AProjectDeletedWhileItsNewerCopyDownloadsStaysDeleted) {
    project("Older", kCloudDate - 60, "d");
    sc.holdLoads = true;
    m.synchronizeProjectList(
        true, nlohmann::json::array({ScriptedCloud::record("d", "Older", kCloudText)}));
    ASSERT_EQ(sc.heldLoads.size(), 1u);
    pm.deleteProject(0);
    sc.heldLoads[0].second(true, "project:older");
    EXPECT_TRUE(pm.tessaroProjects.empty());
    EXPECT_EQ(StoreTest::sql(pm.storePath(), "SELECT count(*) FROM TessaroProject"), "0\n");
    EXPECT_EQ(m.numberFileLoaded, 1);
    EXPECT_EQ(reloads.back(), true);
}

// Asked to upload a project whose upload has not answered yet (the canvas left again, a
// sign-in meanwhile): one cloud file is made, and the later asks' content goes into it; when
// the first upload failed, the later ask uploads.
TEST_F(CloudProjectsTest, AnUploadAskedAgainBeforeItsAnswerMakesOneFile) {
    auto* p = project("Hall", kCloudDate);
    sc.holdUploads = true;
    std::vector<int> told;
    m.uploadProject(*p, [&](bool ok) { told.push_back(ok); });
    p->setName("Hall, edited");
    m.uploadProject(*p, [&](bool ok) { told.push_back(10 + ok); });
    m.uploadProject(*p);
    EXPECT_EQ(ops(), "list upload");
    ASSERT_EQ(sc.heldUploads.size(), 1u);
    auto answer = sc.heldUploads[0];
    answer();
    EXPECT_EQ(ops(), "list upload update");
    EXPECT_EQ(sc.calls.back().uid, "uid-new-1");
    EXPECT_EQ(sc.calls.back().name, "Hall, edited");
    EXPECT_EQ(told, (std::vector<int>{1, 11}));
    EXPECT_EQ(p->orbuid(), "uid-new-1");

    auto* q = project("Stage", kCloudDate);
    sc.calls.clear();
    sc.heldUploads.clear();
    sc.uploadOk = false;
    m.uploadProject(*q);
    m.uploadProject(*q);
    answer = sc.heldUploads[0];
    answer();
    ASSERT_EQ(sc.heldUploads.size(), 2u);
    sc.uploadOk = true;
    answer = sc.heldUploads[1];
    answer();
    EXPECT_EQ(ops(), "upload upload");
    EXPECT_EQ(q->orbuid(), "uid-new-2");
    m.uploadProject(*q);
    EXPECT_EQ(sc.count("upload"), 3u) << "once answered, an upload is asked anew";
}

// One account signed out of and another signed in: a project of the first, kept here, goes into
// the second's cloud neither as a new file when its update is refused there, nor by an upload
// the first asked for and that answers late, which stays tied to the first.
TEST_F(CloudProjectsTest, AProjectOfOneAccountGoesNotIntoAnother) {
    linked({"a1"});
    auto* kept = project("First show", kCloudDate + 60, "a1");
    auto* late = project("Late show", kCloudDate);
    sc.holdUploads = true;
    m.uploadProject(*late);
    ASSERT_EQ(sc.heldUploads.size(), 1u);

    sc.account = "account-2", sc.token = "token-2";
    sc.heldUploads[0]();
    EXPECT_EQ(late->orbuid(), "uid-new-1");
    sc.calls.clear();
    sc.updateOk = sc.infoOk = false;
    m.updateProject(*kept, true);
    EXPECT_EQ(ops(), "update");
    EXPECT_EQ(kept->orbuid(), "a1");
    EXPECT_FALSE(kept->isSynchronized());
    EXPECT_EQ(syncReports.back(), (std::pair<std::string, bool>{"a1", false}));

    m.synchronizeProjectList(true, nlohmann::json::array());
    EXPECT_EQ(late->orbuid(), "uid-new-1");
    EXPECT_EQ(kept->orbuid(), "a1");
    EXPECT_EQ(keptTold, 0);
    auto saved = nlohmann::json::parse(std::ifstream(m.linksFile));
    EXPECT_TRUE(saved["account-1"].contains("uid-new-1")) << saved.dump();
    EXPECT_FALSE(saved.contains("account-2") && !saved["account-2"].empty()) << saved.dump();
}

// A listing asked just before a project's first upload (the timer's, as the canvas is left)
// answers after that upload made the file, and so without it: the project stays linked, not
// kept as one the cloud dropped, which would send it again as a second file at its next save.
TEST_F(CloudProjectsTest, AListingAskedBeforeAnUploadLeavesTheUploadedProjectLinked) {
    auto* fresh = project("Fresh", kCloudDate);
    m.synchronizeProjectList(true, nlohmann::json::array());
    sc.holdLists = true;
    m.cloud.getListOfFiles(sc.token, m.tessaroFileType, m.listingAnswer());
    m.uploadProject(*fresh);
    ASSERT_EQ(fresh->orbuid(), "uid-new-1");
    sc.heldLists.at(0)(true, nlohmann::json::array());
    EXPECT_EQ(fresh->orbuid(), "uid-new-1");
    EXPECT_TRUE(m.keptProjects.empty());
    EXPECT_TRUE(m.isLinked("uid-new-1"));

    // The next listing that does not name it is the cloud's word: kept here, unlinked.
    sc.holdLists = false;
    m.cloud.getListOfFiles(sc.token, m.tessaroFileType, m.listingAnswer());
    EXPECT_EQ(fresh->orbuid(), "");
    EXPECT_EQ(m.keptProjects, std::vector<std::string>{"Fresh"});
}

// A rename the cloud refused (signed out, a token refused) is not lost: the next listing finds
// this copy the later one and sends the name with it, rather than calling the two in step.
TEST_F(CloudProjectsTest, ARenameTheCloudRefusedGoesWithTheNextListing) {
    auto* hall = project("Hall, renamed", kCloudDate, "h");
    sc.updateOk = false;
    m.renameProject(*hall);
    EXPECT_FALSE(hall->isSynchronized());
    sc.updateOk = true;
    sc.calls.clear();
    m.synchronizeProjectList(
        true, nlohmann::json::array({ScriptedCloud::record("h", "Hall", kCloudText)}));
    EXPECT_EQ(ops(), "update");
    EXPECT_EQ(sc.calls.at(0).name, "Hall, renamed");
    EXPECT_TRUE(sc.calls.at(0).withData);
}

// Changes made here while the cloud was out of reach, then a rename the cloud takes: the name
// alone does not carry them, so they follow in an update; a project in step is only renamed.
TEST_F(CloudProjectsTest, ARenameCarriesTheChangesMadeHereSinceTheCloudCopy) {
    linked({"h", "s"});
    auto* changed = project("Hall, renamed", kCloudDate + 600, "h");
    auto* inStep = project("Stage, renamed", kCloudDate, "s");
    sc.updatedDate = "2026-03-04 06:00:00 +0000";
    m.renameProject(*changed);
    ASSERT_EQ(ops(), "update update");
    EXPECT_FALSE(sc.calls[0].withData);
    EXPECT_TRUE(sc.calls[1].withData);
    EXPECT_EQ(sc.calls[1].name, "Hall, renamed");
    EXPECT_TRUE(changed->isSynchronized());
    EXPECT_EQ(changed->date(), kCloudDate + 3233);

    sc.calls.clear();
    m.renameProject(*inStep);
    EXPECT_EQ(ops(), "update");
    EXPECT_TRUE(inStep->isSynchronized());
}

// Asks for one cloud file while the cloud still takes an earlier one (a slow network back): the
// project left twice, or renamed on the list just after the canvas was left. Two requests under
// way could land in either order, the older content or name last, and the later answer's date
// mark the project in step with it. What is asked meanwhile waits for the first answer and goes
// as one update of what is here then.
TEST_F(CloudProjectsTest, AsksWhileAnUpdateRunsFollowItsAnswer) {
    const std::vector<std::pair<const char*, std::vector<bool>>> cases = {
        {"left twice", {false, false}},  // false: an update; true: a rename
        {"renamed", {true}},
        {"renamed as the rename before runs", {true, true}},
    };
    for (const auto& [what, asks] : cases) {
        SCOPED_TRACE(what);
        linked({"h"});
        auto* hall = project("Hall", kCloudDate + 60, "h");
        sc.calls.clear();
        sc.heldUpdates.clear();
        sc.holdUpdates = true;
        if (asks.size() > 1 && asks[0])
            m.renameProject(*hall);
        else
            m.updateProject(*hall, true);
        hall->setName(std::string("Hall, ") + what);
        for (bool rename : asks) rename ? m.renameProject(*hall) : m.updateProject(*hall, true);
        ASSERT_EQ(ops(), "update");
        auto first = sc.heldUpdates.at(0);
        first();
        ASSERT_EQ(ops(), "update update");
        EXPECT_EQ(sc.calls[1].name, std::string("Hall, ") + what);
        EXPECT_TRUE(sc.calls[1].withData);
        EXPECT_FALSE(hall->isSynchronized());
        auto second = sc.heldUpdates.at(1);
        second();
        EXPECT_EQ(ops(), "update update");
        EXPECT_TRUE(hall->isSynchronized());
        hall->setOrbuid(std::nullopt);
    }
}

// The update sent as the canvas is left asks the cloud copy's date first. A copy another
// install changed since the two last shared it is not written over: the edits made here are
// kept as a copy of their own, unlinked, the cloud's taken in under the project's name, and the
// list is told. A date not learnt, or not readable, sends nothing; the next listing sees both
// dates.
TEST_F(CloudProjectsTest, TheUpdateAsTheCanvasIsLeftWritesNoChangedCloudCopyOver) {
    const char* later = "2026-03-04 06:06:07 +0000";
    struct Case {
        const char* what;
        std::string uid;
        bool infoOk;
        nlohmann::json record;
        std::optional<std::string> content;  // the cloud copy's; none: its download fails
        std::string ops;
        std::vector<std::string> names;
    };
    auto elsewhere = ScriptedCloud::record("d", "Hall", kCloudText);
    elsewhere["uid"] = "x";
    const std::vector<Case> cases = {
        {"as last shared",
         "a",
         true,
         ScriptedCloud::record("a", "Hall", kCloudText),
         {},
         "info update",
         {"Hall"}},
        {"changed in the cloud",
         "b",
         true,
         ScriptedCloud::record("b", "Hall", later),
         "project:cloud",
         "info load",
         {"Hall", "Hall.1"}},
        {"date not learnt", "c", false, nlohmann::json::object(), {}, "info", {"Hall"}},
        {"date unreadable",
         "f",
         true,
         ScriptedCloud::record("f", "Hall", "yesterday"),
         {},
         "info",
         {"Hall"}},
        {"another file's record", "d", true, elsewhere, {}, "info", {"Hall"}},
        {"changed in the cloud, not downloaded",
         "e",
         true,
         ScriptedCloud::record("e", "Hall", later),
         {},
         "info load",
         {"Hall"}},
    };
    linked({"a", "b", "c", "d", "e", "f"});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        while (!pm.tessaroProjects.empty()) pm.deleteProject(0);
        m.importOmissions.clear();
        m.loadProjectError.clear();
        reloads.clear();
        syncReports.clear();
        // Edited here since the copy both last shared.
        auto* hall = project("Hall", kCloudDate + 60, c.uid);
        sc.infoOk = c.infoOk;
        sc.info = c.record;
        const std::string url = "https://127.0.0.1:8443/content/" + c.uid;
        if (c.content) sc.contents[url] = {true, *c.content};
        sc.calls.clear();
        m.updateLeftProject(*hall);
        EXPECT_EQ(ops(), c.ops);
        EXPECT_EQ(names(), c.names);
        const bool sent = c.ops.find("update") != std::string::npos;
        const bool kept = c.names.size() == 2;
        EXPECT_EQ(hall->isSynchronized(), sent);
        EXPECT_EQ(hall->name(), kept ? "Hall.1" : "Hall");
        EXPECT_EQ(hall->orbuid(), kept ? std::nullopt : std::optional<std::string>(c.uid));
        EXPECT_EQ(m.importOmissions.count("Hall.1"), kept ? 1u : 0u);
        if (!sent) {
            ASSERT_FALSE(syncReports.empty());
            EXPECT_EQ(syncReports.back().second, kept);
        }
        // The list redraws the copy and tells it, or the failed download.
        if (c.ops == "info load") {
            ASSERT_FALSE(reloads.empty());
            EXPECT_TRUE(reloads.back());
            EXPECT_EQ(m.loadProjectError.count("Hall"), c.content ? 0u : 1u);
        }
    }
}

// Asked while the date is asked (the canvas left twice, a rename on the list at once), the
// update or the name waits for the answer and goes with the one update then.
TEST_F(CloudProjectsTest, AsksWhileTheCanvasLeftChecksTheCloudDateFollowIt) {
    linked({"h"});
    auto* hall = project("Hall", kCloudDate + 60, "h");
    sc.info = ScriptedCloud::record("h", "Hall", kCloudText);
    sc.holdInfo = true;
    m.updateLeftProject(*hall);
    m.updateLeftProject(*hall);
    hall->setName("Hall, renamed");
    m.renameProject(*hall);
    ASSERT_EQ(ops(), "info");
    sc.heldInfo.at(0)(true, sc.info);
    EXPECT_EQ(ops(), "info update");
    EXPECT_EQ(sc.calls.back().name, "Hall, renamed");
    EXPECT_TRUE(sc.calls.back().withData);
    EXPECT_TRUE(hall->isSynchronized());
}

// The canvas left while a listing downloads the copy another install changed: that download
// alone keeps both sides as it lands, and the listing still ends.
TEST_F(CloudProjectsTest, TheCanvasLeftWhileAListingDownloadsTheChangedCopyFetchesItOnce) {
    linked({"h"});
    auto* hall = project("Hall", kCloudDate, "h");
    sc.info = ScriptedCloud::record("h", "Hall", "2026-03-04 06:06:07 +0000");
    sc.holdLoads = true;
    m.synchronizeProjectList(true, nlohmann::json::array({sc.info}));
    ASSERT_EQ(sc.heldLoads.size(), 1u);
    hall->setDate(kCloudDate + 60);
    m.updateLeftProject(*hall);
    EXPECT_EQ(ops(), "load info");
    sc.heldLoads[0].second(true, "project:cloud");
    EXPECT_EQ(names(), (std::vector<std::string>{"Hall", "Hall.1"}));
    EXPECT_EQ(sc.count("update"), 0u);
    ASSERT_FALSE(reloads.empty());
    EXPECT_TRUE(reloads.back());
}

TEST_F(CloudProjectsTest, NewerCloudVersion) {
    struct Case {
        const char* what;
        nlohmann::json record;
        bool told;
        double local = kCloudDate;  // the project's date; its link saw the cloud's at kCloudDate
    };
    const auto later = ScriptedCloud::record("a", "Hall", "2026-03-04 05:06:08 +0000");
    auto otherUid = later;
    otherUid["uid"] = "b";
    auto noType = later;
    noType.erase("type");
    const std::vector<Case> cases = {
        {"later in the cloud", later, true},
        {"same second", ScriptedCloud::record("a", "Hall", kCloudText), false},
        {"another uid", otherUid, false},
        {"no type", noType, false},
        {"not a dictionary", nlohmann::json::array(), false},
        {"changed here later and in the cloud", later, true, kCloudDate + 7200},
        {"changed here only", ScriptedCloud::record("a", "Hall", kCloudText), false,
         kCloudDate + 7200},
    };
    linked({"a"});
    auto* p = project("Hall", kCloudDate, "a");
    auto* unlinked = project("Plain", kCloudDate);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        struct : TessaroWayfernProjectManager::NewerVersion {
            int told = 0;
            void showVersionMoreRecentMessage(const std::string& url, const std::string& name,
                                              const std::string& uid) override {
                ++told;
                EXPECT_EQ(url, "https://127.0.0.1:8443/content/a");
                EXPECT_EQ(name, "Hall");
                EXPECT_EQ(uid, "a");
            }
        } screen;
        const auto link = m.attach(screen);
        sc.info = c.record;
        p->setDate(c.local);
        m.checkForNewerCloudVersion(*p);
        EXPECT_EQ(screen.told, c.told ? 1 : 0);
    }
    sc.calls.clear();
    m.checkForNewerCloudVersion(*unlinked);
    EXPECT_TRUE(sc.calls.empty());
}

// The canvas of the project open, and the offers of newer cloud copies it shows.
struct OpenCanvas : ProjectCanvas {
    void loadProjectViews() override {}
    void updateArea(int64_t) override {}
    void editedAreaName() override {}
};
struct OfferedCopies : TessaroWayfernProjectManager::NewerVersion {
    std::vector<std::string> told;
    void showVersionMoreRecentMessage(const std::string& url, const std::string& name,
                                      const std::string& uid) override {
        told.push_back(url + " " + name + " " + uid);
    }
};

// A listing's download of a newer cloud copy that lands while the designer has the project open
// on the canvas (opened after the listing went out): the open project is not taken away under
// the canvas, whose edits would then go nowhere; the canvas offers the cloud copy instead. Once
// the canvas is closed, the same listing replaces it as before.
TEST_F(CloudProjectsTest, ANewerCloudCopyLandingOnTheOpenProjectIsOfferedNotTaken) {
    OpenCanvas canvas;
    OfferedCopies screen;
    const auto offered = m.attach(screen);
    auto* open = project("Older", kCloudDate - 60, "d");
    const auto list = nlohmann::json::array({ScriptedCloud::record("d", "Older", kCloudText)});
    sc.holdLoads = true;
    m.synchronizeProjectList(true, list);
    ASSERT_EQ(sc.heldLoads.size(), 1u);
    pm.currentProject = open;
    {
        const auto shown = pm.attach(canvas);
        sc.heldLoads[0].second(true, "project:older");
        ASSERT_EQ(pm.tessaroProjects, std::vector<TessaroProject*>{open});
        EXPECT_FALSE(open->isDeleted());
        EXPECT_EQ(pm.currentProject, open);
        EXPECT_EQ(screen.told,
                  std::vector<std::string>{"https://127.0.0.1:8443/content/d Older d"});
        EXPECT_EQ(m.numberFileLoaded, 1);
        EXPECT_EQ(reloads.back(), true);
        EXPECT_TRUE(m.loadProjectError.empty());
    }
    m.numberFileLoaded = 0;
    m.synchronizeProjectList(true, list);
    ASSERT_EQ(sc.heldLoads.size(), 2u);
    sc.heldLoads[1].second(true, "project:older");
    ASSERT_EQ(pm.tessaroProjects.size(), 1u);
    EXPECT_NE(pm.tessaroProjects.front(), open);
    EXPECT_EQ(pm.tessaroProjects.front()->date(), kCloudDate);
    EXPECT_EQ(screen.told.size(), 1u);
}

// The project opened while a listing's download of its newer cloud copy runs: the check made at
// opening and the download landing both find that copy, and the designer is asked once,
// whichever answers first. Opened again, the project asks again.
TEST_F(CloudProjectsTest, ANewerCloudCopyFoundTwiceWhileOpenIsOfferedOnce) {
    OpenCanvas canvas;
    OfferedCopies screen;
    const auto offered = m.attach(screen);
    auto* open = project("Older", kCloudDate - 60, "d");
    const auto list = nlohmann::json::array({ScriptedCloud::record("d", "Older", kCloudText)});
    sc.info = ScriptedCloud::record("d", "Older", kCloudText);
    sc.holdLoads = sc.holdInfo = true;
    pm.currentProject = open;
    const auto shown = pm.attach(canvas);
    for (const bool checkFirst : {true, false}) {
        SCOPED_TRACE(checkFirst ? "check answers first" : "download lands first");
        sc.heldLoads.clear();
        sc.heldInfo.clear();
        screen.told.clear();
        m.numberFileLoaded = 0;
        m.synchronizeProjectList(true, list);
        m.checkForNewerCloudVersion(*open);
        ASSERT_EQ(sc.heldLoads.size(), 1u);
        ASSERT_EQ(sc.heldInfo.size(), 1u);
        if (checkFirst) sc.heldInfo[0](true, sc.info);
        sc.heldLoads[0].second(true, "project:older");
        if (!checkFirst) sc.heldInfo[0](true, sc.info);
        EXPECT_EQ(screen.told.size(), 1u);
        EXPECT_EQ(pm.currentProject, open);
    }
}

// The project was opened, edited and left while the listing's download of the older cloud copy
// ran: its date moved past the cloud copy's, or, with this machine's clock behind the cloud's,
// only past its own. The later copy wins, so the download does not replace it, and it goes to
// the cloud.
TEST_F(CloudProjectsTest, ADownloadOutrunByAnEditLeavesTheEditedProject) {
    for (const double editedAt : {kCloudDate + 60, kCloudDate - 30}) {
        SCOPED_TRACE(editedAt - kCloudDate);
        while (!pm.tessaroProjects.empty()) pm.deleteProject(0);
        auto* edited = project("Older", kCloudDate - 60, "d");
        sc.holdLoads = true;
        sc.heldLoads.clear();
        m.numberFileLoaded = 0;
        m.synchronizeProjectList(
            true, nlohmann::json::array({ScriptedCloud::record("d", "Older", kCloudText)}));
        ASSERT_EQ(sc.heldLoads.size(), 1u);
        edited->setDate(editedAt);
        pm.saveContext();
        sc.calls.clear();
        sc.heldLoads[0].second(true, "project:older");
        ASSERT_EQ(pm.tessaroProjects, std::vector<TessaroProject*>{edited});
        EXPECT_FALSE(edited->isDeleted());
        EXPECT_EQ(ops(), "update");
        EXPECT_EQ(m.numberFileLoaded, 1);
        EXPECT_EQ(reloads.back(), true);
    }
}

// Changed here and in the cloud since the copy both last shared, a project whose cloud copy
// cannot be read in stays as it was, linked and unsent, and the next listing keeps both sides
// again rather than taking this one as the only change.
TEST_F(CloudProjectsTest, ACloudCopyNotReadInLeavesTheProjectChangedOnBothSides) {
    linked({"h"});
    auto* hall = project("Hall", kCloudDate + 60, "h");
    const auto listing =
        nlohmann::json::array({ScriptedCloud::record("h", "Hall", "2026-03-04 06:06:07 +0000")});
    sc.contents["https://127.0.0.1:8443/content/h"] = {true, "not a project"};
    m.synchronizeProjectList(true, listing);
    ASSERT_EQ(pm.tessaroProjects, std::vector<TessaroProject*>{hall});
    EXPECT_EQ(hall->name(), "Hall");
    EXPECT_EQ(hall->orbuid(), "h");
    EXPECT_EQ(sc.count("update"), 0u);
    EXPECT_EQ(m.loadProjectError.count("Hall"), 1u);
    EXPECT_TRUE(m.importOmissions.empty());

    sc.contents["https://127.0.0.1:8443/content/h"] = {true, "project:cloud"};
    m.numberFileLoaded = 0;
    m.synchronizeProjectList(true, listing);
    EXPECT_EQ(names(), (std::vector<std::string>{"Hall", "Hall.1"}));
    EXPECT_EQ(hall->name(), "Hall.1");
    EXPECT_FALSE(hall->orbuid());
    EXPECT_EQ(sc.count("update"), 0u);
    EXPECT_EQ(m.importOmissions.count("Hall.1"), 1u);
    EXPECT_EQ(reloads.back(), true);
}

// The cloud copy another install changed downloads, and the project is edited here meanwhile,
// dated after the copy or, by a clock behind the cloud's, before it: neither goes over the
// other, the edit kept in a copy of its own.
TEST_F(CloudProjectsTest, AnEditWhileAChangedCloudCopyDownloadsKeepsBothSides) {
    linked({"later", "earlier"});
    for (const auto& [uid, editedAt] :
         {std::pair{"later", kCloudDate + 7200}, std::pair{"earlier", kCloudDate + 60}}) {
        SCOPED_TRACE(uid);
        while (!pm.tessaroProjects.empty()) pm.deleteProject(0);
        auto* hall = project("Hall", kCloudDate, uid);
        sc.holdLoads = true;
        sc.heldLoads.clear();
        sc.calls.clear();
        m.numberFileLoaded = 0;
        m.synchronizeProjectList(true, nlohmann::json::array({ScriptedCloud::record(
                                           uid, "Hall", "2026-03-04 06:06:07 +0000")}));
        ASSERT_EQ(sc.heldLoads.size(), 1u);
        hall->setDate(editedAt);
        pm.saveContext();
        sc.heldLoads[0].second(true, "project:cloud");
        EXPECT_EQ(names(), (std::vector<std::string>{"Hall", "Hall.1"}));
        EXPECT_EQ(hall->name(), "Hall.1");
        EXPECT_FALSE(hall->orbuid());
        EXPECT_EQ(sc.count("update"), 0u);
        EXPECT_EQ(reloads.back(), true);
    }
}

// The project's document as the writer makes it: each project's own edits, by the object.
struct EditedDocuments {
    std::map<const TessaroProject*, std::string> edits;
    explicit EditedDocuments(ScriptedCloud& sc) {
        sc.documents.generate = [this](TessaroProject& p) -> std::optional<std::string> {
            return "project:" + edits[&p];
        };
    }
};

// The project is dated anew each time the canvas is left, edited or not. Another install's
// change, found by a listing or as the canvas is left, is taken in over a project merely opened
// and left here, whenever it was left; one edited or renamed here since the copy both sides
// last held keeps both. A link an older version wrote, without that copy's digests, keeps
// judging by dates. The links file carries the digests over a restart.
TEST_F(CloudProjectsTest, AProjectMerelyOpenedAndLeftTakesInAnotherInstallsChange) {
    const char* later = "2026-03-04 06:06:07 +0000";
    const double laterDate = kCloudDate + 3600;
    enum class Shared { byDownload, byUpdate, byOlderVersion, unreadable };
    enum class Here { left, leftBeforeTheChange, edited, renamed, renameRefused };
    struct Case {
        const char* what;
        Shared shared;
        Here here;
        bool keptTwice;
    };
    const std::vector<Case> cases = {
        {"taken in by a listing, left", Shared::byDownload, Here::left, false},
        {"sent by an update, left before the change", Shared::byUpdate, Here::leftBeforeTheChange,
         false},
        {"taken in, edited", Shared::byDownload, Here::edited, true},
        {"sent, edited", Shared::byUpdate, Here::edited, true},
        {"taken in, renamed and the name sent", Shared::byDownload, Here::renamed, false},
        {"taken in, renamed and the name refused", Shared::byDownload, Here::renameRefused, true},
        {"linked by an older version, left", Shared::byOlderVersion, Here::left, true},
        {"digests that do not read, left", Shared::unreadable, Here::left, true},
    };
    EditedDocuments documents(sc);
    const std::string url = "https://127.0.0.1:8443/content/h";
    for (const bool asLeft : {false, true})
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(asLeft ? "found as the canvas is left: " : "listed: ") +
                         c.what);
            while (!pm.tessaroProjects.empty()) pm.deleteProject(0);
            documents.edits.clear();
            std::filesystem::remove(m.linksFile);
            std::filesystem::remove(m.noticesFile());
            sc.updateOk = true;
            sc.updatedDate = kCloudText;
            TessaroProject* hall = nullptr;
            {
                TessaroWayfernProjectManager before = sc.manager(pm, m.linksFile);
                if (c.shared == Shared::byDownload) {
                    sc.contents[url] = {true, "project:hall"};
                    before.synchronizeProjectList(
                        true,
                        nlohmann::json::array({ScriptedCloud::record("h", "Hall", kCloudText)}));
                    ASSERT_EQ(pm.tessaroProjects.size(), 1u);
                    hall = pm.tessaroProjects.front();
                } else {
                    hall = project("Hall", kCloudDate, "h");
                    linked({"h"});
                    if (c.shared == Shared::byUpdate) before.updateProject(*hall, true);
                    if (c.shared == Shared::unreadable)
                        std::ofstream(m.linksFile)
                            << nlohmann::json{{"account-1",
                                               {{"h",
                                                 {{"date", kCloudDate},
                                                  {"shared", {{"name", 7}, {"document", "x"}}}}}}}}
                                   .dump();
                }
            }
            TessaroWayfernProjectManager fresh = sc.manager(pm, m.linksFile);
            const auto freshLink = listenTo(fresh);
            std::string name = "Hall";
            if (c.here == Here::edited) documents.edits[hall] = "a fixture added";
            if (c.here == Here::renamed || c.here == Here::renameRefused) {
                name = "Hall, renamed";
                hall->setName(name);
                sc.updateOk = c.here == Here::renamed;
                fresh.renameProject(*hall);
                sc.updateOk = true;
            }
            // The file's name in the cloud, the other install's change made there.
            const std::string cloudName = c.here == Here::renamed ? name : "Hall";
            const auto record = ScriptedCloud::record("h", cloudName, later);
            sc.contents[url] = {true, "project:cloud"};
            sc.calls.clear();
            if (asLeft) {
                sc.info = record;
                sc.holdInfo = true;
                sc.heldInfo.clear();
                fresh.updateLeftProject(*hall);
            }
            // The canvas left: dated now, or between the copy shared and the other install's.
            hall->setDate(c.here == Here::leftBeforeTheChange ? kCloudDate + 60
                                                              : pm.modificationDate(*hall));
            pm.saveContext();
            if (asLeft) {
                sc.holdInfo = false;
                ASSERT_EQ(sc.heldInfo.size(), 1u);
                sc.heldInfo[0](true, record);
            } else {
                fresh.synchronizeProjectList(true, nlohmann::json::array({record}));
            }
            EXPECT_EQ(ops(), asLeft ? "info load" : "load");
            std::vector<std::string> expected = {cloudName};
            if (c.keptTwice) expected.push_back(name + ".1");
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(names(), expected);
            EXPECT_EQ(fresh.importOmissions.count(name + ".1"), c.keptTwice ? 1u : 0u);
            // The cloud's copy holds the file.
            const auto* holder = pm.tessaroProjects.back();
            for (auto* p : pm.tessaroProjects)
                if (p->orbuid() == "h") holder = p;
            EXPECT_EQ(holder->orbuid(), "h");
            EXPECT_EQ(holder->date(), laterDate);
            EXPECT_TRUE(holder->isSynchronized());
            EXPECT_EQ(std::count_if(pm.tessaroProjects.begin(), pm.tessaroProjects.end(),
                                    [](auto* p) { return !p->orbuid(); }),
                      c.keptTwice ? 1 : 0);
        }
}

// The cloud's file dated anew but holding the copy both sides last shared (a change undone
// there, the file written back): the project edited here goes up to it, not kept twice.
TEST_F(CloudProjectsTest, AnEditGoesUpOverACloudCopyWrittenBackAsBothLastSharedIt) {
    EditedDocuments documents(sc);
    const std::string url = "https://127.0.0.1:8443/content/h";
    const auto later = ScriptedCloud::record("h", "Hall", "2026-03-04 06:06:07 +0000");
    for (const bool asLeft : {false, true}) {
        SCOPED_TRACE(asLeft ? "found as the canvas is left" : "listed");
        while (!pm.tessaroProjects.empty()) pm.deleteProject(0);
        documents.edits.clear();
        std::filesystem::remove(m.linksFile);
        TessaroWayfernProjectManager fresh = sc.manager(pm, m.linksFile);
        const auto freshLink = listenTo(fresh);
        auto* hall = project("Hall", kCloudDate, "h");
        linked({"h"});
        fresh.updateProject(*hall, true);
        documents.edits[hall] = "a fixture added";
        hall->setDate(pm.modificationDate(*hall));
        sc.contents[url] = {true, "project:"};
        sc.info = later;
        sc.calls.clear();
        if (asLeft)
            fresh.updateLeftProject(*hall);
        else
            fresh.synchronizeProjectList(true, nlohmann::json::array({later}));
        EXPECT_EQ(ops(), asLeft ? "info load update" : "load update");
        EXPECT_EQ(sc.calls.back().data, "project:a fixture added");
        ASSERT_EQ(pm.tessaroProjects, std::vector<TessaroProject*>{hall});
        EXPECT_EQ(hall->orbuid(), "h");
        EXPECT_TRUE(hall->isSynchronized());
    }
}

// Opened while a listing downloads the copy another install changed, the project is offered
// that copy as it lands. Left unedited, it takes the copy in: the cloud's change is neither
// written over nor kept twice. Edited on the canvas, both are kept.
TEST_F(CloudProjectsTest, AProjectOpenedWhileItsChangedCopyDownloadsTakesItInIfLeftUnedited) {
    const auto later = ScriptedCloud::record("h", "Hall", "2026-03-04 06:06:07 +0000");
    const std::string url = "https://127.0.0.1:8443/content/h";
    EditedDocuments documents(sc);
    OpenCanvas canvas;
    OfferedCopies screen;
    for (const bool edited : {false, true}) {
        SCOPED_TRACE(edited ? "edited" : "left unedited");
        while (!pm.tessaroProjects.empty()) pm.deleteProject(0);
        documents.edits.clear();
        std::filesystem::remove(m.linksFile);
        std::filesystem::remove(m.noticesFile());
        TessaroWayfernProjectManager fresh = sc.manager(pm, m.linksFile);
        const auto freshLink = listenTo(fresh);
        const auto freshOffers = fresh.attach(screen);
        sc.holdLoads = false;
        sc.contents[url] = {true, "project:hall"};
        fresh.synchronizeProjectList(
            true, nlohmann::json::array({ScriptedCloud::record("h", "Hall", kCloudText)}));
        ASSERT_EQ(pm.tessaroProjects.size(), 1u);
        auto* hall = pm.tessaroProjects.front();

        sc.holdLoads = true;
        sc.heldLoads.clear();
        screen.told.clear();
        fresh.numberFileLoaded = 0;
        fresh.synchronizeProjectList(true, nlohmann::json::array({later}));
        ASSERT_EQ(sc.heldLoads.size(), 1u);
        pm.currentProject = hall;
        {
            const auto shown = pm.attach(canvas);
            sc.heldLoads[0].second(true, "project:cloud");
            EXPECT_EQ(screen.told.size(), 1u);
            if (edited) documents.edits[hall] = "a fixture added";
        }
        sc.holdLoads = false;
        sc.calls.clear();
        sc.info = later;
        sc.contents[url] = {true, "project:cloud"};
        hall->setDate(pm.modificationDate(*hall));
        fresh.updateLeftProject(*hall);
        EXPECT_EQ(ops(), "info load");
        const std::vector<std::string> kept = {"Hall", "Hall.1"}, taken = {"Hall"};
        EXPECT_EQ(names(), edited ? kept : taken);
        ASSERT_FALSE(pm.tessaroProjects.empty());
        EXPECT_EQ(pm.tessaroProjects.back()->orbuid(), "h");
        EXPECT_EQ(pm.tessaroProjects.back()->date(), kCloudDate + 3600);
        pm.currentProject = nullptr;
    }
}

TEST_F(CloudProjectsTest, CloudDatesAgreeWithPython) {
    for (const char* text :
         {"2026-03-04 05:06:07 +0000", "2026-03-04 05:06:07 +0530", "2026-03-04 05:06:07 -0800"}) {
        auto ours = TessaroWayfernProjectManager::parseCloudDate(text);
        ASSERT_TRUE(ours) << text;
        const std::string theirs = StoreTest::run(
            std::string("python3 -c \"import datetime;print(int(datetime.datetime.strptime('") +
            text + "', '%Y-%m-%d %H:%M:%S %z').timestamp()))\"");
        EXPECT_EQ(std::to_string(int64_t(*ours)) + "\n", theirs) << text;
    }
    EXPECT_FALSE(TessaroWayfernProjectManager::parseCloudDate("2026-03-04T05:06:07Z"));
}

TEST_F(CloudProjectsTest, DownloadAddresses) {
    const std::vector<std::pair<const char*, bool>> cases = {
        {"https://127.0.0.1:8443/content/a", true},
        {"HTTPS://127.0.0.1:8443/x", true},
        {"http://127.0.0.1:8443/content/a", false},
        {"https://127.0.0.1:8444/content/a", false},
        {"https://127.0.0.1:8443@10.0.0.1/a", false},
        {"https://10.0.0.1/a", false},
        {"file:///etc/passwd", false},
        {"", false}};
    for (const auto& [url, allowed] : cases) EXPECT_EQ(m.mayDownload(url), allowed) << url;
    TessaroWayfernProjectManager noOrigin(pm, sc.requests(), "", "");
    EXPECT_FALSE(noOrigin.mayDownload("https://127.0.0.1:8443/content/a"));
}

TEST_F(CloudProjectsTest, DeletingACloudFileIsPermanentAndLogged) {
    auto* p = project("Hall", kCloudDate, "a");
    auto* plain = project("Plain", kCloudDate);
    m.deleteCloudFile(*plain);
    m.deleteCloudFile(*p);
    ASSERT_EQ(sc.calls.size(), 1u);
    EXPECT_EQ(sc.calls[0].uid, "a");
    EXPECT_EQ(sc.calls[0].name, "permanently");
    EXPECT_EQ(logLines.back(), "Delete File Success !!");
    EXPECT_TRUE(shown.empty());
}

// A cloud copy left in place brings the deleted project back with the next listing: the list
// screen says so.
TEST_F(CloudProjectsTest, ACloudFileTheCloudWouldNotDeleteIsTold) {
    auto* p = project("Hall", kCloudDate, "a");
    sc.deleteOk = false;
    m.deleteCloudFile(*p);
    pm.deleteProject(0);
    EXPECT_EQ(logLines.back(), "Delete File Echec !");
    EXPECT_EQ(shown, std::vector<std::string>{
                         "The cloud copy of the project \"Hall\" could not be deleted: the project "
                         "comes back with the next sync, and can be deleted again then."});
}

}  // namespace
