/*
 * Encrypts buffers in place with AES-256 CBC: initCryptography keys the context, encryptBuffer
 * then uses it, and both hold the same mutex.
 */
#include "Cryptography/Qor_OrbSimpleAesCryptography.h"

#include "Runtime/Qor_MutexLocker.h"

namespace {
const char* const kPath = "source/common/Cryptography/Qor_OrbSimpleAesCryptography";
}

Qor_OrbSimpleAesCryptography::Qor_OrbSimpleAesCryptography() = default;

Qor_OrbSimpleAesCryptography::~Qor_OrbSimpleAesCryptography() { aes256_done(&_context); }

bool Qor_OrbSimpleAesCryptography::initCryptography() {
    Qor_MutexLocker locker(&_mutex);
    // A failed call leaves an earlier key in use, since context and flag change only after the
    // null check.
    const uint8_t* secret = getAesSecret();
    if (!secret) return false;  // the model recorded why
    aes256_init(&_context, secret);
    _keyed = true;
    return true;
}

bool Qor_OrbSimpleAesCryptography::isKeyed() const {
    Qor_MutexLocker locker(&_mutex);
    return _keyed;
}

bool Qor_OrbSimpleAesCryptography::encryptBuffer(void* data, uint32_t length) {
    Qor_MutexLocker locker(&_mutex);
    if (!_keyed) {
        Qor_Object::setErrorD(Qor_Error_UsageError, "Encryption asked before initCryptography",
                              false, kPath, 0);
        return false;
    }
    // Without an IV the data stays as it was, and false tells the caller not to count it as
    // encrypted.
    const uint8_t* iv = getAesIV();
    if (!iv) return false;
    aes256_encrypt_cbc(&_context, static_cast<uint8_t*>(data), length, iv);
    return true;
}
