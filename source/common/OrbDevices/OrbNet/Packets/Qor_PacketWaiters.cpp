#include "OrbDevices/OrbNet/Packets/Qor_PacketWaiters.h"

#include <sys/socket.h>

#include <algorithm>
#include <vector>

#include "Network/Qor_TcpSocket.h"
#include "OrbDevices/OrbNet/Packets/Qor_OrbNetAbstractPacketWaiter.h"
#include "Runtime/Qor_ErrorKept.h"
#include "Runtime/Qor_MutexLocker.h"
#include "Runtime/Qor_RWLLocker.h"

namespace {

// How long a pass waits when the wake-up pipe could not be opened.
constexpr unsigned kPollWithoutInterruptMs = 100;

}  // namespace

Qor_PacketWaiters::Qor_PacketWaiters()
    : Qor_Object("Qor_PacketWaitersThread"), Qor_Thread("PacketWaitersThread") {
    // Opened once for the dispatcher's life, so that no other thread races the
    // thread opening or closing it.
    _interruptOpen = _interrupt.open();
}

Qor_PacketWaiters::~Qor_PacketWaiters() {
    {
        Qor_MutexLocker control(_threadControl);
        terminate();
        wakeUp();
        interruptSelect();
    }
    if (!isSameThread()) waitFor(false);
}

bool Qor_PacketWaiters::addPacketWaiter(Qor_OrbNetAbstractPacketWaiter* waiter) {
    if (!waiter) {
        QOR_SET_ERROR(Qor_Error_InvalidArgument, "");
        return false;
    }
    Qor_TcpSocket* socket = waiter->getSocket();
    bool closed = false;
    {
        Qor_RWLLocker locker(&_socketsLock, Qor_ReadWriteLock::Read);
        closed = _closedSockets.count(socket) != 0;
    }
    {
        Qor_RWLLocker locker(&_tableLock, Qor_ReadWriteLock::Write);
        _waiters.emplace(socket, waiter);
    }
    // The peer is gone: no reply can come, so do not let the caller wait it out.
    if (closed) waiter->raiseError(Qor_Error_System_Network_ConnectionResetByPeer);
    return true;
}

bool Qor_PacketWaiters::removePacketWaiter(Qor_OrbNetAbstractPacketWaiter* waiter) {
    Qor_RWLLocker locker(&_tableLock, Qor_ReadWriteLock::Write);
    for (auto entry = _waiters.begin(); entry != _waiters.end(); ++entry) {
        if (entry->second == waiter) {
            _waiters.erase(entry);
            return true;
        }
    }
    return false;
}

bool Qor_PacketWaiters::hasPacketWaiter(Qor_OrbNetAbstractPacketWaiter* waiter) const {
    Qor_RWLLocker locker(&_tableLock);
    return std::any_of(_waiters.begin(), _waiters.end(),
                       [waiter](const auto& entry) { return entry.second == waiter; });
}

bool Qor_PacketWaiters::subscribeTcpSocket(Qor_TcpSocket* socket) {
    bool first = false;
    {
        Qor_RWLLocker locker(&_socketsLock, Qor_ReadWriteLock::Write);
        if (std::find(_sockets.begin(), _sockets.end(), socket) != _sockets.end()) return false;
        _sockets.push_back(socket);
        _closedSockets.erase(socket);
        _renewedSockets.insert(socket);
        first = _sockets.size() == 1;
    }
    if (first) {
        // Started outside the socket-list lock: a previous run that is ending may
        // still need it.
        Qor_MutexLocker control(_threadControl);
        if ((!isRunning() || isTerminating()) && !isSameThread() && !start()) {
            // No thread would hear the socket (memory or the thread limit run out): it is
            // not kept, so that the caller hears the system's reason and a later
            // subscription starts the thread again.
            const Qor_ErrorKept kept;
            Qor_RWLLocker locker(&_socketsLock, Qor_ReadWriteLock::Write);
            std::erase(_sockets, socket);
            _renewedSockets.erase(socket);
            return false;
        }
    }
    wakeUp();
    interruptSelect();
    return true;
}

bool Qor_PacketWaiters::unsubscribeTcpSocket(Qor_TcpSocket* socket, Qor_ErrorCode code) {
    {
        Qor_RWLLocker locker(&_tableLock, Qor_ReadWriteLock::Write);
        auto range = _waiters.equal_range(socket);
        for (auto entry = range.first; entry != range.second; ++entry)
            entry->second->raiseError(code);
        _waiters.erase(range.first, range.second);
    }
    bool subscribed = false;
    bool empty = false;
    {
        Qor_RWLLocker locker(&_socketsLock, Qor_ReadWriteLock::Write);
        auto found = std::find(_sockets.begin(), _sockets.end(), socket);
        subscribed = found != _sockets.end();
        if (subscribed) _sockets.erase(found);
        _closedSockets.erase(socket);
        _closedNotices.erase(socket);
        empty = _sockets.empty();
    }
    if (!subscribed) return false;
    // Let a pass that is handling this socket finish.
    if (!isSameThread() && _passMutex.lock()) _passMutex.unlock();
    if (empty) {
        pStopThread();
    } else {
        wakeUp();
        interruptSelect();
    }
    return true;
}

bool Qor_PacketWaiters::isSubscribed(Qor_TcpSocket* socket) const {
    Qor_RWLLocker locker(&_socketsLock);
    return std::find(_sockets.begin(), _sockets.end(), socket) != _sockets.end();
}

void Qor_PacketWaiters::setPeerClosedNotice(Qor_TcpSocket* socket, PeerClosedNotice notice) {
    bool closed = false;
    {
        Qor_RWLLocker locker(&_socketsLock, Qor_ReadWriteLock::Write);
        if (std::find(_sockets.begin(), _sockets.end(), socket) == _sockets.end()) return;
        closed = _closedSockets.count(socket) != 0;
        if (!closed) _closedNotices[socket] = notice;
    }
    // Ended before anyone listened: told at once.
    if (closed && notice) notice(socket);
}

bool Qor_PacketWaiters::interruptSelect() {
    if (!_interruptOpen) return true;
    return Qor_Socket::interruptSelect(&_interrupt);
}

void Qor_PacketWaiters::wakeUp() {
    Qor_MutexLocker locker(_wakeMutex);
    _wakeCondition.wakeAll();
}

void Qor_PacketWaiters::pStopThread() {
    Qor_MutexLocker control(_threadControl);
    {
        Qor_RWLLocker locker(&_socketsLock);
        if (!_sockets.empty()) return;  // subscribed again meanwhile
    }
    terminate();
    wakeUp();
    interruptSelect();
    if (!isSameThread()) waitFor(false);
}

void Qor_PacketWaiters::pForgetStaleStreams() {
    Qor_RWLLocker locker(&_socketsLock, Qor_ReadWriteLock::Write);
    for (auto stream = _streams.begin(); stream != _streams.end();) {
        bool stale = _renewedSockets.count(stream->first) ||
                     std::find(_sockets.begin(), _sockets.end(), stream->first) == _sockets.end();
        stream = stale ? _streams.erase(stream) : std::next(stream);
    }
    _renewedSockets.clear();
}

void* Qor_PacketWaiters::run() {
    while (!isTerminating()) {
        pForgetStaleStreams();
        std::set<Qor_SocketFlag> readSet, writeSet, errorSet;
        {
            Qor_RWLLocker locker(&_socketsLock);
            for (Qor_TcpSocket* socket : _sockets) {
                if (!socket->isValidSocket() || _closedSockets.count(socket)) continue;
                // The read set alone: a hang-up or a socket error flags it readable, and the
                // receive then tells which. The exception set would flag an urgent byte, which
                // stays pending (unread by any receive) and so woke every pass at once.
                readSet.emplace(socket);
            }
        }
        bool ready = _interruptOpen
                         ? Qor_Socket::select(readSet, writeSet, errorSet,
                                              Qor_Socket::InfiniteTimeOut, &_interrupt)
                         : Qor_Socket::select(readSet, writeSet, errorSet, kPollWithoutInterruptMs);
        if (!ready || isTerminating()) continue;

        Qor_MutexLocker pass(_passMutex);
        std::vector<Qor_TcpSocket*> readable;
        std::set<Qor_TcpSocket*> inError;
        {
            // Only sockets still subscribed: an unsubscribed one may be gone.
            Qor_RWLLocker locker(&_socketsLock);
            auto subscribed = [this](Qor_Socket* socket) {
                return std::find(_sockets.begin(), _sockets.end(), socket) != _sockets.end();
            };
            for (const Qor_SocketFlag& flag : readSet)
                if (flag.getFlag() && subscribed(flag.getSocket()))
                    readable.push_back(static_cast<Qor_TcpSocket*>(flag.getSocket()));
        }
        for (Qor_TcpSocket* socket : readable) pProcessReadable(socket, inError);
        for (Qor_TcpSocket* socket : inError)
            pRaiseIntoWaiters(socket, Qor_Error_System_Network_ConnectionResetByPeer);
    }
    return nullptr;
}

void Qor_PacketWaiters::pRaiseIntoWaiters(Qor_TcpSocket* socket, Qor_ErrorCode code) {
    Qor_RWLLocker locker(&_tableLock);
    auto range = _waiters.equal_range(socket);
    for (auto entry = range.first; entry != range.second; ++entry) entry->second->raiseError(code);
}

bool Qor_PacketWaiters::pFill(Qor_TcpSocket* socket, Qor_OrbNetStreamBuffer& stream) {
    uint8_t chunk[16384];
    while (stream.freeSpace() > 0) {
        unsigned got = 0;
        unsigned wanted = unsigned(std::min(sizeof(chunk), stream.freeSpace()));
        if (!socket->receive(chunk, wanted, got, MSG_DONTWAIT)) {
            switch (Qor_GetLastError()) {
                case Qor_Error_TryAgain:
                case Qor_Error_Qor_NoDataToRead:
                case Qor_Error_System_Network_TimeOut:
                case Qor_Error_Interrupted:
                    return true;  // all there is for now
                default:
                    return false;
            }
        }
        if (got == 0) {
            QOR_SET_ERROR(Qor_Error_Qor_CommunicationError, "A null size packet was received");
            return false;
        }
        stream.append(chunk, got);
        if (got < wanted) return true;
    }
    return true;
}

void Qor_PacketWaiters::pProcessReadable(Qor_TcpSocket* socket, std::set<Qor_TcpSocket*>& inError) {
    Qor_OrbNetStreamBuffer& stream = _streams[socket];
    const bool alive = pFill(socket, stream);
    bool cutShort = false;
    {
        // The table stays locked while the bytes are offered: a waiter is added
        // before its request is sent, so its reply cannot be here before it.
        Qor_RWLLocker locker(&_tableLock);
        std::vector<Qor_OrbNetAbstractPacketWaiter*> waiters;
        auto range = _waiters.equal_range(socket);
        for (auto entry = range.first; entry != range.second; ++entry)
            waiters.push_back(entry->second);
        stream.offer(waiters, _clock.getElapsedMilliSeconds());
        if (!alive) {
            // The reply that had begun lost its rest: a communication error for its
            // waiter (the login then asks again); the connection's loss for the others.
            Qor_OrbNetAbstractPacketWaiter* cut = stream.pendingClaimant();
            if (cut && std::find(waiters.begin(), waiters.end(), cut) != waiters.end()) {
                for (Qor_OrbNetAbstractPacketWaiter* waiter : waiters)
                    waiter->raiseError(waiter == cut
                                           ? Qor_Error_Qor_CommunicationError
                                           : Qor_Error_System_Network_ConnectionResetByPeer);
                cutShort = true;
            }
        }
    }
    if (alive) return;
    // What came before the end was offered; nothing more will come.
    if (cutShort)
        inError.erase(socket);
    else
        inError.insert(socket);
    PeerClosedNotice notice;
    {
        Qor_RWLLocker socketsLocker(&_socketsLock, Qor_ReadWriteLock::Write);
        _closedSockets.insert(socket);
        auto found = _closedNotices.find(socket);
        if (found != _closedNotices.end()) {
            notice = std::move(found->second);
            _closedNotices.erase(found);
        }
    }
    if (notice) notice(socket);
}
