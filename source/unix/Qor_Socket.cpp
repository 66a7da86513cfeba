/*
 * Implements the common socket base over POSIX calls: descriptor life cycle, options, timed
 * receiving and waiting for readiness. The descriptor lives in _platform and is -1 while the
 * socket is closed; pOpenDescriptor() creates it on demand and close() sets it back to -1, after
 * which the object can be opened again. Failures are returned as false, mostly with the cause left
 * in the library's last error. The recv and poll calls, which may wait, sit between a
 * Qor_CancellationPoint and its passed() call.
 */
#include "Network/Qor_Socket.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstring>
#include <new>
#include <ostream>

#include "Network/Qor_InterruptSelect.h"
#include "Network/Qor_SocketFlag.h"
#include "Qor_HostAddressPlateform.h"
#include "Qor_NoCancel.h"
#include "Qor_SocketPlateform.h"
#include "Runtime/Qor_CancellationPoint.h"
#include "Runtime/Qor_Debug.h"
#include "Runtime/Qor_HighResolutionTimer.h"
#include "Runtime/Qor_Mutex.h"
#include "Runtime/Qor_MutexLocker.h"

namespace {
// A function-local static is built on first use, so a socket constructed during static
// initialization elsewhere still finds a ready mutex.
Qor_Mutex& useCountMutex() {
    static Qor_Mutex mutex(Qor_Mutex::Recursive);
    return mutex;
}
unsigned useCount = 0;

const size_t kMaxSetSize = 1024;
}  // namespace

// With nothrow, exhausted memory leaves _platform null instead of throwing, which is why later
// code tests the pointer; pOpenDescriptor() reports the case as out of memory.
Qor_Socket::Qor_Socket(Protocol protocol, Qor_HostAddress::IpVersion ipVersion)
    : Qor_Object("Qor_Socket"),
      _platform(new (std::nothrow) Qor_SocketPlateform(protocol, ipVersion)) {
    initialize();
}

// Copies the protocol, IP version and time-out but not the descriptor: the new socket starts
// closed, so two objects do not end up closing the same descriptor.
Qor_Socket::Qor_Socket(const Qor_Socket& other)
    : Qor_Object(other),
      _platform(new (std::nothrow) Qor_SocketPlateform(other.getProtocol(), other.getIpVersion())),
      _timeOut(other._timeOut) {
    initialize();
}

Qor_Socket::~Qor_Socket() {
    // The test keeps close() from recording an invalid-socket error for a socket that is not open.
    if (isValidSocket()) close();
    finalize();
    delete _platform;
    _platform = nullptr;
}

void Qor_Socket::initialize() {
    Qor_MutexLocker locker(useCountMutex());
    ++useCount;
}

void Qor_Socket::finalize() {
    Qor_MutexLocker locker(useCountMutex());
    // The counter is unsigned; the test keeps it from wrapping below zero.
    if (useCount > 0) --useCount;
}

unsigned Qor_Socket::getUseCount() {
    Qor_MutexLocker locker(useCountMutex());
    return useCount;
}

bool Qor_Socket::isValidSocket() const { return _platform && _platform->descriptor != -1; }

bool Qor_Socket::close() {
    if (!isValidSocket()) {
        QOR_SET_ERROR(Qor_Error_Qor_Network_InvalidSocket, "");
        return false;
    }
    bool closed = false;
    // Closed from destructors too, and a cancel in the middle would leave the descriptor open.
    const Qor_NoCancel noCancel;
    for (;;) {
        if (::close(_platform->descriptor) == 0) {
            closed = true;
            break;
        }
        const int error = errno;
        Qor_LoadErrno();
        // Only EAGAIN is tried again. After EINTR, Linux has already released the descriptor, and
        // a second close could hit the same number just given to another thread.
        if (error != EAGAIN) {
            QOR_LOAD_SYSTEM_ERROR(uint32_t(error));
            break;
        }
    }
    // Reset even after a failed close, so that the object counts as closed and can be opened
    // again.
    _platform->descriptor = -1;
    return closed;
}

bool Qor_Socket::pOpenDescriptor(Qor_HostAddress::IpVersion ipVersion, const char* failureLine) {
    // An open socket counts as success and keeps its descriptor, whatever IP version is asked for.
    if (isValidSocket()) return true;
    if (!_platform) {
        QOR_SET_ERROR(Qor_Error_System_OutOfMemory, "");
        return false;
    }
    // Anything but Ipv6 opens as IPv4, and anything but Udp as a stream socket.
    const int family = ipVersion == Qor_HostAddress::Ipv6 ? AF_INET6 : AF_INET;
    const int type = getProtocol() == Udp ? SOCK_DGRAM : SOCK_STREAM;
    const int fd = ::socket(family, type, 0);
    if (fd == -1) {
        Qor_Debug::writeErrorLine(this, "", failureLine);
        Qor_LoadErrno();
        return false;
    }
    _platform->descriptor = fd;
    return true;
}

// Ends one or both directions but keeps the descriptor, which close() must still release. With
// both arguments false there is nothing to do and an open socket yields true.
bool Qor_Socket::shutdown(bool receiveSide, bool sendSide) {
    if (!isValidSocket()) {
        QOR_SET_ERROR(Qor_Error_Qor_Network_InvalidSocket, "");
        return false;
    }
    int how;
    if (receiveSide && sendSide)
        how = SHUT_RDWR;
    else if (receiveSide)
        how = SHUT_RD;
    else if (sendSide)
        how = SHUT_WR;
    else
        return true;
    if (::shutdown(_platform->descriptor, how) != 0) {
        Qor_LoadErrno();
        return false;
    }
    return true;
}

bool Qor_Socket::setNonBlocking() {
    const int fd = Qor_SocketDescriptor(*this);
    // The current flags are read first so that only O_NONBLOCK changes and the other status flags
    // survive.
    const int flags = fcntl(fd, F_GETFL, 0);
    return fcntl(fd, F_SETFL, (flags == -1 ? 0 : flags) | O_NONBLOCK) == 0;
}

bool Qor_Socket::setBlocking() {
    const int fd = Qor_SocketDescriptor(*this);
    const int flags = fcntl(fd, F_GETFL, 0);
    return fcntl(fd, F_SETFL, (flags == -1 ? 0 : flags) & ~O_NONBLOCK) == 0;
}

bool Qor_Socket::setTimeOut(uint32_t milliseconds) {
    if (!isValidSocket()) {
        _timeOut = milliseconds;
        return true;
    }
    timeval value{};
    // The kernel wants seconds plus microseconds: 2500 ms gives tv_sec 2 and tv_usec 500 * 1000 =
    // 500000. A value of 0 means no time-out, here as in receive().
    value.tv_sec = milliseconds / 1000;
    value.tv_usec = (milliseconds % 1000) * 1000;
    if (setsockopt(_platform->descriptor, SOL_SOCKET, SO_RCVTIMEO, &value, sizeof value) != 0 ||
        setsockopt(_platform->descriptor, SOL_SOCKET, SO_SNDTIMEO, &value, sizeof value) != 0) {
        Qor_LoadErrno();
        return false;
    }
    _timeOut = milliseconds;
    return true;
}

Qor_Socket::Protocol Qor_Socket::getProtocol() const {
    return _platform ? _platform->protocol : Unknown;
}

Qor_HostAddress::IpVersion Qor_Socket::getIpVersion() const {
    return _platform ? _platform->ipVersion : Qor_HostAddress::Unknown;
}

std::string Qor_Socket::getNameOfProtocol(Protocol protocol) {
    switch (protocol) {
        case Tcp:
            return "TCP";
        case Udp:
            return "UDP";
        default:
            return std::string();
    }
}

Qor_Socket::Protocol Qor_Socket::getProtocolOfName(const std::string& name) {
    std::string upper = name;
    // The cast matters: toupper is undefined for negative values other than EOF, which a plain
    // char can hold. Case is ignored, so "tcp" and "Tcp" both match.
    for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
    if (upper == "TCP") return Tcp;
    if (upper == "UDP") return Udp;
    return Unknown;
}

std::string Qor_Socket::toString() const {
    if (!_platform) return "null socket plateform";
    if (_platform->descriptor == -1) return "SocID: invalid socket";
    return "SocID: " + std::to_string(_platform->descriptor);
}

namespace {
// The optional ok tells a failed query, which returns 0, from a real size. Linux doubles a
// requested size for its own bookkeeping, so asking for 8192 usually reads back as 16384.
unsigned readBufferSize(const Qor_Socket& socket, int option, bool* ok, const char* line) {
    int value = 0;
    socklen_t length = sizeof value;
    if (getsockopt(Qor_SocketDescriptor(socket), SOL_SOCKET, option, &value, &length) != 0) {
        Qor_Debug::writeErrorLine(&socket, "", line);
        Qor_LoadErrno();
        if (ok) *ok = false;
        return 0;
    }
    if (ok) *ok = true;
    return unsigned(value);
}

bool writeBufferSize(const Qor_Socket& socket, int option, unsigned size) {
    // The option takes an int. Without the clamp, a size such as 3000000000 would turn negative.
    const int value = size > unsigned(INT_MAX) ? INT_MAX : int(size);
    if (setsockopt(Qor_SocketDescriptor(socket), SOL_SOCKET, option, &value, sizeof value) != 0) {
        Qor_LoadErrno();
        return false;
    }
    return true;
}
}  // namespace

unsigned Qor_Socket::getSendBufferSize(bool* ok) const {
    return readBufferSize(*this, SO_SNDBUF, ok,
                          "[error][Qor_Socket::getSendBufferSize] getsockopt error");
}

unsigned Qor_Socket::getReceiveBufferSize(bool* ok) const {
    return readBufferSize(*this, SO_RCVBUF, ok,
                          "[error][Qor_Socket::getReceiveBufferSize] getsockopt error");
}

bool Qor_Socket::setSendBufferSize(unsigned size) {
    return writeBufferSize(*this, SO_SNDBUF, size);
}

bool Qor_Socket::setReceiveBufferSize(unsigned size) {
    return writeBufferSize(*this, SO_RCVBUF, size);
}

bool Qor_Socket::setNoSigPipe() {
    // Every send already passes MSG_NOSIGNAL; what is left is to check the descriptor.
    if (fcntl(Qor_SocketDescriptor(*this), F_GETFD) == -1) {
        Qor_Debug::writeErrorLine(this, "", "[Qor_Socket::setNoSigPipe] error");
        Qor_LoadErrno();
        return false;
    }
    return true;
}

// Makes a single recv call, so received may be less than size. On a stream, true with 0 bytes
// received for a nonzero size means that the peer has closed its side. On failure received is left
// untouched.
bool Qor_Socket::receive(void* buffer, unsigned size, unsigned& received, int flags) {
    Qor_CancellationPoint point;
    const ssize_t count = ::recv(Qor_SocketDescriptor(*this), buffer, size, flags);
    point.passed();
    if (count >= 0) {
        received = unsigned(count);
        return true;
    }
    const int error = errno;
    QOR_LOAD_SYSTEM_ERROR(uint32_t(error));
    // With a time-out set, an expired wait is reported as no data to read, so a caller can tell a
    // quiet peer from a broken connection. Without one, the system error stays as it is.
    if (_timeOut != 0) {
        const Qor_ErrorCode code = getLastError();
        if (code == Qor_Error_System_Network_TimeOut || code == Qor_Error_TryAgain)
            QOR_SET_ERROR(Qor_Error_Qor_NoDataToRead, "");
        else if (code != Qor_Error_Interrupted)
            QOR_LOAD_SYSTEM_ERROR(uint32_t(error));
    }
    return false;
}

// Reads one byte at a time so that nothing after the pattern is taken from the socket. Bytes are
// appended to output, which is not cleared first, and stay there on failure.
bool Qor_Socket::receiveUntilPatern(const std::vector<uint8_t>& pattern,
                                    std::vector<uint8_t>& output) {
    const Qor_HighResolutionTimer timer;
    for (;;) {
        // The limit covers the whole search. receive() starts a new wait for each byte, so a slow
        // but steady peer could otherwise keep the loop going. The test runs between bytes, so the
        // total may exceed _timeOut by about one wait.
        if (_timeOut != 0 && timer.getElapsedMilliSeconds() > _timeOut) {
            QOR_SET_ERROR(Qor_Error_Qor_TimeOut, "");
            return false;
        }
        uint8_t byte = 0;
        unsigned received = 0;
        if (!receive(&byte, 1, received, 0)) return false;
        if (received == 0) {
            QOR_SET_ERROR(Qor_Error_System_Network_ConnectionResetByPeer, "");
            return false;
        }
        output.push_back(byte);
        // Compares backwards from the newest byte: for the pattern "\r\n" and the output "OK\r\n",
        // '\n' and then '\r' match. The size test keeps the comparison inside output. An empty
        // pattern matches after the first byte.
        if (output.size() >= pattern.size() &&
            std::equal(pattern.rbegin(), pattern.rend(), output.rbegin()))
            return true;
    }
}

// Discards what a stream has already queued: 150 bytes go as 64, 64 and 22, and the short read
// ends the loop. Non-blocking mode makes recv fail on an empty queue instead of waiting. The
// socket ends up blocking, whatever its mode was before.
bool Qor_Socket::flushReceive() {
    if (!setNonBlocking()) return false;
    uint8_t scratch[64];
    unsigned received = 0;
    while (receive(scratch, sizeof scratch, received, 0) && received == sizeof scratch) {
    }
    return setBlocking();
}

bool Qor_Socket::poll(unsigned milliseconds, bool read, bool write) {
    pollfd entry{};
    entry.fd = Qor_SocketDescriptor(*this);
    entry.events = short((read ? POLLIN : 0) | (write ? POLLOUT : 0));
    // A signal ends the wait early: it goes on for what is left, so that a bounded connect or
    // an answer's wait does not fail on it.
    const Qor_HighResolutionTimer waited;
    int result = 0;
    for (;;) {
        const uint64_t elapsed = waited.getElapsedMilliSeconds();
        // Comparing first avoids unsigned wraparound. With 1000 ms requested, a signal at 300 ms
        // leaves 700 for the next round; at 1200 ms elapsed, left is 0 and poll only checks once.
        const uint64_t left = elapsed >= milliseconds ? 0 : milliseconds - elapsed;
        Qor_CancellationPoint point;
        result = ::poll(&entry, 1, left > uint64_t(INT_MAX) ? INT_MAX : int(left));
        point.passed();
        if (result >= 0 || errno != EINTR) break;
    }
    if (result < 0) {
        Qor_LoadErrno();
        return false;
    }
    if (result == 0) {
        QOR_SET_ERROR(Qor_Error_System_Network_TimeOut, "");
        return false;
    }
    // True can also mean a hang-up or an error, which poll reports unasked; the next read or write
    // on the socket then shows it.
    return true;
}

// Sets the flag of each socket found ready but clears none, so a reused set needs
// resetSocketFlag() first. An interrupt alone also returns true, with no flag set.
bool Qor_Socket::select(std::set<Qor_SocketFlag>& read, std::set<Qor_SocketFlag>& write,
                        std::set<Qor_SocketFlag>& except, unsigned milliseconds,
                        Qor_InterruptSelect* interrupt) {
    // Size checks of the historic descriptor sets: reported, but the wait goes on.
    if (read.size() + (interrupt ? 1 : 0) > kMaxSetSize)
        QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter,
                      "[Qor_Socket::select] ther is too much Read socket");
    if (write.size() > kMaxSetSize)
        QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter,
                      "[Qor_Socket::select] there is too much Write socket");
    if (except.size() > kMaxSetSize)
        QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter,
                      "[Qor_Socket::select] there is too much except socket");
    if (interrupt && interrupt->isNull()) {
        QOR_SET_ERROR(Qor_Error_UsageError, "");
        return false;
    }

    // poll in place of select: the same readiness, without the 1024-descriptor ceiling.
    std::vector<pollfd> entries;
    entries.reserve(read.size() + write.size() + except.size() + 1);
    auto add = [&entries](const std::set<Qor_SocketFlag>& set, short events) {
        // poll skips an entry whose descriptor is negative and leaves its revents at 0, so a
        // closed socket is not marked.
        for (const Qor_SocketFlag& flag : set) entries.push_back({flag.getDescriptor(), events, 0});
    };
    add(read, POLLIN);
    add(write, POLLOUT);
    add(except, POLLPRI);
    if (interrupt) entries.push_back({interrupt->getReadEnd(), POLLIN, 0});

    // -1 makes poll wait without limit. Larger finite values are clamped, since a negative int
    // would mean the same.
    const int timeOut = milliseconds == InfiniteTimeOut    ? -1
                        : milliseconds > unsigned(INT_MAX) ? INT_MAX
                                                           : int(milliseconds);
    Qor_CancellationPoint point;
    const int result = ::poll(entries.data(), nfds_t(entries.size()), timeOut);
    point.passed();
    if (result == 0) {
        QOR_SET_ERROR(Qor_Error_Qor_TimeOut, "");
        return false;
    }
    if (result < 0) {
        Qor_LoadErrno();
        return false;
    }

    // Walks the entries in the order they were added: read, write, except, interrupt. With two
    // read flags and one write flag these are indexes 0 to 2 and the interrupt is at 3, so a
    // change to the order above must be repeated here.
    size_t index = 0;
    auto mark = [&entries, &index](std::set<Qor_SocketFlag>& set, short ready) {
        for (const Qor_SocketFlag& flag : set)
            if (entries[index++].revents & ready) flag.setFlag(true);
    };
    mark(read, POLLIN | POLLHUP | POLLERR);
    mark(write, POLLOUT | POLLHUP | POLLERR);
    mark(except, POLLPRI);
    // Takes out one byte written by interruptSelect(); left in the channel, it would end the next
    // wait at once.
    if (interrupt && (entries[index].revents & POLLIN)) {
        uint8_t byte = 0;
        if (::read(interrupt->getReadEnd(), &byte, 1) < 0) {
            // Another waiter on the same channel took the byte first.
        }
        Qor_StaticInfoStream("Qor_Socket") << "[Qor_Socket::select]"
                                           << " Select interrupted" << std::endl;
    }
    return true;
}

// Wakes a select() waiting on the same channel by making its read end readable; the value of the
// byte does not matter. The byte stays queued, so an interrupt sent just before the wait still
// ends it.
bool Qor_Socket::interruptSelect(Qor_InterruptSelect* interrupt) {
    if (!interrupt) {
        QOR_SET_ERROR(Qor_Error_InvalidArgument, "");
        return false;
    }
    if (interrupt->isNull()) {
        QOR_SET_ERROR(Qor_Error_UsageError, "");
        return false;
    }
    const uint8_t byte = 0;
    return ::write(interrupt->getWriteEnd(), &byte, 1) == 1;
}

void Qor_Socket::resetSocketFlag(std::set<Qor_SocketFlag>& flags) {
    for (const Qor_SocketFlag& flag : flags) flag.setFlag(false);
}

bool Qor_Socket::toConnectionAddress(sockaddr_storage& storage, const Qor_HostAddress& address,
                                     uint16_t port) {
    if (!address.isValid()) {
        QOR_SET_ERROR(Qor_Error_InvalidArgument, "");
        return false;
    }
    // Copies the whole address first, then fills in the port, whose field depends on the family.
    // htons puts it in network order: 8080 (0x1F90) is stored as the bytes 1F 90.
    std::memcpy(&storage, &address.getData()->storage, sizeof storage);
    if (address.isIpv4()) {
        reinterpret_cast<sockaddr_in*>(&storage)->sin_port = htons(port);
        return true;
    }
    if (address.isIpv6()) {
        reinterpret_cast<sockaddr_in6*>(&storage)->sin6_port = htons(port);
        return true;
    }
    QOR_SET_ERROR(Qor_Error_InvalidArgument, "");
    return false;
}
