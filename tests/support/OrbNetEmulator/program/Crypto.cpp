/*
 * Carries out the device side of the ciphers: HMAC, in-place AES-CBC decryption, hex secrets read
 * from a file and a P-256 key agreement. For the agreement, setFixedPrivate loads the long-term
 * scalar, makeFresh draws a new pair and yields the public key to send, and agree combines the
 * host's key with both private halves. OpenSSL's numbers are big-endian here and the wire is least
 * significant byte first, so reversed converts between the two. Failures come back as false or as
 * empty Bytes.
 */
#include "Crypto.h"

#include <openssl/bn.h>
#include <openssl/ec.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/obj_mac.h>
#include <openssl/rand.h>

#include <algorithm>
#include <fstream>

namespace emu {

bool randomBytes(uint8_t* out, size_t size) { return RAND_bytes(out, int(size)) == 1; }

// Gives 32 bytes, or an empty result on failure, so a caller must tell an empty result from a MAC.
Bytes hmacSha256(const Bytes& key, const uint8_t* data, size_t size) {
    Bytes mac(32);
    unsigned length = 0;
    if (!HMAC(EVP_sha256(), key.data(), int(key.size()), data, size, mac.data(), &length) ||
        length != 32)
        return Bytes();
    return mac;
}

// Expects whole 16-byte blocks; other sizes are refused before data is touched. The static context
// is shared by all calls without a lock, so calls must not overlap.
bool aesCbcDecrypt(const Bytes& key, const Bytes& iv, uint8_t* data, size_t size) {
    if ((key.size() != 16 && key.size() != 32) || iv.size() != 16 || size % 16) return false;
    // A device deciphers every DMX datagram with its one session key: the context is made and
    // keyed once, only its IV set again a datagram (a new context each cost more than the
    // deciphering, on the cores the host's senders share).
    struct Kept {
        EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
        Bytes key;
        ~Kept() { EVP_CIPHER_CTX_free(context); }
    };
    static Kept kept;
    if (!kept.context) return false;
    // Keys are compared by content, so a changed key is noticed without a reset call; its length
    // picks AES-256 or AES-128.
    if (kept.key != key) {
        const EVP_CIPHER* cipher = key.size() == 32 ? EVP_aes_256_cbc() : EVP_aes_128_cbc();
        // Forgets the old key before rekeying: if the init fails, a later call with the old key
        // must not take the half-set context for a ready one.
        kept.key.clear();
        if (EVP_DecryptInit_ex(kept.context, cipher, nullptr, key.data(), nullptr) != 1)
            return false;
        kept.key = key;
    }
    // In place: the library allows its input as its output (a failed pass leaves the bytes
    // unreadable, as a wrong key would).
    int out = 0, last = 0;
    // Passing only the IV keeps cipher and key but restarts the chain; otherwise the first block
    // would be chained to the previous call's data. With padding off, 48 bytes in give 48 from the
    // update and 0 from the final call, and the sum is checked.
    return EVP_DecryptInit_ex(kept.context, nullptr, nullptr, nullptr, iv.data()) == 1 &&
           EVP_CIPHER_CTX_set_padding(kept.context, 0) == 1 &&
           EVP_DecryptUpdate(kept.context, data, &out, data, int(size)) == 1 &&
           EVP_DecryptFinal_ex(kept.context, data + out, &last) == 1 && size_t(out + last) == size;
}

// Takes the first line whose name matches; a bad value there ends the search, so a later duplicate
// is not tried. out is empty whenever the result is false.
bool readSecret(const std::string& path, const std::string& name, Bytes& out, std::string& error) {
    out.clear();
    std::ifstream in(path);
    if (path.empty() || !in) {
        error = "no secrets file";
        return false;
    }
    std::string line;
    while (std::getline(in, line)) {
        const size_t begin = line.find_first_not_of(" \t");
        if (begin == std::string::npos || line[begin] == '#') continue;
        const size_t equal = line.find('=');
        if (equal == std::string::npos) continue;
        std::string key = line.substr(begin, equal - begin);
        // Cuts the blanks before the equals sign. With nothing before it the search gives npos,
        // and npos + 1 is 0, so the key simply stays empty.
        key.erase(key.find_last_not_of(" \t") + 1);
        if (key != name) continue;
        std::string value = line.substr(equal + 1);
        // getline leaves the carriage return of a CRLF file in the line, and it would otherwise
        // reach fromHex.
        value.erase(std::remove_if(value.begin(), value.end(),
                                   [](char c) { return c == '\r' || c == '\n'; }),
                    value.end());
        if (!fromHex(value, out) || out.empty()) {
            error = "secret " + name + " is not hexadecimal";
            out.clear();
            return false;
        }
        return true;
    }
    error = "secret " + name + " is missing";
    return false;
}

// Keeps the OpenSSL types out of the header. fresh is null until makeFresh runs, and agree refuses
// to work before that.
struct EccLink::State {
    EC_GROUP* group = EC_GROUP_new_by_curve_name(NID_X9_62_prime256v1);
    BIGNUM* fresh = nullptr;
    BN_CTX* context = BN_CTX_new();
};

namespace {
// Iteration starts from data + size, so the last byte comes first: 01 02 03 becomes 03 02 01.
Bytes reversed(const uint8_t* data, size_t size) {
    return Bytes(std::reverse_iterator(data + size), std::reverse_iterator(data));
}

// x or y of a point as 32 big-endian bytes.
bool coordinates(const EC_GROUP* group, const EC_POINT* point, BN_CTX* context, uint8_t x[32],
                 uint8_t y[32]) {
    BIGNUM* bx = BN_new();
    BIGNUM* by = BN_new();
    // BN_bn2binpad fills up with leading zeros to exactly 32 bytes; a coordinate with a zero top
    // byte would otherwise come out short and its bytes would sit one place off.
    const bool ok = bx && by &&
                    EC_POINT_get_affine_coordinates(group, point, bx, by, context) == 1 &&
                    BN_bn2binpad(bx, x, 32) == 32 && BN_bn2binpad(by, y, 32) == 32;
    BN_free(bx);
    BN_free(by);
    return ok;
}

// x(scalar * point), big-endian.
bool multiplyX(const EC_GROUP* group, const BIGNUM* scalar, const EC_POINT* point, BN_CTX* context,
               uint8_t x[32]) {
    // The null argument below leaves out the generator term. The point at infinity has no affine
    // coordinates, so such a product makes coordinates fail.
    EC_POINT* product = EC_POINT_new(group);
    uint8_t y[32];
    const bool ok = product && EC_POINT_mul(group, product, nullptr, point, scalar, context) == 1 &&
                    coordinates(group, product, context, x, y);
    EC_POINT_free(product);
    return ok;
}
}  // namespace

EccLink::EccLink() : _state(new State) {}

EccLink::~EccLink() {
    // Both scalars are private keys, hence the clearing free, which wipes the memory and accepts
    // null. The state's members go before the state itself.
    BN_clear_free(static_cast<BIGNUM*>(_fixed));
    BN_clear_free(_state->fresh);
    BN_CTX_free(_state->context);
    EC_GROUP_free(_state->group);
    delete _state;
}

// A valid scalar lies in 1 to n-1, where n is the group order. The old key is released only after
// the new one has passed, so a refused call keeps it.
bool EccLink::setFixedPrivate(const Bytes& scalar) {
    if (scalar.size() != 32 || !_state->group) return false;
    BIGNUM* value = BN_bin2bn(scalar.data(), 32, nullptr);
    const BIGNUM* order = EC_GROUP_get0_order(_state->group);
    if (!value || BN_is_zero(value) || BN_cmp(value, order) >= 0) {
        BN_clear_free(value);
        return false;
    }
    BN_clear_free(static_cast<BIGNUM*>(_fixed));
    _fixed = value;
    return true;
}

// Multiplies the generator by the fixed scalar. The 33 bytes are one prefix byte for the parity of
// y and 32 for x. The result is empty when no fixed key is set, and Emulator::run then leaves the
// key out of its ready line.
Bytes EccLink::fixedPublicCompressed() const {
    Bytes out(33);
    EC_POINT* point = EC_POINT_new(_state->group);
    const bool ok = _fixed && point &&
                    EC_POINT_mul(_state->group, point, static_cast<BIGNUM*>(_fixed), nullptr,
                                 nullptr, _state->context) == 1 &&
                    EC_POINT_point2oct(_state->group, point, POINT_CONVERSION_COMPRESSED,
                                       out.data(), out.size(), _state->context) == 33;
    EC_POINT_free(point);
    return ok ? out : Bytes();
}

// Each call discards the earlier pair, so an agree that follows works with the newest one.
// publicWire is written only on success: x in bytes 0 to 31, y in 32 to 63.
bool EccLink::makeFresh(Bytes& publicWire) {
    BN_clear_free(_state->fresh);
    _state->fresh = BN_new();
    EC_POINT* point = EC_POINT_new(_state->group);
    uint8_t x[32], y[32];
    const BIGNUM* order = EC_GROUP_get0_order(_state->group);
    bool ok = _state->fresh && point;
    // A scalar in [1, n-1].
    do {
        // BN_rand_range draws from 0 to n-1, so a zero is drawn again; a failed draw clears ok and
        // ends the loop.
        ok = ok && BN_rand_range(_state->fresh, order) == 1;
    } while (ok && BN_is_zero(_state->fresh));
    ok =
        ok &&
        EC_POINT_mul(_state->group, point, _state->fresh, nullptr, nullptr, _state->context) == 1 &&
        coordinates(_state->group, point, _state->context, x, y);
    EC_POINT_free(point);
    if (!ok) return false;
    publicWire = reversed(x, 32);
    const Bytes yWire = reversed(y, 32);
    publicWire.insert(publicWire.end(), yWire.begin(), yWire.end());
    return true;
}

// The host can reach the same two x values from its own private scalar h, since e(hG) = h(eG), and
// likewise for f. The fresh pair stays in place, so a second call before makeFresh uses it again.
bool EccLink::agree(const uint8_t hostWire[64], Bytes& secret) {
    if (!_fixed || !_state->fresh) return false;
    const Bytes xBig = reversed(hostWire, 32), yBig = reversed(hostWire + 32, 32);
    BIGNUM* x = BN_bin2bn(xBig.data(), 32, nullptr);
    BIGNUM* y = BN_bin2bn(yBig.data(), 32, nullptr);
    EC_POINT* host = EC_POINT_new(_state->group);
    uint8_t xe[32], xf[32];
    // set_affine_coordinates refuses points off the curve.
    const bool ok =
        x && y && host &&
        EC_POINT_set_affine_coordinates(_state->group, host, x, y, _state->context) == 1 &&
        multiplyX(_state->group, _state->fresh, host, _state->context, xe) &&
        multiplyX(_state->group, static_cast<BIGNUM*>(_fixed), host, _state->context, xf);
    BN_free(x);
    BN_free(y);
    EC_POINT_free(host);
    if (!ok) return false;
    uint8_t k[32];
    for (int i = 0; i < 32; ++i) k[i] = xe[i] ^ xf[i];
    // k is big-endian like its inputs: k[31], the least significant byte, becomes secret[0].
    secret = reversed(k, 32);
    return true;
}

}  // namespace emu
