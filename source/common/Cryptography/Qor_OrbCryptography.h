#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Qor_Object.h"

// Base of the device-link ciphers: packet builders only need encryptBuffer.
// A device model inherits one concrete cipher and supplies its constants.
class Qor_OrbCryptography : public virtual Qor_Object {
public:
    ~Qor_OrbCryptography() override = default;

    // Encrypts in place; false when the link could not encrypt (the bytes are
    // then unchanged and must not be sent).
    virtual bool encryptBuffer(std::vector<uint8_t>& buffer);
    virtual bool encryptBuffer(void* data, uint32_t length) = 0;
};
