#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "Platform/DispatchQueue.h"
#include "Platform/ExitGate.h"
#include "WayfernFixture.h"
#include "Wayfernlink/Answers.h"
#include "support/ChildTest.h"
#include "support/RefusedThreads.h"

using namespace Wayfernlink;
using nlohmann::json;

namespace {

std::string first(const json& query) {
    return query.contains("deepValue") ? query["deepValue"][0].get<std::string>() : std::string();
}

// Each call's outcome, reduced to what the tests compare.
struct Outcome {
    bool done = false, ok = false;
    std::string a, b;
    json value;
};

class WayfernFiles : public WayfernTest {
protected:
    void SetUp() override {
        WayfernTest::SetUp();
        manager = signedUpManager();
        // A token the server knows: a sign-in's code exchange.
        std::string answer = signInAnswer(manager->getLoginURL());
        bool done = false;
        manager->getAccessTokenAfterLogin(answer, [&](bool, const std::string& at, auto&, auto&) {
            token = at;
            done = true;
        });
        ASSERT_TRUE(run([&] { return done; }));
        ASSERT_FALSE(token.empty());
        cloud().server.clearLog();
    }
    Outcome upload(const std::string& name, const std::string& data) {
        Outcome o;
        manager->uploadFile(token, name, "tessaro_project", data,
                            [&](bool ok, auto& uid, auto& date) {
                                o = {true, ok, uid, date, {}};
                            });
        run([&] { return o.done; });
        return o;
    }
    Outcome list(const std::string& type = "tessaro_project") {
        Outcome o;
        manager->getListOfFiles(token, type, [&](bool ok, const json& l) {
            o = {true, ok, "", "", l};
        });
        run([&] { return o.done; });
        return o;
    }
    Outcome load(const std::string& url) {
        Outcome o;
        manager->loadFile(token, url, [&](bool ok, auto& data) { o = {true, ok, data, "", {}}; });
        run([&] { return o.done; });
        return o;
    }
    Outcome update(const std::string& uid, const std::string& name,
                   std::optional<std::string> data) {
        Outcome o;
        manager->updateFile(token, uid, name, data, "tessaro_project", [&](bool ok, auto& date) {
            o = {true, ok, date, "", {}};
        });
        run([&] { return o.done; });
        return o;
    }
    Outcome remove(const std::string& uid, bool permanently) {
        Outcome o;
        manager->deleteFile(token, uid, permanently, [&](bool ok) { o = {true, ok, "", "", {}}; });
        run([&] { return o.done; });
        return o;
    }
    Outcome info(const std::string& uid) {
        Outcome o;
        manager->getInfoFile(token, uid, [&](bool ok, const json& r) {
            o = {true, ok, "", "", r};
        });
        run([&] { return o.done; });
        return o;
    }
    json lastRequest() const { return cloud().server.requests().back(); }

    std::shared_ptr<WayfernManager> manager;
    std::string token;
};

TEST_F(WayfernFiles, UploadListLoadUpdateInfoDeleteRound) {
    const std::string content =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><PROJECT NAME=\"Scène\"/>";
    auto created = upload("Scène ✓", content);
    ASSERT_TRUE(created.ok);
    EXPECT_FALSE(created.a.empty());
    EXPECT_EQ(created.b, "2026-12-27 08:00:00 +0000");
    json body = lastRequest()["json"];
    EXPECT_EQ(body["encoding"], "base64");
    EXPECT_EQ(body["data"], base64(content));  // the server decoded it with python's strict base64
    EXPECT_EQ(lastRequest()["headers"]["authorization"], "Bearer " + token);
    EXPECT_EQ(lastRequest()["headers"]["client_secret"], "0.0");

    auto listed = list();
    ASSERT_TRUE(listed.ok);
    ASSERT_EQ(listed.value.size(), 1u);
    EXPECT_EQ(listed.value[0]["name"], "Scène ✓");
    EXPECT_EQ(first(lastRequest()["query"]), "tessaro_project");

    auto loaded = load(listed.value[0]["publicUrl"]);
    ASSERT_TRUE(loaded.ok);
    EXPECT_EQ(loaded.a, content);

    auto renamed = update(created.a, "Renamed", std::nullopt);
    EXPECT_TRUE(renamed.ok);
    EXPECT_EQ(renamed.a, "2026-12-27 09:00:00 +0000");
    EXPECT_EQ(lastRequest()["json"],
              (json{{"type", "tessaro_project"}, {"encoding", "base64"}, {"name", "Renamed"}}));
    EXPECT_TRUE(update(created.a, "Renamed", std::string()).ok);
    EXPECT_EQ(lastRequest()["json"]["data"], "");
    EXPECT_TRUE(load(listed.value[0]["publicUrl"]).a.empty());

    auto record = info(created.a);
    ASSERT_TRUE(record.ok);
    EXPECT_EQ(record.value["name"], "Renamed");

    EXPECT_TRUE(remove(created.a, true).ok);
    EXPECT_EQ(lastRequest()["method"], "DELETE");
    EXPECT_EQ(lastRequest()["rawQuery"], "permanentlyDelete=true");
    EXPECT_TRUE(list().value.empty());
    EXPECT_FALSE(remove(created.a, false).ok);  // gone: 404
    EXPECT_EQ(lastRequest()["rawQuery"], "");
}

TEST_F(WayfernFiles, TypesAndIdentifiersArePercentEncoded) {
    list("a b&deepValue=x");
    EXPECT_EQ(lastRequest()["query"]["deepValue"], json::array({"a b&deepValue=x"}));
    EXPECT_EQ(lastRequest()["query"]["deepField"], json::array({"type.typeName"}));
    info("../oauth2/token/?x");
    EXPECT_EQ(lastRequest()["path"], "/V2/CFS/Files/..%2Foauth2%2Ftoken%2F%3Fx");
}

// An identifier of "." or ".." would address the folder of all files once the address is made
// plain: nothing is sent for it, least of all a delete.
TEST_F(WayfernFiles, AnIdentifierThatIsADotSegmentSendsNothing) {
    ASSERT_TRUE(upload("n", "x").ok);
    cloud().server.clearLog();
    for (const std::string uid : {".", ".."}) {
        SCOPED_TRACE(uid);
        EXPECT_FALSE(remove(uid, true).ok);
        EXPECT_FALSE(remove(uid, false).ok);
        EXPECT_FALSE(update(uid, "n", std::string("y")).ok);
        EXPECT_FALSE(info(uid).ok);
    }
    for (const auto& request : cloud().server.requests()) ADD_FAILURE() << request.dump();
    EXPECT_EQ(list().value.size(), 1u);
}

TEST_F(WayfernFiles, EveryOperationFailsCleanlyOnBadAnswers) {
    auto created = upload("n", "x");
    ASSERT_TRUE(created.ok);
    std::string url = cloud().server.base() + "/content/" + created.a;
    for (const char* mode : {"401", "409", "garbage", "drop", "errors"}) {
        SCOPED_TRACE(mode);
        cloud().server.setMode(mode);
        auto up = upload("n", "x");
        EXPECT_FALSE(up.ok);
        EXPECT_TRUE(up.a.empty() && up.b.empty());
        auto l = list();
        EXPECT_FALSE(l.ok);
        EXPECT_TRUE(l.value.empty());
        auto u = update(created.a, "n", std::nullopt);
        EXPECT_FALSE(u.ok);  // reported errors fail an update too
        EXPECT_TRUE(u.a.empty());
        EXPECT_FALSE(remove(created.a, false).ok);
        auto i = info(created.a);
        EXPECT_FALSE(i.ok);
        EXPECT_TRUE(i.value.empty());
        if (std::string(mode) != "errors" && std::string(mode) != "garbage") {
            EXPECT_FALSE(load(url).ok);
        }
    }
    cloud().server.setMode("");
    EXPECT_TRUE(info(created.a).ok);  // nothing was changed by half
}

// A file call the API server refuses for its token (401) tells the application's listener,
// once a token, which a failed completion alone does not; other failures (no answer, a
// server error, a conflict, garbage) tell nothing.
TEST_F(WayfernFiles, ATokenTheServerRefusesIsToldOnce) {
    struct Listener : WayfernManager::TokenRefusalListener {
        void accessTokenRefused() override { ++told; }
        int told = 0;
    } listener;
    const auto registration = WayfernManager::attach(listener);
    auto created = upload("n", "x");
    ASSERT_TRUE(created.ok);
    for (const char* mode : {"503", "409", "drop", "garbage"}) {
        SCOPED_TRACE(mode);
        cloud().server.setMode(mode);
        EXPECT_FALSE(list().ok);
        EXPECT_FALSE(upload("n", "x").ok);
    }
    cloud().server.setMode("");
    EXPECT_EQ(listener.told, 0);
    const std::string kept = token;
    token = "at-gone";
    EXPECT_FALSE(list().ok);
    EXPECT_EQ(listener.told, 1);
    EXPECT_FALSE(info(created.a).ok);
    EXPECT_FALSE(remove(created.a, false).ok);
    EXPECT_EQ(listener.told, 1) << "told once a token";
    token = "at-other";
    EXPECT_FALSE(update(created.a, "n", std::nullopt).ok);
    EXPECT_EQ(listener.told, 2);
    token = kept;
    EXPECT_TRUE(list().ok);
    EXPECT_EQ(listener.told, 2);
}

// A listing without its array of records is a failure, not an empty account.
TEST_F(WayfernFiles, AListingWithoutItsArrayFails) {
    ASSERT_TRUE(upload("n", "x").ok);
    for (const char* mode : {"list-no-data", "list-null-data", "list-object-data"}) {
        SCOPED_TRACE(mode);
        cloud().server.setMode(mode);
        auto l = list();
        ASSERT_TRUE(l.done);
        EXPECT_FALSE(l.ok);
        EXPECT_TRUE(l.value.is_array() && l.value.empty());
    }
    cloud().server.setMode("");
    auto l = list();
    EXPECT_TRUE(l.ok);
    EXPECT_FALSE(l.value.empty());
}

TEST_F(WayfernFiles, LoadedTextFollowsItsCharsetAndSizeLimit) {
    auto created = upload("n", "caf\xC3\xA9");
    std::string url = cloud().server.base() + "/content/" + created.a;
    cloud().server.setMode("latin1");
    EXPECT_EQ(load(url).a, "caf\xC3\xA9");
    cloud().server.setMode("huge");
    auto huge = load(url);
    EXPECT_FALSE(huge.ok);
    EXPECT_TRUE(huge.a.empty());
}

// The answer is read before anything reaches the main queue: the outcome is told while the
// main queue has run nothing yet, and the completion gets the value read.
TEST_F(WayfernFiles, TheCompletionReceivesAnAlreadyParsedValue) {
    auto created = upload("Scène", "caf\xC3\xA9");
    ASSERT_TRUE(created.ok);
    const std::string url = cloud().server.base() + "/content/" + created.a;
    const struct {
        const char* mode;
        bool listing;
        const char* told;
        bool ok;
        long records;
        std::string text;
    } cases[] = {
        {"big", true, "-too many files", false, 0, ""},
        {"", true, "✅ get list of file success", true, 1, ""},
        {"", false, "✅ Load file success", true, 0, "caf\xC3\xA9"},
        {"latin1", false, "✅ Load file success", true, 0, "caf\xC3\xA9"},
    };
    const auto mainThread = std::this_thread::get_id();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + (c.listing ? " listing" : " load"));
        cloud().server.setMode(c.mode);
        Outcome o;
        testing::internal::CaptureStdout();
        if (c.listing)
            manager->getListOfFiles(token, "tessaro_project", [&](bool ok, const json& l) {
                EXPECT_EQ(std::this_thread::get_id(), mainThread);
                o = {true, ok, "", "", l};
            });
        else
            manager->loadFile(token, url, [&](bool ok, auto& data) {
                EXPECT_EQ(std::this_thread::get_id(), mainThread);
                o = {true, ok, data, "", {}};
            });
        // A 20 MB listing read under the sanitizers on a busy host takes its time; what
        // counts is that nothing reached the main queue before the outcome was told.
        const bool posted = CloudTest::MainLoop::shared().waitForPosted(120);
        std::string told = testing::internal::GetCapturedStdout();
        ASSERT_TRUE(posted) << told;
        EXPECT_FALSE(o.done);
        EXPECT_NE(told.find(c.told), std::string::npos) << told;
        ASSERT_TRUE(run([&] { return o.done; }));
        EXPECT_EQ(o.ok, c.ok);
        if (c.listing) {
            ASSERT_TRUE(o.value.is_array());
            EXPECT_EQ(std::count_if(o.value.begin(), o.value.end(),
                                    [&](const json& r) { return r["uid"] == created.a; }),
                      c.records);  // the server keeps the files of earlier tests
        } else {
            EXPECT_EQ(o.a, c.text);
        }
    }
}

TEST_F(WayfernFiles, TheBearerTokenGoesToTheApiServerOnly) {
    upload("n", "x");
    // Another origin named as a file's direct address gets no token.
    load(cloud().other.base() + "/content/none");
    ASSERT_EQ(cloud().other.requests().size(), 1u);
    EXPECT_FALSE(cloud().other.requests()[0]["headers"].contains("authorization"));
    // Nor does one the API server redirects to.
    cloud().other.clearLog();
    cloud().server.setMode("redirect-other");
    list();
    ASSERT_EQ(cloud().other.requests().size(), 1u);
    EXPECT_EQ(cloud().other.requests()[0]["path"], "/V2/CFS/Files/");
    EXPECT_FALSE(cloud().other.requests()[0]["headers"].contains("authorization"));
    EXPECT_EQ(lastRequest()["headers"]["authorization"], "Bearer " + token);
}

// A token is server text kept in a file: a line break in it would end the Authorization header
// and start fields of its own making. Such a request is not sent.
TEST_F(WayfernFiles, ATokenWithALineBreakSendsNoRequest) {
    for (const std::string bad : {"t\r\nX-Injected: yes", "t\nX-Injected: yes", "t\rX: y"}) {
        SCOPED_TRACE(bad);
        cloud().server.clearLog();
        token = bad;
        EXPECT_FALSE(list().ok);
        EXPECT_FALSE(info("x").ok);
        for (const auto& request : cloud().server.requests())
            EXPECT_FALSE(request["headers"].contains("x-injected")) << request.dump();
        EXPECT_TRUE(cloud().server.requests().empty());
    }
}

TEST_F(WayfernFiles, ASelfSignedServerIsRefused) {
    CloudTest::CloudServer selfSigned(cloud().certificates.selfCert, cloud().certificates.selfKey);
    EXPECT_FALSE(load(selfSigned.base() + "/content/x").ok);
    EXPECT_TRUE(selfSigned.requests().empty());
    // Plain http is never spoken.
    EXPECT_FALSE(
        load("http://127.0.0.1:" + std::to_string(cloud().server.port()) + "/content/x").ok);
}

TEST_F(WayfernFiles, ASilentServerEndsTheRequestAfterFiveSeconds) {
    cloud().server.setMode("slow");
    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(list().ok);
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GT(seconds, 4.5);
    EXPECT_LT(seconds, 7.5);  // the server would answer after 8
}

// Answers cut short, stalled, redirected away or out of shape each end the request soon, as a
// failure where no text or JSON could be read; a text download of any shape goes on to the reader.
TEST_F(WayfernFiles, AnswersOutOfShapeEndTheRequestInTime) {
    const std::string url = cloud().server.base() + "/content/" + upload("n", "x").a;
    const struct {
        const char* mode;
        bool loaded;  // the download's outcome; no listing succeeds
        bool loadToo = true;
    } cases[] = {
        {"short-body", false},    {"chunked-cut", false},
        {"deflate", false},       {"redirect-loop", false},
        {"redirect-http", false}, {"429", false},
        {"html", true},           {"empty", true},
        {"deep", true},           {"stall-body", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        cloud().server.setMode(c.mode);
        const auto start = std::chrono::steady_clock::now();
        auto l = list();
        EXPECT_TRUE(l.done && !l.ok);
        EXPECT_TRUE(l.value.empty());
        if (c.loadToo) {
            auto d = load(url);
            EXPECT_TRUE(d.done);
            EXPECT_EQ(d.ok, c.loaded);
        }
        EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
                  7.5);
    }
    cloud().server.setMode("");
}

// As many requests as the process has background workers, each held by the server (headers,
// then silence): the cloud's own workers carry them, so the process's other background work (a
// project's XML read, the fixture library's load) still runs at once. Each ends on its time-out.
TEST_F(WayfernFiles, RequestsAServerHoldsLeaveTheProcessPoolFree) {
    cloud().server.setMode("stall-body");
    const int workers = int(std::clamp(std::thread::hardware_concurrency(), 2u, 8u));
    int ended = 0;
    for (int i = 0; i < workers; ++i)
        manager->getListOfFiles(token, "tessaro_project", [&](bool ok, const json&) {
            EXPECT_FALSE(ok);
            ++ended;
        });
    ASSERT_TRUE(run([&] { return int(cloud().server.requests().size()) >= workers; }));
    auto ran = std::make_shared<std::atomic<bool>>(false);
    Platform::DispatchQueue::globalBackground()->async([ran] { *ran = true; });
    // Well before the held requests end (5 s of silence), which a shared worker would wait for.
    EXPECT_TRUE(run([&] { return ran->load(); }, 2.5));
    EXPECT_TRUE(run([&] { return ended == workers; }, 15));
    cloud().server.setMode("");
}

// A request under way when the program exits stops: its thread is not joined, and the TLS
// library frees what the transfer uses in its own exit handler (a freed read was seen there).
TEST_F(WayfernFiles, ARequestUnderWayAtExitStopsBeforeTheExitGoesOn) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            cloud().server.setMode("slow");
            const std::size_t before = cloud().server.requests().size();
            manager->getListOfFiles(token, "tessaro_project", [](bool, const json&) {});
            // Under way: the server holds the request it has read.
            if (!run([&] { return cloud().server.requests().size() > before; }, 20)) std::exit(3);
            // Whichever exit handler runs first closes the gate: the transfer leaves it long
            // before the server's answer, 8 s away. The servers stop after.
            std::atexit([] {
                const bool left =
                    Platform::ExitGate::process().closeAndWait(std::chrono::seconds(4));
                std::fputs(left ? "the transfer stopped\n" : "the transfer went on\n", stderr);
            });
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "the transfer stopped");
}

TEST(WayfernNoServer, NothingIsContactedWithoutServerSettings) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            for (const char* name : {"WAYFERNLINK_ACCOUNT_SERVER", "WAYFERNLINK_API_SERVER"})
                ::unsetenv(name);
            const std::string none = CloudTest::tempFolder("none");
            ::setenv("WAYFERNLINK_CONFIG_DIR", none.c_str(), 1);
            CloudTest::MainLoop::shared();
            auto manager = std::make_shared<WayfernManager>();
            int failures = 0;
            manager->checkIfAccessTokenIsValid("t", [&](bool ok, auto&) { failures += !ok; });
            manager->getANewAccessTokenWithRefreshToken(
                "r", [&](bool ok, auto&, auto&, bool refused) { failures += !ok && !refused; });
            manager->uploadFile("t", "n", "t", "d",
                                [&](bool ok, auto&, auto&) { failures += !ok; });
            manager->getListOfFiles("t", "t", [&](bool ok, auto&) { failures += !ok; });
            CloudTest::MainLoop::shared().runUntil([&] { return failures == 4; }, 5);
            bool noAddress = manager->getLoginURL().rfind("/oauth2/authorize/?", 0) == 0;
            std::filesystem::remove_all(none);
            std::exit(failures == 4 && noAddress ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace

namespace {

// Requests under way side by side: each completion runs once, on the main thread.
using WayfernFilesConcurrency = WayfernFiles;

TEST_F(WayfernFilesConcurrency, RequestsUnderWayTogetherEachCompleteOnceOnTheMainThread) {
    const auto mainThread = std::this_thread::get_id();
    constexpr int kCount = 8;
    int done = 0;
    std::vector<std::string> uids;
    for (int i = 0; i < kCount; ++i)
        manager->uploadFile(token, std::string("p").append(std::to_string(i)), "side_by_side",
                            std::string(1000 * (i + 1), 'x'),
                            [&](bool ok, const std::string& uid, const std::string&) {
                                EXPECT_TRUE(ok);
                                EXPECT_EQ(std::this_thread::get_id(), mainThread);
                                uids.push_back(uid);
                                ++done;
                            });
    ASSERT_TRUE(run([&] { return done == kCount; }));
    run([] { return false; }, 0.2);
    EXPECT_EQ(done, kCount);
    std::sort(uids.begin(), uids.end());
    EXPECT_EQ(std::unique(uids.begin(), uids.end()), uids.end());
    EXPECT_EQ(list("side_by_side").value.size(), size_t(kCount));
}

}  // namespace

// The child: the process's first cloud request while the system makes no thread, then one once
// it makes them again.
TEST_F(WayfernTest, ChildAsksTheCloudWhileNoThreadCanBeMade) {
    if (!std::getenv("WAYFERNLINK_NO_THREAD_CHILD")) GTEST_SKIP() << "run by the parent test";
    auto manager = signedUpManager();
    bool done = false, ok = true;
    {
        RefusedThreads refused;
        ASSERT_TRUE(refused.active());
        manager->getListOfFiles("t", "tessaro_project", [&](bool success, const json&) {
            ok = success;
            done = true;
        });
    }
    ASSERT_TRUE(run([&] { return done; }));
    EXPECT_FALSE(ok);
    EXPECT_TRUE(cloud().server.requests().empty());
    done = false;
    manager->getListOfFiles("t", "tessaro_project", [&](bool, const json&) { done = true; });
    ASSERT_TRUE(run([&] { return done; }));
    EXPECT_FALSE(cloud().server.requests().empty());
}

// A cloud request asked while the system refuses the request workers (memory or the thread limit
// run out) fails through its completion, and a later one is sent: the refusal went out of the
// call on the window's thread, with no completion.
TEST(WayfernThreads, ARequestWhoseWorkersAreRefusedFailsThroughItsCompletion) {
    const int status = ChildTest::run("WayfernTest.ChildAsksTheCloudWhileNoThreadCanBeMade",
                                      "WAYFERNLINK_NO_THREAD_CHILD");
    EXPECT_TRUE(ChildTest::exitedCleanly(status)) << "status " << status;
}
