/*
 * Downloads the remote catalogue on a serial queue, merges it and tells a listener how it went; it
 * also registers user files under a brand of their own. startTask() returns without waiting, and
 * the listener is called later from the queue, on one of its two methods. Inside download() an
 * empty optional means success and a text is the failure to report.
 */
#include "Tarnwick/FYXLibratyLoader.h"

#include "CatalogueReply.h"
#include "Diagnostics.h"
#include "Platform/DispatchQueue.h"
#include "Tarnwick/FYXLibrary.h"
#include "Tarnwick/TarnwickSettings.h"
#include "UrlReader.h"

namespace Tarnwick {
namespace {

const char* const kNoData =
    "datas are null. Please be sure you're connected on Internet and add "
    "NSAppTransportSecurity in your info.plist";

// Serial, so that downloads never overlap; kept for the life of the process.
const std::shared_ptr<Platform::DispatchQueue>& queue() {
    // The shared pointer itself is never deleted, so no static destructor takes the queue away
    // from a task still running at exit.
    static auto* q = new std::shared_ptr<Platform::DispatchQueue>(
        Platform::DispatchQueue::makeSerial("fyxloader-lock"));
    return *q;
}

// The outcome of one download: nothing when the catalogue is in.
std::optional<std::string> download() {
    HttpRequest request;
    request.url = TarnwickSettings::URL_LIBRAIRIES();
    if (request.url.empty()) {
        return std::string("No catalogue address is set: nothing was downloaded");
    }
    // Tested before the request is made, so a bad setting is reported as such and not as a network
    // failure.
    if (!isHttpsAddress(request.url)) {
        return "The catalogue address is not a valid https address: " + request.url;
    }
    request.timeoutMilliseconds = TarnwickSettings::catalogueTimeoutMilliseconds();
    request.sizeLimit = TarnwickSettings::catalogueSizeLimit();
    request.maxRedirects = 0;  // one request per download
    request.httpsOnly = true;
    request.caFile = TarnwickSettings::caFile();
    HttpAnswer answer = httpGet(request);
    // Comes before the test of answered, so that an oversized reply gets its own message and not
    // the general one about missing data.
    if (answer.tooLarge) return "The catalogue reply is too large: " + answer.error;
    if (!answer.answered) {
        printLine("Catalogue download failed: " + answer.error);
        return std::string(kNoData);
    }
    // Only the catalogue itself counts, not an error page of the server.
    if (answer.status != 200) {
        return "The catalogue server answered with status " + std::to_string(answer.status);
    }
    return mergeCatalogueReply(answer.body);
}

}  // namespace

void FYXLibratyLoader::startTask(const std::shared_ptr<RemoteFYXProtocol>& listener) {
    queue()->async([listener] {
        auto failure = download();
        // Download and merge have already run by now; a null listener skips the report, not the
        // work.
        if (!listener) return;
        if (failure) {
            listener->onLibrariesError(*failure);
        } else {
            listener->onLibrariesLoaded();
        }
    });
}

void FYXLibratyLoader::storeUserFYXFileInfo(const std::string& brand, const std::string& filename,
                                            const std::string& date) {
    // A brand "X" is stored as "X.USER", which keeps user files apart from a brand registered as
    // "X" itself.
    const std::string name = brand + ".USER";
    auto userBrand = std::make_shared<FYXRemoteBrand>(name);
    userBrand->setUserBrand(true);
    FYXLibrary::addBrand(userBrand, true);
    // Looked up again by name, so that the file is tied to the instance the library really holds.
    // If there is none, no file is added.
    if (auto registered = FYXLibrary::getBrand(name)) {
        FYXLibrary::addRemoteFileToBrand(
            std::make_shared<FYXRemoteFile>(filename, date, "", "", 1, registered), name);
    }
}

void FYXLibrary::updateFYXLibraries(const std::shared_ptr<RemoteFYXProtocol>& listener) {
    FYXLibratyLoader().startTask(listener);
}

}  // namespace Tarnwick
