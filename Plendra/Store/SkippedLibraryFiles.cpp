/*
 * Lists the library folder once and reports the entries whose names end in the library extension
 * but which the loads pass over. The name is checked first, then what the entry points at, so each
 * entry gets at most one reason. Results come back sorted by name.
 */
#include "Store/SkippedLibraryFiles.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace Plendra {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kExtension = ".fyx2";

bool endsWithAnyCase(const std::string& name, std::string_view end) {
    // A name that is nothing but the extension is no match, and the check keeps the iterator below
    // from starting before the name.
    if (name.size() <= end.size()) return false;
    return std::equal(end.begin(), end.end(), name.end() - long(end.size()), [](char a, char b) {
        // Lowers the name's character alone, so `end` has to be in small letters already.
        return a == std::tolower(static_cast<unsigned char>(b));
    });
}

// Why an entry named like a library file is not one the loads can read; empty when it is.
std::string whyNotAFile(const fs::directory_entry& entry) {
    std::error_code ec;
    // Follows links: a link to a regular file counts as regular, while is_symlink() below looks at
    // the link itself.
    const fs::file_status target = entry.status(ec);
    if (fs::is_regular_file(target)) return {};
    if (entry.is_symlink(ec) && !fs::exists(target)) return "it is a link to nothing";
    if (fs::is_directory(target)) return "it is a folder, not a file";
    if (fs::is_fifo(target)) return "it is a pipe, not a file";
    return "it is not a regular file";
}

}  // namespace

std::vector<SkippedLibraryFile> SkippedLibraryFiles::find(const std::string& folder) {
    std::vector<SkippedLibraryFile> skipped;
    std::error_code ec;
    fs::directory_iterator entries(folder, ec);
    if (ec) return {{folder, ec.message(), true}};
    for (const auto& entry : entries) {
        const std::string name = entry.path().filename().string();
        if (!endsWithAnyCase(name, kExtension)) continue;
        const std::string stem = name.substr(0, name.size() - kExtension.size());
        if (!name.ends_with(kExtension)) {
            skipped.push_back({name,
                               "only the extension \".fyx2\" in small letters is read: "
                               "rename it \"" +
                                   stem + ".fyx2\""});
        } else if (std::string why = whyNotAFile(entry); !why.empty()) {
            skipped.push_back({name, why});
        }
    }
    // Directory iteration has no fixed order; sorting makes the result repeatable.
    std::sort(skipped.begin(), skipped.end(),
              [](const auto& a, const auto& b) { return a.file < b.file; });
    return skipped;
}

}  // namespace Plendra
