#include "support/Cryptography/TestOrbNetLinkDevice.h"

#include "Runtime/Qor_Object.h"

TestOrbNetLinkDevice::TestOrbNetLinkDevice(Qor_PacketWaiters& dispatcher, Qor_TcpSocket* socket,
                                           Qor_OrbNetConstant::NetDeviceType type)
    : _dispatcher(dispatcher), _socket(socket), _type(type) {}

const char* TestOrbNetLinkDevice::getKemID() const { return Qor_OrbNetConstant::getKemId(_type); }

uint32_t TestOrbNetLinkDevice::getPacketSize(uint16_t opCode, bool reply) const {
    switch (opCode) {
        case 15:
            return reply ? 86 : 82;
        case 16:
        case 17:
            return reply ? 22 : 18;
        default:
            return 0;
    }
}

void TestOrbNetLinkDevice::stopTcpCommunication() { ++channelReleases; }

bool TestOrbNetLinkDevice::removePacketWaiter(Qor_OrbNetAbstractPacketWaiter* waiter) {
    return _dispatcher.removePacketWaiter(waiter);
}

bool TestOrbNetLinkDevice::addPacketWaiter(Qor_OrbNetAbstractPacketWaiter* waiter) {
    return _dispatcher.addPacketWaiter(waiter);
}

Qor_TcpSocket* TestOrbNetLinkDevice::startTcpCommunication() {
    if (busy) {
        Qor_Object::setErrorD(Qor_Error_Qor_OperationCannotBePerformedFromThisThread, "");
        return nullptr;
    }
    ++channelTakes;
    return _socket;
}

void TestOrbNetLinkDevice::catchNetworkError(Qor_ErrorCode code) {
    std::lock_guard<std::mutex> lock(_mutex);
    _recoveries.push_back(code);
}

std::vector<Qor_ErrorCode> TestOrbNetLinkDevice::recoveries() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _recoveries;
}
