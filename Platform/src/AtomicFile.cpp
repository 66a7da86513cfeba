#include "Platform/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace Platform {
namespace {

bool fail(std::string* error, const std::string& what, int code) {
    if (error) *error = what + ": " + std::strerror(code);
    return false;
}

}  // namespace

bool AtomicFile::write(const std::string& path, const void* data, std::size_t size,
                       std::string* error) {
    struct stat existing {};
    mode_t mode = (::stat(path.c_str(), &existing) == 0) ? (existing.st_mode & 07777) : 0644;
    return write(path, data, size, mode, error);
}

bool AtomicFile::write(const std::string& path, const void* data, std::size_t size, unsigned mode,
                       std::string* error) {
    if (path.empty()) return fail(error, "empty path", ENOENT);
    std::string pattern = path + ".tmpXXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = ::mkstemp(name.data());
    if (fd < 0) return fail(error, "cannot create a temporary file for " + path, errno);
    std::string temporary(name.data());

    // The temporary file is 0600 from the start, so the bytes are never more visible than asked.
    if (::fchmod(fd, static_cast<mode_t>(mode & 07777)) != 0) {
        int code = errno;
        ::close(fd);
        ::unlink(temporary.c_str());
        return fail(error, "cannot set the mode of " + path, code);
    }

    const char* bytes = static_cast<const char*>(data);
    std::size_t done = 0;
    while (done < size) {
        ssize_t n = ::write(fd, bytes + done, size - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            int code = errno;
            ::close(fd);
            ::unlink(temporary.c_str());
            return fail(error, "cannot write " + path, code);
        }
        done += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0) {
        int code = errno;
        ::close(fd);
        ::unlink(temporary.c_str());
        return fail(error, "cannot flush " + path, code);
    }
    if (::close(fd) != 0) {
        int code = errno;
        ::unlink(temporary.c_str());
        return fail(error, "cannot close " + path, code);
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        int code = errno;
        ::unlink(temporary.c_str());
        return fail(error, "cannot replace " + path, code);
    }
    return syncFolder(path, error);
}

bool AtomicFile::syncFolder(const std::string& path, std::string* error) {
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "."
                               : slash == 0               ? "/"
                                                          : path.substr(0, slash);
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return fail(error, "cannot open the folder of " + path, errno);
    int result;
    do result = ::fsync(fd);
    while (result != 0 && errno == EINTR);
    const int code = errno;
    ::close(fd);
    // EINVAL: a file system that cannot flush folders, whose entries need no flush.
    if (result != 0 && code != EINVAL)
        return fail(error, "cannot flush the folder of " + path, code);
    return true;
}

}  // namespace Platform
