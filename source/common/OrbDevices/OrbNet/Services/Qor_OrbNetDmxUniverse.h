#pragma once

#include <cstdint>
#include <set>
#include <vector>

#include "OrbDevices/OrbNet/Packets/Qor_OrbNetConstant.h"
#include "OrbDevices/Qor_OrbDmxUniverse.h"
#include "Runtime/Qor_Mutex.h"

class Qor_OrbNetDevice;
class Qor_OrbNetDatagramBatch;

// A DMX port of a network device, the plain form of the older models: each frame leaves
// as one unacknowledged 528-byte datagram to the device's UDP port, input frames come
// back in the same layout. Every operation runs under the device's mutex except the
// frames, which run under the device's DMX lock so that a slow command does not stall
// them. The model's universe class gives the hardware buffer size.
class Qor_OrbNetDmxUniverse : public Qor_OrbDmxUniverse, public Qor_OrbNetConstant {
public:
    Qor_OrbNetDmxUniverse(uint32_t universe, Qor_OrbNetDevice* device, const DongleInfo& info);
    Qor_OrbNetDmxUniverse(uint32_t universe, Qor_OrbNetDevice* device, const DongleInfo* info);
    ~Qor_OrbNetDmxUniverse() override;

    bool sendDmx(const Qor_DmxSecuredBuffer& buffer) override;
    // Frames take the device's DMX lock, never its mutex.
    bool sendsUnderDeviceMutex() const override { return false; }
    // Event input asks the device for input: the same test as input.
    bool isIoModeSupported(Qor_IoMode mode) const override;
    bool setIoMode(Qor_IoMode mode) override;
    std::set<Qor_IoGender> getIoGenders() const override { return {IoGender_Unknown}; }
    // The local count plus what the device reports missing or dropped.
    uint64_t getDroppedFramesCount() override;
    uint64_t getDroppedFramesCount_withoutDmxInfo() const { return _droppedFramesCount; }
    bool performDmxSelfTest(bool& passed) override;
    uint32_t getRdmProductUid() override;
    bool rdmSend(const std::vector<uint8_t>& frame) override;

    // Counts a frame whose datagram was handed to the system, sent or not; an unreachable
    // network closes the device. Returns `sent`.
    bool datagramSent(bool sent);

    // The frame of the last input datagram, in input mode only; error 29 while none came
    // since the mode was chosen.
    bool receiveDmx(Qor_DmxSecuredBuffer& buffer) override;
    // An input datagram the device dispatched: stored in input mode, stored and told to the
    // listeners in event input; ignored otherwise, or when malformed.
    void receiveKemDmx2(const KemDmx2& record);

    Qor_OrbNetDevice* getNetDevice() const { return _device; }
    const KemDmx2& getLastDatagram() const { return _lastDatagram; }

protected:
    // The checks every send starts with, the DMX lock held; the frame size on success.
    bool pPrepareSend(uint32_t& frameSize);
    // One datagram to the device, queued in the thread's batch when there is one; the DMX
    // lock held. A frame sent at once is counted.
    bool pSend(const void* bytes, uint32_t length);
    // After a failed send, the DMX lock released: an unreachable network closes the device.
    void pAfterFailedSend();
    // Sends the set-I/O-mode request for the mode and stores it; the device's mutex held and
    // its checks passed.
    bool pSendIoMode(Qor_IoMode mode);
    // Whether the mode can be stored without telling the device.
    bool pIsLocalSwitch(Qor_IoMode mode) const;
    // The device-side mode: event input is input there.
    static uint16_t pDeviceIoMode(Qor_IoMode mode) {
        return mode == IoMode_EventInput ? uint16_t(IoMode_Input) : uint16_t(mode);
    }
    // What must happen on the device before the set-I/O-mode request; nothing here.
    virtual bool pBeforeIoModeRequest(Qor_IoMode) { return true; }
    // Stores the mode (resetting the statistics) and forgets the input frame.
    bool pStoreIoMode(Qor_IoMode mode);

    Qor_OrbNetDevice* _device;

private:
    KemDmx2 _lastDatagram;
    bool _inputReceived = false;
    mutable Qor_Mutex _inputMutex{Qor_Mutex::Plain};
};
