// The firmware token check of production on a 512 KiB image: hashFirmware and
// checkToken against nettle's SHA-256 of the same bytes plus one nettle ECDSA verify,
// in the same run. The "vs_nettle" counter is our time over nettle's: the goal is at
// most 1.1. Run with NETTLE_FAT_OVERRIDE=none to compare against nettle without SHA
// instructions (our code uses none); the label tells which form ran.
#include <benchmark/benchmark.h>
#include <gmp.h>
#include <nettle/ecc-curve.h>
#include <nettle/ecc.h>
#include <nettle/ecdsa.h>
#include <nettle/sha2.h>
// nettle names its functions through macros that would take over ours.
#undef ecdsa_sign
#undef ecdsa_verify
#undef sha256_init
#undef sha256_update
#undef sha256_digest
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "Cryptography/Qor_Ecc.h"
#include "Cryptography/Qor_Sha256.h"
#include "ObjectModel/Qor_ProductionSoftwareProfile.h"
#include "ObjectModel/Qor_Qorstack.h"
#include "Production/Procedure/Qor_OrbDeviceProducer.h"
#include "Production/Server/Qor_ProductionSession.h"
#include "Runtime/Qor_System.h"

namespace {

using Clock = std::chrono::steady_clock;

class BenchTool : public Qor_ProductionSoftwareProfile {
public:
    bool enumerateUsedDevice() const override { return true; }
    bool shouldBeDeletedByQor() const override { return true; }
    bool updateDeviceListOnManualChange(Qor_BusType) const override { return true; }
    bool isInInternetOfflineMode() const override { return true; }
};

void bigEndian(const uint64_t digits[4], uint8_t out[32]) {
    for (int i = 0; i < 32; ++i) out[i] = uint8_t(digits[3 - i / 8] >> (8 * (7 - i % 8)));
}

struct Fixture {
    std::vector<uint8_t> image = std::vector<uint8_t>(512 * 1024),
                         keyBlock = std::vector<uint8_t>(33, 7);
    Qor_OrbDeviceProducer::Token head;
    uint32_t uid[4] = {1, 2, 3, 4};
    uint8_t publicKey[33];
    std::string error;
    char secretsPath[64] = "/tmp/qor-bench-secrets-XXXXXX";

    Fixture() {
        // The library's announcer stays in a network namespace of this process's own.
        if (unshare(CLONE_NEWNET) != 0) {
            error = "needs root for a network namespace of its own";
            return;
        }
        for (size_t i = 0; i < image.size(); ++i) image[i] = uint8_t(i * 131 + 7);
        uint8_t privateKey[32];
        if (!ecc_make_key(publicKey, privateKey)) {
            error = "no key pair";
            return;
        }
        const int fd = mkstemp(secretsPath);
        std::string line = "production.token_signing_key = ";
        for (uint8_t b : publicKey) {
            char hex[3];
            std::snprintf(hex, sizeof hex, "%02x", b);
            line += hex;
        }
        line += "\n";
        if (fd < 0 || write(fd, line.data(), line.size()) != ssize_t(line.size())) {
            error = "no secrets file";
            return;
        }
        close(fd);
        setenv("QOR_SECRETS_FILE", secretsPath, 1);
        Qor_Qorstack::getInstance()->setSoftware(static_cast<Qor_SoftwareCode>(5), "Bench",
                                                 new BenchTool);
        Qor_ProductionSession& session = Qor_ProductionSession::get();
        session.login = "operator";
        session.sha256pwd = std::string(64, 'a');

        const uint64_t expiry = uint64_t(std::time(nullptr)) + 86400;
        for (int i = 0; i < 8; ++i) head.bytes[36 + i] = uint8_t(expiry >> (8 * i));
        Qor_OrbDeviceProducer::TokenDataHash record;
        for (int i = 0; i < 8; ++i) record.bytes[4 + i] = uint8_t(expiry >> (8 * i));
        std::memcpy(record.bytes + 12, uid, 16);
        Qor_OrbDeviceProducer::buildLoginPwd(record, session.login, session.sha256pwd,
                                             Qor_System::getHashedMachineUid());
        Qor_OrbDeviceProducer::hashFirmware(image, keyBlock, record.bytes + 388);
        std::memcpy(record.bytes + 420, head.bytes, 32);
        uint8_t hash[32];
        sha256(record.bytes, sizeof record.bytes, hash);
        if (!ecdsa_sign(privateKey, hash, head.bytes + 44)) error = "no signature";
    }
    ~Fixture() { unlink(secretsPath); }
};

void BM_TokenCheck(benchmark::State& state) {
    static Fixture f;
    if (!f.error.empty()) {
        state.SkipWithError(f.error.c_str());
        return;
    }
    // nettle's side: the same public key, signature and hash work.
    EccPoint point;
    ecc_point_decompress(&point, f.publicKey);
    uint8_t x[32], y[32];
    bigEndian(point.x, x);
    bigEndian(point.y, y);
    mpz_t mx, my;
    mpz_inits(mx, my, nullptr);
    mpz_import(mx, 32, 1, 1, 1, 0, x);
    mpz_import(my, 32, 1, 1, 1, 0, y);
    struct ecc_point pub;
    ecc_point_init(&pub, nettle_get_secp_256r1());
    ecc_point_set(&pub, mx, my);
    struct dsa_signature signature;
    dsa_signature_init(&signature);
    mpz_import(signature.r, 32, 1, 1, 1, 0, f.head.bytes + 44);
    mpz_import(signature.s, 32, 1, 1, 1, 0, f.head.bytes + 76);

    Clock::duration ours{}, theirs{};
    bool allPassed = true;
    for (auto _ : state) {
        auto t0 = Clock::now();
        uint8_t digest[32];
        Qor_OrbDeviceProducer::hashFirmware(f.image, f.keyBlock, digest);
        allPassed = Qor_OrbDeviceProducer::checkToken(f.head, f.uid, digest) && allPassed;
        auto t1 = Clock::now();
        struct sha256_ctx ctx;
        nettle_sha256_init(&ctx);
        nettle_sha256_update(&ctx, f.image.size(), f.image.data());
        nettle_sha256_update(&ctx, f.keyBlock.size(), f.keyBlock.data());
        uint8_t theirDigest[32];
        nettle_sha256_digest(&ctx, 32, theirDigest);
        // The verify's outcome does not matter here, only its work.
        benchmark::DoNotOptimize(nettle_ecdsa_verify(&pub, 32, theirDigest, &signature));
        auto t2 = Clock::now();
        ours += t1 - t0;
        theirs += t2 - t1;
    }
    if (!allPassed) state.SkipWithError("the token check failed");
    const double n = double(state.iterations());
    state.counters["qor_ns"] = std::chrono::duration<double, std::nano>(ours).count() / n;
    state.counters["nettle_ns"] = std::chrono::duration<double, std::nano>(theirs).count() / n;
    state.counters["vs_nettle"] =
        std::chrono::duration<double>(ours).count() / std::chrono::duration<double>(theirs).count();
    const char* fat = std::getenv("NETTLE_FAT_OVERRIDE");
    state.SetLabel(fat ? std::string("NETTLE_FAT_OVERRIDE=") + fat : "nettle as built");
    dsa_signature_clear(&signature);
    ecc_point_clear(&pub);
    mpz_clears(mx, my, nullptr);
}
BENCHMARK(BM_TokenCheck)->Unit(benchmark::kMicrosecond);

}  // namespace
