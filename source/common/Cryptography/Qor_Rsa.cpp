/*
 * Generates and checks RSA keys, runs the raw public and private operations, and builds or strips
 * the PKCS #1 v1.5 blocks around them. A context starts with rsa_init, needs its key before any
 * operation and ends with rsa_free. The padded functions reach the raw operation through operate,
 * chosen by mode; encryption and signing lay out the block in the output buffer and transform it
 * in place. Random numbers come through f_rng, which has no way to report a failure, so my_rand
 * counts failures per thread and its users compare the count before and after.
 */
#include "Qor_Rsa.h"

#include <cstring>

#include "Runtime/Qor_RandomGenerator.h"

namespace {

// Needs a local ret and a cleanup label in the calling function. The mpi values freed at cleanup
// must be initialised before the first use, since any step may jump there.
#define RSA_CHK(f)                          \
    do {                                    \
        if ((ret = (f)) != 0) goto cleanup; \
    } while (0)

// Never reset, so users take a snapshot and compare: a difference means a read failed on this
// thread in between.
thread_local unsigned randomFailures = 0;

// Bounds the loops that wait for a usable random value, so a dead source cannot hang them.
constexpr int MaxNonZeroDraws = 100;
constexpr int MaxKeyAttempts = 1000;

// prefixLength tells how much of prefix is used: 18 bytes for the MD digests, 15 for SHA-1, 19 for
// the others.
struct DigestInfo {
    int id;
    int hashLength;
    unsigned char prefix[19];
    int prefixLength;
};

// DER DigestInfo prefixes of RFC 8017, section 9.2, note 1.
const DigestInfo digestInfos[] = {
    {RSA_MD2,
     16,
     {0x30, 0x20, 0x30, 0x0c, 0x06, 0x08, 0x2a, 0x86, 0x48, 0x86, 0xf7, 0x0d, 0x02, 0x02, 0x05,
      0x00, 0x04, 0x10},
     18},
    {RSA_MD4,
     16,
     {0x30, 0x20, 0x30, 0x0c, 0x06, 0x08, 0x2a, 0x86, 0x48, 0x86, 0xf7, 0x0d, 0x02, 0x04, 0x05,
      0x00, 0x04, 0x10},
     18},
    {RSA_MD5,
     16,
     {0x30, 0x20, 0x30, 0x0c, 0x06, 0x08, 0x2a, 0x86, 0x48, 0x86, 0xf7, 0x0d, 0x02, 0x05, 0x05,
      0x00, 0x04, 0x10},
     18},
    {RSA_SHA1,
     20,
     {0x30, 0x21, 0x30, 0x09, 0x06, 0x05, 0x2b, 0x0e, 0x03, 0x02, 0x1a, 0x05, 0x00, 0x04, 0x14},
     15},
    {RSA_SHA224,
     28,
     {0x30, 0x2d, 0x30, 0x0d, 0x06, 0x09, 0x60, 0x86, 0x48, 0x01, 0x65, 0x03, 0x04, 0x02, 0x04,
      0x05, 0x00, 0x04, 0x1c},
     19},
    {RSA_SHA256,
     32,
     {0x30, 0x31, 0x30, 0x0d, 0x06, 0x09, 0x60, 0x86, 0x48, 0x01, 0x65, 0x03, 0x04, 0x02, 0x01,
      0x05, 0x00, 0x04, 0x20},
     19},
    {RSA_SHA384,
     48,
     {0x30, 0x41, 0x30, 0x0d, 0x06, 0x09, 0x60, 0x86, 0x48, 0x01, 0x65, 0x03, 0x04, 0x02, 0x02,
      0x05, 0x00, 0x04, 0x30},
     19},
    {RSA_SHA512,
     64,
     {0x30, 0x51, 0x30, 0x0d, 0x06, 0x09, 0x60, 0x86, 0x48, 0x01, 0x65, 0x03, 0x04, 0x02, 0x03,
      0x05, 0x00, 0x04, 0x40},
     19},
};

const DigestInfo* findDigestInfo(int id) {
    // RSA_RAW has no entry and gives null like an unknown id, so callers must tell the two apart.
    for (const DigestInfo& info : digestInfos)
        if (info.id == id) return &info;
    return nullptr;
}

// One non-zero padding byte, or -1 when the source gives none.
int nonZeroRandomByte(int (*f_rng)()) {
    // Zero cannot serve as padding because decryption takes the first zero as its end. A working
    // source gives a zero byte about once in 256 draws, so a hundred in a row point to a dead one.
    for (int draw = 0; draw < MaxNonZeroDraws; ++draw) {
        int byte = f_rng() & 0xff;
        if (byte) return byte;
    }
    return -1;
}

int operate(rsa_context* ctx, int mode, const unsigned char* input, unsigned char* output) {
    return mode == RSA_PUBLIC ? rsa_public(ctx, input, output) : rsa_private(ctx, input, output);
}

}  // namespace

int my_rand() {
    unsigned int value = 0;
    if (!Qor_RandomGenerator::FillBuffer(&value, sizeof value)) ++randomFailures;
    return int(value);
}

void rsa_init(rsa_context* ctx, int padding, int hash_id) {
    // Clears the whole struct without freeing anything: a context that already holds a key must go
    // through rsa_free first.
    std::memset(ctx, 0, sizeof *ctx);
    mpi_init(&ctx->N, &ctx->E, &ctx->D, &ctx->P, &ctx->Q, &ctx->DP, &ctx->DQ, &ctx->QP, &ctx->RN,
             &ctx->RP, &ctx->RQ, nullptr);
    ctx->padding = padding;
    ctx->hash_id = hash_id;
    ctx->f_rng = my_rand;
}

void rsa_free(rsa_context* ctx) {
    mpi_free(&ctx->RQ, &ctx->RP, &ctx->RN, &ctx->QP, &ctx->DQ, &ctx->DP, &ctx->Q, &ctx->P, &ctx->D,
             &ctx->E, &ctx->N, nullptr);
}

int rsa_gen_key(rsa_context* ctx, int nbits, int exponent) {
    if (!ctx->f_rng || nbits < 128 || exponent < 3) return QOR_RSA_ERR_BAD_INPUT_DATA;
    mpi P1, Q1, H, G;
    mpi_init(&P1, &Q1, &H, &G, nullptr);
    int ret = 0;
    const unsigned failuresBefore = randomFailures;
    RSA_CHK(mpi_lset(&ctx->E, exponent));
    for (int attempt = 0;; ++attempt) {
        if (attempt == MaxKeyAttempts || randomFailures != failuresBefore) {
            ret = QOR_MPI_ERR_NOT_ACCEPTABLE;
            goto cleanup;
        }
        RSA_CHK(mpi_gen_prime(&ctx->P, (nbits + 1) >> 1, 0, ctx->f_rng));
        RSA_CHK(mpi_gen_prime(&ctx->Q, (nbits + 1) >> 1, 0, ctx->f_rng));
        if (mpi_cmp_mpi(&ctx->P, &ctx->Q) < 0) mpi_swap(&ctx->P, &ctx->Q);
        if (mpi_cmp_mpi(&ctx->P, &ctx->Q) == 0) continue;
        RSA_CHK(mpi_mul_mpi(&ctx->N, &ctx->P, &ctx->Q));
        // Two 512-bit primes multiply to 1023 or 1024 bits; when 1024 are asked, the shorter
        // product is dropped and both primes are drawn anew.
        if (mpi_msb(&ctx->N) != nbits) continue;
        RSA_CHK(mpi_sub_int(&P1, &ctx->P, 1));
        RSA_CHK(mpi_sub_int(&Q1, &ctx->Q, 1));
        RSA_CHK(mpi_mul_mpi(&H, &P1, &Q1));
        // E has an inverse modulo H = (P-1)(Q-1) only if they share no factor. H is even, so an
        // even exponent uses up all attempts and fails.
        RSA_CHK(mpi_gcd(&G, &ctx->E, &H));
        if (mpi_cmp_int(&G, 1) == 0) break;
    }
    // The test at the head of the loop does not see a failure during the attempt that broke out.
    if (randomFailures != failuresBefore) {
        ret = QOR_MPI_ERR_NOT_ACCEPTABLE;
        goto cleanup;
    }
    // P1, Q1 and H still belong to the accepted pair. With P = 11, Q = 3 and E = 3, H is 20, D =
    // 7, DP = 7 mod 10 = 7, DQ = 7 mod 2 = 1 and QP = 4, as 3 * 4 mod 11 = 1.
    RSA_CHK(mpi_inv_mod(&ctx->D, &ctx->E, &H));
    RSA_CHK(mpi_mod_mpi(&ctx->DP, &ctx->D, &P1));
    RSA_CHK(mpi_mod_mpi(&ctx->DQ, &ctx->D, &Q1));
    RSA_CHK(mpi_inv_mod(&ctx->QP, &ctx->Q, &ctx->P));
    // Rounds up to whole bytes: 1024 bits give 128, 1025 give 129.
    ctx->len = (mpi_msb(&ctx->N) + 7) >> 3;
cleanup:
    mpi_free(&P1, &Q1, &H, &G, nullptr);
    if (ret) {
        rsa_free(ctx);
        return QOR_RSA_ERR_KEY_GEN_FAILED | ret;
    }
    return 0;
}

int rsa_check_pubkey(const rsa_context* ctx) {
    if (!ctx->N.p || !ctx->E.p) return QOR_RSA_ERR_KEY_CHECK_FAILED;
    // The lowest limb decides oddness. A product of two odd primes is odd, and an even E could not
    // be coprime to the even (P-1)(Q-1).
    if (!(ctx->N.p[0] & 1) || !(ctx->E.p[0] & 1)) return QOR_RSA_ERR_KEY_CHECK_FAILED;
    int nbits = mpi_msb(&ctx->N), ebits = mpi_msb(&ctx->E);
    if (nbits < 128 || nbits > 4096) return QOR_RSA_ERR_KEY_CHECK_FAILED;
    if (ebits < 2 || ebits > 64) return QOR_RSA_ERR_KEY_CHECK_FAILED;
    return 0;
}

int rsa_check_privkey(const rsa_context* ctx) {
    int ret = rsa_check_pubkey(ctx);
    if (ret) return ret;
    if (!ctx->P.p || !ctx->Q.p || !ctx->D.p) return QOR_RSA_ERR_KEY_CHECK_FAILED;
    mpi PQ, DE, P1, Q1, H, I, G;
    mpi_init(&PQ, &DE, &P1, &Q1, &H, &I, &G, nullptr);
    RSA_CHK(mpi_mul_mpi(&PQ, &ctx->P, &ctx->Q));
    RSA_CHK(mpi_mul_mpi(&DE, &ctx->D, &ctx->E));
    RSA_CHK(mpi_sub_int(&P1, &ctx->P, 1));
    RSA_CHK(mpi_sub_int(&Q1, &ctx->Q, 1));
    RSA_CHK(mpi_mul_mpi(&H, &P1, &Q1));
    RSA_CHK(mpi_gcd(&G, &ctx->E, &H));
    // D must invert E modulo the full product (P-1)(Q-1), not just their least common multiple: P
    // = 11, Q = 7, E = 7 with D = 13 gives 91 mod 60 = 31 and is rejected.
    RSA_CHK(mpi_mod_mpi(&I, &DE, &H));
    if (mpi_cmp_mpi(&PQ, &ctx->N) != 0 || mpi_cmp_int(&I, 1) != 0 || mpi_cmp_int(&G, 1) != 0)
        ret = QOR_RSA_ERR_KEY_CHECK_FAILED;
cleanup:
    mpi_free(&PQ, &DE, &P1, &Q1, &H, &I, &G, nullptr);
    if (ret > 0) return QOR_RSA_ERR_KEY_CHECK_FAILED | ret;
    return ret;
}

int rsa_public(rsa_context* ctx, const unsigned char* input, unsigned char* output) {
    mpi T;
    mpi_init(&T, nullptr);
    int ret = 0;
    RSA_CHK(mpi_read_binary(&T, input, ctx->len));
    // The operation works on numbers below N; a larger block is bad input, reported without an
    // arithmetic code OR-ed in.
    if (mpi_cmp_mpi(&T, &ctx->N) >= 0) {
        mpi_free(&T, nullptr);
        return QOR_RSA_ERR_BAD_INPUT_DATA;
    }
    // Fills RN on first use, so even a public operation writes to ctx. The input already sits in
    // T, which lets input and output be the same buffer.
    RSA_CHK(mpi_exp_mod(&T, &T, &ctx->E, &ctx->N, &ctx->RN));
    RSA_CHK(mpi_write_binary(&T, output, ctx->len));
cleanup:
    mpi_free(&T, nullptr);
    return ret ? (QOR_RSA_ERR_PUBLIC_FAILED | ret) : 0;
}

int rsa_private(rsa_context* ctx, const unsigned char* input, unsigned char* output) {
    mpi T, T1, T2;
    mpi_init(&T, &T1, &T2, nullptr);
    int ret = 0;
    RSA_CHK(mpi_read_binary(&T, input, ctx->len));
    if (mpi_cmp_mpi(&T, &ctx->N) >= 0) {
        mpi_free(&T, &T1, &T2, nullptr);
        return QOR_RSA_ERR_BAD_INPUT_DATA;
    }
    // Two half-size powers replace one modulo N. With P = 11, Q = 3, DP = 7, DQ = 1, QP = 4 and
    // input 26: T1 = 5, T2 = 2, (5 - 2) * 4 mod 11 = 1, and 1 * 3 + 2 = 5, whose cube is 26 modulo
    // 33.
    RSA_CHK(mpi_exp_mod(&T1, &T, &ctx->DP, &ctx->P, &ctx->RP));
    RSA_CHK(mpi_exp_mod(&T2, &T, &ctx->DQ, &ctx->Q, &ctx->RQ));
    // T = ((T1 - T2) QP mod P) Q + T2
    RSA_CHK(mpi_sub_mpi(&T, &T1, &T2));
    RSA_CHK(mpi_mul_mpi(&T1, &T, &ctx->QP));
    RSA_CHK(mpi_mod_mpi(&T, &T1, &ctx->P));
    RSA_CHK(mpi_mul_mpi(&T1, &T, &ctx->Q));
    RSA_CHK(mpi_add_mpi(&T, &T1, &T2));
    RSA_CHK(mpi_write_binary(&T, output, ctx->len));
cleanup:
    mpi_free(&T, &T1, &T2, nullptr);
    return ret ? (QOR_RSA_ERR_PRIVATE_FAILED | ret) : 0;
}

int rsa_pkcs1_encrypt(rsa_context* ctx, int mode, int ilen, const unsigned char* input,
                      unsigned char* output) {
    if (ctx->padding != RSA_PKCS_V15) return QOR_RSA_ERR_INVALID_PADDING;
    const int olen = ctx->len;
    // 11 bytes are the least overhead: two leading bytes, eight of padding and the zero separator.
    // A 128-byte modulus thus takes at most 117 bytes of input.
    if (ilen < 0 || ilen > olen - 11) return QOR_RSA_ERR_BAD_INPUT_DATA;
    if (!ctx->f_rng) return QOR_RSA_ERR_BAD_INPUT_DATA;
    const unsigned failuresBefore = randomFailures;
    unsigned char* p = output;
    *p++ = 0x00;
    *p++ = 0x02;
    for (int i = 0; i < olen - ilen - 3; ++i) {
        int byte = nonZeroRandomByte(ctx->f_rng);
        // my_rand returns a number even when its read failed, so the count is checked before each
        // byte is used.
        if (byte < 0 || randomFailures != failuresBefore)
            return mode == RSA_PUBLIC ? QOR_RSA_ERR_PUBLIC_FAILED : QOR_RSA_ERR_PRIVATE_FAILED;
        *p++ = (unsigned char)byte;
    }
    *p++ = 0x00;
    std::memcpy(p, input, size_t(ilen));
    return operate(ctx, mode, output, output);
}

int rsa_pkcs1_decrypt(rsa_context* ctx, int mode, int* olen, const unsigned char* input,
                      unsigned char* output, int output_max_len) {
    const int ilen = ctx->len;
    // Keeps the block within buf and makes sure the fixed leading bytes exist.
    if (ilen < 16 || ilen > 1024) return QOR_RSA_ERR_BAD_INPUT_DATA;
    unsigned char buf[1024];
    int ret = operate(ctx, mode, input, buf);
    if (ret) return ret;
    if (ctx->padding != RSA_PKCS_V15 || buf[0] != 0x00 || buf[1] != 0x02)
        return QOR_RSA_ERR_INVALID_PADDING;
    int i = 2;
    while (buf[i] != 0) {
        // A zero in the very last byte still ends the padding and gives an empty message; a block
        // without any zero stops here, inside the buffer.
        if (i >= ilen - 1) return QOR_RSA_ERR_INVALID_PADDING;
        ++i;
    }
    ++i;
    if (ilen - i > output_max_len) return QOR_RSA_ERR_OUTPUT_TOO_LARGE;
    *olen = ilen - i;
    std::memcpy(output, buf + i, size_t(*olen));
    return 0;
}

int rsa_pkcs1_sign(rsa_context* ctx, int mode, int hash_id, int hashlen, const unsigned char* hash,
                   unsigned char* sig) {
    if (ctx->padding != RSA_PKCS_V15) return QOR_RSA_ERR_INVALID_PADDING;
    const DigestInfo* info = findDigestInfo(hash_id);
    if (hash_id != RSA_RAW && !info) return QOR_RSA_ERR_BAD_INPUT_DATA;
    // For a known digest the table sets the length and hashlen is not used; raw data goes in
    // without a prefix. SHA-256 under a 128-byte modulus takes 19 + 32 = 51 bytes, leaving 128 - 3
    // - 51 = 74 of padding.
    const int encodedLength = info ? info->prefixLength + info->hashLength : hashlen;
    const int olen = ctx->len;
    const int padCount = olen - 3 - encodedLength;
    // A negative hashlen would make padCount exceed the block, so it has to be refused before the
    // memset.
    if (hashlen < 0 || padCount < 8) return QOR_RSA_ERR_BAD_INPUT_DATA;
    unsigned char* p = sig;
    *p++ = 0x00;
    *p++ = 0x01;
    std::memset(p, 0xff, size_t(padCount));
    p += padCount;
    *p++ = 0x00;
    if (info) {
        std::memcpy(p, info->prefix, size_t(info->prefixLength));
        std::memcpy(p + info->prefixLength, hash, size_t(info->hashLength));
    } else {
        std::memcpy(p, hash, size_t(hashlen));
    }
    return operate(ctx, mode, sig, sig);
}

int rsa_pkcs1_verify(rsa_context* ctx, int mode, int hash_id, int hashlen,
                     const unsigned char* hash, const unsigned char* sig) {
    const int siglen = ctx->len;
    if (siglen < 16 || siglen > 1024) return QOR_RSA_ERR_BAD_INPUT_DATA;
    unsigned char buf[1024];
    int ret = operate(ctx, mode, sig, buf);
    if (ret) return ret;
    if (buf[0] != 0x00 || buf[1] != 0x01) return QOR_RSA_ERR_INVALID_PADDING;
    int i = 2;
    while (buf[i] != 0) {
        // Unlike in decryption, the padding has one allowed value, so any other byte before the
        // separator rejects the block.
        if (i >= siglen - 1 || buf[i] != 0xff) return QOR_RSA_ERR_INVALID_PADDING;
        ++i;
    }
    ++i;
    const int length = siglen - i;
    const unsigned char* p = buf + i;
    if (hash_id == RSA_RAW) {
        if (length != hashlen) return QOR_RSA_ERR_INVALID_PADDING;
        return std::memcmp(p, hash, size_t(length)) == 0 ? 0 : QOR_RSA_ERR_VERIFY_FAILED;
    }
    const DigestInfo* info = findDigestInfo(hash_id);
    // The exact length leaves no room for bytes after the hash and so fixes the padding length
    // too.
    if (!info || length != info->prefixLength + info->hashLength)
        return QOR_RSA_ERR_INVALID_PADDING;
    if (std::memcmp(p, info->prefix, size_t(info->prefixLength)) != 0 ||
        std::memcmp(p + info->prefixLength, hash, size_t(info->hashLength)) != 0)
        return QOR_RSA_ERR_VERIFY_FAILED;
    return 0;
}
