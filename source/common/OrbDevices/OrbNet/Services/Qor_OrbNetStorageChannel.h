#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "FatFs/Qor_FatFsDiskIo.h"

class Qor_OrbNetDevice;
class Qor_OrbNetAbstractPacketWaiter;
class Qor_TcpSocket;

// The command channel of one storage operation (disk sectors, old-protocol files): the
// readiness check, the channel taken with the operation's socket time-out, one request
// and its reply at a time, and the channel given back on every path. The caller holds
// the device mutex.
class Qor_OrbNetStorageChannel {
public:
    // False from isOpen (error set by the check or the channel) when the exchange cannot start.
    Qor_OrbNetStorageChannel(Qor_OrbNetDevice* device, uint32_t socketTimeOutMs);
    Qor_OrbNetStorageChannel(const Qor_OrbNetStorageChannel&) = delete;
    Qor_OrbNetStorageChannel& operator=(const Qor_OrbNetStorageChannel&) = delete;
    ~Qor_OrbNetStorageChannel() { release(); }

    bool isOpen() const { return _socket != nullptr; }
    // Registers the waiter, sends the request, waits and unregisters. A failed send or a
    // missing reply gives the channel back first, so that the device's network-error
    // handling may rebuild the connection; with sendFailureIs34 a failed send ends as 34.
    // With keepOnSilence a reply that did not come in time (17) keeps the channel, for a
    // resend.
    bool exchange(Qor_OrbNetAbstractPacketWaiter& waiter, const void* request, size_t size,
                  uint64_t waitMs, bool sendFailureIs34, bool keepOnSilence = false);
    // A waiter that stays registered from its first exchange until the channel is given
    // back, for replies that share one stamp; it must outlive the channel.
    void keepRegistered(Qor_OrbNetAbstractPacketWaiter* waiter);
    // Sends without a reply; a failure is handled as in exchange.
    bool send(const void* request, size_t size, bool sendFailureIs34);
    Qor_TcpSocket* socket() const { return _socket; }
    void release();

    // A device's non-zero disk status: raised as 122 + status (the FAT rows of the
    // error table, 1 beyond them) and returned as the result.
    static Qor_DiskResult refuse(uint32_t status, const std::string& what);
    // Sector numbers travel in 32 bits: a range beyond them is refused (error 28).
    static bool sectorsFit(uint64_t sector, uint64_t count);

private:
    bool pSendFailed(bool sendFailureIs34);

    void pForgetKept();

    Qor_OrbNetDevice* _device;
    Qor_TcpSocket* _socket = nullptr;
    Qor_OrbNetAbstractPacketWaiter* _kept = nullptr;
    bool _keptRegistered = false;
};
