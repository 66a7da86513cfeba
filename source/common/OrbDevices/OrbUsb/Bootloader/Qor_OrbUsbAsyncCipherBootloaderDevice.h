#pragma once

#include "OrbDevices/OrbUsb/Bootloader/Qor_OrbUsbCipherBootloaderDevice.h"

// A ciphered bootloader that reports its readiness (request 0x26). Algorithm 0 devices
// say 1 once their cipher has the key and get 100 ms after every block; algorithm 1
// devices say 0 when ready, after the key and after every block. Every wait is bounded by
// its time-out as a whole (17), so a device that never gets ready cannot hold the
// device mutex for ever.
template <CipherAlgo A>
class Qor_OrbUsbAsyncCipherBootloaderDevice : public Qor_OrbUsbCipherBootloaderDevice<A> {
public:
    static constexpr uint32_t PollPauseMs = 100;
    static constexpr uint32_t SilentReadyPauseMs = 10000;

    Qor_OrbUsbAsyncCipherBootloaderDevice(std::shared_ptr<Qor_UsbTransfert> transfer,
                                          Qor_OrbUsbBus* bus)
        : Qor_OrbUsbCipherBootloaderDevice<A>(std::move(transfer), bus) {}

    bool isUsbStackReady(uint32_t timeoutMs) override;
    bool isCryptographyReady(uint32_t timeoutMs) override;
};

extern template class Qor_OrbUsbAsyncCipherBootloaderDevice<CipherAlgo_0>;
extern template class Qor_OrbUsbAsyncCipherBootloaderDevice<CipherAlgo_1>;
