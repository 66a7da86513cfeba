#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QMessageBox>
#include <chrono>
#include <fstream>
#include <memory>

#include "../../../Store/StoreTestSupport.h"
#include "../ProjectsViewsApp.h"
#include "Effects/EffectEngine.h"
#include "HardwareLink/LightUpFixtureModel.h"
#include "Projects/Views/CloudProjectsLink.h"
#include "Projects/Views/ProjectCell.h"
#include "Projects/Views/ProjectViewController.h"
#include "SignedInCloud.h"
#include "Stage/FixtureViewModel.h"
#include "Store/StoreEntities.h"
#include "Store/TessaroFileManager.h"
#include "Wayfernlink/WayfernWebLoginViewModel.h"
#include "Writers/ProjectXMLDocuments.h"

using namespace Plendra;

// Fontconfig keeps its caches until exit.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace {

// One designer's computer: a store, its cloud manager and the project list window.
struct Desk {
    StoreTest::TempFolder dir;
    std::shared_ptr<TessaroFileManager> fixtureFiles =
        std::make_shared<TessaroFileManager>(dir.path.string(), dir.path.string());
    ProjectManager store{dir.file("Tessaro.sqlite")};
    ProjectXMLDocuments documents{store, fixtureFiles};
    TessaroWayfernProjectManager sync = cloudProjects(store);
    EffectEngine engine{store};
    LightUpFixtureModel light{engine};
    FixtureViewModel canvas{store, engine.fixtureModel, engine.fixturePainter};
    std::unique_ptr<ProjectViewController> window;

    Desk() {
        sync.log = [](const std::string&) {};
    }
    // A project of the given number of areas besides its first.
    void project(const std::string& name, int areas) {
        store.createProject(name);
        for (int a = 0; a < areas; ++a) store.addArea(name + " " + std::to_string(a), 0);
    }
    void open(QSize size, ProjectViewController::SignInViewFactory signInView = nullptr) {
        window = std::make_unique<ProjectViewController>(
            store, sync, canvas, light, nullptr,
            ProjectViewController::Links{.presenter = nullptr,
                                         .openLeftMenu = nullptr,
                                         .localNetworkAvailable = nullptr,
                                         .makeSignInView = std::move(signInView)});
        window->resize(size);
        window->show();
    }
    // Each project: name, orbuid (or "null") and its number of areas, as sqlite3 reads them.
    std::string rows() const {
        return StoreTest::sql(store.storePath(),
                              "SELECT p.name, ifnull(p.orbuid, 'null'), (SELECT count(*) FROM "
                              "TessaroArea a WHERE a.project = p.id) FROM TessaroProject p "
                              "ORDER BY p.name, p.id");
    }
    ProjectCell* card(const std::string& name) const {
        for (auto* cell : window->cells())
            if (cell->projectName->text() == QString::fromStdString(name)) return cell;
        return nullptr;
    }
};

class KeptProjectsWindow : public SignedInCloud {
protected:
    QApplication& app = ProjectsViewsTest::application();

    void TearDown() override {
        cloud().server.setMode("");
        Wayfernlink::WayfernWebLoginViewModel::instance()->setIsLoggedIn(false);
        SignedInCloud::TearDown();
    }
    // Runs the cloud's completions and the window's events until `until` holds, then
    // a little longer, for the reports the window posts itself.
    bool settle(const std::function<bool()>& until, double seconds = 20) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        bool held = false;
        while (!(held = until()) && std::chrono::steady_clock::now() < end) {
            CloudTest::MainLoop::shared().runFor(0.01);
            QApplication::processEvents();
        }
        for (int i = 0; i < 20; ++i) {
            CloudTest::MainLoop::shared().runFor(0.01);
            QApplication::processEvents();
        }
        return held;
    }
    // The file requests of a method; for GET only the listings.
    static size_t requests(const std::string& method) {
        size_t n = 0;
        for (const auto& r : cloud().server.requests()) {
            const std::string path = r.value("path", "");
            if (r.value("method", "") == method && path.rfind("/V2/CFS/Files/", 0) == 0 &&
                (method != "GET" || path == "/V2/CFS/Files/"))
                ++n;
        }
        return n;
    }
    // Signs in as the cloud button's sign-in does, and waits for its uploads and listing.
    bool signIn(Desk& desk) {
        const size_t listed = requests("GET");
        Wayfernlink::WayfernWebLoginViewModel::instance()->setIsLoggedIn(true);
        return settle(
            [&] { return requests("GET") > listed && desk.window->refreshIndicator->isHidden(); });
    }
    // Opens the window, which renews the stored sign-in, and waits for the sign-in that answer
    // makes and for its uploads and listing.
    bool signInOnOpen(Desk& desk, QSize size) {
        const size_t listed = requests("GET");
        desk.open(size);
        return settle([&] {
            return Wayfernlink::WayfernWebLoginViewModel::instance()->isLoggedIn() &&
                   requests("GET") > listed && desk.window->refreshIndicator->isHidden();
        });
    }
    // What the designer is told when the service no longer renews the sign-in.
    static QString expiredNotice() {
        return QStringLiteral(
            "You are signed out of the cloud: your sign-in has expired. Your projects stay on "
            "this computer; sign in again to keep them in step with the cloud.");
    }
    // The alerts of the window with this text.
    static int alertsTelling(Desk& desk, const QString& told) {
        int n = 0;
        for (auto* box : desk.window->findChildren<QMessageBox*>())
            n += box->informativeText() == told;
        return n;
    }
    // "Server Copy" with three areas besides its first, uploaded from another computer.
    std::string serverCopy() {
        Desk other;
        other.project("Server Copy", 3);
        int uploaded = -1;
        other.sync.uploadProject(*other.store.tessaroProjects[0], [&](bool ok) { uploaded = ok; });
        if (!run([&] { return uploaded >= 0; }) || uploaded != 1) return {};
        return other.store.tessaroProjects[0]->orbuid().value_or("");
    }
};

// What the cloud answers, and what the designer's project list and store show after.
TEST_F(KeptProjectsWindow, NoCloudAnswerRemovesOrReplacesTheOnlyCopy) {
    struct Case {
        const char* what;
        // The upload's answer: "" as stored, "unkept" forgotten, else the date another
        // file's uid comes with.
        std::string upload;
        bool emptyListAfter = false;
    };
    const std::vector<Case> cases = {
        {"acknowledged, then missing from the listing", "unkept"},
        {"another file's uid, dated before that file", "2026-12-27 07:00:00 +0000"},
        {"another file's uid, dated after that file", "2026-12-27 10:00:00 +0000"},
        {"an empty list after a good upload", "", true},
    };
    const std::vector<std::pair<const char*, QSize>> sizes = {{"tablet", {1280, 800}},
                                                              {"phone", {390, 844}}};
    for (const auto& [sizeName, size] : sizes)
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(sizeName) + ": " + c.what);
            cloud().server.setMode("");
            Wayfernlink::WayfernWebLoginViewModel::instance()->setIsLoggedIn(false);
            ASSERT_TRUE(clearAccount());
            const bool otherUid = !c.upload.empty() && c.upload != "unkept";
            const std::string other = otherUid ? serverCopy() : std::string();
            ASSERT_EQ(other.empty(), !otherUid);
            Desk desk;
            desk.project("Mine", 1);
            cloud().server.clearLog();
            if (c.upload == "unkept") cloud().server.setMode("upload-unkept");
            if (otherUid) cloud().server.setMode("upload-as " + other + " " + c.upload);
            // The window's renewal is the sign-in: one more, answered after a failed upload,
            // would try that upload again.
            ASSERT_TRUE(signInOnOpen(desk, size));
            EXPECT_EQ(requests("POST"), 1u);
            std::string uploaded;
            if (c.emptyListAfter) {
                EXPECT_TRUE(desk.card("Mine")->isSynchronized);
                uploaded = desk.store.tessaroProjects[0]->orbuid().value_or("");
                cloud().server.setMode("list-empty");
                const size_t listed = requests("GET");
                desk.window->refreshButton->click();
                settle([&] { return requests("GET") > listed; });
            }
            cloud().server.setMode("");

            // Mine keeps its two areas; the other file, never written over, is fetched whole.
            EXPECT_EQ(desk.rows(), otherUid ? "Mine|null|2\nServer Copy|" + other + "|4\n"
                                            : std::string("Mine||2\n"));
            EXPECT_EQ(requests("PUT"), 0u);
            ASSERT_TRUE(desk.card("Mine"));
            EXPECT_FALSE(desk.card("Mine")->isSynchronized);
            EXPECT_FALSE(desk.card("Mine")->visibleRegion().isEmpty());
            // A project kept without its cloud file is named in the notice; a failed upload
            // is only shown unsynchronised on its card.
            EXPECT_EQ(desk.window->keptNotice->isVisible(), !otherUid);
            if (!otherUid) {
                EXPECT_TRUE(desk.window->keptNoticeText->text().endsWith(": Mine"));
                // It wraps to the phone's width and widens nothing.
                EXPECT_LE(desk.window->keptNotice->minimumSizeHint().width(), size.width());
                EXPECT_LE(desk.window->keptNotice->geometry().right(), desk.window->width());
            }

            // Signing in again uploads no kept project, and a file listed again is a project of
            // its own; a failed upload is tried again.
            Wayfernlink::WayfernWebLoginViewModel::instance()->setIsLoggedIn(false);
            cloud().server.clearLog();
            ASSERT_TRUE(signIn(desk));
            EXPECT_EQ(requests("POST"), otherUid ? 1u : 0u);
            if (!otherUid) {
                const std::string listedAgain = c.emptyListAfter ? "Mine|" + uploaded + "|2\n" : "";
                EXPECT_EQ(desk.rows(), "Mine||2\n" + listedAgain);
                desk.window->keptNoticeButton->click();
                EXPECT_FALSE(desk.window->keptNotice->isVisible());
            }
        }
}

// A cloud file whose area names a fixture it does not hold is imported with the rest, and the
// project list's notice says what it lacks, with no sync error: automatic syncing goes on.
TEST_F(KeptProjectsWindow, AnImportReadWithoutSomePartsIsNamedInTheNotice) {
    const std::string broken =
        R"(<TOVFILE VERSION="2"><PATCHES><PATCH><FYXLIBRARY FYXNAME="x"><FYXMODES><FYXMODE>)"
        R"(<FYXCHANNEL FYXCHANNELNAME="Red"><FYXPRESETS/></FYXCHANNEL></FYXMODE></FYXMODES>)"
        R"(</FYXLIBRARY><FIXTURES><FIXTURE ORBTLUID="a"/></FIXTURES></PATCH></PATCHES>)"
        R"(<ORBTLZONES><ORBTLZONE ORBTLNAME="Stage" ORBTLUID="z1"><FIXTURES>)"
        R"(<FIXTURE ORBTLUID="a"/><FIXTURE ORBTLUID="ghost"/></FIXTURES></ORBTLZONE>)"
        R"(</ORBTLZONES></TOVFILE>)";
    const QString told = QStringLiteral(
        "Broken : Imported without: area fixture ghost: no such fixture (area Stage)");
    for (const QSize size : {QSize(1280, 800), QSize(390, 844)}) {
        SCOPED_TRACE(size.width());
        Wayfernlink::WayfernWebLoginViewModel::instance()->setIsLoggedIn(false);
        ASSERT_TRUE(clearAccount());
        Desk desk;
        desk.open(size);
        ASSERT_TRUE(signIn(desk));
        EXPECT_FALSE(desk.window->keptNotice->isVisible());
        int uploaded = -1;
        desk.sync.cloud.uploadFile(
            desk.sync.cloud.accessToken(), "Broken", desk.sync.tessaroFileType, broken,
            [&](bool ok, const std::string&, const std::string&) { uploaded = ok; });
        ASSERT_TRUE(run([&] { return uploaded >= 0; }));
        ASSERT_EQ(uploaded, 1);

        desk.window->refreshButton->click();
        EXPECT_TRUE(settle([&] { return desk.window->keptNotice->isVisible(); }));
        EXPECT_EQ(desk.window->keptNoticeText->text(), told);
        EXPECT_LE(desk.window->keptNotice->geometry().right(), desk.window->width());
        EXPECT_TRUE(desk.window->findChildren<QMessageBox*>().isEmpty());
        EXPECT_TRUE(desk.window->refreshTimer && desk.window->refreshTimer->isActive());
        EXPECT_EQ(desk.rows(),
                  "Broken|" + desk.store.tessaroProjects[0]->orbuid().value_or("?") + "|1\n");

        // Read, it goes; the file, now here, is not imported again, so nothing comes back.
        desk.window->keptNoticeButton->click();
        EXPECT_FALSE(desk.window->keptNotice->isVisible());
        const size_t listed = requests("GET");
        desk.window->refreshButton->click();
        settle([&] { return requests("GET") > listed; });
        EXPECT_FALSE(desk.window->keptNotice->isVisible());
    }
}

TEST_F(KeptProjectsWindow, ASignInTheKeychainCannotKeepTellsTheDesignerWhy) {
    const std::string keychain = folder + "/keychain.json";
    std::ofstream(keychain, std::ios::trunc) << "{\"items\":7}";
    ::chmod(keychain.c_str(), 0600);
    Desk desk;
    desk.open(QSize(390, 844), [](QWidget* container) { return new QWidget(container); });
    desk.window->nimbrelButton->click();
    auto model = Wayfernlink::WayfernWebLoginViewModel::instance();
    model->askTokenAfterLoginView(signInAnswer(signedUpManager()->getLoginURL()));
    const QString told = QString::fromStdString(
        "The cloud sign-in could not be kept on this computer: the keychain file " + keychain +
        " is damaged, and is not written over.");
    auto alerts = [&] { return alertsTelling(desk, told); };
    EXPECT_TRUE(settle([&] { return alerts() > 0; }));
    EXPECT_EQ(alerts(), 1);
    EXPECT_FALSE(model->isLoggedIn());
    EXPECT_FALSE(desk.window->nimbrelButton->property("signedIn").toBool());
}

// The service no longer renews the sign-in kept from the last run (its refresh token revoked):
// the designer, signed out without a word before, is told, and the projects stay. A renewal it
// does not answer keeps the sign-in and tells nothing.
TEST_F(KeptProjectsWindow, ASignInTheServiceNoLongerRenewsIsTold) {
    cloud().server.setMode("503");
    {
        Desk unanswered;
        unanswered.open(QSize(390, 844));
        settle([] { return cloud().server.answered("/oauth2/token/refresh/"); });
        EXPECT_TRUE(unanswered.window->findChildren<QMessageBox*>().isEmpty());
        EXPECT_FALSE(Wayfernlink::WayfernUserDefaultsManager().getRefreshToken().empty());
    }
    cloud().server.setMode("");
    Wayfernlink::WayfernUserDefaultsManager().setRefreshToken("rt-revoked");
    Desk desk;
    desk.project("Hall", 1);
    desk.open(QSize(390, 844));
    auto alerts = [&] { return alertsTelling(desk, expiredNotice()); };
    EXPECT_TRUE(settle([&] { return alerts() > 0; }));
    EXPECT_EQ(alerts(), 1);
    EXPECT_FALSE(Wayfernlink::WayfernWebLoginViewModel::instance()->isLoggedIn());
    EXPECT_EQ(Wayfernlink::WayfernUserDefaultsManager().getRefreshToken(), "");
    EXPECT_EQ(desk.rows(), "Hall|null|2\n");
}

// The access token expires mid-session: the next file call the cloud refuses for it has the
// sign-in checked at once, not at the next return to the front, and a renewal the service
// refuses signs the designer out with the notice; the projects stay. A call that had no
// answer (the server unavailable) checks nothing.
TEST_F(KeptProjectsWindow, ATokenTheCloudRefusesMidSessionIsToldAtOnce) {
    Desk desk;
    desk.project("Hall", 1);
    desk.open(QSize(390, 844));
    ASSERT_TRUE(signIn(desk));
    const auto checks = [] {
        size_t n = 0;
        for (const auto& r : cloud().server.requests())
            n += r.value("path", "") == "/oauth2/token/introspect/";
        return n;
    };
    const size_t before = checks();
    cloud().server.setMode("503");
    size_t listed = requests("GET");
    desk.window->refreshButton->click();
    settle([&] { return requests("GET") > listed; });
    EXPECT_EQ(checks(), before);
    cloud().server.setMode("");
    Wayfernlink::WayfernUserDefaultsManager defaults;
    defaults.setAccessToken("at-expired");
    defaults.setRefreshToken("rt-revoked");
    listed = requests("GET");
    desk.window->refreshButton->click();
    auto alerts = [&] { return alertsTelling(desk, expiredNotice()); };
    EXPECT_TRUE(settle([&] { return alerts() > 0; }));
    EXPECT_EQ(alerts(), 1);
    EXPECT_GT(checks(), before);
    EXPECT_FALSE(Wayfernlink::WayfernWebLoginViewModel::instance()->isLoggedIn());
    const std::string kept = desk.rows();
    EXPECT_NE(kept.find("Hall|"), std::string::npos) << kept;
}

}  // namespace
