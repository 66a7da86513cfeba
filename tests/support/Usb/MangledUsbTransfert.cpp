/*
 * Passes scripted USB transfers on and spoils the one that arm() chose. Control and synchronous
 * bulk transfers both go through pMangle(), which counts them, runs the real transfer through a
 * callback and then changes the outcome. Interrupt transfers are counted too, as the base class
 * turns them into synchronous bulk ones; asynchronous transfers pass by uncounted. One lock guards
 * the armed choice and the last good answer.
 */
#include "support/Usb/MangledUsbTransfert.h"

#include <cstring>
#include <random>

// Counting starts again at 0, so `at` 0 means the very next transfer. The last good answer is kept
// over a new arm, ready for Stale.
void MangledUsbTransfert::arm(Mangle mangle, unsigned at, uint32_t seed) {
    std::lock_guard<std::mutex> guard(_mangleLock);
    _mangle = mangle;
    _at = at;
    _seed = seed;
    _seen = 0;
}

template <typename Pass>
bool MangledUsbTransfert::pMangle(bool in, uint8_t* data, size_t length, size_t& count, Pass pass) {
    Mangle mangle = Mangle::None;
    uint32_t seed = 0;
    {
        std::lock_guard<std::mutex> guard(_mangleLock);
        // The count is compared before it goes up: with `_at` 2 the third transfer is hit, and the
        // ones after it run normally.
        if (_seen++ == _at) mangle = _mangle;
        seed = _seed;
    }
    count = 0;
    // What goes out reaches the device whole or not at all: only its fate is mangled.
    if (mangle == Mangle::None ||
        (!in && mangle != Mangle::Fail && mangle != Mangle::FailAfter && mangle != Mangle::Stall)) {
        const bool ok = pass(data, length, count);
        if (ok && in) {
            // Only successful, unmangled IN answers are remembered, so Stale repeats an answer as
            // the device gave it.
            std::lock_guard<std::mutex> guard(_mangleLock);
            _lastIn.assign(data, data + count);
        }
        return ok;
    }
    std::mt19937 random(seed);
    // An IN transfer that fails still took the device's answer, which is lost.
    if ((mangle == Mangle::Stall || mangle == Mangle::Fail) && in) {
        // The answer goes into a buffer of its own: the script moves on by one reply while the
        // caller's buffer stays untouched.
        std::vector<uint8_t> lost(length);
        size_t answered = 0;
        (void)pass(lost.data(), length, answered);
    }
    if (mangle == Mangle::Stall || mangle == Mangle::Fail) {
        QOR_SET_ERROR(
            mangle == Mangle::Stall ? Qor_Error_Qor_InternalUsbPipeError : Qor_Error_Qor_TimeOut,
            std::string());
        return false;
    }
    // Starts as a copy of the caller's bytes because an OUT transfer with FailAfter really sends
    // them. Null data leaves zeros up to `length`.
    std::vector<uint8_t> buffer(data, data + (data ? length : 0));
    buffer.resize(length);
    size_t answered = 0;
    const bool ok = pass(buffer.data(), length, answered);
    if (mangle == Mangle::FailAfter) {
        QOR_SET_ERROR(Qor_Error_Qor_TimeOut, std::string());
        return false;
    }
    if (!ok) return false;
    // The device's fresh answer has been used up above and is dropped here. An old answer of 64
    // bytes to a read of 18 is cut to 18; with no earlier answer the read succeeds with 0 bytes.
    if (mangle == Mangle::Stale) {
        std::lock_guard<std::mutex> guard(_mangleLock);
        buffer = _lastIn;
        answered = std::min(buffer.size(), length);
    }
    // The remainder is below `answered`, so the answer always gets shorter: 64 bytes become 0 to
    // 63. An empty answer is left out, as the division would be by zero.
    if (mangle == Mangle::Truncate) answered = answered ? random() % answered : 0;
    // Changes exactly one bit: with bit 3 chosen, 0x41 becomes 0x49.
    if (mangle == Mangle::Flip && answered)
        buffer[random() % answered] ^= static_cast<uint8_t>(1u << (random() % 8));
    if (data && answered) std::memcpy(data, buffer.data(), answered);
    count = answered;
    return true;
}

bool MangledUsbTransfert::controlTransfer(uint8_t requestType, uint8_t request, uint16_t value,
                                          uint16_t index, const void* data, size_t length,
                                          size_t* transferred, unsigned timeoutMs) {
    size_t count = 0;
    // The cast is needed because one const pointer serves both directions, and an IN transfer
    // writes through it. The callback names the base class, or the call would come back to this
    // override.
    const bool ok =
        pMangle(isInRequestType(requestType), static_cast<uint8_t*>(const_cast<void*>(data)),
                length, count, [&](uint8_t* bytes, size_t size, size_t& done) {
                    return ScriptedUsbTransfert::controlTransfer(requestType, request, value, index,
                                                                 bytes, size, &done, timeoutMs);
                });
    if (transferred) *transferred = count;
    return ok;
}

bool MangledUsbTransfert::syncBulkTransfer(uint8_t endpoint, uint8_t* data, int length,
                                           int* transferred, unsigned timeoutMs) {
    size_t count = 0;
    const bool ok = pMangle(isInEndPoint(endpoint), data, size_t(std::max(length, 0)), count,
                            [&](uint8_t* bytes, size_t size, size_t& done) {
                                int moved = 0;
                                const bool passed = ScriptedUsbTransfert::syncBulkTransfer(
                                    endpoint, bytes, static_cast<int>(size), &moved, timeoutMs);
                                done = size_t(std::max(moved, 0));
                                return passed;
                            });
    if (transferred) *transferred = static_cast<int>(count);
    return ok;
}
