#pragma once

#include <cstdint>

#include "Cryptography/Qor_Issac.h"
#include "Cryptography/Qor_OrbCryptographyKeySize.h"
#include "Cryptography/Qor_OrbKeyAgreedCryptography.h"

// ECDH-agreed stream link: the agreed 32 bytes seed ISAAC (8-word blocks) and
// every 32-bit word of a buffer is XOR-ed with the next output word. The
// keystream runs on across buffers, so the device must apply them in order.
class Qor_OrbEccStreamCryptography : public Qor_OrbKeyAgreedCryptography,
                                     public Qor_OrbCryptographyKeySize<256> {
public:
    static constexpr uint64_t WaitForCryptoTimeOutMs = 5000;

    Qor_OrbEccStreamCryptography();
    ~Qor_OrbEccStreamCryptography() override;

    // Polls the state every 100 ms; false when not ready in time (error 17) or
    // when the state became unknown.
    bool waitForCryptoDone(uint64_t timeOutMs);
    using Qor_OrbCryptography::encryptBuffer;
    // Whole words only: the last length mod 4 bytes stay clear.
    bool encryptBuffer(void* data, uint32_t length) override;
    uint32_t cryptoRand() { return _generator.rgn(); }

    virtual bool sendQxAndReceiveQfs(const uint8_t hostKey[64], uint8_t deviceKey[64]) = 0;
    virtual const uint8_t* getEccQf() = 0;

protected:
    bool pAgreeKey() override;

private:
    Issac<256u> _generator{};
};
