/*
 * Runs AES-128 through nettle or through the portable rounds, asking Qor_AesCpu at each cipher
 * call. aes128_init prepares the keys for both paths and has to come before any cipher call; the
 * modes that chain through the context also need its IV set. That one IV is shared state: CBC
 * encryption, CBC decryption and counter mode all advance it, so interleaving them on one context
 * mixes their chains.
 */
#include "Qor_Aes128.h"

#include <nettle/cbc.h>
#include <nettle/ctr.h>

#include <cstring>

#include "Qor_AesCbcLanes.h"
#include "Qor_AesCpu.h"
#include "Qor_AesRounds.h"

namespace {
constexpr int Rounds = 10;

// Rounds down to a multiple of 16: 40 gives 32, and 15 gives 0.
uint32_t wholeBlocks(uint32_t length) { return length - length % AES_BLOCK_SIZE; }

// nettle's modes take the block function in its generic form.
void encryptBlocks(const void* ctx, size_t length, uint8_t* dst, const uint8_t* src) {
    aes128_encrypt(static_cast<const aes128_ctx*>(ctx), length, dst, src);
}
void decryptBlocks(const void* ctx, size_t length, uint8_t* dst, const uint8_t* src) {
    aes128_decrypt(static_cast<const aes128_ctx*>(ctx), length, dst, src);
}
}  // namespace

// Leaves ctx->iv alone, so a context that is given a new key keeps its old chaining value until
// aes128_set_iv.
void aes128_init(aes128_key_context* ctx, const uint8_t* key) {
    Qor_AesRounds::expandKey(ctx->schedule, key, 4, Rounds);
    Qor_AesRounds::invertSchedule(ctx->inverse, ctx->schedule, Rounds);
    // Writes each word's top byte first: 0x01020304 becomes 01 02 03 04, whatever the byte order
    // of the machine.
    for (int i = 0; i < 44; ++i)
        for (int b = 0; b < 4; ++b)
            ctx->roundKeys[4 * i + b] = uint8_t(ctx->schedule[i] >> (24 - 8 * b));
    aes128_set_encrypt_key(&ctx->cpuEncrypt, key);
    aes128_invert_key(&ctx->cpuDecrypt, &ctx->cpuEncrypt);
}

void aes128_init_iv(aes128_key_context* ctx, const uint8_t* key, const uint8_t* iv) {
    aes128_init(ctx, key);
    aes128_set_iv(ctx, iv);
}

void aes128_set_iv(aes128_key_context* ctx, const uint8_t* iv) { std::memcpy(ctx->iv, iv, 16); }

void aes128_encrypt_ecb(aes128_key_context* ctx, uint8_t* block) {
    if (Qor_AesCpu::available())
        aes128_encrypt(&ctx->cpuEncrypt, AES_BLOCK_SIZE, block, block);
    else
        Qor_AesRounds::encryptBlock(ctx->schedule, Rounds, block, block);
}

void aes128_decrypt_ecb(aes128_key_context* ctx, uint8_t* block) {
    if (Qor_AesCpu::available())
        aes128_decrypt(&ctx->cpuDecrypt, AES_BLOCK_SIZE, block, block);
    else
        Qor_AesRounds::decryptBlock(ctx->inverse, Rounds, block, block);
}

namespace {
// Leaves the last ciphertext block in chain, which is how the next call can go on from there. With
// less than one whole block nettle is not called and chain keeps its value.
void encryptChain(const aes128_key_context* ctx, uint8_t* buffer, uint32_t length, uint8_t* chain) {
    if (!Qor_AesCpu::available())
        Qor_AesRounds::encryptCbc(ctx->schedule, Rounds, buffer, length, chain);
    else if (const uint32_t whole = wholeBlocks(length))
        cbc_aes128_encrypt(&ctx->cpuEncrypt, chain, whole, buffer, buffer);
}
}  // namespace

void aes128_encrypt_cbc(aes128_key_context* ctx, uint8_t* buffer, uint32_t length) {
    encryptChain(ctx, buffer, length, ctx->iv);
}

void aes128_encrypt_cbc_from(const aes128_key_context* ctx, uint8_t* buffer, uint32_t length,
                             const uint8_t* iv) {
    // Works on a copy of the IV, so neither the caller's iv nor ctx is written.
    uint8_t chain[16];
    std::memcpy(chain, iv, 16);
    encryptChain(ctx, buffer, length, chain);
}

void aes128_encrypt_cbc_each(const aes128_key_context* ctx, uint8_t* const* buffers, size_t count,
                             uint32_t length, const uint8_t* iv) {
    if (!Qor_AesCbcLanes::available()) {
        for (size_t i = 0; i < count; ++i) aes128_encrypt_cbc_from(ctx, buffers[i], length, iv);
        return;
    }
    // nettle keeps the expansion's bytes in order (its words little-endian).
    Qor_AesCbcLanes::encrypt(reinterpret_cast<const uint8_t*>(ctx->cpuEncrypt.keys), Rounds,
                             buffers, count, length, iv);
}

// Ends with the last ciphertext block in ctx->iv, ready for the blocks that follow.
void aes128_decrypt_cbc(aes128_key_context* ctx, uint8_t* buffer, uint32_t length) {
    if (!Qor_AesCpu::available()) {
        Qor_AesRounds::decryptCbc(ctx->inverse, Rounds, buffer, length, ctx->iv);
    } else if (const uint32_t whole = wholeBlocks(length)) {
        cbc_decrypt(&ctx->cpuDecrypt, decryptBlocks, AES_BLOCK_SIZE, ctx->iv, whole, buffer,
                    buffer);
    }
}

// Encrypts and decrypts alike, since both only XOR the keystream. A call of 20 bytes uses two
// counter values and drops the last 12 keystream bytes, so a message split over several calls
// comes out the same only if each part but the last is a multiple of 16 bytes.
void aes128_xcrypt_cbc(aes128_key_context* ctx, uint8_t* buffer, uint32_t length) {
    if (!Qor_AesCpu::available())
        Qor_AesRounds::counterMode(ctx->schedule, Rounds, buffer, length, ctx->iv);
    else if (length)  // nettle's counter is the same big-endian one
        ctr_crypt(&ctx->cpuEncrypt, encryptBlocks, AES_BLOCK_SIZE, ctx->iv, length, buffer, buffer);
}
