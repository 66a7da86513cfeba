#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TestSecretsFile;

// The device side of the DH-RSA agreement over `bits`-bit numbers: it recovers
// the host's A2 = A3^d mod M with the model's private RSA exponent, answers
// B2 = G^b mod P for a fresh b and keeps C = A2^b mod P. Numbers are digit
// vectors, least significant 32-bit digit first.
class DhRsaDevice {
public:
    using Number = std::vector<uint32_t>;

    // Generated parameters: a prime P below an RSA modulus M (openssl primes,
    // python3 arithmetic), G = 5, E = 65537. Empty when the tools are missing.
    struct Parameters {
        std::string p, g, e, m, d;  // big-endian hex
        bool valid() const { return !p.empty(); }
    };
    static const Parameters& parameters(unsigned bits);
    static Number fromHexNumber(const std::string& hex, unsigned bits);
    // Writes P, G and E as "dh_rsa_<bits>.p|g|e" and M under `modulusName`;
    // false when no parameters could be made.
    static bool provision(TestSecretsFile& secrets, unsigned bits, const std::string& modulusName);

    explicit DhRsaDevice(unsigned bits);
    Number answer(const uint32_t* a3);
    // The same in two steps, as over USB where the device offers B2 first.
    Number offer();
    void receive(const uint32_t* a3);
    const Number& shared() const { return _c; }

private:
    unsigned _digits;
    Number _p, _g, _m, _d, _b, _c;
    uint32_t _draws = 0;
};
