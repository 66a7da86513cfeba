#include "OrbDevices/OrbNet/Services/Qor_OrbNetCloud.h"

#include <algorithm>
#include <cstring>

#include "Network/Qor_TcpSocket.h"
#include "OrbDevices/OrbNet/Device/Qor_OrbNetDevice.h"
#include "OrbDevices/OrbNet/Packets/Qor_OrbNetServicePackets.h"
#include "OrbDevices/OrbNet/Packets/Qor_OrbNetVersionedStampedHeaderPacketWaiter.h"
#include "OrbDevices/OrbNet/Packets/Qor_PacketWaiterRemover.h"
#include "Runtime/Qor_MutexLocker.h"
#include "Runtime/Qor_WString.h"

namespace {

bool fail(Qor_ErrorCode code, const std::string& message) {
    QOR_SET_ERROR(code, message);
    return false;
}

const char* const FindMeNotSupported =
    "Please call isFindMeQuerySupported() to check if the functionality is supported or not";
const char* const AssociationNotSupported =
    "Please call isCloudAssociationSupported() to check if the functionality is supported or "
    "not";

}  // namespace

Qor_OrbNetCloud::Qor_OrbNetCloud(Qor_OrbNetDevice* device)
    : Qor_Object("Qor_OrbNetCloud"), _netDevice(device) {}

Qor_OrbNetCloud::~Qor_OrbNetCloud() = default;

const uint8_t* Qor_OrbNetCloud::getEccCloud() {
    if (!_netDevice) return nullptr;
    if (!_cloudKey)
        _cloudKey = std::make_unique<Qor_SecretValue>(
            Qor_OrbNetConstant::secretName(_netDevice->getOrbNetDeviceType(), "ecc_cloud"), 33);
    return _cloudKey->get();
}

std::string Qor_OrbNetCloud::accountField(const Qor_WString& account) {
    return account.toUtf8String();
}

bool Qor_OrbNetCloud::pExchange(const Qor_OrbNetConstant::VersionedStampedHeader& request,
                                size_t size, size_t replySize, std::vector<uint8_t>& reply) {
    Qor_TcpSocket* socket = _netDevice->takeTcpChannel();
    if (!socket) return false;
    Qor_OrbNetVersionedStampedHeaderPacketWaiter waiter(request.opCode, request.stamp, _netDevice);
    Qor_PacketWaiterRemover remover(&waiter, _netDevice);
    if (!_netDevice->addPacketWaiter(&waiter)) return false;
    if (!socket->sendAll(&request, size)) {
        _netDevice->removePacketWaiter(&waiter);
        _netDevice->catchNetworkError(Qor_Error_NotSet);
        return fail(Qor_Error_Qor_CommunicationError, std::string());
    }
    if (!waiter.wait(Qor_OrbNetDevice::ReplyTimeOutMs)) {
        const Qor_ErrorCode error = Qor_Object::getLastError();
        _netDevice->catchNetworkError(error);
        Qor_Object::setErrorD(error, std::string());
        return false;
    }
    const uint8_t* data = waiter.getRawData();
    reply.assign(data, data + waiter.getRawDataSize());
    const size_t statusAt = sizeof(Qor_OrbNetConstant::VersionedStampedHeader);
    // The status first: a refusal may come without the answer bytes.
    if (!Qor_OrbNetConstant::checkPacketSize(reply.data(), reply.size(), statusAt + 4))
        return false;
    uint32_t status = 0;
    std::memcpy(&status, reply.data() + statusAt, sizeof(status));
    if (status != 0) {
        Qor_SetErrorFromStatus(status);
        return false;
    }
    return Qor_OrbNetConstant::checkPacketSize(reply.data(), reply.size(), replySize);
}

bool Qor_OrbNetCloud::sendFindMeUpdate() {
    if (!isFindMeQuerySupported()) return fail(Qor_Error_Qor_NotSupported, FindMeNotSupported);
    if (!_netDevice) return fail(Qor_Error_Qor_DeviceNotOpened, std::string());
    Qor_MutexLocker locker(_netDevice);
    if (!_netDevice->checkAll(false, false)) return false;
    const Qor_OrbNetConstant::FindMeUpdateRequest request(_netDevice->getOrbNetDeviceType(),
                                                          _netDevice->getStamp());
    std::vector<uint8_t> reply;
    return pExchange(request, sizeof(request), 26, reply);
}

bool Qor_OrbNetCloud::queryLastFindMeUpdateStamp(uint64_t& stamp) {
    if (!isFindMeQuerySupported()) return fail(Qor_Error_Qor_NotSupported, FindMeNotSupported);
    if (!_netDevice) return fail(Qor_Error_Qor_DeviceNotOpened, std::string());
    Qor_MutexLocker locker(_netDevice);
    if (!_netDevice->checkAll(false, false)) return false;
    const Qor_OrbNetConstant::LastFindMeUpdateStampRequest request(
        _netDevice->getOrbNetDeviceType(), _netDevice->getStamp());
    std::vector<uint8_t> bytes;
    if (!pExchange(request, sizeof(request), sizeof(Qor_OrbNetConstant::LastFindMeUpdateStampReply),
                   bytes))
        return false;
    Qor_OrbNetConstant::LastFindMeUpdateStampReply reply;
    if (!Qor_OrbNetConstant::readPacket(bytes.data(), bytes.size(), reply)) return false;
    stamp = reply.lastUpdateStamp;
    return true;
}

bool Qor_OrbNetCloud::performCloudAssociationCommunication(const uint8_t* request, uint32_t length,
                                                           const Qor_WString& account,
                                                           uint16_t code,
                                                           std::vector<uint8_t>& reply, bool flag) {
    using Packet = Qor_OrbNetConstant::CloudAssociationRequest;
    if (!isCloudAssociationSupported())
        return fail(Qor_Error_Qor_NotSupported, AssociationNotSupported);
    if (!request || length < Packet::BlockSize + sizeof(uint32_t))
        return fail(Qor_Error_OutOfBoundsParameter, "association data of 36 bytes expected");
    // The field holds 32 bytes; a cut name would be signed as another account.
    const std::string field = accountField(account);
    if (field.size() > MaxAccountBytes)
        return fail(
            Qor_Error_OutOfBoundsParameter,
            "account name of " + std::to_string(field.size()) + " bytes in UTF-8, 32 at most");
    if (!_netDevice) return fail(Qor_Error_Qor_DeviceNotOpened, std::string());
    Qor_MutexLocker locker(_netDevice);
    if (!_netDevice->checkAll(false, false)) return false;
    uint32_t serial = 0;
    std::memcpy(&serial, request + Packet::BlockSize, sizeof(serial));
    const Packet packet(_netDevice->getOrbNetDeviceType(), 0, _netDevice->getStamp(), request,
                        serial, field, code, flag ? 1 : 0);
    std::vector<uint8_t> bytes;
    if (!pExchange(packet, sizeof(packet), sizeof(Qor_OrbNetConstant::CloudAssociationReply),
                   bytes))
        return false;
    Qor_OrbNetConstant::CloudAssociationReply answer;
    if (!Qor_OrbNetConstant::readPacket(bytes.data(), bytes.size(), answer)) return false;
    reply.assign(answer.result, answer.result + sizeof(answer.result));
    return true;
}
