/*
 * Reduces the vector and multi-buffer forms to the single-buffer encryptBuffer that a concrete
 * cipher supplies.
 */
#include "Cryptography/Qor_OrbCryptography.h"

bool Qor_OrbCryptography::encryptBuffer(std::vector<uint8_t>& buffer) {
    return encryptBuffer(buffer.data(), uint32_t(buffer.size()));
}

bool Qor_OrbCryptography::encryptBuffers(uint8_t* const* buffers, size_t count, uint32_t length) {
    // Stops at the first failure, with the buffers before it already encrypted.
    for (size_t i = 0; i < count; ++i)
        if (!encryptBuffer(buffers[i], length)) return false;
    return true;
}

bool Qor_OrbCryptography::encryptFrames(uint8_t* const* buffers, size_t count, uint32_t length) {
    return encryptBuffers(buffers, count, length);
}
