#pragma once

#include <string>

namespace Tarnwick {

// One diagnostic line on the standard output, whole even when threads race.
void printLine(const std::string& line);

// File and folder names handed in by callers or read from data files: not
// empty, no "/", no "..", no NUL, not ".".
bool isSafeName(const std::string& name);

// True when `path`, folded lexically, lies strictly inside `folder`.
bool isInsideFolder(const std::string& path, const std::string& folder);

}  // namespace Tarnwick
