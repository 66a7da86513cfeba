/*
 * Agrees an elliptic-curve secret, keys AES-256 or AES-128 with it and encrypts batches of buffers
 * in CBC mode. Both batch calls end in pEncrypt and differ in how they get the IV: pReadyIv sleeps
 * and polls until the device encrypts, while pFrameIv takes one look and gives up. The IV pointer
 * doubles as the permission to encrypt, so null means that no buffer may be touched.
 */
#include "Cryptography/Qor_OrbEccAesCryptography.h"

#include <cstring>

#include "Cryptography/Qor_OrbEccKeyAgreement.h"
#include "Runtime/Qor_System.h"
#include "Runtime/Qor_Thread.h"

namespace {
const char* const kPath = "source/common/Cryptography/Qor_OrbEccAesCryptography";
}

Qor_OrbEccAesCryptography::Qor_OrbEccAesCryptography(AesType type)
    : Qor_OrbKeyAgreedCryptography(kPath), _type(type) {}

Qor_OrbEccAesCryptography::~Qor_OrbEccAesCryptography() {
    aes256_done(&_aes256);
    // Volatile stores keep the wipe from being optimized away at the end of the object's life.
    volatile uint8_t* bytes = reinterpret_cast<volatile uint8_t*>(&_aes128);
    for (size_t i = 0; i < sizeof _aes128; ++i) bytes[i] = 0;
}

bool Qor_OrbEccAesCryptography::pAgreeKey() {
    uint8_t secret[32];
    auto exchange = [this](const uint8_t hostKey[64], uint8_t deviceKey[64]) {
        return sendQxAndReceiveQfs(hostKey, deviceKey);
    };
    // agree writes the secret only on success, so this return leaves nothing to wipe.
    if (!Qor_OrbEccKeyAgreement::agree(exchange, getEccQf(), secret, kPath)) return false;
    bool keyed = true;
    if (_type == Aes256) {
        aes256_init(&_aes256, secret);
    } else if (_type == Aes128) {
        aes128_init(&_aes128, secret);  // the low 128 bits
    } else {
        setError(Qor_Error_Qor_NotSupported, "Unknown AES type");
        // No early return here: the secret still has to be wiped below.
        keyed = false;
    }
    std::memset(secret, 0, sizeof secret);
    return keyed;
}

const uint8_t* Qor_OrbEccAesCryptography::pReadyIv() {
    if (!checkKeyAgreed()) return nullptr;
    const uint8_t* iv = getIV();
    if (!iv) return nullptr;  // the model recorded why
    // The wait ends when the device encrypts or a check fails; the base class's grace period makes
    // the check fail for a device that stays in states 0 to 3.
    bool ready = false;
    while (checkCryptoState(ready) && !ready) Qor_Thread::msleep(100);
    return ready ? iv : nullptr;
}

bool Qor_OrbEccAesCryptography::encryptBuffer(void* data, uint32_t length) {
    uint8_t* bytes = static_cast<uint8_t*>(data);
    return encryptBuffers(&bytes, 1, length);
}

const uint8_t* Qor_OrbEccAesCryptography::pFrameIv() {
    if (!checkKeyAgreed()) return nullptr;
    const uint8_t* iv = getIV();
    if (!iv) return nullptr;
    if (getCachedCryptoState() == StateEncrypting) return iv;
    const uint64_t now = Qor_System::getElapsedMilliSeconds();
    bool ready = false;
    bool known = true;
    // An answer awaited is looked for by every frame; a new question waits for the period.
    if (_frameAsked || !_frameChecked || now - _frameCheckedAtMs >= FrameCheckPeriodMs) {
        // The period runs from the question, not from its answer. Asked at 0 ms, frames at 20 and
        // 40 ms only look for the answer; if the one at 40 ms reads "not yet", the next question
        // goes out at 100 ms.
        if (!_frameAsked) _frameCheckedAtMs = now;
        _frameChecked = true;
        known = checkCryptoStateNoWait(ready, _frameAsked);
    }
    if (ready) return iv;
    // known is still true when the check was skipped, so frames between two questions report
    // TryAgain as well.
    if (known) setError(Qor_Error_TryAgain, "The device has not switched its encryption on yet");
    return nullptr;
}

bool Qor_OrbEccAesCryptography::pEncrypt(uint8_t* const* buffers, size_t count, uint32_t length,
                                         const uint8_t* iv) {
    if (!iv) return false;
    // The else branch can only mean AES-128: pAgreeKey fails for an unknown type, so no IV would
    // have been handed out.
    if (_type == Aes256) {
        aes256_encrypt_cbc_each(&_aes256, buffers, count, length, iv);
    } else {
        aes128_encrypt_cbc_each(&_aes128, buffers, count, length, iv);
    }
    return true;
}

bool Qor_OrbEccAesCryptography::encryptBuffers(uint8_t* const* buffers, size_t count,
                                               uint32_t length) {
    return pEncrypt(buffers, count, length, pReadyIv());
}

bool Qor_OrbEccAesCryptography::encryptFrames(uint8_t* const* buffers, size_t count,
                                              uint32_t length) {
    return pEncrypt(buffers, count, length, pFrameIv());
}
