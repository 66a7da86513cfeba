#include "OrbDevices/OrbNet/Services/Qor_OrbNetCryptDmxUniverse.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>
#include <new>

#include "Cryptography/Qor_OrbCryptography.h"
#include "Dmx/Qor_DmxFramePass.h"
#include "Dmx/Qor_DmxSecuredBuffer.h"
#include "OrbDevices/OrbNet/Bus/Qor_OrbNetDatagramBatch.h"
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
        pMakeDatagram(&_lastCryptDatagram, values, length, carried, _device->getStamp());
        // Never in clear: a frame the link cannot encipher does not leave.
        if (!_lastCryptDatagram.encrypt(_cipher)) {
            pDropUnciphered();
            return false;
        }
        sent = pSend(&_lastCryptDatagram, sizeof(_lastCryptDatagram));
    }
    if (!sent) pAfterFailedSend();
    return sent;
}

Qor_OrbNetConstant::DatagramSendCryptDmx* Qor_OrbNetCryptDmxUniverse::pMakeDatagram(
    void* at, const uint8_t* values, uint32_t length, uint32_t carried, uint64_t stamp) {
    auto* datagram = new (at) DatagramSendCryptDmx(
        _device->getOrbNetDeviceType(), stamp, static_cast<uint16_t>(getUniverseNumber()),
        CryptFixedByte, _frameCounter, 0, values, carried, pNextRandom());
    std::memcpy(datagram->kemId, _device->getKemID(), KemIdSize);
    datagram->channelCount = static_cast<uint16_t>(length);
    return datagram;
}

void Qor_OrbNetCryptDmxUniverse::pDropUnciphered() {
    increaseDroppedFramesCount();
    if (Qor_Object::getLastError() == Qor_Error_NoError)
        QOR_SET_ERROR(Qor_Error_Qor_CommunicationError, "DMX frame not enciphered");
}

// The universes of one run share their device (the wrapper groups them by owner) and, being
// its ports, its link cipher; a universe of another device or cipher starts a run of its own.
class Qor_OrbNetCryptDmxUniverse::FramePass final : public Qor_DmxFramePass {
public:
    void sendDmxFrames(Qor_DmxUniverse* const* universes, const Frame* frames, size_t count,
                       bool* sent) override {
        size_t first = 0;
        while (first < count) {
            auto* head = static_cast<Qor_OrbNetCryptDmxUniverse*>(universes[first]);
            size_t end = first + 1;
            while (end < count && sameLink(*head, universes[end])) ++end;
            sendRun(universes + first, frames + first, end - first, sent + first);
            first = end;
        }
    }

private:
    // Enciphered side by side: the lanes of the cipher's CPU form.
    static constexpr size_t kGroup = 8;

    static bool sameLink(const Qor_OrbNetCryptDmxUniverse& head, Qor_DmxUniverse* other) {
        const auto* next = static_cast<Qor_OrbNetCryptDmxUniverse*>(other);
        return next->_device == head._device && next->_cipher == head._cipher;
    }

    static void sendRun(Qor_DmxUniverse* const* universes, const Frame* frames, size_t count,
                        bool* sent) {
        std::fill(sent, sent + count, false);
        Qor_OrbNetDevice* device = static_cast<Qor_OrbNetCryptDmxUniverse*>(universes[0])->_device;
        if (!device) return;
        bool failedSends = false;
        {
            Qor_MutexLocker locked(device->getDmxLock());
            device->updateDmxActivityTime();
            if (!device->checkDmxLink()) return;
            for (size_t first = 0; first < count; first += kGroup)
                failedSends |= sendGroup(*device, universes + first, frames + first,
                                         std::min(kGroup, count - first), sent + first);
        }
        // Outside the DMX lock, as a single send: the network's failure may close the device.
        if (failedSends) static_cast<Qor_OrbNetCryptDmxUniverse*>(universes[0])->pAfterFailedSend();
    }

    // Up to kGroup frames made, enciphered together and queued; true when a queued one failed.
    static bool sendGroup(Qor_OrbNetDevice& device, Qor_DmxUniverse* const* universes,
                          const Frame* frames, size_t count, bool* sent) {
        uint32_t frameSizes[kGroup];
        uint32_t ready = 0;
        for (size_t i = 0; i < count; ++i) {
            auto* universe = static_cast<Qor_OrbNetCryptDmxUniverse*>(universes[i]);
            frameSizes[i] = 0;
            if (universe->preDmxSend(frameSizes[i]))
                ++ready;
            else
                frameSizes[i] = kNotSent;
        }
        if (ready == 0) return false;
        const uint64_t stamp = device.getStamps(ready);
        // In a batch each datagram is made and enciphered where the batch keeps it: no copy
        // of each frame from the stack into the batch.
        Qor_OrbNetDatagramBatch* batch = Qor_OrbNetDatagramBatch::active();
        size_t placed[kGroup];
        if (batch && placeGroup(*batch, device, universes, count, frameSizes, placed)) {
            DatagramSendCryptDmx* made[kGroup] = {};
            for (size_t i = 0; i < count; ++i)
                if (frameSizes[i] != kNotSent)
                    made[i] = reinterpret_cast<DatagramSendCryptDmx*>(batch->room(placed[i]));
            if (!makeAndEncipher(universes, frames, count, frameSizes, made, stamp)) {
                batch->takeBack(ready);
                return false;
            }
            for (size_t i = 0; i < count; ++i) sent[i] = made[i] != nullptr;
            return false;
        }
        alignas(DatagramSendCryptDmx) uint8_t room[kGroup][sizeof(DatagramSendCryptDmx)];
        DatagramSendCryptDmx* made[kGroup] = {};
        for (size_t i = 0; i < count; ++i)
            if (frameSizes[i] != kNotSent)
                made[i] = reinterpret_cast<DatagramSendCryptDmx*>(room[i]);
        if (!makeAndEncipher(universes, frames, count, frameSizes, made, stamp)) return false;
        bool failed = false;
        for (size_t i = 0; i < count; ++i) {
            if (!made[i]) continue;
            sent[i] = static_cast<Qor_OrbNetCryptDmxUniverse*>(universes[i])
                          ->pSend(made[i], sizeof(DatagramSendCryptDmx));
            failed |= !sent[i];
        }
        return failed;
    }

    // Queues room in the batch for each frame that passed its checks; false (none queued)
    // when the batch takes none, so that they take the single sends' way and fail there.
    static bool placeGroup(Qor_OrbNetDatagramBatch& batch, Qor_OrbNetDevice& device,
                           Qor_DmxUniverse* const* universes, size_t count,
                           const uint32_t* frameSizes, size_t* placed) {
        size_t queued = 0;
        for (size_t i = 0; i < count; ++i) {
            if (frameSizes[i] == kNotSent) continue;
            placed[i] = device.placeUdp(batch, sizeof(DatagramSendCryptDmx),
                                        static_cast<Qor_OrbNetCryptDmxUniverse*>(universes[i]));
            if (placed[i] == Qor_OrbNetDatagramBatch::npos) {
                batch.takeBack(queued);
                return false;
            }
            ++queued;
        }
        return true;
    }

    // Makes the datagram of each frame with one at made[i], stamped in turn from `stamp`, and
    // enciphers them together; false (each counted dropped) when the link cannot encipher.
    static bool makeAndEncipher(Qor_DmxUniverse* const* universes, const Frame* frames,
                                size_t count, const uint32_t* frameSizes,
                                DatagramSendCryptDmx* const* made, uint64_t stamp) {
        uint8_t* parts[kGroup];
        size_t parted = 0;
        for (size_t i = 0; i < count; ++i) {
            if (!made[i]) continue;
            auto* universe = static_cast<Qor_OrbNetCryptDmxUniverse*>(universes[i]);
            const uint32_t length = std::min<uint32_t>(frames[i].length, DmxChannelCount);
            const uint32_t carried = std::min(length, frameSizes[i]);
            universe->pMakeDatagram(made[i], frames[i].values, length, carried, stamp++);
            parts[parted++] = made[i]->encryptedPart();
        }
        Qor_OrbCryptography* cipher =
            static_cast<Qor_OrbNetCryptDmxUniverse*>(universes[0])->_cipher;
        // Never in clear: frames the link cannot encipher do not leave.
        if (cipher && cipher->encryptFrames(parts, parted, DatagramSendCryptDmx::EncryptedSize))
            return true;
        for (size_t i = 0; i < count; ++i)
            if (made[i]) static_cast<Qor_OrbNetCryptDmxUniverse*>(universes[i])->pDropUnciphered();
        return false;
    }

    static constexpr uint32_t kNotSent = ~uint32_t(0);
};

Qor_DmxFramePass* Qor_OrbNetCryptDmxUniverse::getFramePass() {
    static FramePass pass;
    return &pass;
}

uint64_t Qor_OrbNetCryptDmxUniverse::pNextRandom() {
    // One read of the system's random device per 512 frames instead of one per frame: a
    // sending thread's device takes up to 64 a tick, and a read each tick cost two thirds of
    // its frames' cipher. The words are the sending thread's, so a tick's frames read them
    // from lines already near; on the heap, since a library opened at run time (dlopen) has
    // little room for its threads' own variables.
    constexpr size_t kWords = 512;
    thread_local std::unique_ptr<uint64_t[]> randoms;
    thread_local size_t left = 0;
    if (left == 0) {
        if (!randoms) randoms.reset(new (std::nothrow) uint64_t[kWords]);
        if (!randoms || !Qor_RandomGenerator::FillBuffer(randoms.get(), kWords * sizeof(uint64_t)))
            return Qor_RandomGenerator::rand<unsigned long long>();
        left = kWords;
    }
    return randoms[--left];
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
    _sentBaseline = 0;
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
    // The device's count is compared with the frames sent since its baseline was taken.
    const uint64_t sentSince = average > _sentBaseline ? average - _sentBaseline : 0;
    if (deviceFrames > second - std::min(second, _sentBaseline)) {
        // More than were sent (frames the link doubled): counted afresh from here.
        _framesBaseline = info.receivedFrames;
        _sentBaseline = second;
    } else if (deviceFrames < sentSince) {
        lost += sentSince - deviceFrames;
    }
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
