#include "Qor_DirectoryWriter.h"

#include <algorithm>
#include <istream>
#include <vector>

#include "Runtime/Qor_FileReplace.h"
#include "Runtime/Qor_Object.h"

Qor_DirectoryWriter::Qor_DirectoryWriter(const std::string& directory) : _directory(directory) {}

Qor_DirectoryWriter::~Qor_DirectoryWriter() = default;

bool Qor_DirectoryWriter::writeFile(const std::string& path, std::istream& stream, uint64_t size) {
    if (path.empty() || path == "." || path.find('/') != std::string::npos ||
        path.find("..") != std::string::npos || path.find('\0') != std::string::npos) {
        QOR_SET_ERROR(Qor_Error_InvalidArgument, "Refused file name " + path);
        return false;
    }
    // The file appears whole or not at all, flushed to the card before it is told written: a
    // write, flush or rename that fails leaves the file that was there and no temporary.
    // A link of that name is replaced too, never written through.
    Qor_FileReplace file(_directory + "/" + path, Qor_FileReplace::Entry::Replace);
    if (!file.open()) return false;
    std::vector<char> buffer(64 * 1024);
    uint64_t remaining = size;
    while (size == 0 || remaining > 0) {
        const uint64_t want =
            size == 0 ? buffer.size() : std::min<uint64_t>(remaining, buffer.size());
        stream.read(buffer.data(), std::streamsize(want));
        const size_t got = size_t(stream.gcount());
        if (got == 0) {
            if (size == 0) break;
            QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter, "Stream shorter than announced: " + path);
            return false;
        }
        if (!file.write(buffer.data(), got)) return false;
        remaining -= std::min<uint64_t>(remaining, got);
    }
    return file.commit();
}
