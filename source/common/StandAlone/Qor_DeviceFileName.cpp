#include "Qor_DeviceFileName.h"

#include <algorithm>
#include <cctype>

#include "Runtime/Qor_Object.h"

namespace {
std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}
}  // namespace

bool Qor_DeviceFileName::isSafe(const std::string& name, std::string& reason) {
    if (name.empty() || name == "." || name == "..") {
        reason = "empty or relative file name";
        return false;
    }
    if (name.size() > 255) {
        reason = "file name too long";
        return false;
    }
    for (unsigned char c : name) {
        if (c < 0x20 || c == 0x7F) {
            reason = "control character in file name";
            return false;
        }
        if (c == '/' || c == '\\' || c == ':') {
            reason = "path separator in file name";
            return false;
        }
    }
    if (name.find("..") != std::string::npos) {
        reason = "\"..\" in file name";
        return false;
    }
    // Device file systems compare names without case.
    const std::string key = lower(name);
    if (key == "show.nsa" || key == "triggers.nsa" || key == "show_map.xml" || key == "conf.ini") {
        reason = "reserved file name " + name;
        return false;
    }
    if (key.size() >= 5 && key[0] == 's' && key.compare(key.size() - 4, 4, ".nsa") == 0) {
        reason = "scene file name " + name;
        return false;
    }
    return true;
}

bool Qor_DeviceFileName::check(const std::string& name) {
    std::string reason;
    if (isSafe(name, reason)) return true;
    QOR_SET_ERROR(Qor_Error_InvalidArgument, "Unsafe device file name: " + reason);
    return false;
}
