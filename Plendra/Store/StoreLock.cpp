/*
 * Claims a store by holding an flock on a file named after it with .lock added; the claim lasts as
 * long as the descriptor in m_fd stays open.
 */
#include "Store/StoreLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace Plendra {

StoreLock::~StoreLock() { release(); }

void StoreLock::release() {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
}

StoreLock::Taken StoreLock::take(const std::string& storePath, std::string& reason) {
    // An object that already holds a claim keeps it; call release() before claiming another store.
    if (m_fd >= 0) return Taken::Yes;
    const std::string path = storePath + ".lock";
    std::error_code ignored;
    const auto folder = std::filesystem::path(storePath).parent_path();
    // A folder that could not be made shows up as the failed open below.
    if (!folder.empty()) std::filesystem::create_directories(folder, ignored);
    // Never removed: a lock file taken away while held would let a third copy lock a new one.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        reason = path + ": " + std::strerror(errno);
        return Taken::Unavailable;
    }
    int result;
    do result = ::flock(fd, LOCK_EX | LOCK_NB);
    while (result != 0 && errno == EINTR);
    if (result != 0) {
        // Saved first, since close may overwrite errno.
        const int code = errno;
        ::close(fd);
        reason = path + ": " + std::strerror(code);
        if (code == EWOULDBLOCK) return Taken::Held;
        return code == ENOLCK || code == EOPNOTSUPP || code == ENOSYS ? Taken::Unsupported
                                                                      : Taken::Unavailable;
    }
    m_fd = fd;
    return Taken::Yes;
}

}  // namespace Plendra
