/*
 * Replaces or keeps the local project when a cloud version is chosen, with both answers going
 * through one download routine. The address is checked before the access token is read, then the
 * file is loaded, parsed and handed to the continuations of the chosen answer. Failures are told
 * through one callback, which also hears what a successful read had to leave out.
 */
#include "Canvas/CloudVersionAlertModel.h"

#include <algorithm>
#include <cctype>
#include <memory>

namespace Plendra {

namespace {
std::string lower(std::string s) {
    // tolower is undefined for negative values other than EOF, so each character goes in as
    // unsigned char.
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}
}  // namespace

bool CloudVersionAlertModel::mayReceiveToken(const std::string& url) const {
    if (m_cloudHost.empty()) return false;
    const std::string scheme = "https://";
    // substr stops at the end of the text, so an address shorter than the scheme just compares
    // unequal.
    if (lower(url.substr(0, scheme.size())) != scheme) return false;
    const std::string rest = url.substr(scheme.size());
    const std::string authority = rest.substr(0, rest.find_first_of("/?#"));
    // Text before an '@' is a user name, not the host: in "cloud@other" the host is "other".
    if (authority.find('@') != std::string::npos) return false;
    // Split at the last colon: "Host:8443" gives host "Host" and port "8443". Without a colon the
    // whole authority is the host.
    std::string host = authority.substr(0, authority.rfind(':'));
    if (authority.find(':') == std::string::npos) host = authority;
    const std::string port =
        authority.find(':') == std::string::npos ? "" : authority.substr(authority.rfind(':') + 1);
    if (!std::all_of(port.begin(), port.end(), [](unsigned char c) { return std::isdigit(c); }))
        return false;
    return lower(host) == lower(m_cloudHost);
}

std::string CloudVersionAlertModel::failureText(const std::string& why) {
    return "The cloud version of this project could not be taken: " + why +
           ". The project here is unchanged.";
}

std::string CloudVersionAlertModel::takenWithoutText(const std::string& omitted) {
    return "The cloud version of this project was taken. " + omitted + ".";
}

// False means that nothing was started and the failure has been told. True means only that the
// load was started; its outcome comes through the callbacks.
bool CloudVersionAlertModel::download(const std::string& url, const std::string& secondText,
                                      const std::string& cloudId, Continuation then,
                                      Continuation beforeRead, Continuation notRead) {
    // The designer chose the cloud version: whatever keeps it from them is said.
    auto failed = [f = m_failed](const std::string& why) {
        if (f) f(failureText(why));
    };
    if (!mayReceiveToken(url) || !m_cloud.accessToken || !m_cloud.loadFile) {
        failed("its address is not the cloud's");
        return false;
    }
    // The callbacks below hold copies and never the model itself, so they do not need it to
    // outlive the download.
    auto parse = m_cloud.parseDownloadedProject;
    m_cloud.loadFile(m_cloud.accessToken(), url,
                     [parse, secondText, cloudId, then, beforeRead, notRead, failed,
                      told = m_failed](bool ok, const std::string& text) {
                         if (!ok) return failed("the download failed");
                         if (!parse) return failed("it cannot be read here");
                         // Runs after both early returns, because neither of them calls notRead to
                         // reverse it.
                         if (beforeRead) beforeRead();
                         parse(ok, text, secondText, cloudId,
                               [then, notRead, told, failed](bool parsed, const std::string& why) {
                                   if (!parsed) {
                                       // The local project is given back before the message says
                                       // that it is unchanged.
                                       if (notRead) notRead();
                                       return failed(why.empty() ? "it is not a project" : why);
                                   }
                                   if (then) then();
                                   if (!why.empty() && told) told(takenWithoutText(why));
                               });
                     });
    return true;
}

bool CloudVersionAlertModel::discardLocalChanges(const std::string& url,
                                                 const std::string& secondText,
                                                 const std::string& cloudId) {
    auto open = m_openProjectWithOrbuid;
    return download(url, secondText, cloudId, [open, cloudId] {
        if (open) open(cloudId);
    });
}

bool CloudVersionAlertModel::duplicateLocalProject(const std::string& url,
                                                   const std::string& secondText,
                                                   const std::string& cloudId) {
    // The project chosen now, whatever the canvas shows by the time the download comes. Left
    // on the cloud file, reading the cloud version in would replace it: the local copy the
    // designer asked to keep would be gone.
    using Local = Cloud::LocalProject;
    // One shared copy serves all three continuations, so they act on the same local project.
    // Without a localProject callback its steps are empty and are skipped.
    const auto local = std::make_shared<const Local>(
        m_cloud.localProject ? m_cloud.localProject(cloudId) : Local{});
    auto rename = m_cloud.renameProjectWithOrbuid;
    return download(
        url, secondText, cloudId,
        [rename, local, cloudId] {
            if (rename) rename(cloudId);
            if (local->uploadAsOwnFile) local->uploadAsOwnFile();
        },
        [local] {
            if (local->setAside) local->setAside();
        },
        [local] {
            if (local->giveBack) local->giveBack();
        });
}

}  // namespace Plendra
