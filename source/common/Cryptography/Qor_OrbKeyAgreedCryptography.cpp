/*
 * Keeps the state shared by the key-agreeing ciphers: whether a key exists, when it was set up and
 * the last known device state. initCryptography must succeed before anything is encrypted;
 * afterwards the two state checks move the device from state 3 towards encrypting, one by blocking
 * requests, the other by questions whose answers are collected later. Both fail once the grace
 * period since the key set-up has passed.
 */
#include "Cryptography/Qor_OrbKeyAgreedCryptography.h"

#include <chrono>

Qor_OrbKeyAgreedCryptography::Qor_OrbKeyAgreedCryptography(const char* errorPath)
    : _errorPath(errorPath), _keySetUpTime(pNow()) {}

int64_t Qor_OrbKeyAgreedCryptography::pNow() const {
    using namespace std::chrono;
    // A steady clock keeps changes of the wall time from shortening or stretching the grace
    // period.
    return duration_cast<seconds>(steady_clock::now().time_since_epoch()).count();
}

void Qor_OrbKeyAgreedCryptography::setError(Qor_ErrorCode code, const char* message) const {
    Qor_Object::setErrorD(code, message, false, _errorPath, 0);
}

bool Qor_OrbKeyAgreedCryptography::checkKeyAgreed() const {
    if (_keyAgreed) return true;
    setError(Qor_Error_UsageError, "No key agreed with the device: nothing is encrypted");
    return false;
}

bool Qor_OrbKeyAgreedCryptography::initCryptography() {
    pForgetFrameQuestion();
    const int state = getDeviceCryptoState();
    if (state == StateUnknown) return false;
    // Only these two states turn the agreement away; a device that already encrypts gets a new
    // key.
    if (state == 0 || state == 2) {
        setError(Qor_Error_TryAgain);
        return false;
    }
    if (!pAgreeKey()) return false;
    _keyAgreed = true;
    _keySetUpTime = pNow();
    // The result does not depend on this reading: the agreement has succeeded, and later checks
    // ask again unless it says encrypting.
    _cachedState = getDeviceCryptoState();
    return true;
}

bool Qor_OrbKeyAgreedCryptography::checkCryptoStateNoWait(bool& ready, bool& asked) {
    asked = false;
    ready = _cachedState == StateEncrypting;
    if (ready) return true;
    int state = askDeviceCryptoState();
    if (state == 3) {
        // Asked again at once: the answer after the switch is the next frame's.
        sendDeviceState3toState4();
        state = askDeviceCryptoState();
    }
    // With an answer still due, the cached state stays as it was and the grace period is not
    // judged; the caller gets true with ready false.
    asked = state == StateAsked;
    if (asked) return true;
    _cachedState = state;
    return pJudgeCachedState(ready);
}

bool Qor_OrbKeyAgreedCryptography::pJudgeCachedState(bool& ready) const {
    switch (_cachedState) {
        case StateEncrypting:
            ready = true;
            return true;
        case 0:
        case 1:
        case 2:
        case 3:
            return !pNotReadyInTime();
        default:
            return false;
    }
}

bool Qor_OrbKeyAgreedCryptography::pNotReadyInTime() const {
    // Counted in whole seconds, and a difference equal to the limit is still in time.
    if (pNow() - _keySetUpTime <= ReadyGraceSeconds) return false;
    setError(Qor_Error_Qor_TimeOut, "The device did not switch its encryption on within 60 s");
    return true;
}

bool Qor_OrbKeyAgreedCryptography::checkCryptoState(bool& ready) {
    ready = false;
    // Once seen, encrypting is taken as lasting: the device is not asked again until
    // initCryptography reads its state anew.
    if (_cachedState == StateEncrypting) {
        ready = true;
        return true;
    }
    _cachedState = getDeviceCryptoState();
    if (_cachedState == 3) {
        askDeviceState3toState4();
        // Read again at once, so a device that switches promptly is ready within this same call.
        _cachedState = getDeviceCryptoState();
        ready = _cachedState == StateEncrypting;
        return ready || !pNotReadyInTime();
    }
    return pJudgeCachedState(ready);
}
