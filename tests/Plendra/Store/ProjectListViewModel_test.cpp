/*
 * Drives the project list's view model against a store file and a scripted cloud, without a
 * screen. A test puts projects in the store, calls the list as a screen would, then reads the
 * counters and vectors filled by the callbacks, the requests recorded in sc.calls and often the
 * rows in the store file. The cloud manager's reports come back to the list through the fixture's
 * Reports. Cloud answers arrive within the call unless a hold flag is set; then the test runs the
 * held answer itself, which fixes the order of late replies.
 */
#include "Store/ProjectListViewModel.h"

#include <gtest/gtest.h>

#include <chrono>

#include "ScriptedCloud.h"
#include "Store/StoreEntities.h"
#include "StoreStandIns.h"
#include "StoreTestSupport.h"

using namespace Plendra;
using StoreTest::ScriptedCloud;

namespace {

constexpr double kDate = 1772600767;  // 2026-03-04 05:06:07 UTC

// Members are built in the order declared and destroyed in reverse, and the order matters: pm
// keeps its file in dir, cloud and list use pm, and reportsLink has to go before reports and list
// do. The callbacks write to the counters and vectors, so those stay declared above list.
class ProjectListTest : public ::testing::Test {
protected:
    StoreTest::TempFolder dir;
    ProjectManager pm{dir.file("Tessaro.sqlite")};
    ScriptedCloud sc{pm};
    TessaroWayfernProjectManager cloud = sc.manager(pm);
    // signedIn is what the list hears from isLoggedIn. The account the scripted cloud works with
    // is set apart from it, in sc.token and sc.account, so a test that changes account sets all
    // three. timer is a plain flag: no refresh comes from it unless the test makes the call.
    bool signedIn = false, loading = false, timer = false;
    int reloads = 0, syncErrors = 0, timersStarted = 0, tokensAsked = 0;
    std::string refreshToken;
    std::vector<bool> refreshing;
    std::vector<std::pair<size_t, bool>> cardUpdates;
    std::vector<size_t> opened;
    std::vector<std::string> keptNotices, warnings;
    // Some callbacks are left null. Tests here open projects with prepareCanvas and
    // localNetworkAvailable unset, so the list must be able to open one without them.
    ProjectListViewModel list{
        pm,
        cloud,
        {.signIn = ProjectListViewModel::SignIn{
             .isLoggedIn = [this] { return signedIn; },
             .refreshToken = [this] { return refreshToken; },
             .askAccessTokenWithRefreshToken = [this] { ++tokensAsked; }},
         .screen = ProjectListViewModel::Screen{
             .reloadData = [this] { ++reloads; },
             .setRefreshing = [this](bool on) { refreshing.push_back(on); },
             .updateCard =
                 [this](size_t row, bool synced) {
                     cardUpdates.push_back({row, synced});
                 },
             .updateCloudButton = nullptr,
             .showSyncError = [this] { ++syncErrors; },
             .showKeptNotice = [this](const std::string& text) { keptNotices.push_back(text); },
             .openCanvas = [this](size_t p) { opened.push_back(p); },
             .startTimer = [this] { timer = true, ++timersStarted; },
             .stopTimer = [this] { timer = false; },
             .timerRunning = [this] { return timer; },
             .showLocalNetworkAlert = nullptr,
             .showWarning = [this](const std::string& text) { warnings.push_back(text); }},
         .librariesLoading = [this] { return loading; },
         .prepareCanvas = nullptr,
         .localNetworkAvailable = nullptr}};

    // The cloud manager's reports, as the project list screen hands them on.
    struct Reports : TessaroWayfernProjectManager::ProjectList {
        ProjectListViewModel& list;
        explicit Reports(ProjectListViewModel& l) : list(l) {}
        void showErrorNimbrelMessage(const std::string&) override {}
        void reloadProjectList(bool complete) override { list.onProjectListReloaded(complete); }
        void updatesSynchronisationInfoForProject(const std::string& uid,
                                                  bool synchronised) override {
            list.updateSyncInfo(uid, synchronised);
        }
        void showKeptProjects() override { list.onProjectsKept(); }
    } reports{list};
    // Until this registration exists the manager's reports do not reach the list; tests that count
    // reloads or notices after a listing depend on it.
    ListenerSlot<TessaroWayfernProjectManager::ProjectList>::Registration reportsLink{
        list.cloud().attach(reports)};

    // A fixed zone keeps the expected card dates the same on any machine.
    void SetUp() override { list.timeZone = "UTC"; }
    // Adds a project and saves at once, so the store file holds it before the test goes on. The
    // save goes through the shared context, so call this before making an edit that is meant to
    // stay pending. Without an orbuid the project counts as not linked to the cloud.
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
    // Request names in the order sent, joined by spaces, such as "list upload update". It covers
    // the calls since sc.calls was last cleared, so a test can look at one step alone.
    std::string ops() const {
        std::string out;
        for (const auto& c : sc.calls) out += (out.empty() ? "" : " ") + c.op;
        return out;
    }
    // Names in the order of the rows; a project without a name appears as an empty string.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (auto* p : pm.projectsInOrder()) out.push_back(p->name().value_or(""));
        return out;
    }
};

TEST_F(ProjectListTest, CardsAreNewestFirstWithTheirDatesAndAreaColours) {
    project("Old", kDate - 86400);
    auto* hall = project("Hall", kDate);
    // The areas are added as B, A, C but created as A, B, C, so the colours come out right only if
    // they are sorted by creation date.
    for (auto [name, colour, created] : {std::tuple{"B", int64_t(14), kDate + 2},
                                         {"A", int64_t(3), kDate + 1},
                                         {"C", int64_t(-1), kDate + 3}}) {
        auto* area = pm.context().insert<TessaroArea>();
        area->setName(std::string(name));
        area->setColor(colour);
        area->setDateCreated(created);
        hall->addAreasObject(area);
    }
    project("Undated", std::nullopt);
    EXPECT_EQ(list.count(), 3u);
    EXPECT_EQ(names(), (std::vector<std::string>{"Undated", "Hall", "Old"}));
    const auto card = list.card(1);
    EXPECT_EQ(card.name, "Hall");
    EXPECT_EQ(card.tag, 1);
    // Colour numbers wrap round at 13: 3 stays 3, 14 becomes 1 and -1 becomes 12. A plain
    // remainder would leave -1 negative, which is no use as an index.
    EXPECT_EQ(card.areaColors, (std::vector<size_t>{3, 1, 12}));
    // The cast to int64_t keeps decimals out of the Python command, and print ends its output with
    // a newline, which the comparison adds to the card's text.
    const std::string python =
        StoreTest::run("python3 -c \"import datetime;print(datetime.datetime.fromtimestamp(" +
                       std::to_string(int64_t(kDate)) +
                       ", datetime.timezone.utc).strftime('%d %b %Y - %H:%M'))\"");
    EXPECT_EQ(card.dateText + "\n", python);
    EXPECT_EQ(list.card(2).dateText, "03 Mar 2026 - 05:06");
    // A project without a date stands first and still shows some date text; the text itself is not
    // pinned down.
    EXPECT_FALSE(list.card(0).dateText.empty());
}

// Names are compared exactly: case counts, so "hall" is accepted beside "Hall", and three spaces
// are not an empty name. Of the five names three are accepted, which with the first project makes
// four rows in the store.
TEST_F(ProjectListTest, AddingChecksTheNameExactly) {
    project("Hall", kDate);
    const std::vector<std::pair<std::string, ProjectListViewModel::NameCheck>> cases = {
        {"", ProjectListViewModel::NameCheck::Empty},
        {"Hall", ProjectListViewModel::NameCheck::Exists},
        {"hall", ProjectListViewModel::NameCheck::Accepted},
        {"   ", ProjectListViewModel::NameCheck::Accepted},
        {"Zürich 東京 ✨", ProjectListViewModel::NameCheck::Accepted},
    };
    for (const auto& [name, expected] : cases) EXPECT_EQ(list.addProject(name), expected) << name;
    EXPECT_EQ(names().front(), "Zürich 東京 ✨");
    EXPECT_EQ(list.count(), 4u);
    // Each accepted project became the newest and was opened at row 0; the two refused names
    // opened nothing.
    EXPECT_EQ(opened, (std::vector<size_t>{0, 0, 0}));
    EXPECT_EQ(StoreTest::sql(pm.storePath(), "SELECT count(*) FROM TessaroProject"), "4\n");
}

// While the libraries load, a tap is refused outright: nothing opens, no request goes out, and the
// tap is not kept for later. Adding a project is not held back by the same flag.
TEST_F(ProjectListTest, TapsWaitForTheLibrariesButANewProjectOpensAtOnce) {
    project("A", kDate, "a");
    project("B", kDate - 1);
    loading = true;
    EXPECT_FALSE(list.selectCard(0));
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(sc.calls.empty());
    list.addProject("New");
    EXPECT_EQ(opened, std::vector<size_t>{0});
    loading = false;
    // "New" now holds row 0, so row 1 is "A", the linked project.
    EXPECT_TRUE(list.selectCard(1));
    EXPECT_EQ(pm.projectPosition, 1);
    // Opening a project linked to the cloud asks for its cloud record.
    EXPECT_EQ(sc.count("info"), 1u);
    EXPECT_EQ(sc.calls.back().uid, "a");
}

// A project dated ahead of this machine's clock (a cloud server's date) stays first: the new
// project opens wherever it stands.
TEST_F(ProjectListTest, ANewProjectOpensItselfBelowOneDatedAhead) {
    using namespace std::chrono;
    const double ahead = duration<double>(system_clock::now().time_since_epoch()).count() + 600;
    project("Synced", ahead, "s");
    list.addProject("New");
    // The row must come from a search after sorting. Here "Synced" is dated 600 seconds ahead and
    // keeps row 0, so taking row 0 for granted would open the wrong project.
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(list.projectAt(opened[0])->name(), "New");
    EXPECT_EQ(pm.projectPosition, int64_t(opened[0]));
    EXPECT_EQ(pm.currentProject->name(), "New");
}

// Options hold on to the project and not its row. "Second" is chosen at row 1, then "Newest"
// pushes it down to row 2; deleting by the old row would remove "First".
TEST_F(ProjectListTest, OptionsActOnTheProjectTheyWereOpenedFor) {
    project("First", kDate);
    auto* second = project("Second", kDate - 10, "s");
    project("Third", kDate - 20);
    TessaroProject* chosen = list.projectAt(1);
    ASSERT_EQ(chosen, second);
    // The list changes while the confirmation is open.
    project("Newest", kDate + 10);
    list.deleteProject(chosen);
    EXPECT_EQ(names(), (std::vector<std::string>{"Newest", "First", "Third"}));
    EXPECT_EQ(sc.count("delete"), 1u);
    // For a delete request the scripted cloud records the way of deleting in the name field, not
    // the project's name.
    EXPECT_EQ(sc.calls.back().name, "permanently");
    // Gone already: nothing more happens.
    list.deleteProject(chosen);
    // A project no longer in the list is left alone by both calls. The rename still answers
    // Accepted, so that answer does not prove that a name was changed.
    EXPECT_EQ(list.renameProject(chosen, "Other"), ProjectListViewModel::NameCheck::Accepted);
    EXPECT_EQ(names().size(), 3u);

    auto* third = list.projectAt(2);
    list.deleteProject(third);
    EXPECT_EQ(sc.count("delete"), 1u);  // never uploaded: no cloud request
}

TEST_F(ProjectListTest, RenamingRefusesEmptyAndUsedNamesAndRenamesTheCloudCopy) {
    auto* p = project("Hall", kDate, "h");
    project("Stage", kDate - 1);
    EXPECT_EQ(list.renameProject(p, ""), ProjectListViewModel::NameCheck::Empty);
    // A project's own present name counts as used too, so renaming to the same name is refused and
    // sends nothing.
    EXPECT_EQ(list.renameProject(p, "Hall"), ProjectListViewModel::NameCheck::Exists);
    EXPECT_EQ(list.renameProject(p, "Stage"), ProjectListViewModel::NameCheck::Exists);
    EXPECT_TRUE(sc.calls.empty());
    EXPECT_EQ(list.renameProject(p, "Foyer"), ProjectListViewModel::NameCheck::Accepted);
    EXPECT_EQ(StoreTest::sql(pm.storePath(), "SELECT name FROM TessaroProject ORDER BY name"),
              "Foyer\nStage\n");
    ASSERT_EQ(sc.count("update"), 1u);
    EXPECT_EQ(sc.calls.back().name, "Foyer");
    // A rename sends the name without the project's document, so it does not replace the cloud
    // copy's content.
    EXPECT_FALSE(sc.calls.back().withData);

    // Renamed while its first upload still runs: the file that upload makes has the old name,
    // and the upload's answer dates the project in step with it. The name follows in an update.
    auto* fresh = project("Fresh", kDate + 1);
    sc.calls.clear();
    sc.holdUploads = true;
    cloud.uploadProject(*fresh);
    // The rename is accepted locally at once, but the project has no cloud record to update yet.
    // ops() still shows just "list upload" until the held answer is run, and then the update
    // follows.
    EXPECT_EQ(list.renameProject(fresh, "Fresh start"), ProjectListViewModel::NameCheck::Accepted);
    ASSERT_EQ(ops(), "list upload");
    sc.heldUploads.at(0)();
    ASSERT_EQ(ops(), "list upload update");
    EXPECT_EQ(sc.calls.back().name, "Fresh start");
}

TEST_F(ProjectListTest, DuplicateIsNewestAndNotInTheCloud) {
    auto* p = project("Hall", kDate, "h");
    StoreTest::DocumentsStandIn documents{pm};
    documents.generate = [](TessaroProject&) { return std::string("doc"); };
    // This only inserts the copy into the context. That the count below reaches 2 shows that the
    // copy is put on the list by the duplicating code itself.
    documents.create = [this](const std::string&, const std::string& name, double date) {
        auto* copy = pm.context().insert<TessaroProject>();
        copy->setName(name);
        copy->setDate(date);
        return copy;
    };
    list.duplicateProject(p);
    ASSERT_EQ(list.count(), 2u);
    auto* copy = list.projectAt(0);
    EXPECT_NE(copy, p);
    // Were the orbuid copied, two local projects would claim the same cloud record, and a rename
    // or delete of one would reach the other's.
    EXPECT_FALSE(copy->orbuid());
    EXPECT_EQ(copy->name(), "Hall.1");
    EXPECT_EQ(reloads, 1);
    EXPECT_TRUE(warnings.empty());
}

// A store that cannot list its projects (another program changed the file under this one) is
// told: an empty list alone would read as every project gone.
TEST_F(ProjectListTest, AListTheStoreCannotGiveIsTold) {
    project("Hall", kDate);
    list.load();
    EXPECT_TRUE(warnings.empty());
    // Renaming the table behind the manager's back makes the next read fail while the file itself
    // stays in place.
    EXPECT_EQ(StoreTest::sql(pm.storePath(), "ALTER TABLE TessaroProject RENAME TO Elsewhere"), "");
    list.load();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].rfind("The projects could not be read from the store (", 0), 0u);
    EXPECT_NE(warnings[0].find("no such table"), std::string::npos) << warnings[0];
    // A failed read leaves the projects already in memory as they were.
    EXPECT_EQ(names(), std::vector<std::string>{"Hall"});
}

// A duplicate that cannot be made is no silence: the list shows the one project and says why.
TEST_F(ProjectListTest, ADuplicateThatCannotBeMadeIsTold) {
    auto* p = project("Hall", kDate, "h");
    StoreTest::DocumentsStandIn documents{pm};
    documents.generate = [](TessaroProject&) { return std::string("doc"); };
    documents.refusal = "The project is too large: more than 131072 fixture cells";
    list.duplicateProject(p);
    // refusal is still set here, yet the second warning does not repeat it: when no document was
    // made, that is the reason given, and when there was one, the refusal is.
    documents.generate = [](TessaroProject&) { return std::nullopt; };
    list.duplicateProject(p);
    EXPECT_EQ(list.count(), 1u);
    EXPECT_EQ(warnings, (std::vector<std::string>{
                            "The project \"Hall\" could not be duplicated: The project is too "
                            "large: more than 131072 fixture cells.",
                            "The project \"Hall\" could not be duplicated: its document could "
                            "not be made."}));
}

// "Linked" already has its orbuid, so two uploads go out for three projects. The closing listing
// waits for the last answer: after the first the count of listings is still 1, after the second it
// is 2. Listing sooner could miss a file still being uploaded.
TEST_F(ProjectListTest, SigningInUploadsTheUnlinkedProjectsBeforeTheListing) {
    project("Linked", kDate, "l");
    project("One", kDate - 1);
    project("Two", kDate - 2);
    signedIn = true;
    sc.holdUploads = true;
    list.onNimbrelLoginChanged();
    // One listing first, so an upload answered with a file already there is known as such.
    EXPECT_EQ(ops(), "list upload upload");
    // A second report while they are under way sends nothing twice.
    list.onNimbrelLoginChanged();
    EXPECT_EQ(sc.count("upload"), 2u);
    sc.heldUploads[0]();
    EXPECT_EQ(sc.count("list"), 1u);
    sc.heldUploads[1]();
    EXPECT_EQ(sc.count("list"), 2u);
    EXPECT_EQ(timersStarted, 1);
    EXPECT_EQ(refreshing.front(), true);
}

// The cloud acknowledges the uploads and then lists neither: both projects stay, named in one
// notice, and signing in again sends them no more; deleting one is the designer's act alone.
TEST_F(ProjectListTest, ProjectsTheCloudStopsListingStayAndAreNamedOnce) {
    project("Hall", kDate);
    project("Stage", kDate - 1);
    signedIn = true;
    list.onNimbrelLoginChanged();
    EXPECT_EQ(ops(), "list upload upload list");
    EXPECT_EQ(names(), (std::vector<std::string>{"Hall", "Stage"}));
    ASSERT_EQ(keptNotices.size(), 1u);
    EXPECT_EQ(keptNotices[0],
              "No longer in your cloud account, kept on this computer only: Hall, Stage");
    // The link is cleared in the store as well: the orbuid column is blank and isSynchronized is
    // 0.
    EXPECT_EQ(StoreTest::sql(pm.storePath(),
                             "SELECT name, orbuid, isSynchronized FROM TessaroProject "
                             "ORDER BY name"),
              "Hall||0\nStage||0\n");
    EXPECT_FALSE(list.card(0).isSynchronized);

    // Both projects now lack an orbuid, like any that was never uploaded, yet no upload follows.
    // Something besides the orbuid must therefore mark them as kept, or each sign-in would send
    // them again.
    list.onNimbrelLoginChanged();
    EXPECT_EQ(sc.count("upload"), 2u);
    EXPECT_EQ(keptNotices.size(), 1u);
    list.keptNoticeRead();
    // An empty text is how the screen is told to take the notice away.
    EXPECT_EQ(keptNotices.back(), "");
    EXPECT_TRUE(cloud.keptProjects.empty());

    // Without a link, rename and delete stay local, so no request may appear.
    sc.calls.clear();
    EXPECT_EQ(list.renameProject(list.projectAt(0), "Hall 2"),
              ProjectListViewModel::NameCheck::Accepted);
    list.deleteProject(list.projectAt(1));
    EXPECT_TRUE(sc.calls.empty());
    EXPECT_EQ(names(), std::vector<std::string>{"Hall 2"});
}

// The designer signs out of one account and into another while the first account's listing and
// download are under way: their late answers neither bring its projects in nor unlink the next
// account's.
TEST_F(ProjectListTest, AnswersForAnAccountSignedOutOfActOnNoOther) {
    const std::string date = "2026-03-04 05:06:07 +0000";
    signedIn = true;
    sc.holdLists = sc.holdLoads = true;
    list.refreshNimrbelProjects();
    sc.heldLists.back()(true,
                        nlohmann::json::array({ScriptedCloud::record("a2", "First file", date)}));
    ASSERT_EQ(sc.heldLoads.size(), 1u) << ops();
    list.refreshNimrbelProjects();
    // Copied, because later listings are added to the same vector and back() would then give
    // another answer.
    auto lateListing = sc.heldLists.back();

    signedIn = false, sc.token.clear(), sc.account.clear();
    list.onNimbrelLoginChanged();
    signedIn = true, sc.token = "token-2", sc.account = "account-2";
    auto* mine = project("Second show", kDate, "b1");
    list.refreshNimrbelProjects();
    sc.heldLists.back()(true,
                        nlohmann::json::array({ScriptedCloud::record("b1", "Second show", date)}));
    const int errorsBefore = syncErrors;

    sc.calls.clear();
    // Both late answers report success, so the result alone cannot tell that they are stale. If
    // acted on, the listing would fetch "a3" and, as it does not name "b1", unlink "Second show".
    // The empty ops() shows that they do not lead to a new request either.
    sc.heldLoads[0].second(true, "project:a2");
    lateListing(true, nlohmann::json::array({ScriptedCloud::record("a3", "Other file", date)}));
    EXPECT_EQ(names(), std::vector<std::string>{"Second show"});
    EXPECT_EQ(mine->orbuid(), "b1");
    EXPECT_TRUE(keptNotices.empty());
    EXPECT_TRUE(cloud.keptProjects.empty());
    EXPECT_EQ(syncErrors, errorsBefore);
    EXPECT_EQ(ops(), "");
}

TEST_F(ProjectListTest, SignedOutRefreshAsksNothingAndMarksCardsUnsynchronised) {
    auto* a = project("A", kDate, "a");
    a->setIsSynchronized(true);
    project("B", kDate - 1);
    list.refreshNimrbelProjects();
    EXPECT_TRUE(sc.calls.empty());
    EXPECT_FALSE(a->isSynchronized());
    EXPECT_EQ(refreshing, std::vector<bool>{false});
    // Just the linked card is updated; "B" has no orbuid and so no sync mark to take back.
    EXPECT_EQ(cardUpdates, (std::vector<std::pair<size_t, bool>>{{0, false}}));
    EXPECT_EQ(timersStarted, 0);
}

// The timer refreshes while the canvas is up, where a screen may hold an edit it can still
// cancel: the refresh and its listing store their own marks, and the edit stays pending.
TEST_F(ProjectListTest, ARefreshStoresNoEditStillOpen) {
    auto* a = project("A", kDate, "a");
    // Neither this name nor the new area is saved, so both are pending when the refresh runs.
    a->setName(std::string("Renamed"));
    a->addAreasObject(pm.context().insert<TessaroArea>());
    signedIn = true;
    list.refreshNimrbelProjects();
    EXPECT_EQ(ops(), "list");
    EXPECT_TRUE(pm.context().hasChanges());
    const char* rows =
        "SELECT name, isSynchronized FROM TessaroProject; SELECT count(*) FROM TessaroArea";
    // The rows are read from the store file, so they show what was really written: the old name
    // and no area. A refresh that saved the whole context would give "Renamed" and 1, and the
    // rollback below could no longer undo the edit.
    EXPECT_EQ(StoreTest::sql(pm.storePath(), rows), "A|0\n0\n");
    pm.context().rollback();
    EXPECT_EQ(a->name(), "A");
    EXPECT_TRUE(a->areas().empty());
}

TEST_F(ProjectListTest, SyncErrorsAreListedAndSuspendTheTimerUntilTheNextRefresh) {
    signedIn = true;
    list.refreshNimrbelProjects();
    EXPECT_EQ(timersStarted, 1);
    // An incomplete report does not redraw the list, so the count stays at 1.
    list.onProjectListReloaded(false);
    EXPECT_EQ(reloads, 1);  // the listing's own report, complete
    cloud.loadProjectError = {{"Hall", "Error during parsing"}, {"Stage", "Unknow"}};
    list.onProjectListReloaded(true);
    EXPECT_EQ(syncErrors, 1);
    EXPECT_EQ(list.syncErrorMessage(),
              "There was a problem syncing your projects: \nHall : Error during parsing \n"
              "Stage : Unknow \nAutomatic syncing will be suspended");
    // It is the acknowledgement that stops the timer. The next refresh starts it again and clears
    // the old errors, which would otherwise be shown once more.
    list.syncErrorAcknowledged();
    EXPECT_FALSE(timer);
    list.refreshNimrbelProjects();
    EXPECT_TRUE(timer);
    EXPECT_EQ(timersStarted, 2);
    EXPECT_TRUE(cloud.loadProjectError.empty());
}

// What imported files were read without joins the notice, not the sync errors, so automatic
// syncing goes on; the notice stays bounded and goes once read.
TEST_F(ProjectListTest, ImportsReadWithoutSomePartsAreNamedInTheNotice) {
    signedIn = true;
    list.refreshNimrbelProjects();
    cloud.keptProjects = {"Mine"};
    cloud.importOmissions = {{"Hall", "Imported without: fixture c: it is in no area"}};
    list.onProjectListReloaded(true);
    EXPECT_EQ(syncErrors, 0);
    EXPECT_TRUE(timer);
    ASSERT_EQ(keptNotices.size(), 1u);
    EXPECT_EQ(keptNotices[0],
              "No longer in your cloud account, kept on this computer only: Mine\n"
              "Hall : Imported without: fixture c: it is in no area");
    list.keptNoticeRead();
    EXPECT_EQ(keptNotices.back(), "");
    EXPECT_TRUE(cloud.importOmissions.empty() && cloud.keptProjects.empty());

    // Numbering from 10 gives all names two digits, so sorting them as text gives the same order
    // as by number. Of P10 to P21 the first ten are written out, up to P19, and the remaining 12 -
    // 10 = 2 are counted in the last line.
    for (int i = 0; i < 12; ++i)
        cloud.importOmissions["P" + std::to_string(10 + i)] = "Imported without: x";
    list.onProjectListReloaded(true);
    EXPECT_EQ(list.keptNotice().substr(0, 27), "P10 : Imported without: x\nP");
    EXPECT_TRUE(list.keptNotice().ends_with(
        "P19 : Imported without: x\nand 2 more projects imported without some of their parts"));
}

// Clearing this computer is not the same as deleting projects one by one: "A" is linked, yet no
// delete request is sent for it.
TEST_F(ProjectListTest, RemovingAllLocalProjectsLeavesTheCloudAlone) {
    project("A", kDate, "a");
    project("B", kDate - 1);
    list.removeAllLocalProjects();
    EXPECT_EQ(list.count(), 0u);
    EXPECT_TRUE(sc.calls.empty());
    EXPECT_EQ(StoreTest::sql(pm.storePath(), "SELECT count(*) FROM TessaroProject"), "0\n");
}

// An empty refresh token means there is nothing to trade for an access token, so no request is
// made.
TEST_F(ProjectListTest, TokenAtStartOnlyWithARefreshToken) {
    list.askTokenAtStart();
    EXPECT_EQ(tokensAsked, 0);
    refreshToken = "r";
    list.askTokenAtStart();
    EXPECT_EQ(tokensAsked, 1);
}

// The first flag gives 15. The second gives 40 at 2224 but falls back to 20 at 2048, and 2224
// without either flag gives 20 as well, so the wide spacing needs both the flag and the size.
TEST_F(ProjectListTest, RowSpacing) {
    EXPECT_EQ(ProjectListViewModel::rowSpacing(true, false, 2224, 1000), 15);
    EXPECT_EQ(ProjectListViewModel::rowSpacing(false, true, 2224, 1000), 40);
    EXPECT_EQ(ProjectListViewModel::rowSpacing(false, true, 2048, 1000), 20);
    EXPECT_EQ(ProjectListViewModel::rowSpacing(false, false, 2224, 1000), 20);
}

}  // namespace
