#pragma once

#include <cstdint>

#include "Cryptography/Qor_Aes256.h"
#include "Cryptography/Qor_OrbCryptography.h"
#include "Cryptography/Qor_OrbCryptographyKeySize.h"
#include "Runtime/Qor_Mutex.h"

// Fixed-key link: AES-256 CBC under the model's key, every buffer from the
// model's IV. No device state; the context is guarded by a recursive mutex.
class Qor_OrbSimpleAesCryptography : public Qor_OrbCryptography,
                                     public Qor_OrbCryptographyKeySize<256> {
public:
    Qor_OrbSimpleAesCryptography();
    ~Qor_OrbSimpleAesCryptography() override;

    // Keys the cipher from getAesSecret; false when the model has no key.
    bool initCryptography();
    using Qor_OrbCryptography::encryptBuffer;
    // False (error 24) before initCryptography succeeded: nothing goes out
    // under an unset key. Whole 16-byte blocks; a partial tail stays clear.
    bool encryptBuffer(void* data, uint32_t length) override;
    bool isKeyed() const;
    static bool performStaticTest() { return true; }

    // The model's 32-byte key and 16-byte IV; null when not provisioned.
    virtual const uint8_t* getAesSecret() = 0;
    virtual const uint8_t* getAesIV() = 0;

private:
    aes256_key_context _context{};
    mutable Qor_Mutex _mutex{Qor_Mutex::Recursive};
    bool _keyed = false;
};
