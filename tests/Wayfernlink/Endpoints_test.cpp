#include "Wayfernlink/Endpoints.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "Platform/Folders.h"
#include "WayfernFixture.h"
#include "Wayfernlink/Answers.h"

using namespace Wayfernlink;

namespace {

std::string item(const std::string& address, const std::string& name) {
    auto url = Url::parse(address);
    if (!url) return "<no address>";
    for (const auto& i : queryItems(url->query))
        if (i.name == name) return i.value.value_or("<no value>");
    return "<absent>";
}

class WayfernEndpoints : public WayfernTest {
protected:
    void writeFile(const std::string& name, const nlohmann::json& value) {
        std::filesystem::create_directories(folder);
        std::ofstream(folder + "/" + name + ".json") << value.dump();
    }
};

TEST(WayfernSettings, ServerSettingsAreHttpsBaseAddressesOnly) {
    const std::pair<const char*, const char*> cases[] = {
        {"https://127.0.0.1:8443", "https://127.0.0.1:8443"},
        {"https://127.0.0.1:8443/", "https://127.0.0.1:8443"},
        {"HTTPS://127.0.0.1", "HTTPS://127.0.0.1"},
        {"http://127.0.0.1", ""},
        {"ftp://127.0.0.1", ""},
        {"https://", ""},
        {"https://a b", ""},
        {"127.0.0.1:443", ""},
        {"", ""},
    };
    for (auto [value, expected] : cases) {
        ::setenv("WAYFERNLINK_TEST_SETTING", value, 1);
        EXPECT_EQ(serverSetting("WAYFERNLINK_TEST_SETTING"), expected) << value;
    }
    ::unsetenv("WAYFERNLINK_TEST_SETTING");
    ::setenv("XDG_CONFIG_HOME", "/somewhere", 1);
    std::string saved = setting("WAYFERNLINK_CONFIG_DIR");
    ::unsetenv("WAYFERNLINK_CONFIG_DIR");
    EXPECT_EQ(configFolder(), "/somewhere/Wayfernlink");
    // Without an absolute HOME the sign-in is still kept in the user's own folder, not in
    // the folder the app was started from.
    const std::string savedHome = setting("HOME");
    ::unsetenv("XDG_CONFIG_HOME");
    ::setenv("HOME", "relative", 1);
    EXPECT_EQ(configFolder(), Platform::Folders::home() + "/.config/Wayfernlink");
    EXPECT_EQ(configFolder().front(), '/');
    ::setenv("HOME", "/moved/home", 1);
    EXPECT_EQ(configFolder(), "/moved/home/.config/Wayfernlink");
    ::setenv("HOME", savedHome.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", "/somewhere", 1);
    ::setenv("WAYFERNLINK_CONFIG_DIR", saved.c_str(), 1);
    ::setenv("PLENDRA_STAGING_API", "1", 1);
    EXPECT_EQ(requestedNetworkType(), WayfernNetworkType::TESSARO_STAGING);
    ::setenv("PLENDRA_STAGING_API", "no", 1);
    EXPECT_EQ(requestedNetworkType(), WayfernNetworkType::TESSARO_PROD);
    ::unsetenv("PLENDRA_STAGING_API");
}

TEST_F(WayfernEndpoints, AManagerWithoutCredentialsSendsTheDefaultRecord) {
    WayfernManager manager;
    EXPECT_EQ(manager.wayfernCredentials, WayfernlinkCredentials());
    std::string login = manager.getLoginURL();
    EXPECT_EQ(login.rfind(cloud().server.base() + "/oauth2/authorize/?client_id=&", 0), 0u)
        << login;
    EXPECT_EQ(item(login, "redirect_uri"), "intent://tessaro");
    EXPECT_EQ(item(login, "scope"), "profile,files,sso,fyx");
    EXPECT_EQ(item(login, "response_type"), "code");
    EXPECT_NE(item(login, "state"),
              item(manager.getLoginURL(), "state"));  // a new sign-in each time
    std::string logout = manager.getLogoutURL("");
    EXPECT_EQ(logout.rfind(cloud().server.base() + "/oauth2/token/signout/?token=&client_id=", 0),
              0u)
        << logout;
    EXPECT_EQ(logout.substr(logout.size() - 5), "&goto");
    EXPECT_EQ(Endpoints::shared().FILES_LIST_URL,
              cloud().server.base() + "/V2/CFS/Files/?deepField=type.typeName&deepValue=");
    ASSERT_TRUE(Endpoints::shared().GET_USER_PROFILES());
    EXPECT_EQ(Endpoints::shared().GET_USER_PROFILES()->path, "/V2/ProfileLibraries/");
}

TEST_F(WayfernEndpoints, TheSignInAndSignOutAddressesGoToTheApplicationsOpenerOnly) {
    struct Opener : WayfernManager::UrlOpener {
        void openURL(const std::string& url) override { opened.push_back(url); }
        std::vector<std::string> opened;
    } opener;
    auto& opened = opener.opened;
    WayfernManager manager;
    manager.showLoginView();  // no opener: nothing happens
    {
        const auto attached = WayfernManager::attach(opener);
        manager.showLoginView();
        manager.showLogoutView("a token");
    }
    manager.showLoginView();  // the opener has gone
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0].rfind(cloud().server.base() + "/oauth2/authorize/?", 0), 0u) << opened[0];
    EXPECT_EQ(opened[1].rfind(cloud().server.base() + "/oauth2/token/signout/?token=a%20token", 0),
              0u)
        << opened[1];
    EXPECT_TRUE(cloud().server.requests().empty());  // showing sends nothing
}

TEST_F(WayfernEndpoints, CredentialsComeFromTheNamedFileAsTheyStand) {
    writeFile("productionTessaroCredentials", {{"clientId", "p"}, {"scopes", 5}});
    writeFile("custom", {{"clientId", "c"},
                         {"clientSecret", "s"},
                         {"redirectURI", "intent://x"},
                         {"stateCode", "9"},
                         {"redirectionHost", "x"},
                         {"other", "ignored"}});
    writeFile("Info", {{"CFBundleShortVersionString", "2.4.1"}});
    auto manager = WayfernManager::instance();
    EXPECT_EQ(WayfernManager::instance(), manager);
    manager->setWayfernCredentials(WayfernNetworkType::TESSARO_PROD);
    WayfernlinkCredentials expected;
    expected = {"p", "", "", "", "", "", "0.0", "2.4.1"};  // no fallback to the defaults
    EXPECT_EQ(manager->wayfernCredentials, expected);
    EXPECT_EQ(item(manager->getLoginURL(), "scope"), "");

    manager->setCredentialConfigFile("custom");
    for (auto type : {WayfernNetworkType::TESSARO_PROD, WayfernNetworkType::SKELDER_STAGING,
                      WayfernNetworkType::TOLVA_STAGING}) {
        manager->setWayfernCredentials(type);
        EXPECT_EQ(manager->wayfernCredentials.clientId, "c");
        EXPECT_EQ(manager->wayfernCredentials.redirectionHost, "x");
        EXPECT_FALSE(Endpoints::shared().staging());
    }
    manager->setCredentialConfigFile("absent");
    std::filesystem::remove(folder + "/Info.json");
    manager->setWayfernCredentials(WayfernNetworkType::TESSARO_PROD);
    EXPECT_EQ(manager->wayfernCredentials,
              (WayfernlinkCredentials{"", "", "", "", "", "", "0.0", "0.0"}));

    auto other = std::make_shared<WayfernManager>();
    WayfernManager::wayfernManager = other;
    EXPECT_EQ(WayfernManager::instance(), other);
}

TEST_F(WayfernEndpoints, StagingSwitchesEveryEntryForTheRestOfTheProcess) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            writeFile("stagingTessaroCredentials", {{"clientId", "staging"}});
            writeFile("productionTessaroCredentials", {{"clientId", "production"}});
            auto& e = Endpoints::shared();
            bool ok = e.GET_TOKEN_URL()->port == cloud().server.port();
            auto manager = WayfernManager::instance();
            manager->setWayfernCredentials(WayfernNetworkType::TESSARO_STAGING);
            ok = ok && manager->wayfernCredentials.clientId == "staging";
            ok = ok && e.FILES_URL == "https://127.0.0.1:10/V2/CFS/Files/" &&
                 e.SIGNIN_URL_STRING == "https://127.0.0.1:9/oauth2/authorize/?" &&
                 e.GET_TOKEN_URL()->text == "https://127.0.0.1:9/oauth2/token/" &&
                 e.TOKEN_VALIDITY_URL()->port == 9 &&
                 e.GET_TOKEN_FROM_REFRESH_TOKEN_URL()->port == 9 &&
                 e.GET_USER_PROFILES()->port == 10;
            // Production afterwards keeps staging and reads the staging file again.
            manager->setWayfernCredentials(WayfernNetworkType::TESSARO_PROD);
            ok = ok && manager->wayfernCredentials.clientId == "staging" && e.staging() &&
                 WayfernManager().getLoginURL().rfind("https://127.0.0.1:9/", 0) == 0;
            std::filesystem::remove_all(std::filesystem::path(folder).parent_path());
            std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
