#include <benchmark/benchmark.h>

#include <vector>

#include "Cryptography/Qor_Aes128.h"
#include "Cryptography/Qor_Aes256.h"
#include "Cryptography/Qor_Ecc.h"
#include "Cryptography/Qor_Sha256.h"
#include "Library/Qor_BigDigits.h"

namespace {

std::vector<uint8_t> buffer(size_t size) {
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i) bytes[i] = uint8_t(i * 131 + 7);
    return bytes;
}

void Aes128Counter(benchmark::State& state) {
    auto data = buffer(size_t(state.range(0)));
    auto key = buffer(16);
    aes128_key_context ctx;
    aes128_init_iv(&ctx, key.data(), key.data());
    for (auto _ : state) {
        aes128_xcrypt_cbc(&ctx, data.data(), uint32_t(data.size()));
        benchmark::DoNotOptimize(data.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(Aes128Counter)->Arg(576)->Arg(65536);

void Aes128Cbc(benchmark::State& state) {
    auto data = buffer(size_t(state.range(0)));
    auto key = buffer(16);
    aes128_key_context ctx;
    aes128_init_iv(&ctx, key.data(), key.data());
    for (auto _ : state) {
        aes128_encrypt_cbc(&ctx, data.data(), uint32_t(data.size()));
        benchmark::DoNotOptimize(data.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(Aes128Cbc)->Arg(576)->Arg(65536);

void Aes256Cbc(benchmark::State& state) {
    auto data = buffer(size_t(state.range(0)));
    auto key = buffer(32);
    aes256_key_context ctx;
    aes256_init(&ctx, key.data());
    for (auto _ : state) {
        aes256_encrypt_cbc(&ctx, data.data(), data.size(), key.data());
        benchmark::DoNotOptimize(data.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(Aes256Cbc)->Arg(576)->Arg(65536);

void Sha256(benchmark::State& state) {
    auto data = buffer(size_t(state.range(0)));
    uint8_t digest[32];
    for (auto _ : state) {
        sha256(data.data(), uint32_t(data.size()), digest);
        benchmark::DoNotOptimize(digest);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(Sha256)->Arg(82)->Arg(65536);

void P256ScalarMultiplication(benchmark::State& state) {
    EccPoint publicKey, product;
    uint64_t privateKey[4];
    if (!ecc_make_key(&publicKey, privateKey)) {
        state.SkipWithError("no random device");
        return;
    }
    for (auto _ : state) {
        EccPoint_mult(&product, &publicKey, privateKey, nullptr);
        benchmark::DoNotOptimize(product);
    }
}
BENCHMARK(P256ScalarMultiplication);

void BigDigitsModExp512(benchmark::State& state) {
    const size_t n = 16;
    std::vector<DIGIT_T> x(n), e(n), m(n), y(n);
    auto bytes = buffer(3 * n * 4);
    mpConvFromOctets(x.data(), n, bytes.data(), n * 4);
    mpConvFromOctets(e.data(), n, bytes.data() + n * 4, n * 4);
    mpConvFromOctets(m.data(), n, bytes.data() + 2 * n * 4, n * 4);
    m[0] |= 1;
    m[n - 1] |= 0x80000000u;
    for (auto _ : state) {
        mpModExp(y.data(), x.data(), e.data(), m.data(), n);
        benchmark::DoNotOptimize(y.data());
    }
}
BENCHMARK(BigDigitsModExp512);

}  // namespace
