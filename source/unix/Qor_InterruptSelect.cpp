#include "Network/Qor_InterruptSelect.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "Runtime/Qor_Object.h"

bool Qor_InterruptSelect::open() {
    int ends[2] = {0, 0};
    if (pipe(ends) != 0) {
        QOR_LOAD_SYSTEM_ERROR(uint32_t(errno));
        return false;
    }
    _readEnd = ends[0];
    _writeEnd = ends[1];
    // The read in select must never block, even when another waiter took the byte.
    const int flags = fcntl(_readEnd, F_GETFL, 0);
    if (flags == -1 || fcntl(_readEnd, F_SETFL, flags | O_NONBLOCK) != 0)
        QOR_LOAD_SYSTEM_ERROR(uint32_t(errno));
    return true;
}

void Qor_InterruptSelect::close() {
    if (_readEnd != 0) ::close(_readEnd);
    if (_writeEnd != 0) ::close(_writeEnd);
    _readEnd = 0;
    _writeEnd = 0;
}
