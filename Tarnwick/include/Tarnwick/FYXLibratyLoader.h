#pragma once

#include <memory>
#include <string>

namespace Tarnwick {

// Listener of a catalogue download, called once, on the download's thread.
class RemoteFYXProtocol {
public:
    virtual ~RemoteFYXProtocol() = default;
    virtual void onLibrariesLoaded() = 0;
    virtual void onLibrariesError(const std::string& message) = 0;
};

// Fetches the fixture-library catalogue from `TarnwickSettings::URL_LIBRAIRIES()`
// and merges it into the brand registry of `FYXLibrary`. Downloads run one at
// a time, in the order they were started, so two never merge at once.
class FYXLibratyLoader {
public:
    FYXLibratyLoader() = default;
    virtual ~FYXLibratyLoader() = default;

    // Returns at once; the listener hears the outcome later.
    virtual void startTask(const std::shared_ptr<RemoteFYXProtocol>& listener);
    // Records a file the user added, under the brand `brand` + ".USER".
    virtual void storeUserFYXFileInfo(const std::string& brand, const std::string& filename,
                                      const std::string& date);
};

}  // namespace Tarnwick
