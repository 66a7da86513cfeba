#pragma once

#include <cstdint>

#include "OrbDevices/OrbNet/Services/Qor_OrbNetDmxUniverse.h"

class Qor_OrbCryptography;

// The DMX port of the newer network models: each output frame leaves as a 576-byte
// datagram whose last 544 bytes are enciphered with the device's link cipher, never in
// clear (a frame the cipher cannot encipher is dropped and the send fails); an input mode
// first subscribes the host's UDP port on the device; the statistics are measured against
// the device's counters, taken as a baseline at every reset. Input, self test and RDM are
// the plain universe's.
class Qor_OrbNetCryptDmxUniverse : public Qor_OrbNetDmxUniverse {
public:
    static constexpr uint8_t CryptFixedByte = 100;
    static constexpr uint64_t SubscribeTimeOutMs = 5000;

    Qor_OrbNetCryptDmxUniverse(uint32_t universe, Qor_OrbNetDevice* device,
                               Qor_OrbCryptography* cipher, const DongleInfo& info);
    Qor_OrbNetCryptDmxUniverse(uint32_t universe, Qor_OrbNetDevice* device,
                               Qor_OrbCryptography* cipher, const DongleInfo* info);
    ~Qor_OrbNetCryptDmxUniverse() override;

    bool sendDmx(const Qor_DmxSecuredBuffer& buffer) override;
    // One pass for the frames of a device's universes: its DMX lock, activity clock and link
    // checks taken once, the stamps a group at a time, the group enciphered side by side. A
    // frame sent this way is not kept as the universe's last datagram.
    Qor_DmxFramePass* getFramePass() override;
    // Zeroes the counters and takes the device's counters as the new baselines.
    bool pResetFramesStatistics() override;
    bool resetFramesStatistics() override;
    bool getFramesStatistics(uint64_t& sent, uint64_t& dropped, float& ratio) override;
    float computeDroppedFramesRate(uint64_t frames, uint64_t dropped) const;

    const DatagramSendCryptDmx& getLastCryptDatagram() const { return _lastCryptDatagram; }
    uint8_t getFrameCounter() const { return _frameCounter; }
    uint32_t getDroppedBaseline() const { return _droppedBaseline; }
    uint64_t getFramesBaseline() const { return _framesBaseline; }

protected:
    // An input mode first subscribes the host's UDP port on the device.
    bool pBeforeIoModeRequest(Qor_IoMode mode) override;

private:
    class FramePass;
    // Random words of the datagrams, drawn from the system in batches.
    static uint64_t pNextRandom();
    // The frame's datagram, made at `at` in clear: `length` channels announced, `carried` of
    // them from values; the DMX lock held and the checks passed.
    DatagramSendCryptDmx* pMakeDatagram(void* at, const uint8_t* values, uint32_t length,
                                        uint32_t carried, uint64_t stamp);
    // A frame the link could not encipher: dropped, with an error.
    void pDropUnciphered();

    Qor_OrbCryptography* _cipher;
    uint8_t _frameCounter = 0;
    DatagramSendCryptDmx _lastCryptDatagram;
    uint32_t _droppedBaseline = 0;
    uint64_t _framesBaseline = 0;
    // Frames sent when the device's count became the baseline.
    uint64_t _sentBaseline = 0;
};
