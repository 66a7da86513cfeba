#pragma once

#include <cstddef>
#include <string>

namespace Platform {

// Replaces a file's whole content so that readers see either the old content
// or the new one, never a part: the bytes go to a temporary file beside it,
// which is flushed and then renamed over the file, and the folder is flushed
// so the rename outlasts a power cut. A temporary that a killed write left beside the file is
// removed by the next write of the file.
class AtomicFile {
public:
    // False on failure, with the reason in `error` when given; the file is
    // then unchanged and no temporary file is left behind, except when only
    // the folder's flush after the rename failed: the new content is in place
    // but may not outlast a power cut.
    static bool write(const std::string& path, const void* data, std::size_t size,
                      std::string* error = nullptr);
    // The same, giving the file `mode` (e.g. 0600) whatever it had before.
    static bool write(const std::string& path, const void* data, std::size_t size, unsigned mode,
                      std::string* error = nullptr);
    // Flushes the entries of the folder holding `path` (a rename among them).
    static bool syncFolder(const std::string& path, std::string* error = nullptr);
};

}  // namespace Platform
