#pragma once

#include <cstdint>
#include <string>

#include "Cryptography/Qor_Issac.h"
#include "Production/Server/Qor_OrbProductionCryptography.h"

// The secret is agreed by P-256 Diffie-Hellman with the family's point (key ids 9, 10, 12
// and 13), provisioned compressed (33 bytes) as the secret "production.n_<family>".
class Qor_OrbProductionEccCipher : public Qor_OrbProductionCryptography {
public:
    static constexpr uint32_t KeySize = 33;

    explicit Qor_OrbProductionEccCipher(Qor_ProductionKey key);
    ~Qor_OrbProductionEccCipher() override;

    const uint8_t* getPublicKey() const override { return _publicKey; }
    uint32_t getPublicKeySize() const override { return KeySize; }
    bool generateKey() override;
    uint32_t cryptoRand() override { return _generator.rgn(); }

    static bool hasKey(Qor_ProductionKey key);
    // "production.n_belvo1" and so on; empty for a key id without a point.
    static std::string getPointSecretName(Qor_ProductionKey key);

private:
    bool pLoadPoint();

    uint8_t _publicKey[KeySize] = {};
    uint8_t _deviceKey[KeySize] = {};
    Issac<256u> _generator{};
};
