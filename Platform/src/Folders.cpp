/*
 * Works out where documents and resources live, from folders set by a caller, the environment and
 * the user database. A set folder wins; otherwise the path is built from the data home, which
 * falls back to the home folder. The settings are shared by the whole process and read and written
 * under one mutex. An empty result means that no absolute base was found.
 */
#include "Platform/Folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <vector>

namespace Platform {
namespace {

struct FolderSettings {
    std::mutex mutex;
    std::string documents;
    std::string resources;
    std::string applicationName = "Plendra";
};

FolderSettings& settings() {
    static auto* s = new FolderSettings();
    return *s;
}

// A lone slash is kept: "/data//" becomes "/data", and "//" becomes "/".
std::string stripTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

}  // namespace

// A start without HOME (a service, a cleared environment) would put the store and the library
// at the top of the file system, away from the ones every other start uses.
std::string Folders::home() {
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return stripTrailingSlashes(home);
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when it has no limit to report; 16384 bytes are used then.
    std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    // getpwuid_r can return 0 and still find no entry, so the result pointer is checked as well.
    if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found ||
        !found->pw_dir || found->pw_dir[0] != '/')
        return {};
    return stripTrailingSlashes(found->pw_dir);
}

std::string Folders::dataHome() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return stripTrailingSlashes(xdg);
    const std::string user = home();
    if (user.empty()) return {};
    // A home of "/" gives "/.local/share", not "//.local/share".
    return (user == "/" ? std::string() : user) + "/.local/share";
}

std::string Folders::documents() {
    std::string path;
    {
        auto& s = settings();
        std::lock_guard<std::mutex> lock(s.mutex);
        path = s.documents;
        if (path.empty()) {
            std::string home = dataHome();
            if (home.empty()) return {};
            path = home + "/" + s.applicationName + "/Documents";
        }
    }
    std::error_code ignored;
    // Done after the lock is released, so disk work holds up no other caller; if it fails, the
    // path is still returned.
    std::filesystem::create_directories(path, ignored);
    return path;
}

std::string Folders::resources() {
    auto& s = settings();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (!s.resources.empty()) return s.resources;
    std::string home = dataHome();
    if (home.empty()) return {};
    return home + "/" + s.applicationName + "/Resources";
}

void Folders::setDocuments(const std::string& path) {
    auto& s = settings();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.documents = path.empty() ? path : stripTrailingSlashes(path);
}

void Folders::setResources(const std::string& path) {
    auto& s = settings();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.resources = path.empty() ? path : stripTrailingSlashes(path);
}

void Folders::setApplicationName(const std::string& name) {
    auto& s = settings();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.applicationName = name.empty() ? "Plendra" : name;
}

}  // namespace Platform
