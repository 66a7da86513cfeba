// Cipher and hash throughput, each compared in the same run with OpenSSL's
// libcrypto (linked into this program only). The "vs_openssl" counter is our
// time over OpenSSL's for the same work. Goals: AES-CBC within 1.3 (our contexts
// take the CPU's AES instructions through nettle where it has them) and the DMX
// frame's 544 enciphered bytes under 0.5 us; P-256 key agreement within 1.5.
// OPENSSL_ia32cap=0 compares against OpenSSL without its hardware instructions
// (NETTLE_FAT_OVERRIDE=none does the same for nettle); the label tells which form ran.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "Cryptography/Qor_Aes128.h"
#include "Cryptography/Qor_Aes256.h"
#include "Cryptography/Qor_Ecc.h"
#include "Cryptography/Qor_Sha256.h"
#include "Library/Qor_BigDigits.h"

#ifdef QOR_BENCH_OPENSSL
#include <openssl/core_names.h>
#include <openssl/ec.h>
#include <openssl/evp.h>
#include <openssl/obj_mac.h>
#endif

namespace {

using Clock = std::chrono::steady_clock;

// A fixed pattern, the same in every run: 7, 138, then 269 cut to 13. Keys, IVs and data all come
// from it, so timings of different runs are for equal input.
std::vector<uint8_t> buffer(size_t size) {
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i) bytes[i] = uint8_t(i * 131 + 7);
    return bytes;
}

std::string openSslForm() {
    const char* caps = std::getenv("OPENSSL_ia32cap");
    return caps ? std::string("OPENSSL_ia32cap=") + caps : "OpenSSL with hardware instructions";
}

// Runs ours and theirs alternately; the benchmark's own time is the sum, the
// counters split it.
template <typename Ours, typename Theirs>
void compare(benchmark::State& state, int64_t bytes, Ours ours, Theirs theirs) {
    // Alternating the two within each iteration lets a change of clock speed or load fall on both
    // sides, which keeps the ratio steadier than two separate benchmarks would.
    Clock::duration oursTime{}, theirsTime{};
    for (auto _ : state) {
        auto t0 = Clock::now();
        ours();
        // One reading ends our time and starts theirs, so no gap between the two goes uncounted.
        auto t1 = Clock::now();
        theirs();
        auto t2 = Clock::now();
        oursTime += t1 - t0;
        theirsTime += t2 - t1;
    }
    const double n = double(state.iterations());
    const double oursNs = std::chrono::duration<double, std::nano>(oursTime).count() / n;
    const double theirsNs = std::chrono::duration<double, std::nano>(theirsTime).count() / n;
    state.counters["qor_ns"] = oursNs;
    state.counters["openssl_ns"] = theirsNs;
    state.counters["vs_openssl"] = theirsNs > 0 ? oursNs / theirsNs : 0;
    // Bytes per nanosecond times 1000 is megabytes per second: 544 bytes in 500 ns give 1088.
    // Callers without a meaningful byte count pass 0 and get no such counter.
    if (bytes) state.counters["qor_MBps"] = double(bytes) / oursNs * 1e3;
    state.SetLabel(openSslForm());
}

#ifdef QOR_BENCH_OPENSSL
// One CBC pass from a fixed IV, as the links encrypt a frame.
struct OpenSslCbc {
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    std::vector<uint8_t> out;
    // The key schedule is made once here, as our contexts do in their init calls, so neither
    // side's timed work includes it. EVP_EncryptUpdate may write up to a block more than its
    // input, which the spare 32 bytes cover.
    OpenSslCbc(const EVP_CIPHER* cipher, const uint8_t* key, size_t size) : out(size + 32) {
        EVP_EncryptInit_ex(ctx, cipher, nullptr, key, nullptr);
        // Without padding the input must be whole 16-byte blocks; the sizes used here, 544, 576
        // and 1 << 20, all are.
        EVP_CIPHER_CTX_set_padding(ctx, 0);
    }
    ~OpenSslCbc() { EVP_CIPHER_CTX_free(ctx); }
    void run(const uint8_t* iv, const uint8_t* data, size_t size) {
        int length = 0;
        // Null cipher and key keep those already set and only restart the chain from the IV. No
        // final call is needed, since whole blocks leave nothing held back.
        EVP_EncryptInit_ex(ctx, nullptr, nullptr, nullptr, iv);
        EVP_EncryptUpdate(ctx, out.data(), &length, data, int(size));
        benchmark::DoNotOptimize(out.data());
    }
};
#endif

void Aes128Cbc(benchmark::State& state) {
    const size_t size = size_t(state.range(0));
    auto data = buffer(size), key = buffer(16), iv = buffer(16);
    aes128_key_context ctx;
    aes128_init(&ctx, key.data());
    auto ours = [&] {
        // The context carries the chaining value from one call to the next, so it is set back
        // before each pass to match run(), which also starts from the IV.
        aes128_set_iv(&ctx, iv.data());
        // There is no output argument: the buffer is enciphered in place and the next pass works
        // on the result. AES does the same work whatever the bytes, so this does not disturb the
        // comparison.
        aes128_encrypt_cbc(&ctx, data.data(), uint32_t(size));
        benchmark::DoNotOptimize(data.data());
    };
#ifdef QOR_BENCH_OPENSSL
    OpenSslCbc theirs(EVP_aes_128_cbc(), key.data(), size);
    compare(state, int64_t(size), ours, [&] { theirs.run(iv.data(), data.data(), size); });
#else
    compare(state, int64_t(size), ours, [] {});
#endif
}
BENCHMARK(Aes128Cbc)->Arg(576)->Arg(1 << 20);

void Aes256Cbc(benchmark::State& state) {
    const size_t size = size_t(state.range(0));
    auto data = buffer(size), key = buffer(32), iv = buffer(16);
    aes256_key_context ctx;
    aes256_init(&ctx, key.data());
    auto ours = [&] {
        // Unlike the 128-bit call, this one takes the IV as an argument, so no separate reset
        // comes before it.
        aes256_encrypt_cbc(&ctx, data.data(), size, iv.data());
        benchmark::DoNotOptimize(data.data());
    };
#ifdef QOR_BENCH_OPENSSL
    OpenSslCbc theirs(EVP_aes_256_cbc(), key.data(), size);
    compare(state, int64_t(size), ours, [&] { theirs.run(iv.data(), data.data(), size); });
#else
    compare(state, int64_t(size), ours, [] {});
#endif
}
BENCHMARK(Aes256Cbc)->Arg(576)->Arg(1 << 20);

// The encrypted DMX datagram: 544 bytes (34 blocks) of a 576-byte frame.
void DmxFrameAes128(benchmark::State& state) {
    // The first 32 bytes stay out of the cipher: 32 + 544 = 576, so the enciphered part ends
    // exactly at the end of the frame.
    auto frame = buffer(576), key = buffer(16), iv = buffer(16);
    aes128_key_context ctx;
    aes128_init(&ctx, key.data());
    auto ours = [&] {
        aes128_set_iv(&ctx, iv.data());
        aes128_encrypt_cbc(&ctx, frame.data() + 32, 544);
        benchmark::DoNotOptimize(frame.data());
    };
#ifdef QOR_BENCH_OPENSSL
    OpenSslCbc theirs(EVP_aes_128_cbc(), key.data(), 544);
    compare(state, 544, ours, [&] { theirs.run(iv.data(), frame.data() + 32, 544); });
#else
    compare(state, 544, ours, [] {});
#endif
}
BENCHMARK(DmxFrameAes128);

void Sha256(benchmark::State& state) {
    const size_t size = size_t(state.range(0));
    auto data = buffer(size);
    uint8_t digest[32];
    auto ours = [&] {
        sha256(data.data(), uint32_t(size), digest);
        benchmark::DoNotOptimize(digest);
    };
#ifdef QOR_BENCH_OPENSSL
    // One context serves all passes; EVP_DigestInit_ex starts it afresh each time, which keeps
    // allocation out of their time.
    EVP_MD_CTX* md = EVP_MD_CTX_new();
    auto theirs = [&] {
        unsigned length = 0;
        EVP_DigestInit_ex(md, EVP_sha256(), nullptr);
        EVP_DigestUpdate(md, data.data(), size);
        EVP_DigestFinal_ex(md, digest, &length);
        benchmark::DoNotOptimize(digest);
    };
    compare(state, int64_t(size), ours, theirs);
    EVP_MD_CTX_free(md);
#else
    compare(state, int64_t(size), ours, [] {});
#endif
}
// The short case costs two compressions: 82 bytes plus at least 9 of padding and length exceed one
// 64-byte block. At 1 << 20 bytes the padding hardly counts and the figure is the bulk rate.
BENCHMARK(Sha256)->Arg(82)->Arg(1 << 20);

void P256ScalarMultiplication(benchmark::State& state) {
    EccPoint publicKey, product;
    uint64_t privateKey[4];
    // The public key serves as the point to multiply, so our side also works on a point other than
    // the generator.
    if (!ecc_make_key(&publicKey, privateKey)) {
        state.SkipWithError("no random device");
        return;
    }
    auto ours = [&] {
        EccPoint_mult(&product, &publicKey, privateKey, nullptr);
        benchmark::DoNotOptimize(product);
    };
#ifdef QOR_BENCH_OPENSSL
    EC_GROUP* group = EC_GROUP_new_by_curve_name(NID_X9_62_prime256v1);
    EC_POINT* point = EC_POINT_new(group);
    EC_POINT* result = EC_POINT_new(group);
    BIGNUM* scalar = BN_new();
    BN_CTX* bn = BN_CTX_new();
    BN_rand_range(scalar, EC_GROUP_get0_order(group));
    // The scalar in the third argument multiplies the generator. The timed call passes null there
    // and gives point and scalar instead, so it measures multiplication of an arbitrary point, not
    // the generator's faster path.
    EC_POINT_mul(group, point, scalar, nullptr, nullptr, bn);  // a point that is not G
    auto theirs = [&] {
        EC_POINT_mul(group, result, nullptr, point, scalar, bn);
        benchmark::DoNotOptimize(result);
    };
    compare(state, 0, ours, theirs);
    BN_CTX_free(bn);
    BN_free(scalar);
    EC_POINT_free(result);
    EC_POINT_free(point);
    EC_GROUP_free(group);
#else
    compare(state, 0, ours, [] {});
#endif
}
BENCHMARK(P256ScalarMultiplication);

void P256Ecdh(benchmark::State& state) {
    // 33 bytes hold a compressed P-256 point, a prefix byte and the 32-byte X; private keys and
    // the secret are 32 bytes.
    uint8_t ourPublic[33], ourPrivate[32], peerPublic[33], peerPrivate[32], secret[32];
    if (!ecc_make_key(ourPublic, ourPrivate) || !ecc_make_key(peerPublic, peerPrivate)) {
        state.SkipWithError("no random device");
        return;
    }
    auto ours = [&] {
        ecdh_shared_secret(peerPublic, ourPrivate, secret);
        benchmark::DoNotOptimize(secret);
    };
#ifdef QOR_BENCH_OPENSSL
    // These pairs are unrelated to ours: the two sides are compared in time, not in the secret
    // they produce.
    EVP_PKEY* mine = EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256");
    EVP_PKEY* peer = EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256");
    auto theirs = [&] {
        EVP_PKEY_CTX* derive = EVP_PKEY_CTX_new(mine, nullptr);
        // Set anew on each pass, because EVP_PKEY_derive reads it as the room in secret and writes
        // back the length used. Making and freeing the derive context is part of their time.
        size_t length = sizeof secret;
        EVP_PKEY_derive_init(derive);
        EVP_PKEY_derive_set_peer(derive, peer);
        EVP_PKEY_derive(derive, secret, &length);
        EVP_PKEY_CTX_free(derive);
        benchmark::DoNotOptimize(secret);
    };
    compare(state, 0, ours, theirs);
    EVP_PKEY_free(peer);
    EVP_PKEY_free(mine);
#else
    compare(state, 0, ours, [] {});
#endif
}
BENCHMARK(P256Ecdh);

void BigDigitsModExp512(benchmark::State& state) {
    // 16 digits of 4 bytes make 512 bits. The pattern buffer holds 3 x 64 = 192 bytes, cut in turn
    // into base, exponent and modulus, so the exponent's bits, on which the time depends, are the
    // same in every run.
    const size_t n = 16;
    std::vector<DIGIT_T> x(n), e(n), m(n), y(n);
    auto bytes = buffer(3 * n * 4);
    mpConvFromOctets(x.data(), n, bytes.data(), n * 4);
    mpConvFromOctets(e.data(), n, bytes.data() + n * 4, n * 4);
    mpConvFromOctets(m.data(), n, bytes.data() + 2 * n * 4, n * 4);
    // An odd modulus with its top bit set is shaped like an RSA modulus and uses the full 512
    // bits, whatever the pattern gave.
    m[0] |= 1;
    m[n - 1] |= 0x80000000u;
    // Timed alone, without compare, so this benchmark reports no OpenSSL counters.
    for (auto _ : state) {
        mpModExp(y.data(), x.data(), e.data(), m.data(), n);
        benchmark::DoNotOptimize(y.data());
    }
}
BENCHMARK(BigDigitsModExp512);

}  // namespace
