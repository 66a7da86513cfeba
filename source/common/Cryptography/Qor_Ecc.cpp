#include "Qor_Ecc.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>

#include "Qor_EccField.h"
#include "Qor_EccMontgomery.h"
#include "Runtime/Qor_Object.h"

using namespace Qor_EccField;

namespace {

constexpr int MaxDraws = 16;

std::atomic<const char*> primaryDevice{"/dev/urandom"};
std::atomic<const char*> fallbackDevice{"/dev/random"};

// 32 random bytes as a native integer; the device is opened and closed per draw.
bool drawRandom(uint64_t* value) {
    int fd = open(primaryDevice.load(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) fd = open(fallbackDevice.load(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    uint8_t bytes[32];
    size_t got = 0;
    while (got < sizeof bytes) {
        ssize_t n = read(fd, bytes + got, sizeof bytes - got);
        if (n <= 0) {
            close(fd);
            return false;
        }
        got += size_t(n);
    }
    close(fd);
    std::memcpy(value, bytes, sizeof bytes);
    return true;
}

// A draw made into a non-zero scalar below n; false only when the device fails.
bool drawScalar(uint64_t* value, bool* usable) {
    if (!drawRandom(value)) return false;
    *usable = !isZero(value);
    if (compare(value, curveN) >= 0) subtract(value, value, curveN);
    return true;
}

namespace M = Qor_EccMontgomery;

// The point arithmetic below works in Montgomery form (Qor_EccMontgomery): points come in
// and go out as plain affine numbers, converted at the edges.
void toForm(EccPoint& formed, const EccPoint& point) {
    M::toForm(formed.x, point.x);
    M::toForm(formed.y, point.y);
}

// 1 / value, both in the form; the inverse of 0 is 0.
void invertForm(uint64_t* result, const uint64_t* value) {
    Int plain;
    M::fromForm(plain, value);
    modInv(plain, plain, curveP);
    M::toForm(result, plain);
}

// Jacobian coordinates: (X, Y, Z) stands for (X / Z^2, Y / Z^3); Z = 0 is infinity.
void doubleJacobian(uint64_t* X, uint64_t* Y, uint64_t* Z) {
    if (isZero(Z) || isZero(Y)) {
        clear(Z);
        return;
    }
    Int delta, gamma, beta, alpha, t;
    M::sqr(delta, Z);
    M::sqr(gamma, Y);
    M::mul(beta, X, gamma);
    M::sub(t, X, delta);
    M::add(alpha, X, delta);
    M::mul(alpha, alpha, t);
    M::add(t, alpha, alpha);
    M::add(alpha, alpha, t);  // 3 (X - delta)(X + delta), since a = -3
    M::mul(Z, Y, Z);
    M::add(Z, Z, Z);
    M::add(beta, beta, beta);
    M::add(beta, beta, beta);  // 4 beta
    M::sqr(X, alpha);
    M::sub(X, X, beta);
    M::sub(X, X, beta);
    M::sub(t, beta, X);
    M::mul(t, alpha, t);
    M::sqr(gamma, gamma);
    M::add(gamma, gamma, gamma);
    M::add(gamma, gamma, gamma);
    M::add(gamma, gamma, gamma);  // 8 gamma^2
    M::sub(Y, t, gamma);
}

// (X1, Y1, Z1) += affine (x2, y2), handling infinity and doubling.
void addAffine(uint64_t* X1, uint64_t* Y1, uint64_t* Z1, const uint64_t* x2, const uint64_t* y2) {
    if (isZero(Z1)) {
        set(X1, x2);
        set(Y1, y2);
        set(Z1, M::One);
        return;
    }
    Int z2, u2, s2, h, r, h2, h3;
    M::sqr(z2, Z1);
    M::mul(u2, x2, z2);
    M::mul(s2, y2, z2);
    M::mul(s2, s2, Z1);
    M::sub(h, u2, X1);
    M::sub(r, s2, Y1);
    if (isZero(h)) {
        if (isZero(r))
            doubleJacobian(X1, Y1, Z1);
        else
            clear(Z1);
        return;
    }
    M::sqr(h2, h);
    M::mul(h3, h2, h);
    M::mul(u2, X1, h2);  // U1 H^2
    M::sqr(X1, r);
    M::sub(X1, X1, h3);
    M::sub(X1, X1, u2);
    M::sub(X1, X1, u2);
    M::sub(u2, u2, X1);
    M::mul(u2, r, u2);
    M::mul(h3, Y1, h3);
    M::sub(Y1, u2, h3);
    M::mul(Z1, Z1, h);
}

// (X, Y) scaled to the common Z: X Z^2, Y Z^3.
void applyZ(uint64_t* X, uint64_t* Y, const uint64_t* Z) {
    Int t;
    M::sqr(t, Z);
    M::mul(X, X, t);
    M::mul(t, t, Z);
    M::mul(Y, Y, t);
}

// Jacobian in the form to plain affine with one inversion; infinity becomes (0, 0).
void toAffine(EccPoint* result, uint64_t* X, uint64_t* Y, const uint64_t* Z) {
    if (isZero(Z)) {
        clear(result->x);
        clear(result->y);
        return;
    }
    Int zInv;
    invertForm(zInv, Z);
    applyZ(X, Y, zInv);
    M::fromForm(result->x, X);
    M::fromForm(result->y, Y);
}

// Co-Z addition: Q becomes P + Q, P the same point over the new common Z.
void coZAdd(uint64_t* X1, uint64_t* Y1, uint64_t* X2, uint64_t* Y2) {
    Int t;
    M::sub(t, X2, X1);
    M::sqr(t, t);
    M::mul(X1, X1, t);  // B
    M::mul(X2, X2, t);  // C
    M::sub(Y2, Y2, Y1);
    M::sqr(t, Y2);
    M::sub(t, t, X1);
    M::sub(t, t, X2);  // X3
    M::sub(X2, X2, X1);
    M::mul(Y1, Y1, X2);  // E = Y1 (C - B)
    M::sub(X2, X1, t);
    M::mul(Y2, Y2, X2);
    M::sub(Y2, Y2, Y1);
    set(X2, t);
}

// Conjugate co-Z addition: Q becomes P + Q and P becomes P - Q.
void coZAddConjugate(uint64_t* X1, uint64_t* Y1, uint64_t* X2, uint64_t* Y2) {
    Int t, sum, difference, x3, conjugateX;
    M::sub(t, X2, X1);
    M::sqr(t, t);
    M::mul(X1, X1, t);  // B
    M::mul(X2, X2, t);  // C
    M::add(sum, Y2, Y1);
    M::sub(difference, Y2, Y1);
    M::sub(t, X2, X1);
    M::mul(Y1, Y1, t);  // E
    M::sqr(x3, difference);
    M::sub(x3, x3, X1);
    M::sub(x3, x3, X2);
    M::sqr(conjugateX, sum);
    M::sub(conjugateX, conjugateX, X1);
    M::sub(conjugateX, conjugateX, X2);
    M::sub(t, X1, x3);
    M::mul(difference, difference, t);
    M::sub(Y2, difference, Y1);  // P + Q
    M::sub(t, conjugateX, X1);
    M::mul(sum, sum, t);
    M::sub(Y1, sum, Y1);  // P - Q
    set(X2, x3);
    set(X1, conjugateX);
}

// Double-and-add for what the ladder cannot take: scalars below 2 and x = 0.
void multiplySimple(EccPoint* result, const EccPoint* point, const uint64_t* scalar) {
    Int X = {}, Y = {}, Z = {};
    bool infinity = isZero(point->x) && isZero(point->y);
    EccPoint formed;
    toForm(formed, *point);
    for (int bit = int(numBits(scalar)) - 1; bit >= 0 && !infinity; --bit) {
        doubleJacobian(X, Y, Z);
        if (testBit(scalar, unsigned(bit))) addAffine(X, Y, Z, formed.x, formed.y);
    }
    toAffine(result, X, Y, Z);
}

bool isInfinity(const EccPoint& point) { return isZero(point.x) && isZero(point.y); }

void multiplyBase(EccPoint* result, const uint64_t* scalar) {
    EccPoint base;
    set(base.x, baseX);
    set(base.y, baseY);
    EccPoint_mult(result, &base, scalar, nullptr);
}

// x^3 - 3x + b, in the form.
void curveRight(uint64_t* rhs, const uint64_t* x) {
    Int t, b;
    M::sqr(rhs, x);
    M::mul(rhs, rhs, x);
    M::add(t, x, x);
    M::add(t, t, x);
    M::sub(rhs, rhs, t);
    M::toForm(b, curveB);
    M::add(rhs, rhs, b);
}

bool onCurve(const EccPoint& point) {
    EccPoint formed;
    toForm(formed, point);
    Int lhs, rhs;
    M::sqr(lhs, formed.y);
    curveRight(rhs, formed.x);
    return compare(lhs, rhs) == 0;
}

// The key's point when the key is a compressed point of the curve.
bool decompressValid(EccPoint* point, const uint8_t publicKey[33]) {
    if (publicKey[0] != 2 && publicKey[0] != 3) return false;
    Int x;
    fromBytes(x, publicKey + 1);
    if (compare(x, curveP) >= 0) return false;
    ecc_point_decompress(point, publicKey);
    return onCurve(*point);
}

std::string hexNumber(uint64_t value) {
    char text[24];
    std::snprintf(text, sizeof text, "0x%llx, ", static_cast<unsigned long long>(value));
    return text;
}

std::string hexDigits(const uint64_t* value) {
    std::string text;
    for (int i = 0; i < Digits; ++i) text += hexNumber(value[i]);
    return text;
}

}  // namespace

void ecc_set_random_devices(const char* primary, const char* fallback) {
    primaryDevice = primary ? primary : "/dev/urandom";
    fallbackDevice = fallback ? fallback : "/dev/random";
}

void EccPoint_mult(EccPoint* result, const EccPoint* point, const uint64_t scalar[4],
                   const uint64_t* initialZ) {
    if (numBits(scalar) < 2 || isZero(point->x)) {
        multiplySimple(result, point, scalar);
        return;
    }
    EccPoint p;
    toForm(p, *point);
    Int Rx[2], Ry[2], z;
    set(z, M::One);
    if (initialZ) {
        // Any non-zero value randomises the start; it is used as it is, already in the form.
        set(z, initialZ);
        if (compare(z, curveP) >= 0) subtract(z, z, curveP);
        if (isZero(z)) set(z, M::One);
    }
    // R0 = P and R1 = 2P over one Z.
    set(Rx[1], p.x);
    set(Ry[1], p.y);
    applyZ(Rx[1], Ry[1], z);
    doubleJacobian(Rx[1], Ry[1], z);
    set(Rx[0], p.x);
    set(Ry[0], p.y);
    applyZ(Rx[0], Ry[0], z);

    for (int i = int(numBits(scalar)) - 2; i > 0; --i) {
        int b = testBit(scalar, unsigned(i));
        coZAddConjugate(Rx[b], Ry[b], Rx[1 - b], Ry[1 - b]);
        coZAdd(Rx[1 - b], Ry[1 - b], Rx[b], Ry[b]);
    }
    int b = testBit(scalar, 0);
    coZAddConjugate(Rx[b], Ry[b], Rx[1 - b], Ry[1 - b]);
    // 1/Z from the known affine input: X_b y_P / (x_P Y_b (X_1 - X_0)).
    M::sub(z, Rx[1], Rx[0]);
    M::mul(z, z, Ry[b]);
    M::mul(z, z, p.x);
    invertForm(z, z);
    M::mul(z, z, p.y);
    M::mul(z, z, Rx[b]);
    coZAdd(Rx[1 - b], Ry[1 - b], Rx[b], Ry[b]);
    applyZ(Rx[0], Ry[0], z);
    M::fromForm(result->x, Rx[0]);
    M::fromForm(result->y, Ry[0]);
    // The ladder degenerates when an intermediate sum is the point at infinity, as for
    // n - 1 (whose last step adds R and -R): those scalars take the plain method.
    if (isInfinity(*result)) multiplySimple(result, point, scalar);
}

void ecc_point_compress(uint8_t compressed[33], const EccPoint* point) {
    compressed[0] = uint8_t(2 + (point->y[0] & 1));
    toBytes(compressed + 1, point->x);
}

void ecc_point_decompress(EccPoint* point, const uint8_t compressed[33]) {
    fromBytes(point->x, compressed + 1);
    Int x, rhs, y;
    M::toForm(x, point->x);
    curveRight(rhs, x);
    // p = 3 mod 4: the square root is rhs^((p + 1) / 4).
    Int exponent = {1, 0, 0, 0};
    add(exponent, curveP, exponent);
    for (int i = 0; i < Digits; ++i)
        exponent[i] = (exponent[i] >> 2) | (i + 1 < Digits ? exponent[i + 1] << 62 : 0);
    M::power(y, rhs, exponent);
    M::fromForm(point->y, y);
    if ((point->y[0] & 1) != (compressed[0] & 1u)) subtract(point->y, curveP, point->y);
}

int ecc_valid_public_key(const uint8_t publicKey[33]) {
    EccPoint point;
    return decompressValid(&point, publicKey) ? 1 : 0;
}

int ecc_valid_point(const EccPoint* point) {
    if (compare(point->x, curveP) >= 0 || compare(point->y, curveP) >= 0) return 0;
    if (isInfinity(*point)) return 0;
    return onCurve(*point) ? 1 : 0;
}

int ecc_make_key(EccPoint* publicKey, uint64_t privateKey[4]) {
    for (int draw = 0; draw < MaxDraws; ++draw) {
        bool usable = false;
        if (!drawScalar(privateKey, &usable)) return 0;
        if (!usable) continue;
        multiplyBase(publicKey, privateKey);
        if (!isInfinity(*publicKey)) return 1;
    }
    return 0;
}

int ecc_make_key(uint8_t publicKey[33], uint8_t privateKey[32]) {
    EccPoint point;
    Int scalar;
    if (!ecc_make_key(&point, scalar)) return 0;
    toBytes(privateKey, scalar);
    ecc_point_compress(publicKey, &point);
    return 1;
}

int ecdh_shared_secret(const uint8_t publicKey[33], const uint8_t privateKey[32],
                       uint8_t secret[32]) {
    Int z;
    if (!drawRandom(z)) return 0;
    EccPoint peer, product;
    if (!decompressValid(&peer, publicKey)) return 0;
    Int scalar;
    fromBytes(scalar, privateKey);
    EccPoint_mult(&product, &peer, scalar, z);
    toBytes(secret, product.x);
    return isInfinity(product) ? 0 : 1;
}

int ecdsa_sign(const uint8_t privateKey[32], const uint8_t hash[32], uint8_t signature[64]) {
    Int k, d, e, r, s;
    for (int draw = 0; draw < MaxDraws; ++draw) {
        bool usable = false;
        if (!drawScalar(k, &usable)) return 0;
        if (!usable) continue;
        EccPoint R;
        multiplyBase(&R, k);
        set(r, R.x);
        if (compare(r, curveN) >= 0) subtract(r, r, curveN);
        if (isZero(r)) continue;
        fromBytes(d, privateKey);
        fromBytes(e, hash);
        if (compare(e, curveN) >= 0) subtract(e, e, curveN);
        modMult(s, r, d, curveN);
        modAdd(s, e, s, curveN);
        modInv(k, k, curveN);
        modMult(s, s, k, curveN);
        toBytes(signature, r);
        toBytes(signature + 32, s);
        return 1;
    }
    return 0;
}

int ecdsa_verify(const uint8_t publicKey[33], const uint8_t hash[32], const uint8_t signature[64]) {
    EccPoint q;
    if (!decompressValid(&q, publicKey)) return 0;
    return ecdsa_verify(&q, hash, signature);
}

std::string genetareEccKey() {
    EccPoint publicKey;
    Int privateKey;
    if (!ecc_make_key(&publicKey, privateKey)) {
        Qor_Object::setErrorD(Qor_Error_TryAgain, "", false, "source/common/Library/ecc/ecc",
                              __LINE__);
        return "false";
    }
    uint8_t compressed[33], privateBytes[32];
    ecc_point_compress(compressed, &publicKey);
    toBytes(privateBytes, privateKey);
    std::string text = "Public Key:\n";
    text += "x = " + hexDigits(publicKey.x) + "\n";
    text += "y = " + hexDigits(publicKey.y) + "\n";
    text += "Compressed = ";
    for (uint8_t byte : compressed) text += hexNumber(byte);
    text += "\nPrivate Key:\n";
    text += "64bits = " + hexDigits(privateKey) + "\n";
    text += "32bitsLE = ";
    for (uint64_t digit : privateKey)
        text += hexNumber(digit & 0xFFFFFFFFu) + hexNumber(digit >> 32);
    text += "\nnative = ";
    for (uint8_t byte : privateBytes) text += hexNumber(byte);
    text += "\n";
    return text;
}
