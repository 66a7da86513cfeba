#pragma once

#include <cstdint>

#include "Cryptography/Qor_OrbCryptography.h"

// What the key-agreeing link ciphers share: the device crypto state, the
// skeleton of the agreement and the readiness check.
//
// Device states: -1 unknown, 0 and 2 not ready for an agreement, 1 ready for
// one, 3 key agreed but encryption off, 4 encryption on. The link counts as
// ready only once the device reports 4; a device that has not got there 60 s
// after the agreement makes the check fail (error 17) instead of letting the
// host encrypt for a device that may not decrypt.
class Qor_OrbKeyAgreedCryptography : public Qor_OrbCryptography {
public:
    static constexpr int StateUnknown = -1;
    // The question is out and its answer not yet in (askDeviceCryptoState).
    static constexpr int StateAsked = -2;
    static constexpr int StateEncrypting = 4;
    static constexpr int64_t ReadyGraceSeconds = 60;

    // Agrees a fresh key with the device; false leaves the previous key in use.
    bool initCryptography();
    // True while the state is known and the link may still become ready.
    bool checkCryptoState(bool& ready);
    // The same for live frames, which never wait for the device: true while its answer is
    // awaited (`asked`), as while it may still become ready.
    bool checkCryptoStateNoWait(bool& ready, bool& asked);
    bool hasAgreedKey() const { return _keyAgreed; }
    int getCachedCryptoState() const { return _cachedState; }
    // pNow() at the last agreement (or at construction).
    int64_t getKeySetUpTime() const { return _keySetUpTime; }

    static bool performStaticTest() { return true; }

    // Transport: the device's state (-1 when it could not be read) and the switch request.
    virtual int getDeviceCryptoState() = 0;
    virtual bool askDeviceState3toState4() = 0;
    // The same without waiting for the answers, where the transport can: the state, or
    // StateAsked until the answer to the question it sends comes in; the switch request
    // sent and not waited for. By default they wait as the two above.
    virtual int askDeviceCryptoState() { return getDeviceCryptoState(); }
    virtual void sendDeviceState3toState4() { askDeviceState3toState4(); }

protected:
    explicit Qor_OrbKeyAgreedCryptography(const char* errorPath);
    // The scheme's agreement and keying; false keeps the old key material.
    virtual bool pAgreeKey() = 0;
    // A new agreement begins: a question the frames left out belongs to the link before.
    virtual void pForgetFrameQuestion() {}
    // Seconds on the monotonic clock, so that setting the date neither ends the grace at once
    // nor stretches it by as much; tests move it.
    virtual int64_t pNow() const;
    void setError(Qor_ErrorCode code, const char* message = "") const;
    // Refuses (error 24) to encrypt before any agreement succeeded.
    bool checkKeyAgreed() const;

private:
    bool pNotReadyInTime() const;
    // The cached state's verdict once asked (a 3 already told to switch on).
    bool pJudgeCachedState(bool& ready) const;

    const char* _errorPath;
    int32_t _cachedState = 0;
    int64_t _keySetUpTime;
    bool _keyAgreed = false;
};
