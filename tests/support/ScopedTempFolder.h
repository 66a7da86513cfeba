#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

// A fresh folder "<prefix>-XXXXXX" below the temp directory, removed with its content when it
// goes. As a static it goes at exit: a fuzz target's or a test program's one folder. Only the
// process that made it removes it: a forked child that ends with exit() leaves its parent's.
class ScopedTempFolder {
public:
    explicit ScopedTempFolder(const std::string& prefix) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (::mkdtemp(pattern.data()) != nullptr) _path = pattern;
    }
    ~ScopedTempFolder() {
        std::error_code ignored;
        if (!_path.empty() && ::getpid() == _owner) std::filesystem::remove_all(_path, ignored);
    }
    ScopedTempFolder(const ScopedTempFolder&) = delete;
    ScopedTempFolder& operator=(const ScopedTempFolder&) = delete;

    // Empty when the folder could not be made.
    const std::string& path() const { return _path; }
    std::string file(const std::string& name) const { return _path + "/" + name; }

private:
    std::string _path;
    pid_t _owner = ::getpid();
};
