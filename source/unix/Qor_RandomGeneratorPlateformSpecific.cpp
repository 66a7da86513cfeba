#include "Qor_RandomGeneratorPlateformSpecific.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "Runtime/Qor_Object.h"

Qor_RandomGeneratorPlateformSpecific::Qor_RandomGeneratorPlateformSpecific(
    const std::string& devicePath) {
    _fd = ::open(devicePath.c_str(), O_RDONLY | O_CLOEXEC);
    if (_fd < 0) QOR_LOAD_SYSTEM_ERROR(uint32_t(errno));
}

Qor_RandomGeneratorPlateformSpecific::~Qor_RandomGeneratorPlateformSpecific() {
    if (_fd >= 0) ::close(_fd);
}

bool Qor_RandomGeneratorPlateformSpecific::read(uint8_t* buffer, uint64_t length) {
    if (_fd < 0) {
        QOR_LOAD_SYSTEM_ERROR(uint32_t(EBADF));
        return false;
    }
    // One read normally suffices; large requests and signals (the library uses
    // SIGUSR1) can cut it short, so go on until everything arrived.
    while (length > 0) {
        ssize_t got = ::read(_fd, buffer, length);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            QOR_LOAD_SYSTEM_ERROR(uint32_t(errno));
            return false;
        }
        if (got == 0) {  // end of the source: no errno to report
            QOR_LOAD_SYSTEM_ERROR(uint32_t(EIO));
            return false;
        }
        buffer += got;
        length -= uint64_t(got);
    }
    return true;
}
