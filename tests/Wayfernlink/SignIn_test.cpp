#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "../support/FullDisk.h"
#include "../support/ProcessResources.h"
#include "WayfernFixture.h"
#include "Wayfernlink/Answers.h"
#include "Wayfernlink/Keychain.h"
#include "Wayfernlink/WayfernUserDefaultsManager.h"

using namespace Wayfernlink;
using nlohmann::json;

namespace {

std::vector<json> requestsTo(const std::string& path) {
    std::vector<json> found;
    for (auto& entry : cloud().server.requests())
        if (entry["path"] == path) found.push_back(entry);
    return found;
}

std::string first(const json& parsed, const char* name) {
    return parsed.contains(name) ? parsed[name][0].get<std::string>() : std::string("<absent>");
}

// What the model tells the screen and the web view, in order, into one list.
struct ScreenNotices : WayfernWebLoginViewModel::Screen {
    explicit ScreenNotices(std::vector<std::string>& calls,
                           WayfernWebLoginViewModel& model = *WayfernWebLoginViewModel::instance())
        : calls(calls), model(model), registration(model.attach(*this)) {}
    void updateNimbrelButton() override {
        calls.push_back(model.isLoggedIn() ? "button:in" : "button:out");
    }
    void hideWebView() override { calls.push_back("hide"); }
    void showLogoutDialogue() override { calls.push_back("dialogue"); }
    void connectingFailed(const std::string& reason) override {
        calls.push_back(reason.empty() ? "failed" : "failed: " + reason);
    }
    std::vector<std::string>& calls;
    WayfernWebLoginViewModel& model;
    const ListenerSlot<Screen>::Registration registration;
};

struct WebViewNotices : WayfernWebLoginViewModel::WebView {
    explicit WebViewNotices(std::vector<std::string>& calls,
                            WayfernWebLoginViewModel& model = *WayfernWebLoginViewModel::instance())
        : calls(calls), registration(model.attach(*this)) {}
    void showLoginView() override { calls.push_back("login"); }
    void closeWebView() override { calls.push_back("close"); }
    void clearWebSession() override { calls.push_back("clear"); }
    std::vector<std::string>& calls;
    const ListenerSlot<WebView>::Registration registration;
};

struct Notices {
    std::vector<std::string> calls;
    ScreenNotices screen{calls};
    WebViewNotices webView{calls};
};

class WayfernSignIn : public WayfernTest {
protected:
    // Signs in through the view model as the web view would, and returns what it told.
    std::vector<std::string> signIn() {
        auto model = WayfernWebLoginViewModel::instance();
        Notices told;
        std::string answer = signInAnswer(signedUpManager()->getLoginURL());
        model->askTokenAfterLoginView(answer);
        run([&] { return !told.calls.empty() && told.calls.back() != "hide"; });
        run([] { return false; }, 0.2);  // nothing more arrives
        return told.calls;
    }
    WayfernUserDefaultsManager defaults;
};

TEST(WayfernSignInListeners, TheScreenAndTheWebViewAreEachToldAndTheLastScreenAttachedAnswers) {
    WayfernWebLoginViewModel model;
    std::vector<std::string> list, preview, web;
    {
        ScreenNotices listScreen(list, model);
        WebViewNotices webView(web, model);
        model.loginToWayfern();
        model.closeWebView();
        {
            ScreenNotices previewScreen(preview, model);
            model.setIsLoggedIn(true);
        }
        model.setIsLoggedIn(false);
    }
    EXPECT_EQ(web, (std::vector<std::string>{"login", "close"}));
    EXPECT_EQ(preview, (std::vector<std::string>{"button:in"}));
    EXPECT_EQ(list, (std::vector<std::string>{"button:out"}));
    // None attached: nobody is told.
    model.setIsLoggedIn(true);
    model.loginToWayfern();
    model.closeWebView();
    EXPECT_EQ(list.size() + preview.size() + web.size(), 4u);
}

TEST_F(WayfernSignIn, CodeExchangeSendsTheFormWithAPkceVerifierTheServerChecks) {
    auto manager = signedUpManager();
    std::string login = manager->getLoginURL();
    std::string answer = signInAnswer(login);
    ASSERT_EQ(answer.rfind("intent://tessaro?code=", 0), 0u) << answer;

    auto authorize = requestsTo("/oauth2/authorize/").at(0)["query"];
    EXPECT_EQ(first(authorize, "client_id"), "client-77777777");
    EXPECT_EQ(first(authorize, "redirect_uri"), "intent://tessaro");
    EXPECT_EQ(first(authorize, "response_type"), "code");
    EXPECT_EQ(first(authorize, "scope"), "profile,files,sso,fyx");
    EXPECT_EQ(first(authorize, "code_challenge_method"), "S256");
    std::string state = first(authorize, "state");
    EXPECT_EQ(state.size(), 32u);
    EXPECT_NE(state, "123");  // never the configured one

    bool done = false, success = false;
    std::string at, rt;
    ASSERT_TRUE(manager->getAccessTokenAfterLogin(
        answer, [&](bool ok, const std::string& a, const std::string& r, const std::string&) {
            done = true, success = ok, at = a, rt = r;
        }));
    ASSERT_TRUE(run([&] { return done; }));
    EXPECT_TRUE(success);  // the server compared the verifier's SHA-256 with the challenge
    EXPECT_FALSE(at.empty());
    EXPECT_FALSE(rt.empty());
    auto token = requestsTo("/oauth2/token/").at(0);
    json form = token["form"];
    EXPECT_EQ(first(form, "code"), answer.substr(answer.find("code=") + 5,
                                                 answer.find("&state") - answer.find("code=") - 5));
    EXPECT_EQ(first(form, "client_id"), "client-77777777");
    EXPECT_EQ(first(form, "grant_type"), "authorization_code");
    EXPECT_EQ(first(form, "redirect_uri"), "intent://tessaro");
    EXPECT_EQ(first(form, "client_secret"), "secret&=+ value");
    EXPECT_EQ(token["headers"]["client_secret"], "0.0");

    // The state is used up: the same answer again sends nothing.
    EXPECT_FALSE(manager->getAccessTokenAfterLogin(
        answer, [&](bool, auto&, auto&, auto&) { ADD_FAILURE(); }));
    run([] { return false; }, 0.2);
    EXPECT_EQ(requestsTo("/oauth2/token/").size(), 1u);
}

TEST_F(WayfernSignIn, AnswerAddressesThatAreNotThisSignInsSendNothing) {
    auto manager = signedUpManager();
    EXPECT_FALSE(manager->getAccessTokenAfterLogin("intent://tessaro?code=c&state=",
                                                   nullptr));  // none started
    std::string answer = signInAnswer(manager->getLoginURL());
    std::string state = answer.substr(answer.find("state=") + 6);
    for (std::string bad : std::vector<std::string>{
             "intent://tessaro?code=c&state=" + state + "0", "intent://tessaro?code=c",
             "intent://other?code=c&state=" + state, "intent://tessaro/x?code=c&state=" + state,
             "https://tessaro?code=c&state=" + state, "intent://tessaro?state=" + state})
        EXPECT_FALSE(manager->getAccessTokenAfterLogin(bad, [](bool, auto&, auto&, auto&) {
            ADD_FAILURE();
        })) << bad;
    run([] { return false; }, 0.2);
    EXPECT_TRUE(requestsTo("/oauth2/token/").empty());

    // Through the view model a rejected address hides the web view and tells of the failure.
    Notices told;
    WayfernWebLoginViewModel::instance()->askTokenAfterLoginView(
        "intent://tessaro?code=c&state=wrong");
    EXPECT_EQ(told.calls, (std::vector<std::string>{"hide", "failed"}));
}

TEST_F(WayfernSignIn, SignInStoresTokensAndTheUsersRecord) {
    EXPECT_EQ(signIn(), (std::vector<std::string>{"hide", "button:in"}));
    EXPECT_TRUE(WayfernWebLoginViewModel::instance()->isLoggedIn());
    EXPECT_FALSE(defaults.getAccessToken().empty());
    EXPECT_FALSE(defaults.getRefreshToken().empty());
    EXPECT_EQ(defaults.getFirstName(), "Ada");
    EXPECT_EQ(defaults.getLastName(), "Lovelace");
    EXPECT_EQ(defaults.getMail(), "ada@example.invalid");
    auto introspect = requestsTo("/oauth2/token/introspect/").at(0)["form"];
    EXPECT_EQ(first(introspect, "token"), defaults.getAccessToken());
    EXPECT_EQ(first(introspect, "token_type"), "access_token");
    EXPECT_EQ(first(introspect, "client_secret"), "secret&=+ value");
}

TEST_F(WayfernSignIn, AnExchangeTheServerRefusesIsAFailure) {
    signedUpManager();
    cloud().server.setMode("401");
    auto calls = signIn();
    EXPECT_EQ(calls, (std::vector<std::string>{"hide", "failed"}));
    EXPECT_TRUE(defaults.getRefreshToken().empty());
    EXPECT_FALSE(WayfernWebLoginViewModel::instance()->isLoggedIn());
}

TEST_F(WayfernSignIn, TokensTheKeychainCannotKeepEndTheSignInWithItsReason) {
    const std::string keptNot = "failed: The cloud sign-in could not be kept on this computer: ";
    struct Case {
        const char* name;
        const char* keychain;  // the file's text before the sign-in; none: a full disk
        std::string reason;
        const char* kept;  // what of the file is never written over
    };
    const std::string file = "the keychain file " + folder + "/keychain.json";
    const std::vector<Case> cases = {
        {"not a keychain", "{\"items\":7}", file + " is damaged, and is not written over.",
         "{\"items\":7}"},
        {"a damaged access token",
         R"({"items":[{"service":"Verbane","account":"TS","accessGroup":"","data":"%%%"}]})",
         "a token in " + file + " is damaged, and is not written over.", "%%%"},
        {"a full disk", nullptr, "", nullptr},
    };
    const std::string home = folder;
    for (const auto& c : cases) {
        FullDisk disk;
        if (!c.keychain) {
            if (!disk.mounted()) {
                std::printf("no full-disk case: %s\n", disk.reason().c_str());
                continue;
            }
            folder = disk.path() + "/Wayfernlink";
            ::setenv("WAYFERNLINK_CONFIG_DIR", folder.c_str(), 1);
        }
        auto manager = signedUpManager();
        std::string answer = signInAnswer(manager->getLoginURL());
        if (c.keychain)
            std::ofstream(folder + "/keychain.json") << c.keychain;
        else
            disk.fill();
        ::chmod((folder + "/keychain.json").c_str(), 0600);
        WayfernWebLoginViewModel::instance()->setIsLoggedIn(false);
        Notices told;
        WayfernWebLoginViewModel::instance()->askTokenAfterLoginView(answer);
        run([&] { return !told.calls.empty() && told.calls.back() != "hide"; });
        std::string reason =
            c.keychain ? c.reason
                       : "the keychain file " + folder +
                             "/keychain.json could not be written (its folder may be read-only, "
                             "or the disk full).";
        EXPECT_EQ(told.calls, (std::vector<std::string>{"hide", keptNot + reason})) << c.name;
        EXPECT_FALSE(WayfernWebLoginViewModel::instance()->isLoggedIn()) << c.name;
        EXPECT_TRUE(requestsTo("/oauth2/token/introspect/").empty()) << c.name;
        if (c.kept) {
            std::ifstream file(folder + "/keychain.json");
            std::string text(std::istreambuf_iterator<char>(file), {});
            EXPECT_NE(text.find(c.kept), std::string::npos) << c.name << ": " << text;
        }
        folder = home;
        ::setenv("WAYFERNLINK_CONFIG_DIR", folder.c_str(), 1);
        cloud().server.clearLog();
    }
}

// A defaults file that is a link, or one that cannot be read, is never written: the sign-in
// holds, and the window is told why the account's name and e-mail are not kept.
TEST_F(WayfernSignIn, ProfileValuesTheDefaultsFileCannotKeepAreTold) {
    const std::string file = folder + "/defaults.json";
    const std::string told =
        "failed: You are signed in, but your name and e-mail address are not kept on this "
        "computer: the settings file " +
        file;
    struct Case {
        const char* name;
        bool link;
        std::string reason;
    };
    const Case cases[] = {
        {"a link", true, " is not yours or is a link, so it is not used."},
        {"not a settings file", false, " cannot be read, and is not written over."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::create_directories(folder);
        std::filesystem::remove(file);
        const std::string elsewhere = folder + "/../elsewhere.json";
        std::ofstream(elsewhere) << "{\"mine\":1}";
        if (c.link)
            std::filesystem::create_symlink(elsewhere, file);
        else
            std::ofstream(file) << "[1,2";
        EXPECT_EQ(signIn(), (std::vector<std::string>{"hide", told + c.reason, "button:in"}));
        EXPECT_TRUE(WayfernWebLoginViewModel::instance()->isLoggedIn());
        EXPECT_EQ(WayfernUserDefaultsManager::notKeptReason() + ".",
                  "the settings file " + file + c.reason);
        std::ifstream kept(c.link ? elsewhere : file);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}),
                  c.link ? "{\"mine\":1}" : "[1,2");
        EXPECT_EQ(std::filesystem::is_symlink(file), c.link);
        WayfernWebLoginViewModel::instance()->setIsLoggedIn(false);
        std::filesystem::remove(file);
        std::filesystem::remove(elsewhere);
    }
    // A file that can be kept is not told of.
    EXPECT_EQ(signIn(), (std::vector<std::string>{"hide", "button:in"}));
    EXPECT_EQ(WayfernUserDefaultsManager::notKeptReason(), "");
}

// Values a full disk could not write are told as not kept, as those of an unreadable file are,
// until a write goes through again.
TEST_F(WayfernSignIn, ProfileValuesAFullDiskCannotWriteAreTold) {
    FullDisk disk;
    SKIP_WITHOUT_FULL_DISK(disk);
    const std::string home = folder;
    folder = disk.path() + "/Wayfernlink";
    ::setenv("WAYFERNLINK_CONFIG_DIR", folder.c_str(), 1);
    std::filesystem::create_directories(folder);
    disk.fill();
    defaults.setMail("ada@example.invalid");
    EXPECT_FALSE(WayfernUserDefaultsManager::hasText(defaults.userDefaultAPIMail));
    EXPECT_EQ(WayfernUserDefaultsManager::notKeptReason(),
              "the settings file " + folder +
                  "/defaults.json could not be written (its folder may be read-only, or the "
                  "disk full)");
    disk.release();
    defaults.setMail("ada@example.invalid");
    EXPECT_EQ(defaults.getMail(), "ada@example.invalid");
    EXPECT_EQ(WayfernUserDefaultsManager::notKeptReason(), "");
    folder = home;
    ::setenv("WAYFERNLINK_CONFIG_DIR", folder.c_str(), 1);
}

TEST_F(WayfernSignIn, AnExpiredTokenIsRefreshedOnce) {
    signIn();
    std::string oldAccess = defaults.getAccessToken(), oldRefresh = defaults.getRefreshToken();
    cloud().server.setMode("expire");
    cloud().server.clearLog();
    auto model = WayfernWebLoginViewModel::instance();
    Notices told;
    model->checkIfTokenIsValid();
    ASSERT_TRUE(run([&] { return !told.calls.empty(); }));
    run([] { return false; }, 0.3);
    EXPECT_EQ(told.calls, (std::vector<std::string>{"button:in"}));
    EXPECT_EQ(requestsTo("/oauth2/token/refresh/").size(), 1u);
    EXPECT_EQ(first(requestsTo("/oauth2/token/refresh/")[0]["form"], "refresh_token"), oldRefresh);
    EXPECT_EQ(first(requestsTo("/oauth2/token/refresh/")[0]["form"], "grant_type"),
              "authorization_code");
    EXPECT_TRUE(model->isLoggedIn());
    EXPECT_NE(defaults.getAccessToken(), oldAccess);
    EXPECT_NE(defaults.getRefreshToken(), oldRefresh);
}

// A check that holds the token active but names no user tells nothing of the account: the
// account signed in stays, its values kept, and the check goes on as for any other failure.
TEST_F(WayfernSignIn, ACheckNamingNoUserKeepsTheAccount) {
    signIn();
    auto userId = [this] {
        std::string id;
        WayfernUserDefaultsManager::hasText(defaults.userDefaultAPIUserId, &id);
        return id;
    };
    ASSERT_EQ(userId(), "u-1");
    cloud().server.setMode("no-user");
    auto model = WayfernWebLoginViewModel::instance();
    Notices told;
    model->checkIfTokenIsValid();
    ASSERT_TRUE(run([&] { return !told.calls.empty(); }));
    run([] { return false; }, 0.3);
    EXPECT_EQ(userId(), "u-1");
    EXPECT_EQ(defaults.getFirstName(), "Ada");
    EXPECT_EQ(defaults.getMail(), "ada@example.invalid");
    EXPECT_EQ(requestsTo("/oauth2/token/refresh/").size(), 1u);
    EXPECT_TRUE(model->isLoggedIn());
}

TEST_F(WayfernSignIn, RefreshOutcomes) {
    // A refresh answer without a refresh token keeps the stored one.
    signIn();
    std::string refresh = defaults.getRefreshToken(), access = defaults.getAccessToken();
    cloud().server.setMode("at-only");
    auto model = WayfernWebLoginViewModel::instance();
    Notices told;
    auto& calls = told.calls;
    model->askAccessTokenWithRefreshToken();
    ASSERT_TRUE(run([&] { return !calls.empty(); }));
    EXPECT_EQ(calls, (std::vector<std::string>{"button:in"}));
    EXPECT_EQ(defaults.getRefreshToken(), refresh);
    EXPECT_NE(defaults.getAccessToken(), access);

    // Offline, a server error, a server too slow to answer: the tokens stay and the user
    // stays signed in, asked to sign in again. No request outlasts its limit.
    ::setenv("WAYFERNLINK_REQUEST_SECONDS", "2", 1);
    for (const char* mode : {"drop", "503", "trickle"}) {
        calls.clear();
        cloud().server.setMode(mode);
        const auto start = std::chrono::steady_clock::now();
        model->askAccessTokenWithRefreshToken();
        ASSERT_TRUE(run([&] { return calls.size() == 3; })) << mode;
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << mode;
        EXPECT_EQ(calls, (std::vector<std::string>{"button:in", "login", "failed"})) << mode;
        EXPECT_TRUE(model->isLoggedIn()) << mode;
        EXPECT_EQ(defaults.getRefreshToken(), refresh) << mode;
        EXPECT_FALSE(defaults.getAccessToken().empty()) << mode;
    }
    ::unsetenv("WAYFERNLINK_REQUEST_SECONDS");

    // Refused (the server used that refresh token up above): signed out, tokens, names and the
    // web session gone.
    calls.clear();
    cloud().server.setMode("");
    model->askAccessTokenWithRefreshToken();
    ASSERT_TRUE(run([&] { return calls.size() == 4; }));
    EXPECT_EQ(calls, (std::vector<std::string>{"clear", "button:out", "login", "failed"}));
    EXPECT_FALSE(model->isLoggedIn());
    EXPECT_EQ(defaults.getRefreshToken(), "");
    EXPECT_EQ(defaults.getAccessToken(), "");
    EXPECT_EQ(defaults.getFirstName(), "");
}

TEST_F(WayfernSignIn, SignOutSendsTheTokenWithTheSignedInCredentialsAndClearsTheAccount) {
    signIn();
    std::string access = defaults.getAccessToken();
    cloud().server.clearLog();
    auto model = WayfernWebLoginViewModel::instance();
    Notices told;
    model->logoutFromWayfern();
    EXPECT_EQ(told.calls, (std::vector<std::string>{"clear", "button:out", "dialogue"}));
    ASSERT_TRUE(run([&] { return !requestsTo("/oauth2/token/signout/").empty(); }));
    auto signout = requestsTo("/oauth2/token/signout/")[0];
    EXPECT_EQ(signout["method"], "GET");
    EXPECT_EQ(first(signout["query"], "token"), access);
    EXPECT_EQ(first(signout["query"], "client_id"), "client-77777777");  // the shared manager's
    EXPECT_EQ(first(signout["query"], "goto"), "");
    std::string raw = signout["rawQuery"];
    EXPECT_EQ(raw.substr(raw.size() - 5), "&goto");
    EXPECT_EQ(defaults.getAccessToken(), "");
    EXPECT_EQ(defaults.getRefreshToken(), "");
    EXPECT_EQ(defaults.getFirstName(), "");
    EXPECT_EQ(defaults.getMail(), "ada@example.invalid");  // kept until the next check
    EXPECT_FALSE(model->isLoggedIn());
}

// Signing in and out again and again leaves no connection, file or thread behind once a
// first round has made what the client keeps.
TEST_F(WayfernSignIn, SigningInAndOutAgainAndAgainGivesBackItsConnectionsAndThreads) {
    auto model = WayfernWebLoginViewModel::instance();
    ProcessResources level;
    for (int round = 0; round < 12; ++round) {
        ASSERT_EQ(signIn(), (std::vector<std::string>{"hide", "button:in"})) << round;
        cloud().server.clearLog();
        model->logoutFromWayfern();
        ASSERT_TRUE(run([&] { return !requestsTo("/oauth2/token/signout/").empty(); }));
        run([] { return false; }, 0.1);
        if (round == 1) level = ProcessResources::now();
        if (round <= 1) continue;
        const std::string grown =
            ProcessResources::grownAfterSettling(level, [&] { run([] { return false; }, 0.05); });
        EXPECT_EQ(grown, "") << "round " << round;
    }
}

// The two asks whose answers come back to the model, with the path each sends to.
struct Ask {
    const char* path;
    void (WayfernWebLoginViewModel::*ask)();
};
const Ask kAsks[] = {
    {"/oauth2/token/refresh/", &WayfernWebLoginViewModel::askAccessTokenWithRefreshToken},
    {"/oauth2/token/introspect/", &WayfernWebLoginViewModel::checkIfTokenIsValid}};

// Waits until the late answer to `path` has left the server and a completion has run on the
// main queue since (at most a few seconds: one dropped on the way runs nothing).
void answerArrives(const std::string& path) {
    auto& loop = CloudTest::MainLoop::shared();
    ASSERT_TRUE(loop.runUntil([&] { return cloud().server.answered(path); })) << path;
    const std::uint64_t ran = loop.ran();
    loop.runUntil([&] { return loop.ran() > ran; }, 3);
}

TEST_F(WayfernSignIn, AnAnswerThatArrivesAfterTheSignOutLeavesTheUserSignedOut) {
    auto model = WayfernWebLoginViewModel::instance();
    for (const auto& c : kAsks) {
        cloud().server.setMode("");
        signIn();
        cloud().server.clearLog();
        cloud().server.setMode("late");
        Notices told;
        ((*model).*c.ask)();
        model->logoutFromWayfern();
        ASSERT_TRUE(run([&] { return !requestsTo(c.path).empty(); })) << c.path;
        answerArrives(c.path);
        EXPECT_EQ(told.calls, (std::vector<std::string>{"clear", "button:out", "dialogue"}))
            << c.path;
        EXPECT_FALSE(model->isLoggedIn()) << c.path;
        EXPECT_EQ(defaults.getRefreshToken(), "") << c.path;
        EXPECT_EQ(defaults.getAccessToken(), "") << c.path;
        EXPECT_EQ(defaults.getFirstName(), "") << c.path;
    }
}

TEST_F(WayfernSignIn, AModelOfItsOwnGoneBeforeItsAnswerIsNotReached) {
    signIn();
    cloud().server.setMode("late");
    for (const auto& c : kAsks) {
        cloud().server.clearLog();
        auto model = std::make_shared<WayfernWebLoginViewModel>();
        std::vector<std::string> calls;
        {
            ScreenNotices screen(calls, *model);
            ((*model).*c.ask)();
        }
        model.reset();
        ASSERT_TRUE(run([&] { return !requestsTo(c.path).empty(); })) << c.path;
        answerArrives(c.path);
        EXPECT_TRUE(calls.empty()) << c.path;
    }
    // The shared model's sign-in stays as it was.
    EXPECT_FALSE(defaults.getRefreshToken().empty());
}

TEST_F(WayfernSignIn, CheckWithoutTokensAsksNothing) {
    auto model = WayfernWebLoginViewModel::instance();
    Notices told;
    // An access token without a refresh token is hidden by its gate.
    KeychainPasswordItem(KeychainConfiguration::serviceName, "TS",
                         KeychainConfiguration::accessGroup)
        .savePassword("stale");
    model->checkIfTokenIsValid();
    run([] { return false; }, 0.2);
    EXPECT_TRUE(told.calls.empty());
    EXPECT_TRUE(cloud().server.requests().empty());
    // Sign-out clears that stale access token past its gate, and the web session.
    model->logoutFromWayfern();
    EXPECT_EQ(told.calls.at(0), "clear");
    EXPECT_EQ(KeychainPasswordItem(KeychainConfiguration::serviceName, "TS",
                                   KeychainConfiguration::accessGroup)
                  .readPassword(),
              "");
}

TEST_F(WayfernSignIn, NoTokenReachesStandardOutputOrError) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    signIn();
    cloud().server.setMode("expire");
    auto model = WayfernWebLoginViewModel::instance();
    Notices told;
    model->checkIfTokenIsValid();
    run([&] { return !told.calls.empty(); });
    cloud().server.setMode("");
    model->logoutFromWayfern();
    run([] { return !requestsTo("/oauth2/token/signout/").empty(); });
    std::string out =
        testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
    EXPECT_NE(out.find("✅ - login - Successful"), std::string::npos);
    std::vector<std::string> secrets = {"secret&=+ value"};
    for (auto& entry : cloud().server.requests()) {
        for (const char* field : {"code", "refresh_token", "token", "code_verifier"})
            if (entry.contains("form") && entry["form"].contains(field))
                secrets.push_back(first(entry["form"], field));
        if (entry["query"].contains("token")) secrets.push_back(first(entry["query"], "token"));
    }
    EXPECT_GT(secrets.size(), 4u);
    for (const auto& secret : secrets)
        if (!secret.empty()) {
            EXPECT_EQ(out.find(secret), std::string::npos) << "printed a secret";
        }
}

}  // namespace
