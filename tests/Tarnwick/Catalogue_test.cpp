#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "HttpTestServer.h"
#include "Tarnwick/FYXLibrary.h"
#include "Tarnwick/FYXLibratyLoader.h"
#include "TarnwickTestSupport.h"

using namespace Tarnwick;
using TarnwickTest::Events;
using TarnwickTest::HttpTestServer;

namespace {

const std::string kNoData =
    "datas are null. Please be sure you're connected on Internet and add NSAppTransportSecurity "
    "in your info.plist";

const std::string kCatalogue = R"({"librariesFYX":[
  {"type":"2","brand":"Acme","name":"Spot.fyx2","date":"2024-01-02","contact":"c@acme",
   "downloadPath":"https://files/Spot.fyx2","size":1234},
  {"type":"2","brand":"Acme","name":"Spot.fyx2","date":"later","size":9},
  {"type":"1","brand":"Skipped","name":"x"},
  {"brand":"NoType","name":"x"},
  {"type":3,"brand":"NumberType"},
  "not an entry",
  {"type":"0","name":7,"size":"12","extra":{"deep":[[[1]]]}},
  {"type":"2","brand":"Big","name":"huge","size":18446744073709551615},
  {"type":"2","brand":"Kept","name":"new.fyx2","size":-3}
]})";

class Listener : public RemoteFYXProtocol {
public:
    void onLibrariesLoaded() override {
        events.add([&] { outcomes.push_back("loaded"); });
    }
    void onLibrariesError(const std::string& message) override {
        events.add([&] { outcomes.push_back("error: " + message); });
    }
    Events events;
    std::vector<std::string> outcomes;
};

class CatalogueTest : public TarnwickTest::DocumentsTest {
protected:
    void SetUp() override {
        DocumentsTest::SetUp();
        FYXLibrary::clear();
        if (!TarnwickTest::haveTool("openssl")) GTEST_SKIP() << "openssl not installed";
        server = std::make_unique<HttpTestServer>(root + "/https", true);
        ASSERT_TRUE(server->ready());
        TarnwickSettings::setCaFile(server->caFile());
        // A brand from an earlier download or a loaded brand file.
        kept = std::make_shared<FYXRemoteBrand>("Kept");
        kept->addFile(std::make_shared<FYXRemoteFile>("old.fyx2", "d", "c", "l", 5, kept));
        FYXLibrary::addBrand(kept, false);
    }
    void TearDown() override {
        FYXLibrary::clear();
        server.reset();
        DocumentsTest::TearDown();
    }
    // One download from `url`; "loaded" or "error: " and the message.
    std::string download(const std::string& url) {
        TarnwickSettings::setURL_LIBRAIRIES(url);
        auto listener = std::make_shared<Listener>();
        FYXLibrary::updateFYXLibraries(listener);
        EXPECT_TRUE(listener->events.waitFor(1));
        std::this_thread::sleep_for(std::chrono::milliseconds(20));  // a second call would show
        std::lock_guard<std::mutex> lock(listener->events.mutex());
        EXPECT_EQ(listener->outcomes.size(), 1u) << url;
        return listener->outcomes.empty() ? "" : listener->outcomes.front();
    }

    std::unique_ptr<HttpTestServer> server;
    std::shared_ptr<FYXRemoteBrand> kept;
};

}  // namespace

TEST_F(CatalogueTest, ValidCatalogueMergesIntoTheRegistry) {
    server->serve("catalogue", kCatalogue);
    EXPECT_EQ(download(server->url("/catalogue")), "loaded");
    EXPECT_EQ(FYXLibrary::getStringBrandist(),
              (std::vector<std::string>{"", "Acme", "Big", "Kept"}));

    auto spot = FYXLibrary::getBrand("Acme")->getRemoteFile("Spot.fyx2");
    ASSERT_TRUE(spot);  // the first of two entries of one name stays
    EXPECT_EQ(spot->getDate(), "2024-01-02");
    EXPECT_EQ(spot->getSizeFile(), 1234);
    EXPECT_EQ(spot->getDownloadLink(), "https://files/Spot.fyx2");
    EXPECT_EQ(spot->getJson()["contact"], "c@acme");

    auto unnamed = FYXLibrary::getBrand("");
    ASSERT_EQ(unnamed->getFilesName(), std::vector<std::string>{"No name"});
    EXPECT_EQ(unnamed->getRemoteFile("No name")->getJson(),
              (nlohmann::json{{"name", "No name"},
                              {"date", "No date"},
                              {"contact", "No contact"},
                              {"downloadLink", "No download path"},
                              {"sizeFile", 0},
                              {"localFile", ""}}));
    EXPECT_EQ(FYXLibrary::getBrand("Big")->getRemoteFile("huge")->getSizeFile(), 0);

    EXPECT_EQ(FYXLibrary::getBrand("Kept"), kept);
    EXPECT_EQ(kept->getFilesName(), (std::vector<std::string>{"new.fyx2", "old.fyx2"}));
    EXPECT_EQ(kept->getRemoteFile("new.fyx2")->getSizeFile(), -3);

    // A second download of the same catalogue adds nothing.
    EXPECT_EQ(download(server->url("/catalogue")), "loaded");
    EXPECT_EQ(FYXLibrary::getBrand("Acme")->getRemoteFile("Spot.fyx2"), spot);
}

// Every reply that is not a 200 catalogue leaves the registry as it was.
TEST_F(CatalogueTest, RepliesThatAreNotACatalogue) {
    struct Case {
        const char* name;
        std::string body;
        int status;
        std::string outcome;  // the whole outcome, or its start when it ends in "…"
    } cases[] = {
        {"empty", R"({"librariesFYX":[]})", 200, "error: No FYX downloaded"},
        {"nomember", R"({"libraries":[{"type":"2"}]})", 200, "error: No FYX downloaded"},
        {"toparray", R"([{"type":"2","brand":"A"}])", 200, "error: No FYX downloaded"},
        {"notarray", R"({"librariesFYX":{"type":"2"}})", 200, "error: No FYX downloaded"},
        {"html", "<html><body>Service unavailable</body></html>", 200,
         "error: JSOn parse error : …"},
        {"cut", R"({"librariesFYX":[{"type":"2","brand":"A")", 200, "error: JSOn parse error : …"},
        {"nothing", "", 200, "error: JSOn parse error : …"},
        {"notfound", kCatalogue, 404, "error: The catalogue server answered with status 404"},
        {"moved", kCatalogue, 301, "error: The catalogue server answered with status 301"},
        {"skipped", R"({"librariesFYX":[{"type":"1","brand":"A"},{"brand":"B"}]})", 200, "loaded"},
    };
    for (const auto& c : cases) {
        server->serve(c.name, c.body, c.status);
        std::string outcome = download(server->url(std::string("/") + c.name));
        std::string expected = c.outcome;
        if (expected.ends_with("…")) {
            expected.resize(expected.size() - std::string("…").size());
            EXPECT_TRUE(outcome.starts_with(expected) && outcome.size() > expected.size())
                << c.name << ": " << outcome;
        } else {
            EXPECT_EQ(outcome, expected) << c.name;
        }
        EXPECT_EQ(FYXLibrary::getStringBrandist(), std::vector<std::string>{"Kept"}) << c.name;
        EXPECT_EQ(kept->getFilesName(), std::vector<std::string>{"old.fyx2"}) << c.name;
    }

    // A redirect is not followed: one request per download.
    server->serve("catalogue", kCatalogue);
    int before = server->requests();
    EXPECT_EQ(download(server->url("/redirect?to=" + server->url("/catalogue"))),
              "error: The catalogue server answered with status 302");
    EXPECT_EQ(server->requests(), before + 1);

    // A reply beyond the cap is dropped whole.
    TarnwickSettings::setCatalogueSizeLimit(64);
    std::string outcome = download(server->url("/catalogue"));
    EXPECT_TRUE(outcome.starts_with("error: The catalogue reply is too large")) << outcome;
    EXPECT_EQ(FYXLibrary::getStringBrandist(), std::vector<std::string>{"Kept"});
}

// No address, a wrong one, no server, an untrusted or silent one: the listener
// is told, and nothing is asked of the server unless the address is https.
TEST_F(CatalogueTest, AddressesAndTransportFailures) {
    server->serve("catalogue", kCatalogue);
    EXPECT_TRUE(TarnwickSettings::URL_LIBRAIRIES().empty());
    EXPECT_EQ(download(""), "error: No catalogue address is set: nothing was downloaded");
    const std::string plain = "http://127.0.0.1:" + std::to_string(server->port()) + "/catalogue";
    for (const std::string& url :
         {plain, std::string("not an address"), std::string("https://"),
          std::string("https:///catalogue"), std::string("file:///etc/hostname"),
          server->url("/catalogue") + " x"}) {
        EXPECT_EQ(download(url),
                  "error: The catalogue address is not a valid https address: " + url);
    }
    EXPECT_EQ(server->requests(), 0);

    // A port nobody listens on.
    int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    socklen_t length = sizeof address;
    ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(probe);
    EXPECT_EQ(download("https://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/"),
              "error: " + kNoData);

    // The certificate checks out only against the test authority.
    TarnwickSettings::setCaFile("");
    EXPECT_EQ(download(server->url("/catalogue")), "error: " + kNoData);
    EXPECT_EQ(server->requests(), 0);
    TarnwickSettings::setCaFile(server->caFile());

    TarnwickSettings::setCatalogueTimeoutMilliseconds(300);
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(download(server->url("/silent")), "error: " + kNoData);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(FYXLibrary::getStringBrandist(), std::vector<std::string>{"Kept"});
}

// With only the server's host set, the catalogue is asked for at its fixed path
// and query; an address set outright is used in its place.
TEST_F(CatalogueTest, TheDefaultAddressIsMadeFromTheServersHost) {
    server->serve("root", kCatalogue);
    const std::string host = "127.0.0.1:" + std::to_string(server->port());
    TarnwickSettings::setCatalogueHost(host);
    EXPECT_EQ(TarnwickSettings::URL_LIBRAIRIES(),
              "https://" + host + "/?action=LibraryFYX_getLibraries");
    EXPECT_EQ(download(""), "loaded");
    EXPECT_EQ(server->lastRequest(), "/?action=LibraryFYX_getLibraries");
    EXPECT_TRUE(FYXLibrary::getBrand("Acme"));

    server->serve("catalogue", R"({"librariesFYX":[]})");
    EXPECT_EQ(download(server->url("/catalogue")), "error: No FYX downloaded");
    EXPECT_EQ(server->lastRequest(), "/catalogue");
}

// Downloads started together run one after the other: each listener hears its
// outcome before the next request reaches the server.
TEST_F(CatalogueTest, ConcurrencyDownloadsNeverOverlap) {
    server->serve("catalogue", kCatalogue, 200, 100);
    TarnwickSettings::setURL_LIBRAIRIES(server->url("/catalogue"));
    struct Counting : Listener {
        explicit Counting(HttpTestServer& s) : server(s) {}
        void onLibrariesLoaded() override {
            seen = server.requests();
            Listener::onLibrariesLoaded();
        }
        HttpTestServer& server;
        int seen = 0;
    };
    std::vector<std::shared_ptr<Counting>> listeners;
    for (int i = 0; i < 4; ++i) listeners.push_back(std::make_shared<Counting>(*server));
    std::vector<std::thread> starters;
    for (auto& listener : listeners) {
        starters.emplace_back([&listener] { FYXLibrary::updateFYXLibraries(listener); });
    }
    for (auto& t : starters) t.join();
    std::vector<int> seen;
    for (auto& listener : listeners) {
        ASSERT_TRUE(listener->events.waitFor(1));
        std::lock_guard<std::mutex> lock(listener->events.mutex());
        EXPECT_EQ(listener->outcomes, std::vector<std::string>{"loaded"});
        seen.push_back(listener->seen);
    }
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(FYXLibrary::getBrand("Acme")->getFilesName(), std::vector<std::string>{"Spot.fyx2"});
}

TEST_F(CatalogueTest, UserFilesAndTheBrandFileReadByJq) {
    if (!TarnwickTest::haveTool("jq")) GTEST_SKIP() << "jq not installed";
    server->serve("catalogue", kCatalogue);
    ASSERT_EQ(download(server->url("/catalogue")), "loaded");
    FYXLibratyLoader loader;
    loader.storeUserFYXFileInfo("Acme", "Mine.fyx2", "2025-05-05");
    loader.storeUserFYXFileInfo("Acme", "Mine.fyx2", "changed");
    auto user = FYXLibrary::getBrand("Acme.USER");
    ASSERT_TRUE(user);
    EXPECT_TRUE(user->getUserBrand());
    EXPECT_FALSE(FYXLibrary::getBrand("Acme")->getUserBrand());
    EXPECT_EQ(user->getRemoteFile("Mine.fyx2")->getJson(), (nlohmann::json{{"name", "Mine.fyx2"},
                                                                           {"date", "2025-05-05"},
                                                                           {"contact", ""},
                                                                           {"downloadLink", ""},
                                                                           {"sizeFile", 1},
                                                                           {"localFile", ""}}));

    struct Saved : SerializerSaverProtocol {
        void onSaveFinish(const FilePtr&, bool ok) override {
            events.add([&] { success = ok; });
        }
        Events events;
        bool success = false;
    };
    auto saved = std::make_shared<Saved>();
    std::string path = documents + "/brands.json";
    FYXLibrary::saveBrands(std::make_shared<File>(path), saved);
    ASSERT_TRUE(saved->events.waitFor(1));
    EXPECT_TRUE(saved->success);
    std::string out;
    ASSERT_EQ(TarnwickTest::run("jq -r '.listBrand[] | .name as $b | .files[] | to_entries[] | "
                                "\"\\($b)|\\(.key)|\\(.value.date)|\\(.value.sizeFile)\"' '" +
                                    path + "' | LC_ALL=C sort",
                                &out),
              0);
    EXPECT_EQ(out,
              "Acme.USER|Mine.fyx2|2025-05-05|1\n"
              "Acme|Spot.fyx2|2024-01-02|1234\n"
              "Big|huge|No date|0\n"
              "Kept|new.fyx2|No date|-3\n"
              "Kept|old.fyx2|d|5\n"
              "|No name|No date|0\n");
}
