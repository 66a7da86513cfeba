/*
 * Picks the resources folder from an explicit name, then a place relative to the program, then the
 * data folders, taking the first that fits. An explicit name wins without a check that it exists.
 */
#include "Shell/ResourcesFolder.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <system_error>

namespace Plendra {
namespace {

bool isFolder(const std::filesystem::path& path) {
    // With the error code overload, a missing or unreadable path counts as no folder instead of
    // throwing.
    std::error_code error;
    return std::filesystem::is_directory(path, error);
}

std::string variable(const char* name) {
    const char* value = std::getenv(name);
    // A string must not be built from null, so an unset variable reads as empty.
    return value ? value : "";
}

}  // namespace

std::string findResourcesFolder(const std::string& named, const std::string& programPath,
                                const std::string& relative, const std::string& dataDirs) {
    if (!named.empty()) return named;
    std::filesystem::path beside;
    if (!programPath.empty() && !relative.empty()) {
        beside = std::filesystem::path(relative).is_absolute()
                     ? std::filesystem::path(relative)
                     : std::filesystem::path(programPath).parent_path() / relative;
        // Resolved on the text alone: program /opt/app/bin/run with ../share gives /opt/app/share.
        beside = beside.lexically_normal();
        if (isFolder(beside)) return beside.string();
    }
    // The data folders' standard list when the variable is unset or empty.
    std::istringstream folders(dataDirs.empty() ? "/usr/local/share:/usr/share" : dataDirs);
    // Earlier entries win: /usr/local/share/plendra is tried before /usr/share/plendra.
    for (std::string folder; std::getline(folders, folder, ':');) {
        // Relative entries are ignored, as the standard says.
        if (folder.empty() || folder.front() != '/') continue;
        const auto candidate = std::filesystem::path(folder) / "plendra";
        if (isFolder(candidate)) return candidate.lexically_normal().string();
    }
    // Nothing was found: the answer is the place beside the program, though no folder is there, or
    // empty when either part of it was empty.
    return beside.string();
}

std::string resourcesFolderFromEnvironment(const std::string& programPath,
                                           const std::string& relative) {
    return findResourcesFolder(variable("PLENDRA_RESOURCES"), programPath, relative,
                               variable("XDG_DATA_DIRS"));
}

}  // namespace Plendra
