#include "OrbDevices/OrbNet/Services/Qor_OrbNetCryptDmxUniverse.h"

#include <cstring>
#include <iterator>

#include "Cryptography/Qor_OrbCryptography.h"
#include "Dmx/Qor_DmxSecuredBuffer.h"
#include "OrbDevices/OrbNet/Device/Qor_OrbNetDevice.h"
#include "Runtime/Qor_MutexLocker.h"
#include "Runtime/Qor_RandomGenerator.h"

Qor_OrbNetCryptDmxUniverse::Qor_OrbNetCryptDmxUniverse(uint32_t universe, Qor_OrbNetDevice* device,
                                                       Qor_OrbCryptography* cipher,
                                                       const DongleInfo& info)
    : Qor_Object("Qor_OrbNetCryptDmxUniverse"),
      Qor_OrbNetDmxUniverse(universe, device, info),
      _cipher(cipher) {}

Qor_OrbNetCryptDmxUniverse::Qor_OrbNetCryptDmxUniverse(uint32_t universe, Qor_OrbNetDevice* device,
                                                       Qor_OrbCryptography* cipher,
                                                       const DongleInfo* info)
    : Qor_Object("Qor_OrbNetCryptDmxUniverse"),
      Qor_OrbNetDmxUniverse(universe, device, info),
      _cipher(cipher) {}

Qor_OrbNetCryptDmxUniverse::~Qor_OrbNetCryptDmxUniverse() = default;

bool Qor_OrbNetCryptDmxUniverse::sendDmx(const Qor_DmxSecuredBuffer& buffer) {
    if (!_device) return false;
    bool sent = false;
    {
        // The cipher, the counter and the random words are the frames' alone: the DMX lock
        // covers them, and the device's mutex, held by slow commands, is not taken.
        Qor_MutexLocker frames(_device->getDmxLock());
        _device->updateDmxActivityTime();
        uint32_t frameSize = 0;
        if (!pPrepareSend(frameSize)) return false;
        const uint32_t length =
            buffer.getSize() < DmxChannelCount ? buffer.getSize() : DmxChannelCount;
        const uint32_t carried = length < frameSize ? length : frameSize;
        uint8_t values[DmxChannelCount];
        if (carried) buffer.copyTo(values, carried);
        _lastCryptDatagram =
            DatagramSendCryptDmx(_device->getOrbNetDeviceType(), _device->getStamp(),
                                 static_cast<uint16_t>(getUniverseNumber()), CryptFixedByte,
                                 _frameCounter, 0, values, carried, pNextRandom());
        std::memcpy(_lastCryptDatagram.kemId, _device->getKemID(), KemIdSize);
        _lastCryptDatagram.channelCount = static_cast<uint16_t>(length);
        // Never in clear: a frame the link cannot encipher does not leave.
        if (!_lastCryptDatagram.encrypt(_cipher)) {
            increaseDroppedFramesCount();
            if (Qor_Object::getLastError() == Qor_Error_NoError)
                QOR_SET_ERROR(Qor_Error_Qor_CommunicationError, "DMX frame not enciphered");
            return false;
        }
        sent = pSend(&_lastCryptDatagram, sizeof(_lastCryptDatagram));
    }
    if (!sent) pAfterFailedSend();
    return sent;
}

uint64_t Qor_OrbNetCryptDmxUniverse::pNextRandom() {
    // One read of the system's random device per 64 frames instead of one per frame.
    if (_randomsLeft == 0) {
        if (!Qor_RandomGenerator::FillBuffer(_randoms, sizeof(_randoms)))
            return Qor_RandomGenerator::rand<unsigned long long>();
        _randomsLeft = std::size(_randoms);
    }
    return _randoms[--_randomsLeft];
}

bool Qor_OrbNetCryptDmxUniverse::pBeforeIoModeRequest(Qor_IoMode mode) {
    // The device sends its input datagrams to the port it was told.
    if (pDeviceIoMode(mode) != IoMode_Input || _device->pSubscribeUdpPort(SubscribeTimeOutMs))
        return true;
    getClassErrorStream() << "[Qor_OrbNetCryptDmxUniverse::setIoMode] pSubscribeUdpPort failed"
                          << std::endl;
    return false;
}

bool Qor_OrbNetCryptDmxUniverse::resetFramesStatistics() {
    if (!_device) {
        QOR_SET_ERROR(Qor_Error_Qor_InternalError, std::string());
        return false;
    }
    Qor_MutexLocker locker(_device);
    return pResetFramesStatistics();
}

bool Qor_OrbNetCryptDmxUniverse::pResetFramesStatistics() {
    const bool zeroed = Qor_DmxUniverse::pResetFramesStatistics();
    if (!_device) return false;
    DmxInfo info{};
    if (!_device->pGetDmxInfo(getUniverseNumber(), info)) return false;
    _framesBaseline = info.receivedFrames;
    _droppedBaseline = info.droppedFrames;
    return zeroed;
}

bool Qor_OrbNetCryptDmxUniverse::getFramesStatistics(uint64_t& sent, uint64_t& dropped,
                                                     float& ratio) {
    if (!_device) return false;
    const uint64_t first = _framesCount;
    DmxInfo info{};
    // Not under the device's mutex: frames keep leaving while the request is under way.
    if (!_device->getDmxInfo(getUniverseNumber(), info)) return false;
    uint64_t lost = _droppedFramesCount;
    const uint64_t second = _framesCount;
    const uint64_t average = (first + second) / 2;
    const uint64_t deviceFrames = info.receivedFrames - _framesBaseline;
    if (deviceFrames > second)
        _framesBaseline = info.receivedFrames;
    else if (deviceFrames < average)
        lost += average - deviceFrames;
    lost += static_cast<uint32_t>(info.droppedFrames - _droppedBaseline);
    sent = average;
    dropped = lost;
    ratio = computeDroppedFramesRate(sent, dropped);
    return true;
}

float Qor_OrbNetCryptDmxUniverse::computeDroppedFramesRate(uint64_t frames,
                                                           uint64_t dropped) const {
    const float f = static_cast<float>(frames), d = static_cast<float>(dropped);
    switch (getIoMode()) {
        case IoMode_Input:
        case IoMode_EventInput:
            return frames + dropped == 0 ? 0.0f : d / (f + d);
        case IoMode_Output:
            return frames == 0 ? 0.0f : d / f;
        default:
            return 0.0f;
    }
}
