#include "Qor_RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

Qor_RegularFile::Qor_RegularFile(const std::string& path) : _path(path) {}

Qor_RegularFile::~Qor_RegularFile() {
    if (_fd >= 0) ::close(_fd);
}

Qor_RegularFile::Opened Qor_RegularFile::open(uint64_t maxBytes) {
    if (_fd < 0) _fd = ::open(_path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (_fd < 0) return Opened::CannotOpen;
    struct stat info {};
    if (::fstat(_fd, &info) != 0 || !S_ISREG(info.st_mode)) return Opened::NotAFile;
    _size = static_cast<uint64_t>(info.st_size);
    return _size > maxBytes ? Opened::TooLarge : Opened::Ok;
}

bool Qor_RegularFile::readAll(std::string& bytes) {
    bytes.assign(static_cast<size_t>(_size), '\0');
    size_t done = 0;
    while (_fd >= 0 && done < bytes.size()) {
        const ssize_t n = ::read(_fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    bytes.resize(done);
    return _fd >= 0 && done == _size;
}
