#include "OrbDevices/OrbNet/Qor_OrbNetDmxUniverse.h"

#include <iterator>

#include "Cryptography/Qor_OrbCryptography.h"
#include "OrbDevices/OrbNet/Qor_OrbNetDatagramBatch.h"
#include "OrbDevices/OrbNet/Qor_OrbNetDevice.h"
#include "Qor_DmxSecuredBuffer.h"
#include "Qor_MutexLocker.h"
#include "Qor_RandomGenerator.h"

Qor_OrbNetDmxUniverse::Qor_OrbNetDmxUniverse(const DongleInfo& info, Qor_OrbNetDevice* device,
                                             uint32_t universe, Qor_OrbCryptography* cipher)
    : Qor_OrbDmxUniverse(info, device, universe, false), _device(device), _cipher(cipher) {}

Qor_OrbNetDmxUniverse::~Qor_OrbNetDmxUniverse() = default;

bool Qor_OrbNetDmxUniverse::sendDmx(const Qor_DmxSecuredBuffer& buffer) {
    uint32_t frameSize = 0;
    if (!preDmxSend(frameSize)) return false;
    uint32_t length = buffer.getSize() < frameSize ? buffer.getSize() : frameSize;
    if (length > DmxChannelCount) length = DmxChannelCount;
    _values.resize(length);
    if (length) buffer.copyTo(_values.data(), length);
    const NetDeviceType type = _device->getOrbNetDeviceType();
    Qor_OrbNetDatagramBatch* batch = Qor_OrbNetDatagramBatch::active();
    if (_cipher) {
        DatagramSendCryptDmx datagram(type, _device->getStamp(),
                                      static_cast<uint16_t>(getUniverseNumber()), CryptFixedByte,
                                      _frameCounter, 0, _values.data(), length, pNextRandom());
        if (!datagram.encrypt(_cipher)) {
            increaseDroppedFramesCount();
            return false;
        }
        return pSend(batch, &datagram, sizeof(datagram));
    }
    const KemDmx2 datagram(type, OpDmxOutput, static_cast<uint16_t>(getUniverseNumber()),
                           _values.data(), length);
    return pSend(batch, &datagram, sizeof(datagram));
}

bool Qor_OrbNetDmxUniverse::pSend(Qor_OrbNetDatagramBatch* batch, const void* bytes,
                                  uint32_t length) {
    // Queued in the tick's batch: counted when the batch sends it.
    if (batch) return _device->queueUdp(*batch, bytes, length, this);
    return datagramSent(_device->sendUdp(bytes, length));
}

bool Qor_OrbNetDmxUniverse::datagramSent(bool sent) {
    if (!sent) {
        const Qor_ErrorCode error = Qor_Object::getLastError();
        increaseDroppedFramesCount();
        if (error == Qor_Error_System_Network_is_unreachable ||
            error == Qor_Error_System_Network_NoRouteToHost) {
            _device->close(Qor_DeviceState_ErrorDisconnected, Qor_Error_Qor_DeviceDisconnected);
            Qor_Object::setErrorD(error, std::string());
        }
        return false;
    }
    increaseFramesCount();
    return true;
}

uint64_t Qor_OrbNetDmxUniverse::pNextRandom() {
    // One read of the system's random device per 64 frames instead of one per frame.
    if (_randomsLeft == 0) {
        if (!Qor_RandomGenerator::FillBuffer(_randoms, sizeof(_randoms)))
            return Qor_RandomGenerator::rand<unsigned long long>();
        _randomsLeft = std::size(_randoms);
    }
    return _randoms[--_randomsLeft];
}

bool Qor_OrbNetDmxUniverse::receiveDmx(Qor_DmxSecuredBuffer&) {
    if (!_device->checkAll(false, false)) return false;
    if (_device->getMode() != Qor_OrbDevice::Mode_DmxInOut || getIoMode() != IoMode_Input) {
        QOR_SET_ERROR(Qor_Error_UsageError, std::string());
        return false;
    }
    QOR_SET_ERROR(Qor_Error_Qor_NotSupported, std::string());
    return false;
}

void Qor_OrbNetDmxUniverse::receiveKemDmx2(const KemDmx2&) {}

void Qor_OrbNetDmxUniverse::rdmReceiver(uint16_t, const std::vector<uint8_t>& frame) {
    Qor_MutexLocker locker(_inputMutex);
    _lastRdm = frame;
}

std::vector<uint8_t> Qor_OrbNetDmxUniverse::getLastRdmAnswer() const {
    Qor_MutexLocker locker(_inputMutex);
    return _lastRdm;
}
