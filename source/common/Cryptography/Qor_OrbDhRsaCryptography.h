#pragma once

#include <cstdint>

#include "Cryptography/Qor_Issac.h"
#include "Cryptography/Qor_OrbCryptographyKeySize.h"
#include "Cryptography/Qor_OrbKeyAgreedCryptography.h"
#include "Library/Qor_BigDigits.h"

// Diffie-Hellman link over N-bit numbers (N = 512 or 1024): the host's value
// G^a1 mod P travels RSA-encrypted under the model's modulus; the shared value
// seeds ISAAC with N-bit blocks, whose words are XOR-ed into the buffers.
// Numbers are N/32 digits, least significant first (N/8 little-endian bytes).
// P, G and E are provisioned as secrets "dh_rsa_<N>.p", ".g" and ".e".
template <unsigned N>
class Qor_OrbDhRsaCryptography : public Qor_OrbKeyAgreedCryptography,
                                 public Qor_OrbCryptographyKeySize<N> {
public:
    static constexpr unsigned Digits = N / 32;

    Qor_OrbDhRsaCryptography();
    ~Qor_OrbDhRsaCryptography() override;

    // The built-in constants; null (with the last error) when not provisioned.
    static const DIGIT_T* Const_P();
    static const DIGIT_T* G();
    static const DIGIT_T* E();

    using Qor_OrbCryptography::encryptBuffer;
    // One state check, no waiting: true only when the buffer was encrypted
    // (whole words; the last length mod 4 bytes stay clear).
    bool encryptBuffer(void* data, uint32_t length) override;
    uint32_t cryptoRand() { return _generator.rgn(); }
    // The host's secret exponent from the random source; false when it failed.
    virtual bool initA1(DIGIT_T a1[Digits]);
    bool initializeCryptoSystemWithC(const DIGIT_T c[Digits]);

    virtual bool sendA3AndReceiveB2(const DIGIT_T a3[Digits], DIGIT_T b2[Digits]) = 0;
    virtual const DIGIT_T* getRsaN() = 0;

protected:
    bool pAgreeKey() override;

private:
    Issac<N> _generator{};
};

extern template class Qor_OrbDhRsaCryptography<512>;
extern template class Qor_OrbDhRsaCryptography<1024>;
