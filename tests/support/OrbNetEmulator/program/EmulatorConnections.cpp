/*
 * Keeps the list of command connections, cuts their byte streams into frames and sends the
 * replies. Bytes go from receiveTcp through frameLength to handleFrame, and answers come back
 * through sendTcp, which applies the configured faults before rawSendTcp writes. Many of these
 * calls can end in closeConnection, which erases the entry from _connections, so a Connection
 * reference must not be used afterwards; the id is what remains valid. The session key and crypto
 * state are shared by all connections and reset by each new one.
 */
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "Emulator.h"
#include "Sockets.h"

// Command connections: accepting, connecting back, framing and sending.
namespace emu {

void Emulator::acceptDirect() {
    sockaddr_in peer{};
    socklen_t length = sizeof peer;
    const int fd = accept4(_listener, reinterpret_cast<sockaddr*>(&peer), &length, SOCK_CLOEXEC);
    if (fd < 0) return;
    // While offline the connection is accepted and closed at once, which takes it off the listen
    // queue. It gets no id and no record line.
    if (Clock::now() < _offlineUntil) {
        close(fd);
        return;
    }
    const int id = addConnection(fd, peer, true);
    record("accept from=" + endpoint(peer) + " conn=" + std::to_string(id));
}

int Emulator::addConnection(int fd, const sockaddr_in& peer, bool direct) {
    const int on = 1;
    // Small replies go out at once instead of waiting to be merged. Non-blocking mode is what lets
    // receiveTcp and rawSendTcp see EAGAIN instead of stalling the single thread.
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    nonBlocking(fd);
    Connection connection;
    connection.fd = fd;
    connection.id = _nextConnection++;
    connection.peer = peer;
    connection.direct = direct;
    // Only direct connections log in; the device asked for a reverse one itself.
    connection.authenticated = !direct || !_config.requireLogin;
    // Growing the vector can move the entries, so references to connections taken earlier may no
    // longer hold; callers get the id instead.
    _connections.push_back(std::move(connection));
    // A new connection forgets the link of the previous one: the host agrees a new key.
    _sessionKey.clear();
    _config.cryptoState = _config.cryptoStateAtConnect;
    return _connections.back().id;
}

Emulator::Connection* Emulator::findConnection(int id) {
    for (Connection& connection : _connections)
        if (connection.id == id) return &connection;
    return nullptr;
}

// An id that is no longer listed is ignored, so closing twice does no harm.
void Emulator::closeConnection(int id, const std::string& reason) {
    for (auto it = _connections.begin(); it != _connections.end(); ++it) {
        if (it->id != id) continue;
        // Losing a connection with an agreed link key starts the key-drop period, here only noted
        // as a deadline; keyDropMs of 0 turns it off.
        if (it->keyed && _config.keyDropMs > 0)
            _keyDroppedUntil = Clock::now() + std::chrono::milliseconds(_config.keyDropMs);
        close(it->fd);
        record("close conn=" + std::to_string(id) + " reason=" + reason);
        _connections.erase(it);
        return;
    }
}

void Emulator::goOffline(const std::string& reason) {
    // The ids are collected first because closeConnection erases from the vector this loop would
    // otherwise be walking.
    std::vector<int> ids;
    for (const Connection& connection : _connections) ids.push_back(connection.id);
    for (int id : ids) closeConnection(id, reason);
    _offlineUntil = Clock::now() + std::chrono::milliseconds(_config.restartMs);
}

// Sends everything or closes the connection. After false the reference is no longer valid and the
// caller must return without touching it.
bool Emulator::rawSendTcp(Connection& connection, const Bytes& bytes) {
    size_t sent = 0;
    // Once two seconds have passed, the next full send buffer counts as a failure, so a peer that
    // stops reading cannot hold up the loop for long.
    const auto limit = Clock::now() + std::chrono::seconds(2);
    while (sent < bytes.size()) {
        const ssize_t n =
            send(connection.fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += size_t(n);
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && Clock::now() < limit) {
            pollfd out{connection.fd, POLLOUT, 0};
            ::poll(&out, 1, 100);
            continue;
        }
        closeConnection(connection.id, "send-failed");
        return false;
    }
    return true;
}

// Faults are looked up by the request's opcode, not the reply's, and may alter the reply, which is
// why it is taken by value. The order decides when several apply: silence, then drop, then delay.
// A cut after sending is considered only for a reply sent right away.
void Emulator::sendTcp(Connection& connection, uint16_t requestOp, Bytes reply,
                       size_t statusOffset) {
    const FaultDecision decision = _faults.apply(true, requestOp, &reply, statusOffset);
    const std::string op = std::to_string(requestOp);
    if (decision.silent) {
        record("fault silence via=tcp op=" + op);
        return;
    }
    if (decision.drop) {
        record("fault drop via=tcp op=" + op);
        closeConnection(connection.id, "fault");
        return;
    }
    if (decision.delayMs > 0) {
        record("fault late via=tcp op=" + op + " ms=" + std::to_string(decision.delayMs));
        // The queue holds the id rather than the reference, since the connection may be gone when
        // the reply falls due.
        schedule(decision.delayMs, {{}, Pending::Kind::Tcp, connection.id, {}, std::move(reply)});
        return;
    }
    if (!rawSendTcp(connection, reply)) return;
    if (decision.dropAfterSend) {
        record("fault cut via=tcp op=" + op + " len=" + std::to_string(reply.size()));
        closeConnection(connection.id, "fault");
    }
}

void Emulator::receiveTcp(Connection& connection) {
    uint8_t buffer[16384];
    // Copied because the connection may be erased before the id is last needed.
    const int id = connection.id;
    const ssize_t n = recv(connection.fd, buffer, sizeof buffer, 0);
    if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
        closeConnection(id, n == 0 ? "peer-closed" : "error");
        return;
    }
    if (n < 0) return;
    // A read can end in the middle of a frame, so bytes collect here until one is whole. A 42-byte
    // poll arriving as 20 and 22 bytes is handled on the second call.
    connection.in.insert(connection.in.end(), buffer, buffer + n);
    if (connection.in.size() > (1u << 20)) {
        closeConnection(id, "flooded");
        return;
    }
    Bytes& in = connection.in;
    while (true) {
        // Frames padded to the send buffer end in zeros; no family id starts with one.
        const auto first = std::find_if(in.begin(), in.end(), [](uint8_t b) { return b != 0; });
        // The padding's length tells the sender's block size (counted per arrival).
        if (first != in.begin())
            record("padding len=" + std::to_string(first - in.begin()) +
                   " conn=" + std::to_string(id));
        in.erase(in.begin(), first);
        // The family id takes 8 bytes and the opcode 2; without both nothing can be framed.
        if (in.size() < 10) return;
        const int family = familyOfId(in.data());
        if (family != 0 && family != _config.family) {
            if (!connection.resyncing)
                record("bad via=tcp reason=foreign-id id=" + idText(in.data()) +
                       " conn=" + std::to_string(id));
            // Dropping one byte at a time finds the next header wherever it starts. The flag
            // limits the record to one line per run of foreign bytes.
            connection.resyncing = true;
            in.erase(in.begin());
            continue;
        }
        connection.resyncing = false;
        const size_t size = frameLength(in);
        if (size == SIZE_MAX) return;  // more bytes needed
        if (size == 0) {
            // A header of ours with an opcode we cannot frame: skip the header.
            record("bad via=tcp reason=unknown-opcode op=" + std::to_string(get16(&in[8])) +
                   " conn=" + std::to_string(id));
            in.erase(in.begin(), in.begin() + 10);
            continue;
        }
        if (in.size() < size) return;
        // The frame is copied out and removed from the buffer before handling, because the handler
        // may close the connection and destroy the buffer with it.
        const Bytes frame(in.begin(), in.begin() + size);
        in.erase(in.begin(), in.begin() + size);
        // Only sees bytes that have already arrived; padding still on its way does not count.
        const bool paddingFollows = !in.empty() && in[0] == 0;
        handleFrame(connection, frame, paddingFollows);
        // The frame may have closed the connection (quit, restart, drop).
        if (!findConnection(id)) return;
    }
}

// Needs at least 10 bytes. Returns the frame's whole length, SIZE_MAX when more bytes are needed
// to tell, or 0 for an opcode it cannot frame. The device-specific, storage and remote checks come
// first, so their lengths win over the general ones below.
size_t Emulator::frameLength(const Bytes& in) const {
    if (const size_t ek1 = ek1FrameLength(in)) return ek1;
    if (const size_t drune5 = drune5FrameLength(in)) return drune5;
    if (const size_t drune3 = drune3FrameLength(in)) return drune3;
    if (const size_t storage = Storage::frameLength(in)) return storage;
    if (const size_t remote = RemotePlayer::frameLength(in)) return remote;
    const uint16_t op = get16(&in[8]);
    auto zeros = [&](size_t from, size_t to) {
        return std::all_of(in.begin() + from, in.begin() + to, [](uint8_t b) { return b == 0; });
    };
    if (op == OpPoll) {
        // 14-byte poll record (u32 18 at 10) asks for the device information;
        // 42 zero-filled bytes are the TCP poll.
        if (in.size() < 14) return SIZE_MAX;
        return get32(&in[10]) == 18 ? 14 : 42;
    }
    if (op == OpAlive) {
        // Stamped alive (18 bytes) or the 42-byte zero-filled ping.
        if (in.size() < 18) return SIZE_MAX;
        // A stamp of eight zero bytes cannot be told from the ping, so it counts as the 42-byte
        // form.
        return zeros(10, 18) ? 42 : 18;
    }
    if (const size_t fixed = tcpRequestSize(op)) return fixed;
    if (op >= 256) {
        // Versioned frames without a fixed size carry their length.
        if (in.size() < 22) return SIZE_MAX;
        const uint16_t length = get16(&in[20]);
        // 22 is the smallest length that covers the length field itself. The upper bound keeps a
        // garbled value from making the receiver wait for up to 65535 bytes: 100 is taken as it
        // is, while 10 or 5000 gives 0 and the header is skipped.
        return length >= 22 && length <= 4096 ? length : 0;
    }
    return 0;
}

// Puts the device's own family id in front and copies request bytes 8 to 17, the opcode and the
// stamp, so the host can match the answer to its request. The rest is zero. The size must be at
// least 18 for a request that long.
Bytes Emulator::stampedReply(const Bytes& request, size_t size) const {
    Bytes reply(size, 0);
    std::memcpy(reply.data(), FamilyIds[_config.family], 8);
    std::copy(request.begin() + 8, request.begin() + std::min<size_t>(18, request.size()),
              reply.begin() + 8);
    return reply;
}

}  // namespace emu
