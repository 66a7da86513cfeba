#pragma once

#include <string>
#include <vector>

namespace Plendra {

// An entry of the fixture library folder named like a library file that the loads pass over:
// its name as the folder holds it, and why it is not read. `folder`: the folder itself could
// not be listed (`file` is then its path), so none of its files is read.
struct SkippedLibraryFile {
    std::string file;
    std::string reason;
    bool folder = false;
};

// The library folder's entries that look like library files but are never loaded: ones that
// are no regular file (a folder, a pipe, a link to nothing) and ones whose extension is ".fyx2"
// in another case. A folder that cannot be listed (a link to nothing or a loop, no permission,
// a file in its place) is one entry of its own. Without this they would be passed over unsaid.
class SkippedLibraryFiles {
public:
    static std::vector<SkippedLibraryFile> find(const std::string& folder);
};

}  // namespace Plendra
