#include "OrbDevices/OrbNet/Device/Qor_OrbNetEccAesCryptography.h"

#include <cstring>

#include "Network/Qor_TcpSocket.h"
#include "OrbDevices/OrbNet/Device/Qor_OrbNetLinkDevice.h"
#include "OrbDevices/OrbNet/Packets/Qor_OrbNetLinkPackets.h"
#include "OrbDevices/OrbNet/Packets/Qor_OrbNetStampedHeaderPacketWaiter.h"
#include "OrbDevices/OrbNet/Packets/Qor_PacketWaiterRemover.h"
#include "Runtime/Qor_System.h"

namespace {
const char* const kPath = "source/common/OrbDevices/OrbNet/Qor_OrbNetEccAesCryptography";
constexpr size_t StatusOffset = sizeof(Qor_OrbNetConstant::StampedHeader);
constexpr size_t KeyOffset = StatusOffset + 4;

uint32_t readU32(const std::vector<uint8_t>& bytes, size_t offset) {
    uint32_t value;
    std::memcpy(&value, bytes.data() + offset, 4);
    return value;
}
}  // namespace

Qor_OrbNetEccAesCryptography::Qor_OrbNetEccAesCryptography(Qor_OrbNetLinkDevice* device,
                                                           AesType type)
    : Qor_OrbEccAesCryptography(type), _device(device) {}

Qor_OrbNetEccAesCryptography::~Qor_OrbNetEccAesCryptography() { pForgetQuestion(); }

void Qor_OrbNetEccAesCryptography::pForgetQuestion() {
    if (!_question) return;
    _device->removePacketWaiter(_question.get());
    _question.reset();
}

bool Qor_OrbNetEccAesCryptography::pSendNoWait(const void* request, size_t size) {
    Qor_TcpSocket* socket = _device->startTcpCommunication();
    if (!socket) {
        // Taken with no socket: given back.
        if (Qor_GetLastError() != Qor_Error_Qor_OperationCannotBePerformedFromThisThread) {
            _device->stopTcpCommunication();
            Qor_Object::setErrorD(Qor_Error_Qor_DeviceNotOpened, "", false, kPath, 0);
        }
        return false;
    }
    const bool sent = socket->sendAll(request, unsigned(size));
    _device->stopTcpCommunication();
    return sent;
}

int Qor_OrbNetEccAesCryptography::pAnswer(uint64_t waitMs) {
    if (_question->wait(waitMs)) {
        const std::vector<uint8_t> reply = _question->getData();
        pForgetQuestion();
        if (reply.size() < StatusOffset + 4) return -1;
        const uint32_t state = readU32(reply, StatusOffset);
        return state == 0xFFFFFFFFu || state < 5 ? int(state) : -1;
    }
    if (Qor_System::getElapsedMilliSeconds() - _askedAtMs < _replyTimeOutMs) return StateAsked;
    pForgetQuestion();
    Qor_Object::setErrorD(Qor_Error_Qor_TimeOut, "The device did not answer for its link", false,
                          kPath, 0);
    return -1;
}

int Qor_OrbNetEccAesCryptography::askDeviceCryptoState() {
    const uint64_t now = Qor_System::getElapsedMilliSeconds();
    if (_question) return pAnswer(0);
    const uint64_t stamp = _device->getStamp();
    TcpGetCryptoState request(_device->getOrbNetDeviceType(), stamp);
    auto question = std::make_unique<Qor_OrbNetStampedHeaderPacketWaiter>(OpGetCryptoState, stamp,
                                                                          false, _device);
    if (!_device->addPacketWaiter(question.get())) return -1;
    if (!pSendNoWait(&request, sizeof request)) {
        _device->removePacketWaiter(question.get());
        return -1;
    }
    _question = std::move(question);
    _askedAtMs = now;
    // A device that answers at once is heard by the frame that asked.
    return pAnswer(FrameAnswerWaitMs);
}

void Qor_OrbNetEccAesCryptography::sendDeviceState3toState4() {
    const TcpActivateCrypto request(_device->getOrbNetDeviceType(), _device->getStamp());
    pSendNoWait(&request, sizeof request);
}

Qor_TcpSocket* Qor_OrbNetEccAesCryptography::pTakeChannel(
    Qor_OrbNetStampedHeaderPacketWaiter& waiter) {
    Qor_TcpSocket* socket = _device->startTcpCommunication();
    // A busy channel (63) was not taken and must not be given back.
    if (socket || Qor_GetLastError() != Qor_Error_Qor_OperationCannotBePerformedFromThisThread)
        waiter.setStopTcpComWhenDestroyed(true);
    return socket;
}

bool Qor_OrbNetEccAesCryptography::pSendAndWait(Qor_TcpSocket* socket, const void* request,
                                                size_t size,
                                                Qor_OrbNetStampedHeaderPacketWaiter& waiter,
                                                bool recoverOnFailure, bool recoverOnTimeOut) {
    const bool sent = socket && socket->sendAll(request, unsigned(size));
    if (sent && waiter.wait(_replyTimeOutMs)) return true;
    if (sent ? recoverOnTimeOut : recoverOnFailure && socket) {
        const Qor_ErrorCode code = Qor_GetLastError();
        _device->catchNetworkError(code);
        Qor_Object::setErrorD(code, "", false, kPath, 0);
    }
    return false;
}

bool Qor_OrbNetEccAesCryptography::pCheckReply(const Qor_OrbNetStampedHeaderPacketWaiter& waiter,
                                               uint16_t opCode, size_t size,
                                               std::vector<uint8_t>& reply) const {
    reply = waiter.getData();
    StampedHeader head;
    if (reply.size() >= size) std::memcpy(&head, reply.data(), sizeof head);
    if (reply.size() < size ||
        std::memcmp(head.kemId, getKemId(_device->getOrbNetDeviceType()), KemIdSize) != 0 ||
        head.opCode != opCode || head.stamp != waiter.getStamp()) {
        Qor_Object::setErrorD(Qor_Error_Qor_CommunicationError, "", false, kPath, 0);
        return false;
    }
    return true;
}

bool Qor_OrbNetEccAesCryptography::sendQxAndReceiveQfs(const uint8_t hostKey[64],
                                                       uint8_t deviceKey[64]) {
    const uint64_t stamp = _device->getStamp();
    TcpEccKeyExchange request(_device->getOrbNetDeviceType(), stamp, hostKey);
    Qor_OrbNetStampedHeaderPacketWaiter waiter(OpEccKeyExchange, stamp, false, _device);
    _device->addPacketWaiter(&waiter);
    Qor_PacketWaiterRemover remover(&waiter, _device);
    Qor_TcpSocket* socket = pTakeChannel(waiter);
    std::vector<uint8_t> reply;
    if (!pSendAndWait(socket, &request, sizeof request, waiter, true, true) ||
        !pCheckReply(waiter, OpEccKeyExchange, sizeof(TcpEccKeyExchangeReply), reply))
        return false;
    // The device reports a refused exchange in the status word; its key field
    // is then not a key.
    if (const uint32_t status = readU32(reply, StatusOffset)) {
        Qor_SetErrorFromStatus(status);
        return false;
    }
    std::memcpy(deviceKey, reply.data() + KeyOffset, 64);
    return true;
}

int Qor_OrbNetEccAesCryptography::getDeviceCryptoState() {
    const uint64_t stamp = _device->getStamp();
    TcpGetCryptoState request(_device->getOrbNetDeviceType(), stamp);
    Qor_OrbNetStampedHeaderPacketWaiter waiter(OpGetCryptoState, stamp, false, _device);
    _device->addPacketWaiter(&waiter);
    Qor_PacketWaiterRemover remover(&waiter, _device);
    Qor_TcpSocket* socket = pTakeChannel(waiter);
    if (!pSendAndWait(socket, &request, sizeof request, waiter, false, false)) return -1;
    std::vector<uint8_t> reply = waiter.getData();
    if (reply.size() < StatusOffset + 4) return -1;
    const uint32_t state = readU32(reply, StatusOffset);
    return state == 0xFFFFFFFFu || state < 5 ? int(state) : -1;
}

bool Qor_OrbNetEccAesCryptography::askDeviceState3toState4() {
    const uint64_t stamp = _device->getStamp();
    TcpActivateCrypto request(_device->getOrbNetDeviceType(), stamp);
    Qor_OrbNetStampedHeaderPacketWaiter waiter(OpActivateCrypto, stamp, false, _device);
    Qor_TcpSocket* socket = pTakeChannel(waiter);
    _device->addPacketWaiter(&waiter);
    Qor_PacketWaiterRemover remover(&waiter, _device);
    std::vector<uint8_t> reply;
    if (!pSendAndWait(socket, &request, sizeof request, waiter, false, true) ||
        !pCheckReply(waiter, OpActivateCrypto, sizeof(TcpStatusReply), reply))
        return false;
    return checkStatus(readU32(reply, StatusOffset));
}
