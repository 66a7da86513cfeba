#pragma once

#include <string>
#include <vector>

// Checks that a name coming from a show (its name, a custom file's name) can become the name
// of one file in a device's show folder without escaping it or replacing a file the show
// writer makes itself.
class Qor_DeviceFileName {
public:
    // True when usable; otherwise false and `reason` says why.
    static bool isSafe(const std::string& name, std::string& reason);
    // The same, raising error 28 with the reason.
    static bool check(const std::string& name);
    // Each name as check does, none that `own` says is a file of the show writer's own, and
    // no two that are one file where names compare as on a FAT card, without case (the
    // second would replace the first): error 28 with the names.
    static bool checkAll(const std::vector<std::string>& names,
                         bool (*own)(const std::string&) = nullptr);
};
