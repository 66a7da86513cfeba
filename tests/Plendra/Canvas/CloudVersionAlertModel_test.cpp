/*
 * Drives CloudVersionAlertModel against CloudFake, which answers the token, download, parse and
 * project calls in memory and logs what it was asked to do. A test sets the fake's outcome flags,
 * gives one of the two answers, discardLocalChanges or duplicateLocalProject, and then compares
 * the ordered events, the messages told and the orbuid left behind. The fake calls its completion
 * handlers before returning, so results can be read straight after the call.
 */
#include "Canvas/CloudVersionAlertModel.h"

#include <gtest/gtest.h>

#include <vector>

namespace Plendra {
namespace {

struct CloudFake {
    // Addresses passed to loadFile. An empty list shows that no request was started, which is
    // stronger than a request that failed.
    std::vector<std::string> sentTo;
    bool downloadOk = true;
    bool parseOk = true;
    // Handed on by the parse whether it succeeds or not: with a failure it is the reason, with a
    // success it names what was left out.
    std::string parseError;
    std::vector<std::string> told;
    // The local project's tie to its cloud file. Setting the project aside empties it and giving
    // back restores the id, so its final value shows which state the project ended in.
    std::optional<std::string> orbuid = "cloud-1";
    std::vector<std::string> events;

    // The callbacks capture this and read the flags when they run. A flag may therefore be changed
    // after the model is made, but the fake has to outlive the model and stay where it is.
    CloudVersionAlertModel::Cloud cloud() {
        return {
            .accessToken = [] { return std::string("token"); },
            .loadFile =
                [this](const std::string&, const std::string& url, auto done) {
                    sentTo.push_back(url);
                    done(downloadOk, "<project/>");
                },
            .parseDownloadedProject = [this](bool ok, const std::string&, const std::string&,
                                             const std::string&,
                                             auto done) { done(ok && parseOk, parseError); },
            .renameProjectWithOrbuid =
                [this](const std::string& id) { events.push_back("rename " + id); },
            .localProject =
                [this](const std::string& id) {
                    events.push_back("chose " + id);
                    // These three steps run after localProject has returned, so giveBack keeps its
                    // own copy of id instead of a reference to the parameter.
                    return CloudVersionAlertModel::Cloud::LocalProject{
                        .setAside =
                            [this] {
                                orbuid.reset();
                                events.push_back("set aside");
                            },
                        .giveBack =
                            [this, id] {
                                orbuid = id;
                                events.push_back("given back");
                            },
                        .uploadAsOwnFile = [this] { events.push_back("upload"); },
                    };
                },
        };
    }
    // A model over this fake, on the cloud host.
    CloudVersionAlertModel model(std::string host = "cloud.example.test") {
        return {std::move(host), cloud(),
                [this](const std::string& id) { events.push_back("open " + id); },
                [this](const std::string& message) { told.push_back(message); }};
    }
};

TEST(CloudVersionAlertModel, TokenOnlyToHttpsOnTheCloudHost) {
    CloudFake fake;
    // With an empty host no address matches, so the token goes nowhere.
    const CloudVersionAlertModel onHost = fake.model(), noHost = fake.model("");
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
        EXPECT_EQ(onHost.mayReceiveToken(url), ok);
        EXPECT_FALSE(noHost.mayReceiveToken(url));
    }
    CloudVersionAlertModel m = fake.model();
    // Plain http is refused before any load, hence the false result and the empty sentTo.
    EXPECT_FALSE(m.discardLocalChanges("http://cloud.example.test/f", "", "cloud-1"));
    EXPECT_TRUE(fake.sentTo.empty());
}

// The local project is chosen with the answer, set aside from the cloud file before the cloud
// version is read in (which would replace it), and given the file back when that read fails.
TEST(CloudVersionAlertModel, DuplicateSetsTheLocalProjectAsideOnlyWhileTheCloudVersionIsReadIn) {
    struct Case {
        bool downloadOk, parseOk;
        std::optional<std::string> orbuidAfter;
        std::vector<std::string> events;
    };
    // A failed download ends before the project is set aside, so nothing has to be given back. On
    // success the orbuid stays empty, because the local project goes up as a file of its own.
    const Case cases[] = {
        {false, true, "cloud-1", {"chose cloud-1"}},
        {true, false, "cloud-1", {"chose cloud-1", "set aside", "given back"}},
        {true, true, std::nullopt, {"chose cloud-1", "set aside", "rename cloud-1", "upload"}},
    };
    for (const auto& c : cases) {
        CloudFake fake;
        CloudVersionAlertModel m = fake.model();
        fake.downloadOk = c.downloadOk;
        fake.parseOk = c.parseOk;
        // True in all three cases, even when the download or parse fails: the result says that the
        // request was started, not that the cloud version was taken.
        EXPECT_TRUE(m.duplicateLocalProject("https://cloud.example.test/f", "2", "cloud-1"));
        EXPECT_EQ(fake.orbuid, c.orbuidAfter);
        EXPECT_EQ(fake.events, c.events);
    }
    CloudFake fake;
    CloudVersionAlertModel m = fake.model();
    m.discardLocalChanges("https://cloud.example.test/f", "2", "cloud-1");
    // Discarding opens the cloud version without choosing, setting aside or renaming a local
    // project.
    EXPECT_EQ(fake.events, (std::vector<std::string>{"open cloud-1"}));
    EXPECT_EQ(fake.orbuid, "cloud-1");
}

// The designer chose the cloud version: when it is not taken, for either answer, they are told
// why, once, and the local project is left as it was.
TEST(CloudVersionAlertModel, ACloudVersionNotTakenIsTold) {
    struct Case {
        const char* what;
        const char* url;
        bool downloadOk, parseOk;
        std::string parseError, why;
    };
    const Case cases[] = {
        {"address off the host", "https://evil.test/f", true, true, "",
         "its address is not the cloud's"},
        {"download failed", "https://cloud.example.test/f", false, true, "", "the download failed"},
        {"parse failed with its reason", "https://cloud.example.test/f", true, false,
         "The file is too large", "The file is too large"},
        {"parse failed without one", "https://cloud.example.test/f", true, false, "",
         "it is not a project"},
    };
    for (const auto& c : cases) {
        for (bool discard : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (discard ? ", discard" : ", duplicate"));
            CloudFake fake;
            fake.downloadOk = c.downloadOk;
            fake.parseOk = c.parseOk;
            fake.parseError = c.parseError;
            CloudVersionAlertModel m = fake.model();
            if (discard)
                m.discardLocalChanges(c.url, "2", "cloud-1");
            else
                m.duplicateLocalProject(c.url, "2", "cloud-1");
            // Comparing with a list of one checks the wording and also that the message was not
            // told twice.
            EXPECT_EQ(fake.told,
                      std::vector<std::string>{CloudVersionAlertModel::failureText(c.why)});
            // Leaves out "open", "rename" and "upload", the events that would mean the version had
            // been taken.
            for (const auto& event : fake.events)
                EXPECT_TRUE(event == "chose cloud-1" || event == "set aside" ||
                            event == "given back")
                    << event;
            EXPECT_EQ(fake.orbuid, "cloud-1");
        }
    }
    CloudFake fake;
    // The temporary model lives only to the end of this statement, which is enough because the
    // fake finishes the whole exchange inside the call.
    fake.model().discardLocalChanges("https://cloud.example.test/f", "2", "cloud-1");
    EXPECT_TRUE(fake.told.empty());
}

// A version read without some of its parts is taken as chosen, and what it lacks is said.
TEST(CloudVersionAlertModel, ACloudVersionTakenWithoutSomePartsSaysWhat) {
    const std::string omitted =
        "Imported without: area fixture ghost: no such fixture (area Stage)";
    for (bool discard : {true, false}) {
        SCOPED_TRACE(discard ? "discard" : "duplicate");
        CloudFake fake;
        // parseOk stays true, so this text has to be reported as a note on a version that was
        // taken, not as a failure.
        fake.parseError = omitted;
        CloudVersionAlertModel m = fake.model();
        if (discard)
            m.discardLocalChanges("https://cloud.example.test/f", "2", "cloud-1");
        else
            m.duplicateLocalProject("https://cloud.example.test/f", "2", "cloud-1");
        EXPECT_EQ(fake.told,
                  std::vector<std::string>{CloudVersionAlertModel::takenWithoutText(omitted)});
        const std::vector<std::string> after =
            discard ? std::vector<std::string>{"open cloud-1"}
                    : std::vector<std::string>{"chose cloud-1", "set aside", "rename cloud-1",
                                               "upload"};
        EXPECT_EQ(fake.events, after);
    }
    EXPECT_EQ(CloudVersionAlertModel::takenWithoutText("Imported without: x"),
              "The cloud version of this project was taken. Imported without: x.");
}

}  // namespace
}  // namespace Plendra
