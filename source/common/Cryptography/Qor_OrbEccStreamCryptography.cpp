/*
 * Seeds an ISAAC generator with the agreed secret and encrypts buffers by XOR with its output. A
 * buffer first waits until the device encrypts and takes keystream words only after that, so one
 * that timed out does not shift the stream for the next.
 */
#include "Cryptography/Qor_OrbEccStreamCryptography.h"

#include <cstring>

#include "Cryptography/Qor_OrbEccKeyAgreement.h"
#include "Cryptography/Qor_OrbKeystream.h"
#include "Runtime/Qor_HighResolutionTimer.h"
#include "Runtime/Qor_Thread.h"

namespace {
const char* const kPath = "source/common/Cryptography/Qor_OrbEccStreamCryptography";
}

Qor_OrbEccStreamCryptography::Qor_OrbEccStreamCryptography()
    : Qor_OrbKeyAgreedCryptography(kPath) {}

Qor_OrbEccStreamCryptography::~Qor_OrbEccStreamCryptography() {
    std::memset(static_cast<void*>(&_generator), 0, sizeof _generator);
}

bool Qor_OrbEccStreamCryptography::pAgreeKey() {
    uint8_t secret[32];
    auto exchange = [this](const uint8_t hostKey[64], uint8_t deviceKey[64]) {
        return sendQxAndReceiveQfs(hostKey, deviceKey);
    };
    if (!Qor_OrbEccKeyAgreement::agree(exchange, getEccQf(), secret, kPath)) return false;
    // The 32 bytes of the secret are exactly the eight seed words of the 256-bit generator.
    _generator.init(1, secret);
    std::memset(secret, 0, sizeof secret);
    return true;
}

bool Qor_OrbEccStreamCryptography::waitForCryptoDone(uint64_t timeOutMs) {
    Qor_HighResolutionTimer timer;
    bool ready = false, known = true, timedOut = false;
    do {
        known = checkCryptoState(ready);
        if (known && !ready) Qor_Thread::msleep(100);
        // Read after the check and the sleep, so even a limit of 0 gives one check, and a wait can
        // overrun by a poll.
        timedOut = timer.getElapsedMilliSeconds() > timeOutMs;
    } while (!ready && known && !timedOut);
    // A device found ready by the last check counts as success even when the time is up.
    if (timedOut && !ready) setError(Qor_Error_Qor_TimeOut);
    return ready;
}

bool Qor_OrbEccStreamCryptography::encryptBuffer(void* data, uint32_t length) {
    if (!checkKeyAgreed() || !waitForCryptoDone(WaitForCryptoTimeOutMs)) return false;
    Qor_OrbKeystream::xorWords(data, length, [this] { return cryptoRand(); });
    return true;
}
