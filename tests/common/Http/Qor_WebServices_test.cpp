// The networks manager's checks of the maker's web services and of the Internet-visible
// address, against loopback servers named through the environment.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "Http/Qor_HttpConnectionManager.h"
#include "HttpTestSupport.h"
#include "Network/Qor_HostAddress.h"
#include "Network/Qor_NetworksManager.h"
#include "ObjectModel/Qor_Qorstack.h"
#include "Runtime/Qor_ThreadPool.h"
#include "support/Http/LoopbackHttpServer.h"
#include "support/Singleton/QorstackFixture.h"

namespace {

using Request = LoopbackHttpServer::Request;

// Atomic because the probe also runs on the test's own threads and on the library's thread pool.
std::atomic<int> wanProbes{0};
std::atomic<bool> wanAnswer{true};
// Installed as a plain function address, so it can capture nothing and keeps its count and answer
// in globals.
bool countingWanProbe() {
    ++wanProbes;
    return wanAnswer.load();
}

// One loopback server plays both services: the group greeting at the root, the ping at
// "/V2/Ping".
class WebServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The handler reads the greeting and ping members at each request, so a test changes the
        // next answer just by assigning to them.
        server = std::make_unique<LoopbackHttpServer>([this](const Request& request) {
            // A prefix match, since the request target may go on after the path, as with the "?"
            // of a GET.
            if (request.target.rfind("/V2/Ping", 0) == 0)
                return LoopbackHttpServer::reply(pingStatus, pingBody);
            return LoopbackHttpServer::reply(greetingStatus, greetingBody);
        });
        ASSERT_TRUE(server->isListening());
        // The port is known once the server listens, so the settings that name it come after.
        const std::string port = std::to_string(server->port());
        env.emplace_back(new ScopedEnv("VERBANE_GROUP_DOMAIN", "127.0.0.1"));
        env.emplace_back(new ScopedEnv("VERBANE_GROUP_PORT", port));
        env.emplace_back(new ScopedEnv("VORN_CORE_DOMAIN", "127.0.0.1"));
        env.emplace_back(new ScopedEnv("VORN_CORE_PORT", port));
        // Globals keep their values between tests, so both start afresh here.
        wanProbes = 0;
        wanAnswer = true;
        Qor_NetworksManager::setWanProbe(&countingWanProbe);
        Qor_Object::setClassWarningStream(&warnings);
    }
    void TearDown() override {
        // The stream and the probe are held by the classes, not by the fixture: the stream is
        // taken back before the member it points to is destroyed.
        Qor_Object::setClassWarningStream(nullptr);
        Qor_NetworksManager::setWanProbe(nullptr);
        env.clear();
        server.reset();
    }
    int requestsTo(const std::string& prefix) const {
        int count = 0;
        for (const Request& request : server->requests())
            if (request.target.rfind(prefix, 0) == 0) ++count;
        return count;
    }

    std::string greetingBody = "HELLO Qor\n010c0e";
    int greetingStatus = 200;
    std::string pingBody = "pong";
    int pingStatus = 200;
    std::unique_ptr<LoopbackHttpServer> server;
    std::vector<std::unique_ptr<ScopedEnv>> env;
    std::ostringstream warnings;
};

TEST_F(WebServicesTest, FullCheckReadsGreetingVersionAndPing) {
    struct Case {
        const char* greeting;
        int greetingStatus;
        const char* ping;
        int pingStatus;
        bool reachable;
        Qor_ErrorCode error;
    };
    // The greeting must match to the letter, newline included, and then a hexadecimal version must
    // follow. The ping is judged by how its body begins, not by its status: "pong and more" with
    // 500 passes, while a greeting with 503 fails and leaves no error code.
    const Case cases[] = {
        // The library is 1.12.14, packed 0x010c0e: equal passes, one more fails.
        {"HELLO Qor\n010c0e", 200, "pong", 200, true, Qor_Error_NoError},
        {"HELLO Qor\n000001\nmore", 200, "pong and more", 500, true, Qor_Error_NoError},
        {"HELLO Qor\n010c0f", 200, "pong", 200, false, Qor_Error_Qor_FirmwareTooRecent},
        {"HELLO Qor\nzz", 200, "pong", 200, false, Qor_Error_Qor_CommunicationErrorWithServer},
        {"HELLO Qor\n", 200, "pong", 200, false, Qor_Error_Qor_CommunicationErrorWithServer},
        {"HELLO QOR\n010C0E", 200, "pong", 200, false, Qor_Error_System_Network_NoRouteToHost},
        {"HELLO Qor", 200, "pong", 200, false, Qor_Error_System_Network_NoRouteToHost},
        {"HELLO Qor\n010c0e", 503, "pong", 200, false, Qor_Error_NoError},
        {"HELLO Qor\n010c0e", 200, "ping", 200, false, Qor_Error_System_Network_NoRouteToHost},
        {"HELLO Qor\n010c0e", 200, "", 200, false, Qor_Error_System_Network_NoRouteToHost},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.greeting) + " / " + c.ping);
        greetingBody = c.greeting;
        greetingStatus = c.greetingStatus;
        pingBody = c.ping;
        pingStatus = c.pingStatus;
        EXPECT_EQ(Qor_NetworksManager::checkFullConnection(), c.reachable);
        // The error is not reset between rows: the 503 row expects no error right after a row that
        // left NoRouteToHost, so the check has to clear it itself.
        EXPECT_EQ(Qor_Object::getLastError(), c.error);
    }
    // The group service is asked at its root, the core service's ping as plain text.
    const std::vector<Request> seen = server->requests();
    // The first row passes both checks, so its greeting and ping requests open the list.
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(seen[0].target, "/?");
    EXPECT_EQ(seen[1].target.rfind("/V2/Ping", 0), 0u);
    EXPECT_EQ(seen[1].header("Accept"), "text/plain");
    EXPECT_EQ(seen[1].header("Cache-Control"), "no-cache");
    EXPECT_EQ(seen[1].header("User-Agent"),
              Qor_HttpConnectionManager::getDefaultUserAgent().toString());
}

TEST_F(WebServicesTest, FullCheckFailsClearlyWithoutHostsOrServer) {
    {
        // An empty value counts as no host. The setting returns when the block ends, so the next
        // block gets past this one and fails on the other name.
        ScopedEnv unset("VERBANE_GROUP_DOMAIN", "");
        EXPECT_FALSE(Qor_NetworksManager::checkFullConnection());
        EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_InvalidArgument);
        EXPECT_TRUE(lastErrorMessageHas("VERBANE_GROUP_DOMAIN"));
    }
    {
        ScopedEnv unset("VORN_CORE_DOMAIN", "");
        EXPECT_FALSE(Qor_NetworksManager::checkFullConnection());
        EXPECT_TRUE(lastErrorMessageHas("VORN_CORE_DOMAIN"));
    }
    EXPECT_EQ(requestsTo("/V2/Ping"), 0);
    // Nobody listens on this port, and the refused connection is reported as a communication
    // error, not as a missing route.
    ScopedEnv nobody("VERBANE_GROUP_PORT", std::to_string(LoopbackHttpServer::unusedPort()));
    EXPECT_FALSE(Qor_NetworksManager::checkFullConnection());
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_CommunicationErrorWithServer);
}

TEST_F(WebServicesTest, CachedCheckTestsOnceUntilForced) {
    Qor_NetworksManager manager;
    wanAnswer = false;
    EXPECT_FALSE(manager.isQorVerbanegroupComReachable(false));
    // Without Internet the answer is given before a service is contacted.
    EXPECT_EQ(server->requests().size(), 0u);
    EXPECT_NE(warnings.str().find("[Qor_NetworksManager::isQorVerbanegroupComReachable] no Wan "
                                  "connection, so _isQorVerbaneGroupComReachable fo false"),
              std::string::npos);
    // Cached: neither the probe nor the services are asked again.
    EXPECT_FALSE(manager.isQorVerbanegroupComReachable(false));
    EXPECT_EQ(wanProbes.load(), 1);

    wanAnswer = true;
    EXPECT_TRUE(manager.isQorVerbanegroupComReachable(true));
    EXPECT_EQ(requestsTo("/V2/Ping"), 1);
    // A version above the library's own would now fail the check, yet the cached answer holds
    // until the forced call.
    greetingBody = "HELLO Qor\n7fffff";
    EXPECT_TRUE(manager.isQorVerbanegroupComReachable(false));
    EXPECT_FALSE(manager.isQorVerbanegroupComReachable(true));
    EXPECT_NE(warnings.str().find("[Qor_Network::isQorVerbaneGroupComReachable] Unable to open "
                                  "connection with 127.0.0.1, VerbaneGroup will be set as "
                                  "unreachable"),
              std::string::npos);
    EXPECT_FALSE(manager.isQorVerbanegroupComReachable(false));
    // One probe for the first call and one for each of the two forced calls; the cached calls add
    // none.
    EXPECT_EQ(wanProbes.load(), 3);
}

TEST_F(WebServicesTest, CachedCheckConcurrencyMakesOneTest) {
    Qor_NetworksManager manager;
    // A slow group service keeps the first test running while the others arrive.
    server->setReplyDelay(300);
    std::vector<std::thread> threads;
    std::atomic<int> reachable{0};
    for (int thread = 0; thread < 4; ++thread)
        threads.emplace_back([&] {
            if (manager.isQorVerbanegroupComReachable(false)) ++reachable;
        });
    for (std::thread& thread : threads) thread.join();
    // The callers that arrive during the test wait for its result: all four get true from one
    // probe and one ping.
    EXPECT_EQ(reachable.load(), 4);
    EXPECT_EQ(wanProbes.load(), 1);
    EXPECT_EQ(requestsTo("/V2/Ping"), 1);
}

TEST_F(WebServicesTest, InternetVisibleAddressFromTheEchoService) {
    // Declared before the server whose handler reads them by reference, so the server is destroyed
    // first.
    std::string echoBody = "203.0.113.7\n";
    int echoStatus = 200;
    LoopbackHttpServer echo([&](const Request& request) {
        return request.target.rfind("/plain", 0) == 0
                   ? LoopbackHttpServer::reply(echoStatus, echoBody)
                   : LoopbackHttpServer::reply(404, "");
    });
    Qor_NetworksManager manager;
    {
        ScopedEnv noHost("QOR_ADDRESS_ECHO_HOST", "");
        EXPECT_FALSE(manager.getInternetVisibleAddress().isValid());
        EXPECT_TRUE(lastErrorMessageHas("QOR_ADDRESS_ECHO_HOST"));
    }
    ScopedEnv host("QOR_ADDRESS_ECHO_HOST", "127.0.0.1");
    ScopedEnv port("QOR_ADDRESS_ECHO_PORT", std::to_string(echo.port()));
    // The line end after the address is no obstacle to reading it.
    EXPECT_EQ(manager.getInternetVisibleAddress().toString(), "203.0.113.7");

    echoBody = "no address here";
    EXPECT_FALSE(manager.getInternetVisibleAddress().isValid());
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_CommunicationErrorWithServer);
    EXPECT_TRUE(lastErrorMessageHas("Reply cannot be parsed:no address here"));

    echoBody = "198.51.100.1";
    // A readable address does not count when the status is 500.
    echoStatus = 500;
    EXPECT_FALSE(manager.getInternetVisibleAddress().isValid());

    // The HTML page form, on its own setting.
    LoopbackHttpServer page([](const Request&) {
        return LoopbackHttpServer::reply(200,
                                         "<html><head><title>Current IP Check</title></head><body>"
                                         "Current IP Address: 192.0.2.44</body></html>");
    });
    ScopedEnv pageHost("QOR_ADDRESS_CHECK_HOST", "127.0.0.1");
    ScopedEnv pagePort("QOR_ADDRESS_CHECK_PORT", std::to_string(page.port()));
    EXPECT_EQ(manager.getInternetVisibleAddress_htmlPage().toString(), "192.0.2.44");
}

using WebServicesLibraryTest = QorstackFixture;

// The library's job after a network refresh runs this check: without Internet it stops
// at the probe.
TEST_F(WebServicesLibraryTest, RefreshRunsTheInstalledCheck) {
    // The set-up of WebServicesTest does not run for this fixture, so the test resets the globals
    // before installing the probe.
    wanProbes = 0;
    wanAnswer = false;
    Qor_NetworksManager::setWanProbe(&countingWanProbe);
    library()->refreshNetworksList();
    // The refresh leaves the check to a pool job, so the count is read once the pool is idle.
    ASSERT_TRUE(library()->getThreadPool()->waitForAllJobsDone(10000));
    EXPECT_EQ(wanProbes.load(), 1);
    // The job's result is cached in the library's manager, so asking unforced gives false without
    // a second probe.
    EXPECT_FALSE(library()->getNetworksManager()->isQorVerbanegroupComReachable(false));
    EXPECT_EQ(wanProbes.load(), 1);
    Qor_NetworksManager::setWanProbe(nullptr);
}

}  // namespace
