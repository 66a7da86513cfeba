#include <cstring>

#include "Network/Qor_TcpSocket.h"
#include "ObjectModel/Qor_SettingItem.h"
#include "OrbDevices/OrbNet/Drune3/Qor_Drune3ANet.h"
#include "OrbDevices/OrbNet/Packets/Qor_OrbNetAbstractPacketWaiter.h"
#include "OrbDevices/OrbNet/Packets/Qor_OrbNetServicePackets.h"
#include "OrbDevices/OrbNet/Packets/Qor_OrbNetStampedHeaderPacketWaiter.h"
#include "OrbDevices/OrbNet/Packets/Qor_PacketWaiterRemover.h"
#include "Runtime/Qor_MutexLocker.h"

namespace {

// Takes the reply of one stamp whatever its opcode, so a reply of the wrong kind is seen
// and refused instead of being waited for until the time-out.
class StampWaiter : public Qor_OrbNetAbstractPacketWaiter {
public:
    StampWaiter(uint64_t stamp, size_t length, Qor_OrbNetWaiterDevice* device)
        : Qor_OrbNetAbstractPacketWaiter("Qor_Drune3ANet::StampWaiter", TypeStampedHeader, false,
                                         device),
          _stamp(stamp),
          _length(length) {}
    std::string_view leadingBytes() const override { return familyLead(); }

protected:
    bool pReceive(Qor_OrbNetStreamBuffer& stream, Qor_ErrorCode&) override {
        uint8_t bytes[sizeof(StampedHeader)];
        if (!peekHead(stream, bytes, sizeof(bytes))) return false;
        StampedHeader head;
        std::memcpy(&head, bytes, sizeof(head));
        if (head.stamp != _stamp || !familyMatches(bytes)) return false;
        return takeAndStore(stream, _length);
    }

private:
    uint64_t _stamp;
    size_t _length;
};

Qor_HostAddress addressOf(const uint8_t octets[4]) {
    return Qor_HostAddress(Qor_OrbNetConstant::TcpIpConfigurationReply::toAddress(octets));
}

bool failWith(Qor_ErrorCode code) {
    QOR_SET_ERROR(code, std::string());
    return false;
}

}  // namespace

bool Qor_Drune3ANet::getMac(std::vector<uint8_t>& mac) {
    Qor_SettingItem* item = getSettingItemByUID(Qor_OrbEthernetInterface::SUID_Mac);
    if (!item) return failWith(Qor_Error_Qor_NotSupported);
    bool ok = false;
    std::vector<uint8_t> bytes = item->getValue().toByteArray(&ok);
    if (ok) mac = std::move(bytes);
    return ok;
}

bool Qor_Drune3ANet::getMac(uint32_t adapter, std::vector<uint8_t>& mac) {
    if (adapter != 0) return failWith(Qor_Error_OutOfBoundsParameter);
    return getMac(mac);
}

bool Qor_Drune3ANet::dnsDummyQuery() {
    Qor_MutexLocker locker(static_cast<Qor_Mutex*>(this));
    if (!isDnsSupported()) return failWith(Qor_Error_Qor_NotSupported);
    if (!checkAll(false, false)) return false;
    Qor_TcpSocket* socket = takeTcpChannel();
    if (!socket) return false;
    const TcpDnsDummyResolveQuery request(NetDevice_Drune3A, getStamp());
    StampWaiter waiter(request.stamp, sizeof(TcpStatusReply), this);
    bool answered = false;
    {
        Qor_PacketWaiterRemover remover(&waiter, this);
        if (!addPacketWaiter(&waiter)) {
            stopTcpCommunication();
            return false;
        }
        if (!socket->sendAll(&request, sizeof(request))) {
            removePacketWaiter(&waiter);
            catchNetworkError(Qor_Error_NotSet);
            const bool gone = Qor_Object::getLastError() == Qor_Error_Qor_DeviceDisconnected;
            stopTcpCommunication();
            if (gone) close(Qor_DeviceState_Closed, Qor_Error_NoError);
            return false;
        }
        answered = waiter.wait(ReplyTimeOutMs);
        if (!answered) catchNetworkError(Qor_Error_NotSet);
    }
    stopTcpCommunication();
    TcpStatusReply reply;
    if (!answered || !readPacket(waiter.getRawData(), waiter.getRawDataSize(), reply)) return false;
    if (reply.opCode != OpDnsDummyResolveQuery) return false;
    if (reply.status != 0) {
        Qor_SetErrorFromStatus(reply.status);
        return false;
    }
    return true;
}

bool Qor_Drune3ANet::getCurrentIpConf(uint32_t adapter, bool& ethernetEnabled, bool& dhcpEnabled,
                                      Qor_HostAddress& address, Qor_HostAddress& mask,
                                      Qor_HostAddress& gateway, std::vector<uint8_t>&,
                                      std::list<Qor_HostAddress>& dnsServers) {
    Qor_MutexLocker locker(static_cast<Qor_Mutex*>(this));
    Qor_MutexLocker exchange(&_currentIpLock);
    if (!pAtLeast(FirmwareFat)) return failWith(Qor_Error_Qor_NotSupported);
    if (adapter >= getNetworkAdaptersCount()) return failWith(Qor_Error_OutOfBoundsParameter);
    if (!checkAll(false, false)) return false;
    Qor_TcpSocket* socket = takeTcpChannel();
    if (!socket) return false;
    const TcpGetCurrentIpConfiguration request(NetDevice_Drune3A, getStamp());
    const uint16_t replyOp =
        pAtLeast(FirmwareCurrentIpOpCode) ? OpGetCurrentIpConfiguration : OpGetIpConfigurationOld;
    // Frees the channel when it goes, on every path from here.
    Qor_OrbNetStampedHeaderPacketWaiter waiter(replyOp, request.stamp, true, this);
    TcpIpConfigurationReply reply;
    {
        Qor_PacketWaiterRemover remover(&waiter, this);
        if (!addPacketWaiter(&waiter)) return false;
        _currentIpPending = true;
        if (!socket->sendAll(&request, sizeof(request))) {
            removePacketWaiter(&waiter);
            _currentIpPending = false;
            catchNetworkError(Qor_Error_NotSet);
            return false;
        }
        const bool answered = waiter.wait(ReplyTimeOutMs);
        removePacketWaiter(&waiter);
        _currentIpPending = false;
        if (!answered) return failWith(Qor_Error_Qor_TimeOut);
        if (!readPacket(waiter.getRawData(), waiter.getRawDataSize(), reply)) return false;
    }
    if (reply.status != 0) {
        Qor_SetErrorFromStatus(reply.status);
        return false;
    }
    ethernetEnabled = _configuration.ethernetEnabled != 0;
    dhcpEnabled = _configuration.dhcp != 0;
    address = addressOf(reply.address);
    mask = addressOf(reply.mask);
    gateway = addressOf(reply.gateway);
    // A caller's list from an earlier read is replaced, not grown.
    dnsServers.clear();
    dnsServers.push_back(addressOf(reply.nameServer));
    return true;
}

uint32_t Qor_Drune3ANet::getPacketSize(uint16_t opCode, bool reply) const {
    if (opCode == OpGetIpConfigurationOld && reply && !pAtLeast(FirmwareCurrentIpOpCode) &&
        _currentIpPending)
        return sizeof(TcpIpConfigurationReply);
    return Qor_OrbNetDevice::getPacketSize(opCode, reply);
}
