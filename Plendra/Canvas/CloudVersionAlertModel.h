#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace Plendra {

// The answer to a newer cloud version of the open project: discard the local
// changes (open the downloaded version) or duplicate (keep both). The access
// token is read and sent only for an https address on the configured cloud
// host. Duplicate keeps the local project chosen: it is set aside from the cloud
// file only once the download has come, so that reading the cloud version in
// does not replace it, and given the file back when the read fails.
class CloudVersionAlertModel {
public:
    using Continuation = std::function<void()>;
    struct Cloud {
        std::function<std::string()> accessToken;
        // Downloads; the completion gets success and the body, on the main queue.
        std::function<void(const std::string& token, const std::string& url,
                           std::function<void(bool, const std::string&)>)>
            loadFile;
        // Parses the body into the store; `done` gets whether it succeeded and, when not, why
        // (empty when the parse gave no reason), when it did, what it was read without (empty:
        // nothing).
        std::function<void(bool ok, const std::string& text, const std::string& secondText,
                           const std::string& cloudId,
                           std::function<void(bool parsed, const std::string& why)> done)>
            parseDownloadedProject;
        std::function<void(const std::string& cloudId)> renameProjectWithOrbuid;
        // The local project of the cloud file, as Duplicate is chosen; each step does nothing
        // once that project is gone.
        struct LocalProject {
            // Lets go of the cloud file, before the cloud version is read in.
            std::function<void()> setAside;
            // The cloud version was not read in: the cloud file is its own again.
            std::function<void()> giveBack;
            // Dated now and uploaded as a cloud file of its own.
            std::function<void()> uploadAsOwnFile;
        };
        std::function<LocalProject(const std::string& cloudId)> localProject;
    };

    using OpenProject = std::function<void(const std::string& cloudId)>;
    // Shows the designer why the cloud version was not taken (the local project is as it was),
    // or what it was taken without.
    using Failed = std::function<void(const std::string& message)>;
    // The cloud host the token may go to; empty sends nothing anywhere. The downloaded
    // project opens through `openProjectWithOrbuid` (the canvas showing it).
    CloudVersionAlertModel(std::string cloudHost, Cloud cloud, OpenProject openProjectWithOrbuid,
                           Failed failed = {})
        : m_cloudHost(std::move(cloudHost)),
          m_cloud(std::move(cloud)),
          m_openProjectWithOrbuid(std::move(openProjectWithOrbuid)),
          m_failed(std::move(failed)) {}

    // The text `failed` is given, with the reason.
    static std::string failureText(const std::string& why);
    // The text `failed` is given when the version was taken without some of its parts.
    static std::string takenWithoutText(const std::string& omitted);

    bool discardLocalChanges(const std::string& url, const std::string& secondText,
                             const std::string& cloudId);
    bool duplicateLocalProject(const std::string& url, const std::string& secondText,
                               const std::string& cloudId);
    // Whether the address is https on the cloud host (no user part, any port).
    bool mayReceiveToken(const std::string& url) const;

private:
    const std::string m_cloudHost;
    const Cloud m_cloud;
    const OpenProject m_openProjectWithOrbuid;
    const Failed m_failed;

    // `beforeRead` runs once the download has come, `notRead` when its read then fails.
    bool download(const std::string& url, const std::string& secondText, const std::string& cloudId,
                  Continuation then, Continuation beforeRead = {}, Continuation notRead = {});
};

}  // namespace Plendra
