/*
 * Checks AES-128 and AES-256 in two forms, the key contexts and the portable rounds of
 * Qor_AesRounds, in ECB, CBC and counter mode. Published vectors fix the expected bytes; further
 * tests compare the two forms with each other and the contexts with the openssl tool. Data is
 * transformed in place, so tests keep a copy of the plaintext. An AES-128 context carries its IV
 * from call to call and must be given it again before the opposite direction, while the AES-256
 * CBC calls take the IV as an argument and leave it as it was.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Cryptography/Qor_Aes128.h"
#include "Cryptography/Qor_Aes256.h"
#include "Cryptography/Qor_AesCpu.h"
#include "Cryptography/Qor_AesRounds.h"
#include "support/Qor_ToolRunner.h"

using namespace Qor_ToolRunner;

namespace {

// Four blocks, 64 bytes, used for both CBC and counter mode. In hex the last block starts at digit
// 96, which is why the tests take substr(96).
const std::string sp80038aPlain =
    "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
    "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710";
const std::string key128 = "2b7e151628aed2a6abf7158809cf4f3c";
const std::string key256 = "603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4";
const std::string ivCbc = "000102030405060708090a0b0c0d0e0f";

TEST(Qor_Aes, Fips197ExampleBlocksBothDirections) {
    Bytes plain = fromHex("00112233445566778899aabbccddeeff");
    {
        aes128_key_context ctx;
        aes128_init(&ctx, fromHex("000102030405060708090a0b0c0d0e0f").data());
        Bytes block = plain;
        // One block is encrypted in place, so decrypting the same buffer has to bring the
        // plaintext back.
        aes128_encrypt_ecb(&ctx, block.data());
        EXPECT_EQ(toHex(block), "69c4e0d86a7b0430d8cdb78070b4c55a");
        aes128_decrypt_ecb(&ctx, block.data());
        EXPECT_EQ(block, plain);
    }
    {
        aes256_key_context ctx;
        aes256_init(
            &ctx,
            fromHex("000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f").data());
        Bytes block = plain;
        aes256_encrypt_ecb(&ctx, block.data());
        EXPECT_EQ(toHex(block), "8ea2b7ca516745bfeafc49904b496089");
        aes256_decrypt_ecb(&ctx, block.data());
        EXPECT_EQ(block, plain);
    }
}

TEST(Qor_Aes, Sp80038aCbcVectors) {
    Bytes plain = fromHex(sp80038aPlain);
    Bytes iv = fromHex(ivCbc);

    aes128_key_context c128;
    aes128_init_iv(&c128, fromHex(key128).data(), iv.data());
    Bytes buffer = plain;
    aes128_encrypt_cbc(&c128, buffer.data(), uint32_t(buffer.size()));
    const std::string cipher128 =
        "7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b2"
        "73bed6b8e3c1743b7116e69e222295163ff1caa1681fac09120eca307586e1a7";
    EXPECT_EQ(toHex(buffer), cipher128);
    // The context's IV ends as the last ciphertext block.
    EXPECT_EQ(toHex(c128.iv, 16), cipher128.substr(96));
    // Encryption moved the context's IV to the last ciphertext block; decryption has to start from
    // the original one.
    aes128_set_iv(&c128, iv.data());
    aes128_decrypt_cbc(&c128, buffer.data(), uint32_t(buffer.size()));
    EXPECT_EQ(buffer, plain);
    // After decryption too the IV is the last ciphertext block, not plaintext, although that block
    // has been overwritten in the buffer by then.
    EXPECT_EQ(toHex(c128.iv, 16), cipher128.substr(96));

    aes256_key_context c256;
    aes256_init(&c256, fromHex(key256).data());
    buffer = plain;
    aes256_encrypt_cbc(&c256, buffer.data(), buffer.size(), iv.data());
    EXPECT_EQ(toHex(buffer),
              "f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d"
              "39f23369a9d9bacfa530e26304231461b2eb05e2c39be9fcda6c19078c6a9d1b");
    aes256_decrypt_cbc(&c256, buffer.data(), buffer.size(), iv.data());
    EXPECT_EQ(buffer, plain);
    // The caller's IV is unchanged, so the same array served both directions.
    EXPECT_EQ(toHex(iv), ivCbc);
}

TEST(Qor_Aes, Sp80038aCounterVector) {
    aes128_key_context ctx;
    aes128_init_iv(&ctx, fromHex(key128).data(),
                   fromHex("f0f1f2f3f4f5f6f7f8f9fafbfcfdfeff").data());
    Bytes buffer = fromHex(sp80038aPlain);
    // Despite its name this call is counter mode: it matches the counter vector.
    aes128_xcrypt_cbc(&ctx, buffer.data(), uint32_t(buffer.size()));
    EXPECT_EQ(toHex(buffer),
              "874d6191b620e3261bef6864990db6ce9806f66b7970fdff8617187bb9fffdff"
              "5ae4df3edbd5d35e5b4f09020db03eab1e031dda2fbe03d1792170a0f3009cee");
    // Four blocks advance the counter by four, big-endian with carry: ...feff becomes ...ff03.
    EXPECT_EQ(toHex(ctx.iv, 16), "f0f1f2f3f4f5f6f7f8f9fafbfcfdff03");
}

TEST(Qor_Aes, Aes128CbcChainContinuesAcrossCallsAes256RestartsFromIv) {
    Bytes plain = randomBytes(64, 1), iv = randomBytes(16, 2);
    aes128_key_context c128;
    aes128_init_iv(&c128, randomBytes(16, 3).data(), iv.data());
    Bytes whole = plain, pieces = plain;
    aes128_encrypt_cbc(&c128, whole.data(), 64);
    aes128_set_iv(&c128, iv.data());
    aes128_encrypt_cbc(&c128, pieces.data(), 32);
    // The second piece starts from the IV the first one left, so two calls of 32 bytes equal one
    // of 64.
    aes128_encrypt_cbc(&c128, pieces.data() + 32, 32);
    EXPECT_EQ(whole, pieces);

    aes256_key_context c256;
    aes256_init(&c256, randomBytes(32, 4).data());
    whole = plain;
    pieces = plain;
    aes256_encrypt_cbc(&c256, whole.data(), 64, iv.data());
    aes256_encrypt_cbc(&c256, pieces.data(), 32, iv.data());
    // AES-256 starts again from the IV it is given. The first halves agree, but the second piece
    // isn't chained to the first and differs from the whole. A caller who splits a buffer must
    // pass the last ciphertext block as the next IV.
    aes256_encrypt_cbc(&c256, pieces.data() + 32, 32, iv.data());
    EXPECT_EQ(Bytes(whole.begin(), whole.begin() + 32), Bytes(pieces.begin(), pieces.begin() + 32));
    EXPECT_NE(Bytes(whole.begin() + 32, whole.end()), Bytes(pieces.begin() + 32, pieces.end()));
}

TEST(Qor_Aes, ZeroAndPartialCbcLengthsLeaveBytesAlone) {
    Bytes iv = randomBytes(16, 5);
    aes128_key_context c128;
    aes128_init_iv(&c128, randomBytes(16, 6).data(), iv.data());
    // Twenty bytes are one whole block and a tail of four.
    Bytes buffer = randomBytes(20, 7), original = buffer;
    // A length of zero touches neither the buffer nor the chain.
    aes128_encrypt_cbc(&c128, buffer.data(), 0);
    EXPECT_EQ(buffer, original);
    EXPECT_EQ(Bytes(c128.iv, c128.iv + 16), iv);
    // Only the whole block is encrypted; the 4 trailing bytes stay as they were.
    aes128_encrypt_cbc(&c128, buffer.data(), 20);
    EXPECT_EQ(Bytes(buffer.begin() + 16, buffer.end()),
              Bytes(original.begin() + 16, original.end()));
    // The chain moves on by the one block that was encrypted; the tail has no part in it.
    EXPECT_EQ(Bytes(c128.iv, c128.iv + 16), Bytes(buffer.begin(), buffer.begin() + 16));

    aes256_key_context c256;
    aes256_init(&c256, randomBytes(32, 8).data());
    buffer = original;
    aes256_decrypt_cbc(&c256, buffer.data(), 0, iv.data());
    EXPECT_EQ(buffer, original);
}

TEST(Qor_Aes, CounterModeIvSteppingAndWrap) {
    aes128_key_context ctx;
    Bytes key = randomBytes(16, 9);
    // Twenty bytes use two counter values, as the partial block takes a whole one: fe plus 2 is
    // 0x100, which also shows the carry into the next byte.
    aes128_init_iv(&ctx, key.data(), fromHex("000000000000000000000000000000fe").data());
    Bytes plain = randomBytes(20, 10), buffer = plain;
    aes128_xcrypt_cbc(&ctx, buffer.data(), 20);
    EXPECT_EQ(toHex(ctx.iv, 16), "00000000000000000000000000000100");
    aes128_set_iv(&ctx, fromHex("000000000000000000000000000000fe").data());
    // Counter mode is its own inverse: the same call from the same IV gives the plaintext back.
    aes128_xcrypt_cbc(&ctx, buffer.data(), 20);
    EXPECT_EQ(buffer, plain);

    // All ones wraps to all zeros: the second keystream block is E(0).
    Bytes ones(16, 0xff);
    aes128_set_iv(&ctx, ones.data());
    // Encrypting zeros leaves the bare keystream in the buffer.
    Bytes stream(32, 0);
    aes128_xcrypt_cbc(&ctx, stream.data(), 32);
    Bytes zeroBlock(16, 0);
    // The same context encrypts a zero block directly, which gives the keystream expected for
    // counter zero.
    aes128_encrypt_ecb(&ctx, zeroBlock.data());
    EXPECT_EQ(Bytes(stream.begin() + 16, stream.end()), zeroBlock);
    // The first block used all ones and the second used zero, so the counter stands at one.
    EXPECT_EQ(toHex(ctx.iv, 16), "00000000000000000000000000000001");

    // Left-over keystream is dropped: a second call starts on a fresh block.
    aes128_set_iv(&ctx, ones.data());
    Bytes split(32, 0);
    // These 8 bytes use up the all-ones counter, so the next 8 come from the start of E(0), not
    // from the second half of the first block. A stream sent in pieces must therefore be cut at
    // multiples of 16 bytes to match one call.
    aes128_xcrypt_cbc(&ctx, split.data(), 8);
    aes128_xcrypt_cbc(&ctx, split.data() + 8, 8);
    EXPECT_EQ(Bytes(split.begin() + 8, split.begin() + 16),
              Bytes(zeroBlock.begin(), zeroBlock.begin() + 8));
}

TEST(Qor_Aes, DoneClearsTheWholeContext) {
    aes256_key_context ctx;
    aes256_init(&ctx, randomBytes(32, 11).data());
    uint8_t block[16] = {};
    // The context is used before it is cleared, so anything left in it by an encryption has to go
    // too.
    aes256_encrypt_ecb(&ctx, block);
    aes256_done(&ctx);
    aes256_key_context zero;
    // memcmp also compares padding, so the reference is filled with memset, which sets every byte
    // of it.
    std::memset(&zero, 0, sizeof zero);
    EXPECT_EQ(std::memcmp(&ctx, &zero, sizeof ctx), 0);
}

// The portable rounds, which CPUs without AES instructions run, against the same
// published vectors as the contexts (which run nettle where the CPU has the instructions).
TEST(Qor_Aes, PortableRoundsMeetTheSameVectors) {
    // A key of 4 words goes with 10 rounds and one of 8 words with 14.
    struct Case {
        int keyWords, rounds;
        std::string key, cbc;
    };
    const Case cases[] = {{4, 10, key128,
                           "7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b2"
                           "73bed6b8e3c1743b7116e69e222295163ff1caa1681fac09120eca307586e1a7"},
                          {8, 14, key256,
                           "f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d"
                           "39f23369a9d9bacfa530e26304231461b2eb05e2c39be9fcda6c19078c6a9d1b"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rounds);
        // A schedule takes four words for each round and four more: 44 for 10 rounds, 60 for 14.
        // The arrays fit the larger one.
        uint32_t schedule[60], inverse[60];
        Qor_AesRounds::expandKey(schedule, fromHex(c.key).data(), c.keyWords, c.rounds);
        // Decryption uses a schedule of its own, derived from the encryption one, so expandKey has
        // to run first.
        Qor_AesRounds::invertSchedule(inverse, schedule, c.rounds);
        Bytes buffer = fromHex(sp80038aPlain), chain = fromHex(ivCbc);
        Qor_AesRounds::encryptCbc(schedule, c.rounds, buffer.data(), buffer.size(), chain.data());
        EXPECT_EQ(toHex(buffer), c.cbc);
        EXPECT_EQ(toHex(chain), c.cbc.substr(96));
        // encryptCbc left the last ciphertext block in the chain, so the IV is put back before
        // decrypting.
        chain = fromHex(ivCbc);
        Qor_AesRounds::decryptCbc(inverse, c.rounds, buffer.data(), buffer.size(), chain.data());
        EXPECT_EQ(toHex(buffer), sp80038aPlain);
    }
    uint32_t schedule[44];
    Qor_AesRounds::expandKey(schedule, fromHex("000102030405060708090a0b0c0d0e0f").data(), 4, 10);
    Bytes block = fromHex("00112233445566778899aabbccddeeff");
    // Source and destination are the same block, so the rounds must read their input before they
    // write over it.
    Qor_AesRounds::encryptBlock(schedule, 10, block.data(), block.data());
    EXPECT_EQ(toHex(block), "69c4e0d86a7b0430d8cdb78070b4c55a");
    uint32_t inverse[44];
    Qor_AesRounds::invertSchedule(inverse, schedule, 10);
    Qor_AesRounds::decryptBlock(inverse, 10, block.data(), block.data());
    EXPECT_EQ(toHex(block), "00112233445566778899aabbccddeeff");
    // The schedule is filled again with another key, so the inverse made above no longer belongs
    // to it.
    Qor_AesRounds::expandKey(schedule, fromHex(key128).data(), 4, 10);
    Bytes counter = fromHex("f0f1f2f3f4f5f6f7f8f9fafbfcfdfeff"), buffer = fromHex(sp80038aPlain);
    Qor_AesRounds::counterMode(schedule, 10, buffer.data(), buffer.size(), counter.data());
    EXPECT_EQ(toHex(buffer),
              "874d6191b620e3261bef6864990db6ce9806f66b7970fdff8617187bb9fffdff"
              "5ae4df3edbd5d35e5b4f09020db03eab1e031dda2fbe03d1792170a0f3009cee");
    EXPECT_EQ(toHex(counter), "f0f1f2f3f4f5f6f7f8f9fafbfcfdff03");
}

// Whichever form this CPU runs gives the portable rounds' bytes, at every length a
// link uses and at the awkward ones around a block.
TEST(Qor_Aes, ContextsAgreeWithThePortableRounds) {
    // The CPU decides which form the contexts run, so a failure names it.
    SCOPED_TRACE(Qor_AesCpu::available() ? "CPU instructions" : "portable rounds only");
    uint32_t seed = 300;
    // CBC leaves 5 bytes as they are, while counter mode encrypts them. 33 is two blocks and one
    // byte, 4101 is 256 blocks and five bytes.
    for (size_t length :
         {size_t(0), size_t(5), size_t(16), size_t(33), size_t(544), size_t(4101)}) {
        SCOPED_TRACE(length);
        // The key has 32 bytes for AES-256; AES-128 takes the first 16 of them.
        const Bytes plain = randomBytes(length, seed++), key = randomBytes(32, seed++);
        const Bytes iv = randomBytes(16, seed++);
        uint32_t schedule[60], inverse[60];

        aes128_key_context c128;
        aes128_init_iv(&c128, key.data(), iv.data());
        Qor_AesRounds::expandKey(schedule, key.data(), 4, 10);
        Bytes ours = plain, portable = plain, chain = iv;
        aes128_encrypt_cbc(&c128, ours.data(), uint32_t(length));
        Qor_AesRounds::encryptCbc(schedule, 10, portable.data(), length, chain.data());
        EXPECT_EQ(ours, portable);
        EXPECT_EQ(Bytes(c128.iv, c128.iv + 16), chain);
        // From a given IV, leaving the context's chain where it was.
        Bytes from = plain;
        aes128_encrypt_cbc_from(&c128, from.data(), uint32_t(length), iv.data());
        EXPECT_EQ(from, portable);
        EXPECT_EQ(Bytes(c128.iv, c128.iv + 16), chain);
        // The chain still stands at the end of the first encryption, so decryption needs the IV
        // set again.
        aes128_set_iv(&c128, iv.data());
        aes128_decrypt_cbc(&c128, ours.data(), uint32_t(length));
        EXPECT_EQ(ours, plain);
        // The portable side keeps its chain in the caller's array, so that is put back along with
        // the buffers.
        ours = plain, portable = plain, chain = iv;
        aes128_set_iv(&c128, iv.data());
        aes128_xcrypt_cbc(&c128, ours.data(), uint32_t(length));
        Qor_AesRounds::counterMode(schedule, 10, portable.data(), length, chain.data());
        EXPECT_EQ(ours, portable);
        EXPECT_EQ(Bytes(c128.iv, c128.iv + 16), chain);

        aes256_key_context c256;
        aes256_init(&c256, key.data());
        Qor_AesRounds::expandKey(schedule, key.data(), 8, 14);
        // The inverse is derived after the schedule has been refilled for AES-256; made earlier,
        // it would belong to the AES-128 key.
        Qor_AesRounds::invertSchedule(inverse, schedule, 14);
        ours = plain, portable = plain, chain = iv;
        aes256_encrypt_cbc(&c256, ours.data(), length, iv.data());
        Qor_AesRounds::encryptCbc(schedule, 14, portable.data(), length, chain.data());
        EXPECT_EQ(ours, portable);
        // Only the portable chain was moved by the encryption; the context call read iv and left
        // it alone.
        chain = iv;
        aes256_decrypt_cbc(&c256, ours.data(), length, iv.data());
        Qor_AesRounds::decryptCbc(inverse, 14, portable.data(), length, chain.data());
        EXPECT_EQ(ours, plain);
        EXPECT_EQ(portable, plain);
    }
}

// Buffers enciphered side by side give each buffer's own chain from the IV, for every count
// around the lanes' width (one lane, a full set, a set and a remainder), at lengths with and
// without a partial tail.
TEST(Qor_Aes, SideBySideChainsAreEachBuffersOwnChain) {
    SCOPED_TRACE(Qor_AesCpu::available() ? "CPU instructions" : "portable rounds only");
    uint32_t seed = 900;
    const Bytes key = randomBytes(32, seed++), iv = randomBytes(16, seed++);
    aes128_key_context c128;
    aes128_init(&c128, key.data());
    aes256_key_context c256;
    aes256_init(&c256, key.data());
    // One block, 34 blocks, and two blocks with a tail of 5 bytes.
    for (const size_t length : {size_t(16), size_t(544), size_t(37)})
        for (const size_t count : {size_t(1), size_t(7), size_t(8), size_t(19)}) {
            SCOPED_TRACE(std::to_string(length) + " bytes, " + std::to_string(count));
            std::vector<Bytes> plain, lanes128, lanes256;
            std::vector<uint8_t*> parts128, parts256;
            for (size_t i = 0; i < count; ++i) plain.push_back(randomBytes(length, seed++));
            lanes128 = lanes256 = plain;
            for (size_t i = 0; i < count; ++i) {
                // The pointers refer to the buffers inside lanes128 and lanes256, which must not
                // be resized or reassigned until the calls are done.
                parts128.push_back(lanes128[i].data());
                parts256.push_back(lanes256[i].data());
            }
            // One length and one IV serve all the buffers of a call.
            aes128_encrypt_cbc_each(&c128, parts128.data(), count, uint32_t(length), iv.data());
            aes256_encrypt_cbc_each(&c256, parts256.data(), count, length, iv.data());
            for (size_t i = 0; i < count; ++i) {
                Bytes one = plain[i];
                // This form takes the IV as an argument, so the context, set up without one, needs
                // no aes128_set_iv between buffers.
                aes128_encrypt_cbc_from(&c128, one.data(), uint32_t(length), iv.data());
                EXPECT_EQ(lanes128[i], one) << i;
                one = plain[i];
                aes256_encrypt_cbc(&c256, one.data(), length, iv.data());
                EXPECT_EQ(lanes256[i], one) << i;
            }
        }
}

// Random keys, IVs and buffers against openssl, in both directions.
TEST(Qor_Aes, MatchesOpensslOnRandomBuffers) {
    // The tool is optional on a test machine; without it the test is skipped, not failed.
    if (!toolAvailable("openssl")) GTEST_SKIP() << "openssl not installed";
    TempDir dir;
    struct Case {
        const char* cipher;
        size_t keySize;
        size_t length;
    };
    // The CBC lengths are multiples of 16, because openssl with -nopad refuses a partial block.
    // Counter mode takes other lengths: 1000 is 62 blocks and 8 bytes, and 5 is less than one
    // block.
    const Case cases[] = {{"aes-128-cbc", 16, 4096},
                          {"aes-256-cbc", 32, 4096},
                          {"aes-128-ctr", 16, 1000},
                          {"aes-128-ctr", 16, 5}};
    uint32_t seed = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cipher);
        Bytes key = randomBytes(c.keySize, seed++), iv = randomBytes(16, seed++);
        Bytes plain = randomBytes(c.length, seed++);
        writeFile(dir.file("plain"), plain);
        bool ok = false;
        runTool("openssl enc -" + std::string(c.cipher) + " -nopad -K " + toHex(key) + " -iv " +
                    toHex(iv) + " -in " + dir.file("plain") + " -out " + dir.file("cipher"),
                &ok);
        // Stopping here keeps the test from comparing with a cipher file left by the case before.
        ASSERT_TRUE(ok);
        Bytes expected = readFile(dir.file("cipher"));
        Bytes buffer = plain;
        // The key size picks the context. The AES-256 case is CBC, so the mode has to be told
        // apart for AES-128 alone.
        if (c.keySize == 32) {
            aes256_key_context ctx;
            aes256_init(&ctx, key.data());
            aes256_encrypt_cbc(&ctx, buffer.data(), buffer.size(), iv.data());
            EXPECT_EQ(buffer, expected);
            aes256_decrypt_cbc(&ctx, buffer.data(), buffer.size(), iv.data());
        } else {
            aes128_key_context ctx;
            aes128_init_iv(&ctx, key.data(), iv.data());
            bool counter = std::string(c.cipher).find("ctr") != std::string::npos;
            if (counter)
                aes128_xcrypt_cbc(&ctx, buffer.data(), uint32_t(buffer.size()));
            else
                aes128_encrypt_cbc(&ctx, buffer.data(), uint32_t(buffer.size()));
            EXPECT_EQ(buffer, expected);
            // Both modes moved the context's IV, so it is set again before going back.
            aes128_set_iv(&ctx, iv.data());
            if (counter)
                aes128_xcrypt_cbc(&ctx, buffer.data(), uint32_t(buffer.size()));
            else
                aes128_decrypt_cbc(&ctx, buffer.data(), uint32_t(buffer.size()));
        }
        // The buffer has been through both directions by now, whichever branch ran.
        EXPECT_EQ(buffer, plain);
    }
}

}  // namespace
