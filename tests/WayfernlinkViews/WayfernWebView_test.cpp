#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QNetworkCookie>
#include <QStackedWidget>
#include <QTest>
#include <QWebEngineCookieStore>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <filesystem>
#include <fstream>

#include "../support/CloudServer/CloudServer.h"
#include "../support/QtWaitAssert.h"
#include "WayfernWebViewController.h"
#include "Wayfernlink/Endpoints.h"
#include "Wayfernlink/WayfernManager.h"
#include "Wayfernlink/WayfernUserDefaultsManager.h"
#include "Wayfernlink/WayfernWebLoginViewModel.h"

// Fontconfig and Chromium keep caches and threads until the process ends, by design.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\nleak:libQt6WebEngineCore.so\nleak:libnss3.so\nleak:libnssutil3."
           "so\n"
           "leak:libsoftokn3.so\nleak:libglib-2.0.so\nleak:libQt6Gui.so\nleak:libQt6Core.so\n"
           "leak:libQt6Quick.so\nleak:libdbus-1.so\nleak:libxcb\n";
}

// Chromium inside Qt WebEngine frees some objects through a base of another size.
extern "C" const char* __asan_default_options() { return "new_delete_type_mismatch=0"; }

using namespace Wayfernlink;

namespace {

// A display of the test's own, the service, trust in its CA for the web view (a
// private NSS database in a private home), and the app.
struct Desktop {
    CloudTest::TestCertificates certificates;
    CloudTest::CloudServer server{certificates.cert, certificates.key};
    std::string home = CloudTest::tempFolder("home");
    pid_t xvfb = -1;
    QApplication* app = nullptr;

    Desktop() {
        ::setenv("HOME", home.c_str(), 1);
        ::setenv("XDG_DATA_HOME", (home + "/data").c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", home.c_str(), 1);
        std::string nss = home + "/.pki/nssdb";
        std::filesystem::create_directories(nss);
        CloudTest::run("certutil -N -d sql:'" + nss + "' --empty-password");
        CloudTest::run("certutil -A -d sql:'" + nss + "' -n wayfernlink-test-ca -t C,, -i '" +
                       certificates.ca + "'");
        ::setenv("WAYFERNLINK_ACCOUNT_SERVER", server.base().c_str(), 1);
        ::setenv("WAYFERNLINK_API_SERVER", server.base().c_str(), 1);
        ::setenv("WAYFERNLINK_CA_FILE", certificates.ca.c_str(), 1);
        std::string config = home + "/config";
        std::filesystem::create_directories(config);
        ::setenv("WAYFERNLINK_CONFIG_DIR", config.c_str(), 1);
        std::ofstream(config + "/productionTessaroCredentials.json")
            << R"({"clientId":"client-1","clientSecret":"s","redirectURI":"intent://tessaro","stateCode":"1",)"
               R"("scopes":"profile","redirectionHost":"tessaro"})";
        startDisplay();
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
        // A display of its own has no session bus: the first label's accessibility would wait
        // for one to be launched, which hung a loaded run for good. A bus that refuses at once.
        ::setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + home + "/no-bus").c_str(), 1);
        if (::geteuid() == 0) ::setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 1);  // root only: tests
        ::setenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu --no-proxy-server", 1);
        static int argc = 1;
        static char name[] = "test_WayfernlinkViews";
        static char* argv[] = {name, nullptr};
        app = new QApplication(argc, argv);
        Platform::DispatchQueue::setMainExecutor([](Platform::DispatchQueue::Work work) {
            QMetaObject::invokeMethod(qApp, std::move(work), Qt::QueuedConnection);
        });
        WayfernManager::instance()->setWayfernCredentials(WayfernNetworkType::TESSARO_PROD);
    }
    // Xvfb picks a free display itself and names it on a pipe, so parallel tests never share one.
    void startDisplay() {
        int pipe[2];
        if (::pipe(pipe) != 0) throw std::runtime_error("pipe");
        xvfb = ::fork();
        if (xvfb == 0) {
            ::close(pipe[0]);
            std::string fd = std::to_string(pipe[1]);
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "800x600x24",
                     "-nolisten", "tcp", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(pipe[1]);
        std::string number;
        char c;
        while (::read(pipe[0], &c, 1) == 1 && c != '\n') number += c;
        ::close(pipe[0]);
        if (number.empty()) throw std::runtime_error("Xvfb did not start");
        ::setenv("DISPLAY", (":" + number).c_str(), 1);
    }
    ~Desktop() {
        if (xvfb > 0) {
            ::kill(xvfb, SIGTERM);
            ::waitpid(xvfb, nullptr, 0);
        }
        std::filesystem::remove_all(home);
    }
};

Desktop& desktop() {
    static Desktop* shared = [] {
        auto* made = new Desktop;
        struct Close : ::testing::Environment {
            void TearDown() override { delete made(); }
            Desktop* made() { return shared(); }
            static Desktop*& shared() {
                static Desktop* d = nullptr;
                return d;
            }
        };
        Close::shared() = made;
        ::testing::AddGlobalTestEnvironment(new Close);
        return made;
    }();
    return *shared;
}

std::vector<nlohmann::json> requestsTo(const std::string& path) {
    std::vector<nlohmann::json> found;
    for (auto& entry : desktop().server.requests())
        if (entry["path"] == path) found.push_back(entry);
    return found;
}

class WayfernWebView : public ::testing::Test {
protected:
    void SetUp() override {
        desktop();
        desktop().server.setMode("");
        desktop().server.clearLog();
        model = WayfernWebLoginViewModel::instance();
        model->setIsLoggedIn(false);
    }
    std::shared_ptr<WayfernWebLoginViewModel> model;
};

// The app's screen beside the web view: counts the model's requests to hide the web view.
struct HidingScreen : WayfernWebLoginViewModel::Screen {
    void updateNimbrelButton() override {}
    void hideWebView() override { ++hidden; }
    void showLogoutDialogue() override {}
    void connectingFailed(const std::string&) override {}
    int hidden = 0;
    const ListenerSlot<Screen>::Registration registration{
        WayfernWebLoginViewModel::instance()->attach(*this)};
};

// Counts the sign-in page's loads the model asks for.
struct CountingWebView : WayfernWebViewController {
    void showLoginView() override { ++shown; }
    int shown = 0;
};

TEST_F(WayfernWebView, TheRedirectReachesTheViewModelOnceAndIsNeverLoaded) {
    HidingScreen screen;
    WayfernWebViewController controller;
    controller.resize(600, 500);
    controller.show();
    WAIT_ASSERT_WITH_TIMEOUT(model->isLoggedIn(), 30000);
    WAIT_ASSERT_WITH_TIMEOUT(screen.hidden > 0, 10000);
    // Room for a second hide or token request, which a redirect seen twice would make.
    QTest::qWait(300);
    EXPECT_EQ(screen.hidden, 1);
    EXPECT_EQ(requestsTo("/oauth2/token/").size(), 1u);
    EXPECT_NE(controller.webView()->url().scheme(), "intent");
    EXPECT_FALSE(WayfernUserDefaultsManager().getAccessToken().empty());
    // The page was asked for with the template's version replaced by the system's.
    auto authorize = requestsTo("/oauth2/authorize/");
    ASSERT_EQ(authorize.size(), 1u);
    std::string agent = authorize[0]["headers"]["user-agent"];
    std::string expected = WayfernWebViewController::kUserAgentTemplate.toStdString();
    expected.replace(expected.find("13_6"), 4,
                     WayfernWebViewController::systemVersion().toStdString());
    EXPECT_EQ(agent, expected);
    EXPECT_NE(
        agent.find("CPU OS " + WayfernWebViewController::systemVersion().toStdString() + " like"),
        std::string::npos);
    // A second appearance loads nothing again.
    controller.hide();
    controller.show();
    QTest::qWait(300);
    EXPECT_EQ(requestsTo("/oauth2/authorize/").size(), 1u);
    model->logoutFromWayfern();
}

// A run that began signed in signs out before any sign-in view was made: the view made for the
// next sign-in starts without the web session of the account signed out of, or the service would
// sign that account in again where another was meant.
TEST_F(WayfernWebView, ASignOutBeforeTheViewWasMadeLeavesItNoWebSession) {
    WayfernUserDefaultsManager defaults;
    defaults.setRefreshToken("rt-first");
    defaults.setAccessToken("at-first");
    desktop().server.setMode("drop");
    {
        WayfernWebViewController first;
        QWebEngineCookieStore* store = first.webView()->page()->profile()->cookieStore();
        bool kept = false;
        QObject::connect(store, &QWebEngineCookieStore::cookieAdded, &first,
                         [&](const QNetworkCookie& cookie) {
                             kept = kept || cookie.name() == "first-account-session";
                         });
        QNetworkCookie session("first-account-session", "1");
        session.setDomain("127.0.0.1");
        session.setPath("/");
        session.setSecure(true);
        session.setExpirationDate(QDateTime::currentDateTime().addDays(2));
        store->setCookie(session, QUrl(QString::fromStdString(desktop().server.base())));
        WAIT_ASSERT_WITH_TIMEOUT(kept, 10000);
    }
    model->logoutFromWayfern();
    desktop().server.setMode("");
    desktop().server.clearLog();
    HidingScreen screen;
    WayfernWebViewController next;
    next.resize(600, 500);
    next.show();
    for (int i = 0; i < 300 && !model->isLoggedIn(); ++i) QTest::qWait(100);
    EXPECT_TRUE(model->isLoggedIn()) << "the sign-in page signs in";
    auto authorize = requestsTo("/oauth2/authorize/");
    ASSERT_FALSE(authorize.empty());
    for (const auto& request : authorize)
        EXPECT_EQ(request["headers"].value("cookie", std::string()).find("first-account-session"),
                  std::string::npos)
            << request["headers"].dump();
    model->logoutFromWayfern();
}

TEST_F(WayfernWebView, TheModelReloadsThePageOnlyOnceTheViewHasAppeared) {
    desktop().server.setMode("drop");  // the page the view loads when made fails
    {
        CountingWebView controller;
        model->loginToWayfern();  // the page the view loaded when made is the one
        EXPECT_EQ(controller.shown, 0);
        controller.show();
        model->loginToWayfern();
        controller.hide();
        controller.show();
        model->loginToWayfern();
        EXPECT_EQ(controller.shown, 2);
        {
            CountingWebView later;
            later.show();
            model->loginToWayfern();
            EXPECT_EQ(later.shown, 1);
        }
        model->loginToWayfern();
        EXPECT_EQ(controller.shown, 3);
    }
    model->loginToWayfern();  // none attached
    model->closeWebView();
}

TEST_F(WayfernWebView, AnUnreachableServiceShowsTheTwoMessages) {
    desktop().server.setMode("drop");
    WayfernWebViewController controller;
    controller.resize(600, 400);
    controller.show();
    WAIT_ASSERT_WITH_TIMEOUT(controller.messageLabel()->isVisible(), 30000);
    EXPECT_FALSE(controller.webView()->isVisible());
    EXPECT_FALSE(controller.activityIndicator()->isVisible());
    EXPECT_EQ(controller.messageLabel()->text(), "Please check your internet connection.");
    EXPECT_EQ(controller.messageLabel1()->text(), "Cannot access the cloud.");
    std::string shot = desktop().home + "/unreachable.png";
    if (const char* keep = std::getenv("WAYFERNLINK_SCREENSHOT")) shot = keep;
    ASSERT_TRUE(controller.grab().save(QString::fromStdString(shot)));
    // python3-pil reads the picture: dark text on the light background, in the two label rows.
    std::string script = desktop().home + "/check.py";
    std::ofstream(script) << "from PIL import Image\n"
                             "im = Image.open('"
                          << shot
                          << "').convert('L')\n"
                             "w, h = im.size\n"
                             "def dark(y0, y1):\n"
                             "    return sum(1 for x in range(w) for y in range(y0, y1) if "
                             "im.getpixel((x, y)) < 100)\n"
                             "print(w, h, dark(h // 2 - 40, h // 2 - 10), dark(h // 2 + 10, h // 2 "
                             "+ 40), dark(0, 40))\n";
    FILE* pipe =
        ::popen(("/usr/bin/python3 '" + script + "'").c_str(), "r");  // Debian's, with python3-pil
    int w = 0, h = 0, first = 0, second = 0, top = -1;
    ASSERT_EQ(std::fscanf(pipe, "%d %d %d %d %d", &w, &h, &first, &second, &top), 5);
    ::pclose(pipe);
    EXPECT_EQ(w, 600);
    EXPECT_EQ(h, 400);
    EXPECT_GT(first, 30);
    EXPECT_GT(second, 30);
    EXPECT_EQ(top, 0);  // nothing else drawn
    // Asked again: back to loading.
    desktop().server.setMode("");
    controller.showLoginView();
    EXPECT_FALSE(controller.messageLabel()->isVisible());
    EXPECT_FALSE(controller.messageLabel1()->isVisible());
    EXPECT_TRUE(controller.webView()->isVisible());
    EXPECT_TRUE(controller.activityIndicator()->isVisible());
}

TEST_F(WayfernWebView, AnAddressThatCannotLoadShowsTheTwoMessagesAndNoEndlessSpinner) {
    // The account server unset: the sign-in address has no https base.
    struct KeptAddress {
        std::string& address = Endpoints::shared().SIGNIN_URL_STRING;
        const std::string kept = address;
        ~KeptAddress() { address = kept; }
    } unset;
    unset.address = "/oauth2/authorize/?";
    WayfernWebViewController controller;
    controller.resize(600, 400);
    controller.show();
    EXPECT_TRUE(controller.messageLabel()->isVisible());
    EXPECT_TRUE(controller.messageLabel1()->isVisible());
    EXPECT_FALSE(controller.activityIndicator()->isVisible());
    EXPECT_FALSE(controller.webView()->isVisible());
    EXPECT_EQ(controller.messageLabel()->text(), "Please check your internet connection.");
    EXPECT_EQ(controller.messageLabel1()->text(), "Cannot access the cloud.");
    QTest::qWait(300);
    EXPECT_TRUE(requestsTo("/oauth2/authorize/").empty());
}

TEST_F(WayfernWebView, TheLaunchScreenPushesTheSignInView) {
    QStackedWidget navigation;
    auto* launch = new LaunchWayfernViewController;
    navigation.addWidget(launch);
    navigation.show();
    WAIT_ASSERT(launch->pushed() != nullptr);
    EXPECT_EQ(navigation.currentWidget(), launch->pushed());
    LaunchWayfernViewController alone;
    alone.show();
    EXPECT_EQ(alone.pushed(), nullptr);
    QTest::qWait(200);
}

}  // namespace
