#include "Qor_FileReplace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "Qor_Object.h"
#include "Qor_UnixError.h"

namespace {

std::atomic<unsigned> g_serial{0};

std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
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
