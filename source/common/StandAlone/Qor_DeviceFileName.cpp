/*
 * Decides whether names can be used for files in a device's show folder. isSafe tests one name and
 * gives the reason, check turns that reason into an error, and checkAll runs check over a list and
 * also compares the names with each other. Comparisons use the Qor_FatNameCase key, not the raw
 * spelling.
 */
#include "Qor_DeviceFileName.h"

#include <map>

#include "FatFs/Qor_FatNameCase.h"
#include "Runtime/Qor_Object.h"

bool Qor_DeviceFileName::isSafe(const std::string& name, std::string& reason) {
    if (name.empty() || name == "." || name == "..") {
        reason = "empty or relative file name";
        return false;
    }
    if (name.size() > 255) {
        reason = "file name too long";
        return false;
    }
    // Unsigned, so that bytes from 0x80 up are not negative and mistaken for control characters.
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
    // Device file systems compare names as FAT does: "Show.nsa." and "SHOW.NSA" are Show.nsa.
    const std::u16string key = Qor_FatNameCase::key(name);
    if (key == u"SHOW.NSA" || key == u"TRIGGERS.NSA" || key == u"SHOW_MAP.XML" ||
        key == u"CONF.INI") {
        reason = "reserved file name " + name;
        return false;
    }
    // Catches names from "S.nsa" (five characters) upward, such as "s12.NSA"; "Map.nsa" passes.
    if (key.size() >= 5 && key[0] == u'S' && key.compare(key.size() - 4, 4, u".NSA") == 0) {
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

bool Qor_DeviceFileName::checkAll(const std::vector<std::string>& names,
                                  bool (*own)(const std::string&)) {
    std::map<std::u16string, const std::string*> seen;
    for (const std::string& name : names) {
        if (!check(name)) return false;
        if (own && own(name)) {
            QOR_SET_ERROR(Qor_Error_InvalidArgument,
                          "Unsafe device file name: reserved file name " + name);
            return false;
        }
        // emplace keeps the first entry, so on a clash `at` points to the earlier name for the
        // message. The stored pointers refer into `names`, which outlives the map.
        const auto [at, added] = seen.emplace(Qor_FatNameCase::key(name), &name);
        if (added) continue;
        QOR_SET_ERROR(Qor_Error_InvalidArgument, "Device file names " + *at->second + " and " +
                                                     name + " are one file on a device");
        return false;
    }
    return true;
}
