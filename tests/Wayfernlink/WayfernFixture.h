#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "../support/CloudServer/CloudServer.h"
#include "Wayfernlink/WayfernManager.h"
#include "Wayfernlink/WayfernWebLoginViewModel.h"

// One cloud server per test program, started before anything reads the server
// settings (they are read once per process).
struct Cloud {
    CloudTest::TestCertificates certificates;
    // A server of another origin, to which the API server can redirect.
    CloudTest::CloudServer other{certificates.cert, certificates.key};
    CloudTest::CloudServer server{certificates.cert, certificates.key, other.base()};
    Cloud() {
        ::setenv("WAYFERNLINK_ACCOUNT_SERVER", server.base().c_str(), 1);
        ::setenv("WAYFERNLINK_API_SERVER", server.base().c_str(), 1);
        ::setenv("WAYFERNLINK_STAGING_ACCOUNT_SERVER", "https://127.0.0.1:9/", 1);
        ::setenv("WAYFERNLINK_STAGING_API_SERVER", "https://127.0.0.1:10", 1);
        ::setenv("WAYFERNLINK_CA_FILE", certificates.ca.c_str(), 1);
    }
};

inline Cloud& cloud() {
    static Cloud shared;
    return shared;
}

// A fresh config folder and shared manager, and a signed-out view model, for each test.
class WayfernTest : public ::testing::Test {
protected:
    void SetUp() override {
        cloud().server.setMode("");
        cloud().server.clearLog();
        cloud().other.clearLog();
        CloudTest::MainLoop::shared();
        folder = CloudTest::tempFolder("config") + "/Wayfernlink";
        ::setenv("WAYFERNLINK_CONFIG_DIR", folder.c_str(), 1);
        Wayfernlink::WayfernManager::wayfernManager = nullptr;
        Wayfernlink::WayfernWebLoginViewModel::instance()->setIsLoggedIn(false);
    }
    void TearDown() override {
        // Let answers still under way arrive before the next test.
        CloudTest::MainLoop::shared().runFor(0.05);
        std::filesystem::remove_all(std::filesystem::path(folder).parent_path());
    }
    bool run(const std::function<bool()>& until, double seconds = 10) {
        return CloudTest::MainLoop::shared().runUntil(until, seconds);
    }
    // The manager with a credentials file of the test's own values.
    std::shared_ptr<Wayfernlink::WayfernManager> signedUpManager(
        const std::string& redirect = "intent://tessaro") {
        std::filesystem::create_directories(folder);
        std::ofstream(folder + "/productionTessaroCredentials.json") << nlohmann::json{
            {"clientId", "client-" + std::string(8, '7')},
            {"clientSecret", "secret&=+ value"},
            {"redirectURI", redirect},
            {"stateCode", "123"},
            {"scopes", "profile,files,sso,fyx"},
            {"redirectionHost", "tessaro"}}.dump();
        auto manager = Wayfernlink::WayfernManager::instance();
        manager->setWayfernCredentials(Wayfernlink::WayfernNetworkType::TESSARO_PROD);
        return manager;
    }
    // What the sign-in page redirects to, fetched from the server's authorize endpoint.
    std::string signInAnswer(const std::string& loginUrl) {
        auto url = Wayfernlink::Url::parse(loginUrl);
        if (!url) return {};
        std::string script =
            "import http.client,ssl\n"
            "c=http.client.HTTPSConnection('127.0.0.1'," +
            std::to_string(url->port) + ",context=ssl.create_default_context(cafile='" +
            cloud().certificates.ca +
            "'))\n"
            "c.request('GET','" +
            url->path + "?" + url->query +
            "')\n"
            "print(c.getresponse().getheader('Location'))\n";
        std::string file = folder + "/../fetch.py";
        std::ofstream(file) << script;
        FILE* pipe = ::popen(("python3 '" + file + "'").c_str(), "r");
        std::string out;
        char buffer[4096];
        while (pipe && std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
        if (pipe) ::pclose(pipe);
        while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
        return out;
    }

    std::string folder;
};
