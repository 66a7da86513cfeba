#pragma once

#include <cstdint>
#include <set>
#include <vector>

#include "OrbDevices/OrbNet/Qor_OrbNetConstant.h"
#include "OrbDevices/Qor_OrbDmxUniverse.h"
#include "Qor_Mutex.h"

class Qor_OrbNetDevice;
class Qor_OrbCryptography;
class Qor_OrbNetDatagramBatch;

// A DMX port of a network device: each frame leaves as one datagram to the device's
// UDP port, plain (528 bytes) or, when the universe has a link cipher, encrypted
// (576 bytes). An encrypted universe never sends a frame in clear: when the cipher
// cannot encrypt, the frame is dropped and the send fails.
class Qor_OrbNetDmxUniverse : public Qor_OrbDmxUniverse, public Qor_OrbNetConstant {
public:
    static constexpr uint8_t CryptFixedByte = 100;

    Qor_OrbNetDmxUniverse(const DongleInfo& info, Qor_OrbNetDevice* device, uint32_t universe,
                          Qor_OrbCryptography* cipher = nullptr);
    ~Qor_OrbNetDmxUniverse() override;

    bool sendDmx(const Qor_DmxSecuredBuffer& buffer) override;
    std::set<Qor_IoGender> getIoGenders() const override { return {IoGender_XlrFemale}; }
    uint32_t getHwDmxBufferSize() const override { return DmxChannelCount; }
    bool isEncrypted() const { return _cipher != nullptr; }
    // Counts a frame's datagram sent, or dropped (from the last error: an unreachable
    // network closes the device); returns `sent`.
    bool datagramSent(bool sent);

    // DMX input is not taken yet: the datagrams are dropped, no listener hears them and a read
    // fails with error 19; outside DMX mode and the input mode a read is a misuse (24).
    bool receiveDmx(Qor_DmxSecuredBuffer& buffer) override;
    void receiveKemDmx2(const KemDmx2& record);
    // An RDM answer that the device sent on its own.
    void rdmReceiver(uint16_t kind, const std::vector<uint8_t>& frame);
    std::vector<uint8_t> getLastRdmAnswer() const;

private:
    bool pSend(Qor_OrbNetDatagramBatch* batch, const void* bytes, uint32_t length);

    Qor_OrbNetDevice* _device;
    Qor_OrbCryptography* _cipher;
    uint8_t _frameCounter = 0;
    mutable Qor_Mutex _inputMutex{Qor_Mutex::Plain};
    std::vector<uint8_t> _lastRdm;
    std::vector<uint8_t> _values;
    // Random words of the encrypted datagrams, drawn from the system in batches.
    uint64_t pNextRandom();
    uint64_t _randoms[64] = {};
    size_t _randomsLeft = 0;
};
