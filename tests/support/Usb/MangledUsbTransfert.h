#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

#include "support/Usb/ScriptedUsbTransfert.h"

// A scripted connection that mangles one transfer of an exchange: counted from `arm`, the
// control or synchronous bulk transfer numbered `at` has its answer cut short, a byte of it
// flipped or the answer before it handed back instead, or it fails (time-out) or stalls
// (pipe error). A failed IN transfer still took the device's answer; a failed OUT one reached
// the device only with FailAfter; what goes out is never cut or flipped. The seed picks the
// cut and the byte.
class MangledUsbTransfert : public ScriptedUsbTransfert {
public:
    enum class Mangle { None, Truncate, Flip, Fail, FailAfter, Stale, Stall };
    static constexpr int MangleCount = 7;

    using ScriptedUsbTransfert::ScriptedUsbTransfert;

    void arm(Mangle mangle, unsigned at, uint32_t seed);
    void disarm() { arm(Mangle::None, 0, 0); }
    // Transfers since the last arm.
    unsigned seen() const { return _seen; }

    bool controlTransfer(uint8_t requestType, uint8_t request, uint16_t value, uint16_t index,
                         const void* data, size_t length, size_t* transferred,
                         unsigned timeoutMs) override;
    bool syncBulkTransfer(uint8_t endpoint, uint8_t* data, int length, int* transferred,
                          unsigned timeoutMs) override;

private:
    // Mangles one transfer: `pass` runs it on the device with the buffer and length given.
    template <typename Pass>
    bool pMangle(bool in, uint8_t* data, size_t length, size_t& count, Pass pass);

    std::mutex _mangleLock;
    Mangle _mangle = Mangle::None;
    unsigned _at = 0;
    uint32_t _seed = 0;
    std::atomic<unsigned> _seen{0};
    std::vector<uint8_t> _lastIn;
};
