#pragma once

#include <cstddef>
#include <string>

namespace Platform {

// Replaces a file's whole content so that readers see either the old content
// or the new one, never a part: the bytes go to a temporary file beside it,
// which is flushed and then renamed over the file.
class AtomicFile {
public:
    // False on failure, with the reason in `error` when given; the file is
    // then unchanged and no temporary file is left behind.
    static bool write(const std::string& path, const void* data, std::size_t size,
                      std::string* error = nullptr);
    // The same, giving the file `mode` (e.g. 0600) whatever it had before.
    static bool write(const std::string& path, const void* data, std::size_t size, unsigned mode,
                      std::string* error = nullptr);
};

}  // namespace Platform
