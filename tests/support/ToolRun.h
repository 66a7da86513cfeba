#pragma once

#include <cstdio>
#include <string>

// Runs a shell command and returns what it printed; `ok` tells whether it ran and exited 0.
inline std::string runTool(const std::string& command, bool* ok = nullptr) {
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        if (ok) *ok = false;
        return output;
    }
    char buffer[4096];
    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, got);
    const int status = pclose(pipe);
    if (ok) *ok = status == 0;
    return output;
}

inline bool toolAvailable(const std::string& name) {
    bool ok = false;
    runTool("command -v " + name + " >/dev/null 2>&1", &ok);
    return ok;
}
