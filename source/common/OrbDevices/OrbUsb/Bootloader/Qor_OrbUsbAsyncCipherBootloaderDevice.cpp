#include "OrbDevices/OrbUsb/Bootloader/Qor_OrbUsbAsyncCipherBootloaderDevice.h"

#include <chrono>

#include "Runtime/Qor_Thread.h"

namespace {

class Deadline {
public:
    explicit Deadline(uint32_t ms)
        : _end(std::chrono::steady_clock::now() + std::chrono::milliseconds(ms)) {}
    bool passed() const { return std::chrono::steady_clock::now() >= _end; }

private:
    std::chrono::steady_clock::time_point _end;
};

bool timedOut() {
    QOR_SET_ERROR(Qor_Error_Qor_TimeOut, "device not ready");
    return false;
}

}  // namespace

template <CipherAlgo A>
bool Qor_OrbUsbAsyncCipherBootloaderDevice<A>::isUsbStackReady(uint32_t timeoutMs) {
    if constexpr (A == CipherAlgo_0) {
        Qor_Thread::msleep(PollPauseMs, true);
        return true;
    } else {
        // A closed or lost connection fails the poll itself, with its error.
        const Deadline deadline(timeoutMs);
        uint8_t status = 0xFF;
        for (;;) {
            size_t transferred = 0;
            if (!this->pIn(Qor_OrbUsbBootloaderDevice::RequestStatus, 0, 0, &status, 1,
                           &transferred, timeoutMs))
                return false;
            if (transferred == 1 && status == 0) return true;
            if (deadline.passed()) return timedOut();
        }
    }
}

template <CipherAlgo A>
bool Qor_OrbUsbAsyncCipherBootloaderDevice<A>::isCryptographyReady(uint32_t timeoutMs) {
    if constexpr (A == CipherAlgo_1) {
        return this->isUsbStackReady(timeoutMs);
    } else {
        const Deadline deadline(timeoutMs);
        uint8_t status = 0;
        for (;;) {
            Qor_Thread::msleep(PollPauseMs, true);
            size_t transferred = 0;
            if (!this->pIn(Qor_OrbUsbBootloaderDevice::RequestStatus, 0, 0, &status, 1,
                           &transferred, timeoutMs))
                return false;
            // A bootloader that answers nothing is given time and taken as ready.
            if (transferred == 0) {
                Qor_Thread::msleep(SilentReadyPauseMs);
                return true;
            }
            if (status == 1) return true;
            Qor_Thread::msleep(PollPauseMs, true);
            if (deadline.passed()) return timedOut();
        }
    }
}

template class Qor_OrbUsbAsyncCipherBootloaderDevice<CipherAlgo_0>;
template class Qor_OrbUsbAsyncCipherBootloaderDevice<CipherAlgo_1>;
