#pragma once

#include <string>

namespace Plendra {

// Where a started program finds its resources folder (QorResources/, FYXLibrary/, fonts.conf,
// the scene wizard's layers): the folder the user names, else the folder at `relative` from the
// program's own folder (the installed tree and the build tree both put it there), else
// "plendra" in the first of the system's data folders (`dataDirs`, colon-separated, the
// standard ones when empty) that holds it. Never a path fixed at build time, so an installed
// program does not depend on where it was built. When none exists, the program-relative folder
// is returned, so that what is missing is named where it was looked for.
std::string findResourcesFolder(const std::string& named, const std::string& programPath,
                                const std::string& relative, const std::string& dataDirs);

// The same from the environment: PLENDRA_RESOURCES and XDG_DATA_DIRS.
std::string resourcesFolderFromEnvironment(const std::string& programPath,
                                           const std::string& relative);

}  // namespace Plendra
