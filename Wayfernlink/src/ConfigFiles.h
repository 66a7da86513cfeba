#pragma once

#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace Wayfernlink {

// The private JSON files of the config folder. The folder is made 0700; files
// are replaced atomically.
struct ConfigFiles {
    enum class Read { Ok, Missing, Refused, Unreadable, Malformed };
    // A private file that others may read or that is not the user's own is Refused, and so is
    // any file the user may not open, or a link.
    // Malformed: read, but not JSON (or, with objectOnly, not an object).
    static Read read(const std::string& name, nlohmann::json* value, bool privateFile,
                     bool objectOnly = true);
    static bool write(const std::string& name, const nlohmann::json& value, unsigned mode);
    static std::string path(const std::string& name);
    // Held across a read, change and write of a file, so that a writer on another thread
    // does not write back what it read before this change.
    static std::recursive_mutex& changes();
};

}  // namespace Wayfernlink
