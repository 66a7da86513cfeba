#pragma once

#include <string>

namespace Platform {

// The app's folders. By default both live in the user's XDG data folder
// ($XDG_DATA_HOME, else ~/.local/share) under the application's name; a set
// path (tests, a packaged install) takes their place. An empty path given to a
// setter brings the default back.
class Folders {
public:
    // Writable per-user documents; made, with its parents, when first asked for.
    static std::string documents();
    // Read-only files the app ships (generic fixtures and the like).
    static std::string resources();

    static void setDocuments(const std::string& path);
    static void setResources(const std::string& path);
    static void setApplicationName(const std::string& name);  // default "Plendra"

    static std::string dataHome();
    // The user's home: $HOME when it is an absolute path, else the home the password database
    // gives the user; empty when neither is one.
    static std::string home();
};

}  // namespace Platform
