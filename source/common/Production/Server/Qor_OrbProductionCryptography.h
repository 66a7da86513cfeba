#pragma once

#include <cstdint>

#include "Production/Server/Qor_ProductionKey.h"

// Enciphers production data for the bootloaders of one family: every buffer gets a fresh
// secret that only that family's devices recover from the public key block sent with it.
// Not shared between threads: encryptBuffer and the getPublicKey after it belong together.
class Qor_OrbProductionCryptography {
public:
    explicit Qor_OrbProductionCryptography(Qor_ProductionKey key) : _key(key) {}
    Qor_OrbProductionCryptography(const Qor_OrbProductionCryptography&) = delete;
    Qor_OrbProductionCryptography& operator=(const Qor_OrbProductionCryptography&) = delete;

    // The key block of the last generateKey, meaningful after it.
    virtual const uint8_t* getPublicKey() const = 0;
    virtual uint32_t getPublicKeySize() const = 0;
    virtual ~Qor_OrbProductionCryptography() = default;
    // A new secret, its key block and a new keystream; false leaves no usable keystream.
    virtual bool generateKey() = 0;
    virtual uint32_t cryptoRand() = 0;
    // A new session, then whole words XOR-ed with its keystream (the last length mod 4
    // bytes stay clear); false leaves the buffer unchanged.
    virtual bool encryptBuffer(void* data, uint32_t length);

    // The caller's new cipher for the key, or null for a key without one; outside a
    // production tool null with error 31.
    static Qor_OrbProductionCryptography* factory(Qor_ProductionKey key);
    Qor_ProductionKey getProductionKey() const { return _key; }

protected:
    // Refuses (error 28) a key that stayed all zero: no secret may go out under it.
    bool pCheckKey(const uint8_t* key, uint32_t length) const;

private:
    Qor_ProductionKey _key;
};
