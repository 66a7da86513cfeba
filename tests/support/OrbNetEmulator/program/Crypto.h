#pragma once

#include <string>

#include "Wire.h"

// The device's half of the login and link ciphers, on OpenSSL's libcrypto so
// that nothing is shared with the host side under test.
namespace emu {

bool randomBytes(uint8_t* out, size_t size);
Bytes hmacSha256(const Bytes& key, const uint8_t* data, size_t size);

// AES-CBC without padding, in place; key of 16 or 32 bytes.
bool aesCbcDecrypt(const Bytes& key, const Bytes& iv, uint8_t* data, size_t size);

// Reads one "name = hex" value of a secrets file (the library's format).
bool readSecret(const std::string& path, const std::string& name, Bytes& out, std::string& error);

// P-256 agreement of the link: the model's fixed key pair f (its private half
// from the secrets file) and a fresh pair e per exchange. From the host key
// Q_h the device gets K = x(e Q_h) XOR x(f Q_h), least significant byte first.
// Keys travel as x then y, each 32 bytes least significant first.
class EccLink {
public:
    EccLink();
    ~EccLink();
    EccLink(const EccLink&) = delete;
    EccLink& operator=(const EccLink&) = delete;

    // The fixed private key as 32 big-endian bytes; false when it is no valid scalar.
    bool setFixedPrivate(const Bytes& scalar);
    bool hasFixed() const { return _fixed != nullptr; }
    // SEC 1 compressed form of the fixed public key (33 bytes), for the host's settings.
    Bytes fixedPublicCompressed() const;
    // A new fresh pair; its public key in wire form.
    bool makeFresh(Bytes& publicWire);
    // K from the host key in wire form and the current fresh pair; false for a
    // key that is not on the curve.
    bool agree(const uint8_t hostWire[64], Bytes& secret);

private:
    struct State;
    State* _state;
    void* _fixed = nullptr;
};

}  // namespace emu
