#pragma once

#include <cstddef>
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
    // Encrypts each of `count` buffers of one length in place, as encryptBuffer would each;
    // false when one could not be (none of them must then be sent).
    virtual bool encryptBuffers(uint8_t* const* buffers, size_t count, uint32_t length);
    // As encryptBuffers, for live frames, which never wait for the link: a link that would
    // make them wait gives false (error 29) and the frames are dropped.
    virtual bool encryptFrames(uint8_t* const* buffers, size_t count, uint32_t length);
};
