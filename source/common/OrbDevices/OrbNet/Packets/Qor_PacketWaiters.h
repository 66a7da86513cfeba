#pragma once

#include <functional>
#include <list>
#include <map>
#include <set>

#include "Network/Qor_InterruptSelect.h"
#include "Network/Qor_SocketFlag.h"
#include "OrbDevices/OrbNet/Bus/Qor_OrbNetStreamBuffer.h"
#include "OrbDevices/OrbNet/Packets/Qor_OrbNetConstant.h"
#include "Runtime/Qor_HighResolutionTimer.h"
#include "Runtime/Qor_Mutex.h"
#include "Runtime/Qor_ReadWriteLock.h"
#include "Runtime/Qor_Thread.h"
#include "Runtime/Qor_WaitCondition.h"

class Qor_TcpSocket;
class Qor_OrbNetAbstractPacketWaiter;

// Matches the bytes arriving on the subscribed device TCP sockets with the
// registered waiters, on one thread ("PacketWaitersThread") that selects over
// every socket. Each socket's bytes are kept in a buffer of their own until a
// waiter takes them (Qor_OrbNetStreamBuffer), so a reply that arrives in
// pieces is never cut. It owns neither waiters nor sockets.
//
// While a socket is subscribed its bytes go to this buffer: an answer that
// no registered waiter would match (the Ek1 configuration, an old-file or Ek1
// show read) is taken with a header or acknowledgement waiter of its opcode
// and size, never by reading the socket directly.
//
// Lock order: the socket-list lock is never held while the table lock is asked
// for (the other way round is allowed). Waiters' processPacket runs under the table lock (read): it
// must not add or remove waiters, nor wait for a reply.
class Qor_PacketWaiters : public Qor_Thread, public Qor_OrbNetConstant {
public:
    Qor_PacketWaiters();
    ~Qor_PacketWaiters() override;

    // Register before the request is sent; remove after wait, before destroying.
    bool addPacketWaiter(Qor_OrbNetAbstractPacketWaiter* waiter);
    bool removePacketWaiter(Qor_OrbNetAbstractPacketWaiter* waiter);
    bool hasPacketWaiter(Qor_OrbNetAbstractPacketWaiter* waiter) const;

    // The first subscription starts the thread; the next ones wake its select.
    // False when the socket was subscribed already, or, with the system's error, when the
    // thread could not be started (the socket is then not subscribed).
    bool subscribeTcpSocket(Qor_TcpSocket* socket);
    // Raises code into the socket's waiters and drops them; the last
    // unsubscription ends the thread. False when the socket was not subscribed.
    // Once it returns the thread no longer touches the socket (unless called
    // from the thread itself).
    bool unsubscribeTcpSocket(Qor_TcpSocket* socket, Qor_ErrorCode code);
    bool isSubscribed(Qor_TcpSocket* socket) const;
    // Told once when the peer of a subscribed socket ends the connection (end of stream,
    // reset) or the socket fails, on the dispatcher's thread, which must not wait in it.
    // Forgotten when the socket is unsubscribed.
    using PeerClosedNotice = std::function<void(Qor_TcpSocket* socket)>;
    void setPeerClosedNotice(Qor_TcpSocket* socket, PeerClosedNotice notice);

    bool interruptSelect();
    void wakeUp();

    void* run() override;

private:
    void pRaiseIntoWaiters(Qor_TcpSocket* socket, Qor_ErrorCode code);
    void pProcessReadable(Qor_TcpSocket* socket, std::set<Qor_TcpSocket*>& inError);
    // Moves what the socket has into its buffer; false when the peer closed
    // the connection or the socket failed.
    bool pFill(Qor_TcpSocket* socket, Qor_OrbNetStreamBuffer& stream);
    void pForgetStaleStreams();
    void pStopThread();

    std::multimap<Qor_TcpSocket*, Qor_OrbNetAbstractPacketWaiter*> _waiters;
    mutable Qor_ReadWriteLock _tableLock;
    std::list<Qor_TcpSocket*> _sockets;
    // Sockets whose peer closed: left out of the select until unsubscribed, so
    // that a dead connection does not spin the thread.
    std::set<Qor_TcpSocket*> _closedSockets;
    std::map<Qor_TcpSocket*, PeerClosedNotice> _closedNotices;
    // Sockets subscribed again since the last pass: their old bytes are stale.
    std::set<Qor_TcpSocket*> _renewedSockets;
    mutable Qor_ReadWriteLock _socketsLock;
    // Pending bytes per socket; the dispatcher's thread alone touches them.
    std::map<Qor_TcpSocket*, Qor_OrbNetStreamBuffer> _streams;
    Qor_HighResolutionTimer _clock;
    // Held by the thread while it handles the sockets of a pass; an
    // unsubscription waits for it so that its socket is no longer in use when
    // it returns.
    Qor_Mutex _passMutex{Qor_Mutex::Recursive};
    // Serialises starting and stopping the thread.
    Qor_Mutex _threadControl{Qor_Mutex::Recursive};
    Qor_InterruptSelect _interrupt;
    bool _interruptOpen = false;
    Qor_Mutex _wakeMutex{Qor_Mutex::Plain};
    Qor_WaitCondition _wakeCondition;
};
