#pragma once

#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "Store/ObjectContext.h"
#include "Store/ProjectManager.h"

namespace StoreTest {

// A fresh folder per test, removed afterwards.
struct TempFolder {
    std::filesystem::path path;
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "plendra-store-XXXXXX");
        path = mkdtemp(pattern.data());
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::string file(const std::string& name) const { return (path / name).string(); }
};

// A store in a folder of its own, for a model that needs one where the test reads none.
struct TempStore {
    TempFolder folder;
    Plendra::ProjectManager manager{folder.file("Tessaro.sqlite")};
};

// Output of a shell command (our own fixed text and a temporary path only).
inline std::string run(const std::string& command) {
    std::string out;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) return out;
    std::array<char, 4096> buffer;
    size_t n;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe.get())) > 0)
        out.append(buffer.data(), n);
    return out;
}

inline std::string quoted(const std::string& path) { return "'" + path + "'"; }

// The file as the sqlite3 command shows it.
inline std::string dump(const std::string& path) {
    return run("sqlite3 " + quoted(path) + " .dump");
}
inline std::string sql(const std::string& path, const std::string& statement) {
    return run("sqlite3 " + quoted(path) + " \"" + statement + "\" 2>&1");
}
inline std::string sha256(const std::string& path) {
    return run("sha256sum " + quoted(path) + " | cut -d' ' -f1");
}

inline std::unique_ptr<Plendra::ObjectContext> openStore(const std::string& path) {
    auto opened = Plendra::ObjectContext::open(path);
    return std::move(opened.context);
}

}  // namespace StoreTest
