#include "Qor_DirectoryWriter.h"

#include <cerrno>
#include <cstdio>
#include <istream>
#include <vector>

#include "Runtime/Qor_Object.h"

Qor_DirectoryWriter::Qor_DirectoryWriter(const std::string& directory) : _directory(directory) {}

Qor_DirectoryWriter::~Qor_DirectoryWriter() = default;

bool Qor_DirectoryWriter::writeFile(const std::string& path, std::istream& stream, uint64_t size) {
    if (path.empty() || path == "." || path.find('/') != std::string::npos ||
        path.find("..") != std::string::npos || path.find('\0') != std::string::npos) {
        QOR_SET_ERROR(Qor_Error_InvalidArgument, "Refused file name " + path);
        return false;
    }
    const std::string target = _directory + "/" + path;
    const std::string temporary = target + ".part";
    FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file) {
        QOR_LOAD_SYSTEM_ERROR(uint32_t(errno));
        return false;
    }
    std::vector<char> buffer(64 * 1024);
    uint64_t remaining = size;
    bool ok = true;
    while (ok && (size == 0 || remaining > 0)) {
        const uint64_t want =
            size == 0 ? buffer.size() : std::min<uint64_t>(remaining, buffer.size());
        stream.read(buffer.data(), std::streamsize(want));
        const size_t got = size_t(stream.gcount());
        if (got == 0) {
            if (size != 0) {
                QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter,
                              "Stream shorter than announced: " + path);
                ok = false;
            }
            break;
        }
        if (std::fwrite(buffer.data(), 1, got, file) != got) {
            QOR_LOAD_SYSTEM_ERROR(uint32_t(errno));
            ok = false;
        }
        remaining -= std::min<uint64_t>(remaining, got);
    }
    if (std::fclose(file) != 0 && ok) {
        QOR_LOAD_SYSTEM_ERROR(uint32_t(errno));
        ok = false;
    }
    // The file appears whole or not at all.
    if (ok && std::rename(temporary.c_str(), target.c_str()) != 0) {
        QOR_LOAD_SYSTEM_ERROR(uint32_t(errno));
        ok = false;
    }
    if (!ok) std::remove(temporary.c_str());
    return ok;
}
