#include "Diagnostics.h"

#include <iostream>
#include <mutex>

#include "Tarnwick/File.h"

namespace Tarnwick {

void printLine(const std::string& line) {
    static std::mutex mutex;
    std::lock_guard<std::mutex> lock(mutex);
    std::cout << line << std::endl;
}

bool isSafeName(const std::string& name) {
    return !name.empty() && name != "." && name.find('/') == std::string::npos &&
           name.find("..") == std::string::npos && name.find('\0') == std::string::npos;
}

bool isInsideFolder(const std::string& path, const std::string& folder) {
    if (path.empty() || folder.empty() || path.find('\0') != std::string::npos) return false;
    std::string p = File::normalizePath(path);
    std::string f = File::normalizePath(folder);
    if (f == "/") return p.size() > 1 && p[0] == '/';
    return p.size() > f.size() + 1 && p.compare(0, f.size(), f) == 0 && p[f.size()] == '/';
}

}  // namespace Tarnwick
