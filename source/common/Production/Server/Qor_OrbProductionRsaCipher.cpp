#include "Production/Server/Qor_OrbProductionRsaCipher.h"

#include <cstring>

#include "Cryptography/Qor_SecretValue.h"
#include "Runtime/Qor_MutexLocker.h"
#include "Runtime/Qor_Object.h"
#include "Runtime/Qor_RandomGenerator.h"

namespace {
const char* const kFamilies[] = {"parvo8",  "parvo9",  "parvo9b", "drune1b", "drune2a",
                                 "drune2b", "drune2c", "drune3a", "parvo7b"};
constexpr int kFamilyCount = sizeof kFamilies / sizeof *kFamilies;
constexpr size_t kBytes = Qor_OrbProductionRsaCipher::Digits * 4;

Qor_SecretValue& exponent() {
    static Qor_SecretValue value("production.e", kBytes, Qor_SecretValue::LittleEndianNumber);
    return value;
}

Qor_SecretValue& modulus(int key) {
    static Qor_SecretValue* values[kFamilyCount] = {};
    static Qor_Mutex mutex{Qor_Mutex::Plain};
    Qor_MutexLocker locker(&mutex);
    if (!values[key])
        values[key] = new Qor_SecretValue(
            Qor_OrbProductionRsaCipher::getModulusSecretName(static_cast<Qor_ProductionKey>(key)),
            kBytes, Qor_SecretValue::LittleEndianNumber);
    return *values[key];
}

// Digits wiped on every way out.
struct SecretDigits {
    DIGIT_T d[Qor_OrbProductionRsaCipher::Digits] = {};
    ~SecretDigits() {
        volatile DIGIT_T* p = d;
        for (unsigned i = 0; i < Qor_OrbProductionRsaCipher::Digits; ++i) p[i] = 0;
    }
};
}  // namespace

Qor_OrbProductionRsaCipher::Qor_OrbProductionRsaCipher(Qor_ProductionKey key)
    : Qor_OrbProductionCryptography(key) {
    pLoadModulus();
}

Qor_OrbProductionRsaCipher::~Qor_OrbProductionRsaCipher() {
    std::memset(static_cast<void*>(&_generator), 0, sizeof _generator);
}

bool Qor_OrbProductionRsaCipher::hasKey(Qor_ProductionKey key) {
    return key >= 0 && key < kFamilyCount;
}

std::string Qor_OrbProductionRsaCipher::getModulusSecretName(Qor_ProductionKey key) {
    return hasKey(key) ? std::string("production.n_") + kFamilies[key] : std::string();
}

bool Qor_OrbProductionRsaCipher::pLoadModulus() {
    if (!hasKey(getProductionKey())) return false;
    const uint8_t* value = modulus(getProductionKey()).get();
    if (!value) return false;
    std::memcpy(_modulus, value, kBytes);
    return true;
}

const uint8_t* Qor_OrbProductionRsaCipher::getPublicKey() const {
    return reinterpret_cast<const uint8_t*>(_publicKey);
}

bool Qor_OrbProductionRsaCipher::generateKey() {
    // A modulus that was not provisioned at construction may be by now; its loader
    // tells what is missing.
    if (mpIsZero(_modulus, Digits) && hasKey(getProductionKey()) && !pLoadModulus()) return false;
    if (!pCheckKey(reinterpret_cast<const uint8_t*>(_modulus), kBytes)) return false;
    const DIGIT_T* e = reinterpret_cast<const DIGIT_T*>(exponent().get());
    if (!e) return false;
    SecretDigits secret;
    if (!Qor_RandomGenerator::FillBuffer(secret.d, kBytes - 1)) return false;
    // The top digit cleared keeps the secret below any 1024-bit modulus.
    secret.d[Digits - 1] = 0;
    DIGIT_T block[Digits];
    if (mpModExp(block, secret.d, e, _modulus, Digits) < 0) return false;
    _generator.init(1, secret.d);
    std::memcpy(_publicKey, block, kBytes);
    return true;
}
