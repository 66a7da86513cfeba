/*
 * Checks the process-wide manager that hands out HTTP connections by host and port, adds default
 * fields to new ones, and reads service hosts and ports from the environment. Connections belong
 * to the manager, so the tests hold plain pointers and use different ports to avoid meeting one
 * made earlier. The offline tests install a software profile in the library object, which the
 * manager consults before it allows a host. The last one runs a host check in the middle of the
 * library's destruction, using a bus gate to hold that moment open.
 */
#include "Http/Qor_HttpConnectionManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <thread>
#include <utility>

#include "Http/Qor_HttpConnection.h"
#include "Http/Qor_HttpRequestResult.h"
#include "HttpTestSupport.h"
#include "ObjectModel/Qor_Qorstack.h"
#include "ObjectModel/Qor_StandardSoftwareProfile.h"
#include "support/Http/LoopbackHttpServer.h"
#include "support/Singleton/QorstackFixture.h"

namespace {

Qor_HttpConnectionManager& manager() { return *Qor_HttpConnectionManager::getInstance(); }

TEST(HttpConnectionManager, OneConnectionPerHostTextAndPort) {
    ASSERT_EQ(&manager(), Qor_HttpConnectionManager::getInstance());
    Qor_HttpConnection* first = manager().getConnection(L"127.0.0.1", 18081, false);
    ASSERT_NE(first, nullptr);
    // The flag for default fields is not part of the key: the same host and port give the
    // connection already made, whatever the flag says.
    EXPECT_EQ(manager().getConnection(L"127.0.0.1", 18081, true), first);
    EXPECT_NE(manager().getConnection(L"127.0.0.1", 18082, false), first);
    Qor_HttpConnection* lower = manager().getConnection(L"localhost", 18081, false);
    Qor_HttpConnection* upper = manager().getConnection(L"LOCALHOST", 18081, false);
    ASSERT_NE(lower, nullptr);
    // Hosts are compared as text, case included, so two spellings of one host get two connections.
    EXPECT_NE(lower, upper);

    // TLS exactly on 443; nothing is sent when a connection is made.
    EXPECT_TRUE(manager().getConnection(L"127.0.0.1", 443, false)->isUsingSsl());
    EXPECT_FALSE(manager().getConnection(L"127.0.0.1", 80, false)->isUsingSsl());
    EXPECT_FALSE(manager().getConnection(L"127.0.0.1", 8443, false)->isUsingSsl());

    // Made without the default fields, it keeps none when asked for with them.
    EXPECT_EQ(first->getUserAgent(), L"");
    EXPECT_EQ(first->getHeaderField(L"Cache-Control"), L"");

    // An empty host gives null and an invalid-argument error, not a connection that fails later.
    EXPECT_EQ(manager().getConnection(L"", 80, true), nullptr);
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_InvalidArgument);
}

TEST(HttpConnectionManager, DefaultFieldsReachTheServer) {
    LoopbackHttpServer server(
        [](const LoopbackHttpServer::Request&) { return LoopbackHttpServer::reply(200, "ok"); });
    Qor_HttpConnection* connection = manager().getConnection(L"127.0.0.1", server.port(), true);
    ASSERT_NE(connection, nullptr);
    const Qor_WString userAgent = Qor_HttpConnectionManager::getDefaultUserAgent();
    // Searching backwards from position 0 can match only at the start, so this is a prefix test:
    // more text may follow the version.
    EXPECT_EQ(userAgent.toString().rfind("Qor/" + Qor_Qorstack::getVersionName(), 0), 0u);
    EXPECT_EQ(connection->getUserAgent(), userAgent);
    // The request and the result are both released by the caller, unlike the connection.
    std::unique_ptr<Qor_HttpRequest> request(connection->createRequest());
    std::unique_ptr<Qor_HttpRequestResult> result(connection->performRequest(request.get()));
    ASSERT_TRUE(result);
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].header("User-Agent"), userAgent.toString());
    EXPECT_EQ(server.requests()[0].header("Cache-Control"), "no-cache");
}

TEST(HttpConnectionManager, ServiceHostsAndPortsComeFromTheEnvironment) {
    {
        ScopedEnv domain("VERBANE_GROUP_DOMAIN", "group.test");
        ScopedEnv core("VORN_CORE_DOMAIN", "core.test");
        EXPECT_EQ(Qor_HttpConnectionManager::getQorVerbaneGroupDomain(), L"group.test");
        EXPECT_EQ(Qor_HttpConnectionManager::getVorncoreDomain(), L"core.test");
    }
    // The scope above has put back whatever was set before it, so the variables are removed
    // explicitly to test the unset case.
    unsetenv("VERBANE_GROUP_DOMAIN");
    unsetenv("VORN_CORE_DOMAIN");
    // No maker's host is built in.
    EXPECT_EQ(Qor_HttpConnectionManager::getQorVerbaneGroupDomain(), L"");
    EXPECT_EQ(Qor_HttpConnectionManager::getVorncoreDomain(), L"");
    EXPECT_EQ(Qor_HttpConnectionManager::getAddressEchoDomain(), L"");

    unsetenv("VERBANE_GROUP_PORT");
    EXPECT_EQ(Qor_HttpConnectionManager::getQorVerbaneGroupPort(), 443);
    EXPECT_EQ(Qor_HttpConnectionManager::getAddressEchoPort(), 80);
    // Only a complete decimal number from 0 to 65535 is taken; anything else falls back to 443.
    // 65536 would become 0 if it were cut to 16 bits, 80x has a valid start but trailing text, and
    // 999999999999 does not fit in 32 bits. A plain 0 is in range and is kept.
    const struct {
        const char* text;
        uint16_t port;
    } ports[] = {{"8443", 8443}, {"0", 0},     {"65535", 65535}, {"65536", 443},
                 {"-1", 443},    {"80x", 443}, {"", 443},        {"999999999999", 443}};
    for (const auto& entry : ports) {
        ScopedEnv port("VORN_CORE_PORT", entry.text);
        EXPECT_EQ(Qor_HttpConnectionManager::getVorncorePort(), entry.port) << entry.text;
    }
}

class OfflineProfile : public Qor_StandardSoftwareProfile {
public:
    // With no bus supported, the library has no devices to look for while the offline rule is
    // tested.
    bool getBusSupport(Qor_BusType) const override { return false; }
    // The test passes a static object, which the library must not delete.
    bool shouldBeDeletedByQor() const override { return false; }
    bool isInInternetOfflineMode() const override { return true; }
};

using HttpConnectionManagerOffline = QorstackFixture;

TEST_F(HttpConnectionManagerOffline, OnlyLocalHostsInOfflineMode) {
    // Outlives the library object, which the fixture destroys after the test.
    static OfflineProfile profile;
    library()->setSoftware(static_cast<Qor_SoftwareCode>(5), "Offline", &profile);
    // Loopback is a used network; 203.0.113.7 lies on none of them.
    EXPECT_NE(manager().getConnection(L"127.0.0.1", 18090, true), nullptr);
    EXPECT_EQ(manager().getConnection(L"203.0.113.7", 80, true), nullptr);
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_System_Network_is_unreachable);
    EXPECT_TRUE(lastErrorMessageHas(
        "Qor is in Internet offline mode. Only local network communication are allowed."));
}

// Offline, with the standard profile's buses.
class OfflineBusesProfile : public Qor_StandardSoftwareProfile {
public:
    // False for the same reason as above: the profile is a static object.
    bool shouldBeDeletedByQor() const override { return false; }
    bool isInInternetOfflineMode() const override { return true; }
};

// A check made while the library is being destroyed (a reachability job its pool runs before
// it ends) asked for the library and waited for its end, which waited for that job; then it
// would have made a new library. It now finds none, and the host unreachable.
TEST_F(HttpConnectionManagerOffline, ACheckDuringTheLibrarysDestructionNeitherWaitsNorMakesOne) {
    static OfflineBusesProfile profile;
    // Kept in a local variable, because pInstance() turns null while the object is still being
    // destroyed.
    Qor_Qorstack* old = library();
    old->setSoftware(static_cast<Qor_SoftwareCode>(5), "Offline", &profile);
    ScriptedBus* orbNet = bus(Qor_BusType_OrbNet);
    ASSERT_NE(orbNet, nullptr);
    // A running enumeration holds the destruction.
    orbNet->closeGate();
    ASSERT_TRUE(old->enumerateAssyncStart(false, false));
    // Waits until the enumeration is really inside the bus. Destruction started earlier could
    // finish without being held up.
    ASSERT_TRUE(orbNet->waitEnumerationEntered(5000));
    std::thread destroyer([] { Qor_Qorstack::destroyInstance(); });
    // From here on the instance is no longer published, but its destruction cannot end while the
    // gate is closed. This is the state the check has to run in.
    ASSERT_TRUE(waitUntil([] { return Qor_Qorstack::pInstance() == nullptr; }));
    // Runs on its own thread so that a blocked check can be noticed. The error is read on that
    // same thread, right after the call, and returned with the outcome.
    auto check = std::async(std::launch::async, [] {
        const bool made = manager().getConnection(L"127.0.0.1", 18091, true) != nullptr;
        return std::make_pair(made, Qor_Object::getLastError());
    });
    // The answer is recorded while the gate is still closed. A check that waits for the
    // destruction cannot be ready by then.
    const bool answered = check.wait_for(std::chrono::seconds(2)) == std::future_status::ready;
    // Opened before any expectation is evaluated, as neither the join nor get() could finish with
    // the gate closed if the check did wait.
    orbNet->openGate();
    destroyer.join();
    EXPECT_TRUE(answered) << "the check waited for the destruction";
    const auto [made, error] = check.get();
    EXPECT_FALSE(made);
    EXPECT_EQ(error, Qor_Error_System_Network_is_unreachable);
    EXPECT_EQ(Qor_Qorstack::pInstance(), nullptr) << "the check made a new library";
}

}  // namespace
