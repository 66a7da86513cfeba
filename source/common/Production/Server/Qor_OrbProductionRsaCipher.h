#pragma once

#include <cstdint>
#include <string>

#include "Cryptography/Qor_Issac.h"
#include "Cryptography/Qor_OrbCryptographyKeySize.h"
#include "Library/Qor_BigDigits.h"
#include "Production/Server/Qor_OrbProductionCryptography.h"

// The secret travels RSA-1024 encrypted under the family's modulus (key ids 0 to 8). The
// moduli and the shared exponent are provisioned as the secrets "production.n_<family>"
// and "production.e", big-endian numbers as `openssl rsa -modulus` prints them.
class Qor_OrbProductionRsaCipher : public Qor_OrbProductionCryptography,
                                   public Qor_OrbCryptographyKeySize<1024u> {
public:
    static constexpr unsigned Digits = 32;

    explicit Qor_OrbProductionRsaCipher(Qor_ProductionKey key);
    ~Qor_OrbProductionRsaCipher() override;

    const uint8_t* getPublicKey() const override;
    uint32_t getPublicKeySize() const override { return Digits * 4; }
    bool generateKey() override;
    uint32_t cryptoRand() override { return _generator.rgn(); }

    static bool hasKey(Qor_ProductionKey key);
    // "production.n_parvo8" and so on; empty for a key id without a modulus.
    static std::string getModulusSecretName(Qor_ProductionKey key);

private:
    bool pLoadModulus();

    Issac<1024u> _generator{};
    DIGIT_T _publicKey[Digits] = {};
    DIGIT_T _modulus[Digits] = {};
};
