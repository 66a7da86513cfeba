/*
 * Translates errno values into the program's own error codes and records them as errors.
 * loadSystemError picks the number, maps it through codeOfErrno and stores code and text with
 * setError. The text holds just the number; the system's wording comes separately from
 * getSystemMessage.
 */
#include "Qor_UnixError.h"

#include <cerrno>
#include <cstring>

Qor_UnixError::Qor_UnixError() : Qor_Object("Qor_UnixError"), Qor_Error("Qor_UnixError") {}

std::string Qor_UnixError::getSystemMessage(int value) {
    char buffer[256];
    // The returned pointer is used, not buffer: the GNU strerror_r may answer with a constant
    // string and leave buffer untouched.
    return std::string(strerror_r(value, buffer, sizeof buffer));
}

Qor_ErrorCode Qor_UnixError::codeOfErrno(int value) {
    switch (value) {
        case 0:
            return Qor_ErrorCode(0);
        case EPERM:
            return Qor_ErrorCode(31);
        case ENOENT:
            return Qor_ErrorCode(33);
        case EINTR:
            return Qor_ErrorCode(30);
        case EIO:
            return Qor_ErrorCode(46);
        case EBADF:
            return Qor_ErrorCode(9);
        case ENOMEM:
            return Qor_ErrorCode(11);
        case EACCES:
            return Qor_ErrorCode(10);
        case EINVAL:
            return Qor_ErrorCode(28);
        case ETIMEDOUT:
            return Qor_ErrorCode(6);
        case EHOSTDOWN:
            return Qor_ErrorCode(59);
        case EPIPE:
            return Qor_ErrorCode(7);
        case EAGAIN:
            return Qor_ErrorCode(29);
        case EINPROGRESS:
            return Qor_ErrorCode(57);
        case ENOPROTOOPT:
            return Qor_ErrorCode(121);
        case EADDRINUSE:
            return Qor_ErrorCode(32);
        case EADDRNOTAVAIL:
        // Several errno values can share one code, so the mapping cannot be turned back into an
        // errno.
        case ENETUNREACH:
            return Qor_ErrorCode(38);
        case ECONNABORTED:
            return Qor_ErrorCode(52);
        case ECONNRESET:
        case ENOTCONN:
            return Qor_ErrorCode(13);
        case ENOBUFS:
            return Qor_ErrorCode(39);
        case ECONNREFUSED:
            return Qor_ErrorCode(5);
        case EHOSTUNREACH:
            return Qor_ErrorCode(41);
        default:
            return Qor_Error_UnknownError;
    }
}

void Qor_UnixError::loadSystemError(bool flag, uint32_t value, const std::string& file, uint32_t) {
    // All bits set means "take the current errno", read first, before building the text could
    // change it. ENOENT, 2 on Linux, gives code 33 and "System Error: 2".
    const int number = value == 0xFFFFFFFFu ? errno : static_cast<int>(value);
    setError(codeOfErrno(number), "System Error: " + std::to_string(number), flag, file);
}
