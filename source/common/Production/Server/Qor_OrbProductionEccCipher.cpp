#include "Production/Server/Qor_OrbProductionEccCipher.h"

#include <cstring>

#include "Cryptography/Qor_Ecc.h"
#include "Cryptography/Qor_SecretValue.h"
#include "Runtime/Qor_MutexLocker.h"
#include "Runtime/Qor_Object.h"

namespace {
// Index: key id - 9; id 11 has no point.
const char* const kFamilies[] = {"belvo1", "drune4a", nullptr, "parvo9s", "parvo9m"};
constexpr int kFirst = Qor_ProductionKey_Belvo1;
constexpr int kCount = sizeof kFamilies / sizeof *kFamilies;

Qor_SecretValue& point(int key) {
    static Qor_SecretValue* values[kCount] = {};
    static Qor_Mutex mutex{Qor_Mutex::Plain};
    Qor_MutexLocker locker(&mutex);
    if (!values[key - kFirst])
        values[key - kFirst] = new Qor_SecretValue(
            Qor_OrbProductionEccCipher::getPointSecretName(static_cast<Qor_ProductionKey>(key)),
            Qor_OrbProductionEccCipher::KeySize);
    return *values[key - kFirst];
}

template <size_t N>
struct SecretBytes {
    uint8_t b[N] = {};
    ~SecretBytes() {
        volatile uint8_t* p = b;
        for (size_t i = 0; i < N; ++i) p[i] = 0;
    }
};
}  // namespace

Qor_OrbProductionEccCipher::Qor_OrbProductionEccCipher(Qor_ProductionKey key)
    : Qor_OrbProductionCryptography(key) {
    pLoadPoint();
}

Qor_OrbProductionEccCipher::~Qor_OrbProductionEccCipher() {
    std::memset(static_cast<void*>(&_generator), 0, sizeof _generator);
}

bool Qor_OrbProductionEccCipher::hasKey(Qor_ProductionKey key) {
    return key >= kFirst && key < kFirst + kCount && kFamilies[key - kFirst];
}

std::string Qor_OrbProductionEccCipher::getPointSecretName(Qor_ProductionKey key) {
    return hasKey(key) ? std::string("production.n_") + kFamilies[key - kFirst] : std::string();
}

bool Qor_OrbProductionEccCipher::pLoadPoint() {
    if (!hasKey(getProductionKey())) return false;
    const uint8_t* value = point(getProductionKey()).get();
    if (!value) return false;
    std::memcpy(_deviceKey, value, KeySize);
    return true;
}

bool Qor_OrbProductionEccCipher::generateKey() {
    bool zero = true;
    for (uint8_t b : _deviceKey) zero = zero && b == 0;
    if (zero && hasKey(getProductionKey()) && !pLoadPoint()) return false;
    if (!pCheckKey(_deviceKey, KeySize)) return false;
    uint8_t publicKey[KeySize];
    SecretBytes<32> privateKey, secret, seed;
    if (!ecc_make_key(publicKey, privateKey.b)) {
        QOR_SET_ERROR(Qor_Error_TryAgain, "");
        return false;
    }
    // A device point off the curve gives no secret: nothing may be sent under it.
    if (!ecdh_shared_secret(_deviceKey, privateKey.b, secret.b)) {
        QOR_SET_ERROR(Qor_Error_InvalidArgument, "The production key of key id " +
                                                     std::to_string(int(getProductionKey())) +
                                                     " is not a point of the curve");
        return false;
    }
    for (size_t i = 0; i < 32; ++i) seed.b[i] = secret.b[31 - i];
    _generator.init(1, seed.b);
    std::memcpy(_publicKey, publicKey, KeySize);
    return true;
}
