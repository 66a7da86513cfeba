#include "Canvas/CloudVersionAlertModel.h"

#include <gtest/gtest.h>

#include <vector>

namespace Plendra {
namespace {

struct CloudFake {
    std::vector<std::string> sentTo;
    bool downloadOk = true;
    bool parseOk = true;
    std::optional<std::string> orbuid = "cloud-1";
    std::vector<std::string> events;

    void bind(CloudVersionAlertModel& m) {
        m.cloudHost = "cloud.example.test";
        m.cloud.accessToken = [] { return std::string("token"); };
        m.cloud.loadFile = [this](const std::string&, const std::string& url, auto done) {
            sentTo.push_back(url);
            done(downloadOk, "<project/>");
        };
        m.cloud.parseDownloadedProject = [this](bool ok, const std::string&, const std::string&,
                                                const std::string&, auto then) {
            if (ok && parseOk) then();
        };
        m.cloud.setCurrentOrbuid = [this](auto id) { orbuid = id; };
        m.cloud.openProjectWithOrbuid = [this](const std::string& id) {
            events.push_back("open " + id);
        };
        m.cloud.renameProjectWithOrbuid = [this](const std::string& id) {
            events.push_back("rename " + id);
        };
        m.cloud.uploadCurrentProject = [this] { events.push_back("upload"); };
    }
};

TEST(CloudVersionAlertModel, TokenOnlyToHttpsOnTheCloudHost) {
    CloudVersionAlertModel m;
    const std::pair<const char*, bool> urls[] = {
        {"https://cloud.example.test/files/1", true},
        {"HTTPS://Cloud.Example.Test:8443/f", true},
        {"http://cloud.example.test/files/1", false},
        {"https://cloud.example.test.evil.test/f", false},
        {"https://user@cloud.example.test/f", false},
        {"https://evil.test/?cloud.example.test", false},
        {"https://cloud.example.test:x@evil.test/", false},
        {"", false},
    };
    for (const auto& [url, ok] : urls) {
        SCOPED_TRACE(url);
        m.cloudHost = "cloud.example.test";
        EXPECT_EQ(m.mayReceiveToken(url), ok);
        m.cloudHost.clear();
        EXPECT_FALSE(m.mayReceiveToken(url));
    }
    CloudFake fake;
    fake.bind(m);
    EXPECT_FALSE(m.discardLocalChanges("http://cloud.example.test/f", "", "cloud-1"));
    EXPECT_TRUE(fake.sentTo.empty());
}

TEST(CloudVersionAlertModel, DuplicateLetsGoOfTheCloudIdentityOnlyAfterAGoodDownload) {
    struct Case {
        bool downloadOk, parseOk;
        std::optional<std::string> orbuidAfter;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {false, true, "cloud-1", {}},
        {true, false, "cloud-1", {}},
        {true, true, std::nullopt, {"rename cloud-1", "upload"}},
    };
    for (const auto& c : cases) {
        CloudVersionAlertModel m;
        CloudFake fake;
        fake.bind(m);
        fake.downloadOk = c.downloadOk;
        fake.parseOk = c.parseOk;
        EXPECT_TRUE(m.duplicateLocalProject("https://cloud.example.test/f", "2", "cloud-1"));
        EXPECT_EQ(fake.orbuid, c.orbuidAfter);
        EXPECT_EQ(fake.events, c.events);
    }
    CloudVersionAlertModel m;
    CloudFake fake;
    fake.bind(m);
    m.discardLocalChanges("https://cloud.example.test/f", "2", "cloud-1");
    EXPECT_EQ(fake.events, (std::vector<std::string>{"open cloud-1"}));
    EXPECT_EQ(fake.orbuid, "cloud-1");
}

}  // namespace
}  // namespace Plendra
