#include "Platform/AtomicFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <vector>

namespace Platform {
namespace {

bool fail(std::string* error, const std::string& what, int code) {
    if (error) *error = what + ": " + std::strerror(code);
    return false;
}

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// The temporaries of `path` that killed writes left: named as its temporaries are and locked
// by no writer (each holds its own lock from its making to its rename). Without this each
// crash in a write would leave one more beside the file for good.
void removeLeftovers(const std::string& path, const std::string& own) {
    const std::size_t slash = path.rfind('/');
    const std::string prefix =
        (slash == std::string::npos ? path : path.substr(slash + 1)) + ".tmp";
    const std::string ownName = own.substr(own.rfind('/') + 1);
    DIR* dir = ::opendir(folderOf(path).c_str());
    if (!dir) return;
    std::vector<std::string> found;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0 ||
            name == ownName)
            continue;
        bool generated = true;
        for (std::size_t i = prefix.size(); i < name.size(); ++i)
            generated = generated && std::isalnum(static_cast<unsigned char>(name[i]));
        if (generated) found.push_back(name);
    }
    for (const auto& name : found) {
        // Not waited on: a pipe of that name opens at once, and is left.
        const int fd =
            ::openat(::dirfd(dir), name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0) continue;
        struct stat info {};
        if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlinkat(::dirfd(dir), name.c_str(), 0);
        ::close(fd);
    }
    ::closedir(dir);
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
    // Held until the rename, so no other write takes this temporary for a killed one's.
    const int lock = ::dup(fd);
    if (lock >= 0) ::flock(lock, LOCK_EX | LOCK_NB);
    struct Unlock {
        int fd;
        ~Unlock() {
            if (fd >= 0) ::close(fd);
        }
    } unlock{lock};
    removeLeftovers(path, temporary);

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
    const std::string folder = folderOf(path);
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
