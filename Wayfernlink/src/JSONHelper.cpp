#include "Wayfernlink/JSONHelper.h"

#include <cstdio>

#include "ConfigFiles.h"

namespace Wayfernlink {

nlohmann::json JSONHelper::openFileAndReadJSON(const std::string& name) {
    nlohmann::json value = nlohmann::json::object();
    // Names are plain resource names, never paths.
    if (name.empty() || name.find('/') != std::string::npos || name[0] == '.') return value;
    nlohmann::json read;
    switch (ConfigFiles::read(name + ".json", &read, false, false)) {
        case ConfigFiles::Read::Ok:
            return read;
        case ConfigFiles::Read::Missing:
        case ConfigFiles::Read::Malformed:
            return value;
        case ConfigFiles::Read::Refused:
        case ConfigFiles::Read::Unreadable:
            break;
    }
    // Only a file that cannot be read is told; a bad one is just empty.
    std::puts("couldn't open json file");
    std::fflush(stdout);
    return value;
}

}  // namespace Wayfernlink
