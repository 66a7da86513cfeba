#include "Production/Server/Qor_OrbProductionCryptography.h"

#include <new>
#include <string>

#include "Cryptography/Qor_OrbKeystream.h"
#include "Production/Server/Qor_OrbProductionEccCipher.h"
#include "Production/Server/Qor_OrbProductionRsaCipher.h"
#include "Runtime/Qor_Object.h"

bool Qor_OrbProductionCryptography::encryptBuffer(void* data, uint32_t length) {
    if (!generateKey()) return false;
    Qor_OrbKeystream::xorWords(data, length, [this] { return cryptoRand(); });
    return true;
}

Qor_OrbProductionCryptography* Qor_OrbProductionCryptography::factory(Qor_ProductionKey key) {
    if (Qor_OrbProductionRsaCipher::hasKey(key))
        return new (std::nothrow) Qor_OrbProductionRsaCipher(key);
    if (Qor_OrbProductionEccCipher::hasKey(key))
        return new (std::nothrow) Qor_OrbProductionEccCipher(key);
    return nullptr;
}

bool Qor_OrbProductionCryptography::pCheckKey(const uint8_t* key, uint32_t length) const {
    for (uint32_t i = 0; i < length; ++i)
        if (key[i]) return true;
    QOR_SET_ERROR(Qor_Error_InvalidArgument,
                  "No production key for key id " + std::to_string(int(_key)));
    return false;
}
