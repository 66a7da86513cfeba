/*
 * Connects an IPv4 TCP socket to a host and moves whole buffers over it, with the stream's partial
 * transfers hidden from the caller. Either form of connectToHost opens the descriptor first, and
 * the send, receive and no-delay calls then work on that descriptor. Both send overloads end in
 * sendAll, which waits for the socket to be writable and loops until the full length is taken;
 * receiveAll loops the same way until the buffer is full. Failures come back as false, with the
 * cause in the object's last error.
 */
#include "Network/Qor_TcpSocket.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstring>
#include <ostream>

#include "Qor_HostAddressPlateform.h"
#include "Qor_SocketPlateform.h"
#include "Runtime/Qor_CancellationPoint.h"
#include "Runtime/Qor_Debug.h"
#include "Runtime/Qor_HighResolutionTimer.h"

namespace {

// The first 16 bytes of the record, as an IPv4 socket address with the port.
sockaddr_in ipv4SocketAddress(const Qor_HostAddress& address, unsigned port) {
    sockaddr_in result{};
    if (address.getData()) std::memcpy(&result, &address.getData()->storage, sizeof result);
    // Stored in network byte order and cut to 16 bits: 80 becomes the bytes 0x00 0x50. It replaces
    // any port held in the address record.
    result.sin_port = htons(uint16_t(port));
    return result;
}
}  // namespace

Qor_TcpSocket::Qor_TcpSocket()
    : Qor_Object("Qor_TcpSocket"), Qor_Socket(Tcp, Qor_HostAddress::Ipv4) {}

Qor_TcpSocket::~Qor_TcpSocket() = default;

bool Qor_TcpSocket::pCreateDescriptor() {
    return pOpenDescriptor(Qor_HostAddress::Ipv4,
                           "[Qor_TcpSocket::connectToHost] socket creation error");
}

bool Qor_TcpSocket::connectToHost(const Qor_HostAddress& address, unsigned port) {
    if (!pCreateDescriptor()) return false;
    const sockaddr_in target = ipv4SocketAddress(address, port);
    // A time-out already set on the object is applied to the new descriptor before the connect; 0
    // means there is none to apply.
    if (getTimeOut() != 0 && !setTimeOut(getTimeOut())) return false;
    if (::connect(getPlateform()->descriptor, reinterpret_cast<const sockaddr*>(&target),
                  sizeof target) != 0) {
        // Taken before the log line is built, as formatting and writing it may change errno.
        Qor_LoadErrno();
        Qor_Debug::writeErrorLine(
            this, "",
            "[Qor_TcpSocket::connectToHost] connection error with host:" + address.toString());
        return false;
    }
    return true;
}

// Prints the stored last error, so callers must load the error first.
void Qor_TcpSocket::pLogConnectionError() const {
    Qor_Debug::writeErrorLine(
        this, "",
        "[Qor_Socket::connectToHost] Connection error: " + std::to_string(int(getLastError())));
}

// Bounds the wait by connecting in non-blocking mode: the connect starts, poll waits for its end,
// and blocking mode returns on success.
bool Qor_TcpSocket::connectToHost(const Qor_HostAddress& address, unsigned port,
                                  unsigned timeOutMs) {
    if (!pCreateDescriptor()) return false;
    setNonBlocking();
    const sockaddr_in target = ipv4SocketAddress(address, port);
    if (::connect(getPlateform()->descriptor, reinterpret_cast<const sockaddr*>(&target),
                  sizeof target) == 0) {
        setBlocking();
        return true;
    }
    Qor_LoadErrno();
    if (getLastError() == Qor_Error_System_InProgress) {
        // In progress is the expected answer here; clearing it keeps a later success from leaving
        // an error behind.
        QOR_SET_ERROR(Qor_Error_NoError, "");
        if (!poll(timeOutMs, true, true)) return false;
        // Ready also means refused: read the outcome so that a failed connect is not a success.
        int outcome = 0;
        socklen_t length = sizeof outcome;
        // SO_ERROR holds the result of the finished connect: 0 when connected, otherwise an errno
        // value such as ECONNREFUSED. If the query itself fails, its own errno counts as the
        // outcome.
        if (getsockopt(getPlateform()->descriptor, SOL_SOCKET, SO_ERROR, &outcome, &length) != 0)
            outcome = errno;
        if (outcome != 0) {
            QOR_LOAD_SYSTEM_ERROR(uint32_t(outcome));
            pLogConnectionError();
            return false;
        }
        setBlocking();
        return true;
    }
    pLogConnectionError();
    return false;
}

// The count in sent is written only once the send loop has run; the earlier failure returns leave
// it untouched. A zero length is refused as an invalid argument.
bool Qor_TcpSocket::sendAll(const void* data, unsigned length, unsigned* sent) {
    if (!isValidSocket()) {
        QOR_SET_ERROR(Qor_Error_Qor_Network_InvalidSocket, "");
        return false;
    }
    if (length == 0) {
        Qor_Debug::writeErrorLine(this, "",
                                  "[Qor_Socket::sendAll] No data to send - buffer is empty");
        QOR_SET_ERROR(Qor_Error_InvalidArgument, "");
        return false;
    }
    const int fd = getPlateform()->descriptor;
    // poll rather than select, so that descriptors above 1024 can be written too.
    pollfd entry{fd, POLLOUT, 0};
    // A signal ends the wait early (never restarted on a socket with a time-out): it goes on.
    const Qor_HighResolutionTimer waited;
    int ready = 0;
    for (;;) {
        const uint64_t elapsed = waited.getElapsedMilliSeconds();
        // Each retry waits only for the remainder: a signal after 400 ms leaves SendReadyTimeOutMs
        // - 400. The comparison comes first because the unsigned subtraction would wrap; 0 makes
        // poll check once without waiting.
        const int left = elapsed >= SendReadyTimeOutMs ? 0 : int(SendReadyTimeOutMs - elapsed);
        ready = ::poll(&entry, 1, left);
        if (ready >= 0 || errno != EINTR) break;
    }
    if (ready < 0) {
        Qor_Debug::writeErrorLine(this, "", "[Qor_Socket::sendAll] select");
        Qor_LoadErrno();
        return false;
    }
    if (ready == 0) {
        Qor_Debug::writeErrorLine(
            this, "",
            "[Qor_Socket::sendAll] Timeout occurred! Not ready to send data after 10.5 seconds.");
        QOR_SET_ERROR(Qor_Error_System_Network_TimeOut, "");
        return false;
    }
    // A positive poll result may also mean an error or hang-up; revents is not examined, so the
    // send below reports it.
    const uint8_t* position = static_cast<const uint8_t*>(data);
    unsigned done = 0;
    bool ok = true;
    while (done < length) {
        const ssize_t count = ::send(fd, position + done, length - done, Qor_SendFlags);
        if (count < 0) {
            // Interrupted before any byte went: nothing is lost, the rest is sent.
            if (errno == EINTR) continue;
            Qor_LoadErrno();
            Qor_Debug::writeErrorLine(this, "", "[Qor_Socket::sendAll] Error send");
            ok = false;
            break;
        }
        // A send may take less than asked: of 1000 bytes, 600 may go first, and the next turn
        // starts at offset 600 with 400 left.
        done += unsigned(count);
    }
    // Set after a failure too, so the caller knows how much of the data was already taken.
    if (sent) *sent = done;
    return ok;
}

bool Qor_TcpSocket::send(const std::vector<uint8_t>& data) {
    return sendAll(data.data(), unsigned(data.size()));
}

bool Qor_TcpSocket::send(const std::string& data) {
    return sendAll(data.data(), unsigned(data.size()));
}

// Succeeds only with exactly size bytes; a size of 0 succeeds without calling recv.
bool Qor_TcpSocket::receiveAll(void* buffer, unsigned size, int flags) {
    uint8_t* position = static_cast<uint8_t*>(buffer);
    unsigned done = 0;
    while (done < size) {
        Qor_CancellationPoint point;
        const ssize_t count =
            ::recv(Qor_SocketDescriptor(*this), position + done, size - done, flags);
        point.passed();
        if (count < 0) {
            // A signal is no end of the stream: the bytes so far stay, the rest follows.
            if (errno == EINTR) continue;
            // recv reports an expired time-out with the same errno as an empty non-blocking
            // socket, so the call also passes whether a time-out is set.
            Qor_LoadReceiveError(errno, getTimeOut() != 0);
            return false;
        }
        // An orderly close by the peer fails the call even between messages; bytes already
        // received stay in the buffer, but their count is not returned.
        if (count == 0) {
            Qor_Debug::writeErrorLine(this, "",
                                      "[Qor_TcpSocket::receiveAll] recv return 0, means the peer "
                                      "has closed its half side of the connection");
            QOR_SET_ERROR(Qor_Error_System_Network_ConnectionResetByPeer, "");
            return false;
        }
        done += unsigned(count);
    }
    return true;
}

// A value of 1 turns off Nagle's algorithm, so small writes go out without waiting for earlier
// data to be acknowledged; 0 restores the batching.
bool Qor_TcpSocket::pSetNoDelay(int value) {
    if (setsockopt(Qor_SocketDescriptor(*this), IPPROTO_TCP, TCP_NODELAY, &value, sizeof value) !=
        0) {
        Qor_LoadErrno();
        return false;
    }
    return true;
}

bool Qor_TcpSocket::enableNoDelay() { return pSetNoDelay(1); }
bool Qor_TcpSocket::disableNoDelay() { return pSetNoDelay(0); }
