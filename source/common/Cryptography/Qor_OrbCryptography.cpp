#include "Cryptography/Qor_OrbCryptography.h"

bool Qor_OrbCryptography::encryptBuffer(std::vector<uint8_t>& buffer) {
    return encryptBuffer(buffer.data(), uint32_t(buffer.size()));
}
