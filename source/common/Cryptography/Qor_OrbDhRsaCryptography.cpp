/*
 * Agrees a Diffie-Hellman secret with the device and encrypts buffers with the ISAAC keystream it
 * seeds. pAgreeKey draws the secret exponent, sends the RSA-encrypted public value through the
 * transport's exchange, checks the answer and hands the shared value to the generator.
 * encryptBuffer relies on that seeding and refuses to work until a key is agreed and the device
 * reports that it encrypts. Both sides must consume the keystream in step, as it runs on from one
 * buffer to the next.
 */
#include "Cryptography/Qor_OrbDhRsaCryptography.h"

#include <cstring>
#include <string>

#include "Cryptography/Qor_OrbKeystream.h"
#include "Cryptography/Qor_SecretValue.h"
#include "Runtime/Qor_RandomGenerator.h"

namespace {
const char* const kPath = "source/common/Cryptography/Qor_OrbDhRsaCryptography";

template <unsigned N>
const DIGIT_T* constant(const char* suffix) {
    // The statics belong to one instantiation, so 512 and 1024 bits each have their own three
    // values, built on the first call.
    static Qor_SecretValue p("dh_rsa_" + std::to_string(N) + ".p", N / 8,
                             Qor_SecretValue::LittleEndianNumber);
    static Qor_SecretValue g("dh_rsa_" + std::to_string(N) + ".g", N / 8,
                             Qor_SecretValue::LittleEndianNumber);
    static Qor_SecretValue e("dh_rsa_" + std::to_string(N) + ".e", N / 8,
                             Qor_SecretValue::LittleEndianNumber);
    // Only the first letter of the suffix counts, and whatever is neither p nor g selects e.
    Qor_SecretValue& value = *suffix == 'p' ? p : *suffix == 'g' ? g : e;
    return reinterpret_cast<const DIGIT_T*>(value.get());
}

// Digits wiped on every way out.
template <unsigned Digits>
struct SecretNumber {
    DIGIT_T d[Digits] = {};
    ~SecretNumber() {
        // Volatile stores are kept by the compiler even though the object is about to die.
        volatile DIGIT_T* p = d;
        for (unsigned i = 0; i < Digits; ++i) p[i] = 0;
    }
};
}  // namespace

template <unsigned N>
Qor_OrbDhRsaCryptography<N>::Qor_OrbDhRsaCryptography() : Qor_OrbKeyAgreedCryptography(kPath) {}

template <unsigned N>
Qor_OrbDhRsaCryptography<N>::~Qor_OrbDhRsaCryptography() {
    std::memset(static_cast<void*>(&_generator), 0, sizeof _generator);
}

template <unsigned N>
const DIGIT_T* Qor_OrbDhRsaCryptography<N>::Const_P() {
    return constant<N>("p");
}
template <unsigned N>
const DIGIT_T* Qor_OrbDhRsaCryptography<N>::G() {
    return constant<N>("g");
}
template <unsigned N>
const DIGIT_T* Qor_OrbDhRsaCryptography<N>::E() {
    return constant<N>("e");
}

template <unsigned N>
bool Qor_OrbDhRsaCryptography<N>::initA1(DIGIT_T a1[Digits]) {
    return Qor_RandomGenerator::FillBuffer(a1, N / 8);
}

template <unsigned N>
bool Qor_OrbDhRsaCryptography<N>::initializeCryptoSystemWithC(const DIGIT_T c[Digits]) {
    // The flag 1 makes the generator read its seed: N/8 bytes, which is exactly the N/32 digits of
    // c (64 bytes in 16 digits for N = 512).
    _generator.init(1, c);
    return true;
}

template <unsigned N>
bool Qor_OrbDhRsaCryptography<N>::pAgreeKey() {
    // Each value is fetched only when the one before it was there, so the recorded error names the
    // first one missing.
    const DIGIT_T *p = Const_P(), *g = p ? G() : nullptr, *e = g ? E() : nullptr;
    const DIGIT_T* m = e ? getRsaN() : nullptr;
    if (!m) return false;  // a missing constant; its loader recorded which
    SecretNumber<Digits> a1, a2, c;
    DIGIT_T a3[Digits], b2[Digits];
    // Without random bytes a1 would be guessable: no agreement.
    if (!initA1(a1.d)) return false;
    // a2 = g^a1 mod p stays on the host and is wiped like a1; only a3 = a2^e mod m is sent.
    if (mpModExp(a2.d, g, a1.d, p, Digits) < 0 || mpModExp(a3, a2.d, e, m, Digits) < 0)
        return false;
    if (!sendA3AndReceiveB2(a3, b2)) return false;
    // 0, 1 and p-1 (or anything past p) make the shared value guessable whatever a1 is.
    DIGIT_T pMinusOne[Digits];
    // With p = 23 the limit is 22, so answers from 2 to 21 pass while 0, 1, 22 and above are
    // refused.
    mpShortSub(pMinusOne, p, 1, Digits);
    if (mpShortCmp(b2, 1, Digits) <= 0 || mpCompare(b2, pMinusOne, Digits) >= 0) {
        setError(Qor_Error_Qor_CommunicationError, "The device's value lies outside 2 to p-2");
        return false;
    }
    if (mpModExp(c.d, b2, a1.d, p, Digits) < 0) return false;
    return initializeCryptoSystemWithC(c.d);
}

template <unsigned N>
bool Qor_OrbDhRsaCryptography<N>::encryptBuffer(void* data, uint32_t length) {
    if (!checkKeyAgreed()) return false;
    bool ready = false;
    // When known is false the check has already failed for another reason, and TryAgain must not
    // replace that error.
    const bool known = checkCryptoState(ready);
    if (!ready) {
        // Reporting success here would send the bytes in the clear.
        if (known)
            setError(Qor_Error_TryAgain, "The device has not switched its encryption on yet");
        return false;
    }
    // Reached only after both checks, so a refused buffer takes no words and the keystream keeps
    // its place.
    Qor_OrbKeystream::xorWords(data, length, [this] { return cryptoRand(); });
    return true;
}

// The members are defined in this source only, so a further size needs its own line here and in
// the header.
template class Qor_OrbDhRsaCryptography<512>;
template class Qor_OrbDhRsaCryptography<1024>;
