#pragma once

#include <string>

#include "Cryptography/Qor_OrbSimpleAesCryptography.h"
#include "Cryptography/Qor_SecretValue.h"

// The fixed AES-256 key and IV of an older-NXP model, provisioned in the secrets file as
// "<model>.aes_key" (32 bytes) and "<model>.aes_iv" (16 bytes); none is built in, and
// the values never reach a log line.
class Qor_PendleFixedKeyCryptography : public Qor_OrbSimpleAesCryptography {
public:
    explicit Qor_PendleFixedKeyCryptography(const std::string& model)
        : _key(model + ".aes_key", 32), _iv(model + ".aes_iv", 16) {}

    const uint8_t* getAesSecret() override { return _key.get(); }
    const uint8_t* getAesIV() override { return _iv.get(); }

private:
    Qor_SecretValue _key;
    Qor_SecretValue _iv;
};
