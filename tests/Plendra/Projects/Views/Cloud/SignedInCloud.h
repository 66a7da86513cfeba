/*
 * Signs in through the real login exchange before each test, then stores the resulting tokens
 * where the code under test reads them. Helpers read the token back from that store on each call,
 * so a test that replaces it changes what they send.
 */
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "../../../../Wayfernlink/WayfernFixture.h"
#include "Wayfernlink/WayfernManager.h"
#include "Wayfernlink/WayfernUserDefaultsManager.h"

// Signed in to the tests' cloud service on 127.0.0.1 as user "u-1", the tokens stored as the
// app keeps them.
class SignedInCloud : public WayfernTest {
protected:
    void SetUp() override {
        WayfernTest::SetUp();
        auto manager = signedUpManager();
        std::string access, refresh;
        bool done = false;
        manager->getAccessTokenAfterLogin(
            signInAnswer(manager->getLoginURL()),
            [&](bool, const std::string& at, const std::string& rt, auto&) {
                access = at;
                refresh = rt;
                done = true;
            });
        // The callback writes to locals by reference, so the answer must arrive before they are
        // used or go out of scope.
        ASSERT_TRUE(run([&] { return done; }));
        Wayfernlink::WayfernUserDefaultsManager defaults;
        defaults.setRefreshToken(refresh);
        defaults.setAccessToken(access);
        defaults.setUserId("u-1");
        ASSERT_EQ(defaults.getAccessToken(), access);
        // Cleared last, so request counts in a test leave out the sign-in's own calls.
        cloud().server.clearLog();
    }
    std::string accessToken() const {
        return Wayfernlink::WayfernUserDefaultsManager().getAccessToken();
    }
    // Deletes every project file of the account, whatever other tests left in it.
    bool clearAccount() {
        auto* files = Wayfernlink::WayfernManager::instance().get();
        // Starts as null, which is not an array, so an empty listing still counts as an answer;
        // zero deletions then match its size at once.
        nlohmann::json left;
        files->getListOfFiles(accessToken(), "tessaro_project",
                              [&](bool, const nlohmann::json& list) { left = list; });
        if (!run([&] { return left.is_array(); })) return false;
        size_t cleared = 0;
        for (const auto& record : left)
            files->deleteFile(accessToken(), record.value("uid", ""), true,
                              [&](bool) { ++cleared; });
        return run([&] { return cleared == left.size(); });
    }
};
