#include "Qor_FileReplace.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Qor_Object.h"
#include "Qor_UnixError.h"

namespace {

std::atomic<unsigned> g_serial{0};

std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// "<name>.part<pid>-<serial>": a temporary of the file named `name`.
bool isTemporaryOf(const std::string& entry, const std::string& name) {
    const std::string prefix = name + ".part";
    if (entry.compare(0, prefix.size(), prefix) != 0) return false;
    const size_t dash = entry.find('-', prefix.size());
    auto digits = [&](size_t from, size_t to) {
        if (from >= to) return false;
        for (size_t i = from; i < to; ++i)
            if (entry[i] < '0' || entry[i] > '9') return false;
        return true;
    };
    return dash != std::string::npos && digits(prefix.size(), dash) &&
           digits(dash + 1, entry.size());
}

}  // namespace

Qor_FileReplace::Qor_FileReplace(const std::string& path, Entry entry)
    : _path(path), _entry(entry) {}

Qor_FileReplace::~Qor_FileReplace() { pDiscard(); }

bool Qor_FileReplace::pFail(const std::string& what, int code) {
    pDiscard();
    QOR_SET_ERROR(Qor_UnixError::codeOfErrno(code),
                  what + " " + _path + ": " + std::strerror(code));
    return false;
}

void Qor_FileReplace::pDiscard() {
    if (_fd >= 0) ::close(_fd);
    _fd = -1;
    if (!_temporary.empty()) ::unlink(_temporary.c_str());
    _temporary.clear();
    pUnlock();
}

void Qor_FileReplace::pUnlock() {
    if (_lock >= 0) ::close(_lock);
    _lock = -1;
}

void Qor_FileReplace::pRemoveLeftovers() const {
    const size_t slash = _target.rfind('/');
    const std::string name = slash == std::string::npos ? _target : _target.substr(slash + 1);
    const std::string own = _temporary.substr(_temporary.rfind('/') + 1);
    DIR* folder = ::opendir(folderOf(_target).c_str());
    if (!folder) return;
    std::vector<std::string> stale;
    while (const dirent* entry = ::readdir(folder))
        if (entry->d_name != own && isTemporaryOf(entry->d_name, name))
            stale.emplace_back(entry->d_name);
    // One whose writer runs still is locked by it.
    for (const auto& leftover : stale) {
        const int fd = ::openat(::dirfd(folder), leftover.c_str(),
                                O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0) continue;
        struct stat status {};
        const bool free = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) &&
                          ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        if (free) ::unlinkat(::dirfd(folder), leftover.c_str(), 0);
        ::close(fd);
    }
    ::closedir(folder);
}

bool Qor_FileReplace::open() {
    pDiscard();
    _direct = false;
    _target = _path;
    if (_path.empty()) return pFail("Cannot write", ENOENT);
    struct stat existing {};
    const bool through = _entry == Entry::WriteThrough;
    const bool exists =
        (through ? ::stat(_path.c_str(), &existing) : ::lstat(_path.c_str(), &existing)) == 0 &&
        (through || S_ISREG(existing.st_mode));
    // A device or a pipe (/dev/null, a terminal) cannot be replaced: it is written as it is.
    if (through && exists && !S_ISREG(existing.st_mode)) {
        _fd = ::open(_path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOCTTY);
        if (_fd < 0) return pFail("Cannot write", errno);
        _direct = true;
        return true;
    }
    // A link stays a link: the file it names is the one replaced.
    if (through && exists) {
        if (char* real = ::realpath(_path.c_str(), nullptr)) {
            _target = real;
            std::free(real);
        }
    }
    // Made as a new file would be (the process's umask applies), then given the old file's mode.
    for (int attempt = 0; attempt < 100 && _fd < 0; ++attempt) {
        _temporary = _target + ".part" + std::to_string(::getpid()) + "-" +
                     std::to_string(g_serial.fetch_add(1));
        _fd = ::open(_temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (_fd < 0 && errno != EEXIST) {
            const int code = errno;
            _temporary.clear();
            return pFail("Cannot create a temporary file for", code);
        }
    }
    if (_fd < 0) {
        _temporary.clear();
        return pFail("Cannot create a temporary file for", EEXIST);
    }
    // Held until the rename (a second descriptor, so the close before it keeps the lock): no
    // other write takes this temporary for one a killed write left.
    _lock = ::dup(_fd);
    if (_lock >= 0) ::flock(_lock, LOCK_EX | LOCK_NB);
    pRemoveLeftovers();
    if (exists && ::fchmod(_fd, existing.st_mode & 07777) != 0)
        return pFail("Cannot keep the mode of", errno);
    return true;
}

bool Qor_FileReplace::write(const void* data, size_t size) {
    if (_fd < 0) return pFail("Cannot write", EBADF);
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(_fd, bytes, size);
        if (n < 0 && errno == EINTR) continue;
        // A write that takes nothing is a disk that takes nothing more.
        if (n <= 0) return pFail("Cannot write", n < 0 ? errno : ENOSPC);
        bytes += n;
        size -= size_t(n);
    }
    return true;
}

bool Qor_FileReplace::commit() {
    if (_fd < 0) return pFail("Cannot write", EBADF);
    if (_direct) {
        const int fd = _fd;
        _fd = -1;
        return ::close(fd) == 0 || pFail("Cannot close", errno);
    }
    int result;
    do result = ::fsync(_fd);
    while (result != 0 && errno == EINTR);
    if (result != 0) return pFail("Cannot flush", errno);
    const int fd = _fd;
    _fd = -1;
    if (::close(fd) != 0) return pFail("Cannot close", errno);
    if (::rename(_temporary.c_str(), _target.c_str()) != 0) return pFail("Cannot replace", errno);
    _temporary.clear();
    pUnlock();
    const std::string folder = folderOf(_target);
    const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0) return pFail("Cannot open the folder of", errno);
    do result = ::fsync(folderFd);
    while (result != 0 && errno == EINTR);
    const int code = errno;
    ::close(folderFd);
    // EINVAL: a file system that cannot flush folders, whose entries need no flush.
    if (result != 0 && code != EINVAL) return pFail("Cannot flush the folder of", code);
    return true;
}

bool Qor_FileReplace::replace(const std::string& path, const void* data, size_t size, Entry entry) {
    Qor_FileReplace file(path, entry);
    return file.open() && file.write(data, size) && file.commit();
}
