#pragma once

#include <string>

namespace Plendra {

// The claim of one copy of the app on a store file: a lock on a file beside it, which the
// system lets go when the process ends, a crash included. A second copy working on the same
// store would write over the first one's saves without either being told.
class StoreLock {
public:
    enum class Taken {
        Yes,
        // Another process holds it.
        Held,
        // The lock file cannot be made or opened (a folder that cannot be written, a link or a
        // folder of its name, another user's file): the store's own opening tells what is
        // wrong with a store that cannot be written.
        Unavailable,
        // The lock file is open but its file system locks no file: a store there opens as
        // before, without the claim, rather than not at all.
        Unsupported,
    };

    StoreLock() = default;
    ~StoreLock();
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;

    // Takes the lock of the store at `storePath` without waiting; `reason` says why not.
    Taken take(const std::string& storePath, std::string& reason);
    void release();

private:
    int m_fd = -1;
};

}  // namespace Plendra
