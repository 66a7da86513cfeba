/*
 * Checks SHA-256 and the HMAC built on it against published examples, against openssl, and against
 * the same input fed in pieces. Two helpers turn the one-shot calls into hex strings, which most
 * tests compare. The rest work on the context itself, to reach the byte counter and the hash state
 * that a digest alone does not show.
 */
#include "Cryptography/Qor_Sha256.h"

#include <gtest/gtest.h>

#include <sstream>

#include "Cryptography/Qor_HmacSha256.h"
#include "support/Qor_ToolRunner.h"

using namespace Qor_ToolRunner;

namespace {

Bytes bytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

std::string sha256Hex(const Bytes& data) {
    uint8_t digest[32];
    sha256(data.data(), uint32_t(data.size()), digest);
    return toHex(digest, 32);
}

// macLength must not exceed 32, the size of the local buffer; smaller values give a truncated tag.
std::string hmacHex(const Bytes& key, const Bytes& message, size_t macLength = 32) {
    uint8_t mac[32];
    hmac_sha256(key.data(), key.size(), message.data(), message.size(), mac, macLength);
    return toHex(mac, macLength);
}

TEST(Qor_Sha256, Fips180Examples) {
    EXPECT_EQ(sha256Hex({}), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(sha256Hex(bytesOf("abc")),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(sha256Hex(bytesOf("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq")),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
    EXPECT_EQ(sha256Hex(Bytes(1000000, 'a')),
              "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

TEST(Qor_Sha256, PiecewiseUpdatesMatchOneCall) {
    Bytes message = randomBytes(700, 21);
    const std::string whole = sha256Hex(message);
    // Each list adds up to 700. The first fills a block with 1 + 63, passes a whole one, then
    // leaves one byte over with 65. The second stops at 55, 56 and 64 bytes, the third starts with
    // two whole blocks, and the last completes blocks from 3 + 61 and 2 + 62.
    const std::vector<std::vector<size_t>> splits = {
        {0, 1, 0, 63, 64, 65, 0, 507}, {55, 1, 8, 636}, {128, 0, 572}, {3, 61, 2, 62, 572}};
    for (const auto& pieces : splits) {
        sha256_context ctx;
        sha256_init(&ctx);
        size_t offset = 0;
        for (size_t piece : pieces) {
            sha256_update(&ctx, message.data() + offset, piece);
            offset += piece;
        }
        // Guards the lists above: pieces that miss part of the message would otherwise look like a
        // hashing error.
        ASSERT_EQ(offset, message.size());
        uint8_t digest[32];
        sha256_final(&ctx, digest);
        EXPECT_EQ(toHex(digest, 32), whole);
    }
}

TEST(Qor_Sha256, CountCarriesIntoHighWord) {
    sha256_context ctx;
    sha256_init(&ctx);
    // The counter holds bytes. 0xFFFFFFC0 + 64 wraps to 0 and carries 1 into countHigh, and the
    // next 10 bytes bring countLow to 10. The start value is a multiple of 64, in line with an
    // empty buffer.
    ctx.countLow = 0xFFFFFFC0u;  // 64 bytes below a wrap, buffer empty
    uint8_t block[64] = {};
    sha256_update(&ctx, block, 64);
    sha256_update(&ctx, block, 10);
    EXPECT_EQ(ctx.countLow, 10u);
    EXPECT_EQ(ctx.countHigh, 1u);
}

TEST(Qor_HmacSha256, Rfc4231Cases) {
    struct Case {
        Bytes key;
        Bytes data;
        size_t macLength;
        const char* mac;
    };
    const std::string longKeyData =
        "This is a test using a larger than block-size key and a larger than block-size data. "
        "The key needs to be hashed before being used by the HMAC algorithm.";
    const Case cases[] = {
        {Bytes(20, 0x0b), bytesOf("Hi There"), 32,
         "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
        {bytesOf("Jefe"), bytesOf("what do ya want for nothing?"), 32,
         "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
        {Bytes(20, 0xaa), Bytes(50, 0xdd), 32,
         "773ea91e36800e46854db8ebd09181a72959098b3ef8c122d9635514ced565fe"},
        {fromHex("0102030405060708090a0b0c0d0e0f10111213141516171819"), Bytes(50, 0xcd), 32,
         "82558a389a443c0ea4cc819899f2083a85f0faa3e578f8077a2e3ff46729665b"},
        {Bytes(20, 0x0c), bytesOf("Test With Truncation"), 16, "a3b6167473100ee06e0c796c2955552b"},
        {Bytes(131, 0xaa), bytesOf("Test Using Larger Than Block-Size Key - Hash Key First"), 32,
         "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
        {Bytes(131, 0xaa), bytesOf(longKeyData), 32,
         "9b09ffa71b942fcb27635fbcd5b0e944bfdc63644f0713938a7f51535c3a35e2"},
    };
    int number = 1;
    for (const Case& c : cases) {
        // Counts from 1, so a failure names the case by its number in the RFC.
        SCOPED_TRACE(number++);
        EXPECT_EQ(hmacHex(c.key, c.data, c.macLength), c.mac);
    }
}

TEST(Qor_HmacSha256, KeyLengthRules) {
    Bytes message = randomBytes(90, 31);
    // A key of 65 bytes acts as its digest; one of 64 bytes is used as it is.
    Bytes key65 = randomBytes(65, 32);
    uint8_t digest[32];
    sha256(key65.data(), 65, digest);
    EXPECT_EQ(hmacHex(key65, message), hmacHex(Bytes(digest, digest + 32), message));
    Bytes key64 = randomBytes(64, 33);
    // The digest buffer is reused. A 64-byte key just fills the block, so replacing it with its
    // digest must give a different tag.
    sha256(key64.data(), 64, digest);
    EXPECT_NE(hmacHex(key64, message), hmacHex(Bytes(digest, digest + 32), message));
    // Shorter keys, the empty one too, act as if padded with zeros to 64 bytes.
    for (size_t length : {0u, 1u, 32u, 63u}) {
        Bytes key = randomBytes(length, 34);
        Bytes padded = key;
        padded.resize(64, 0);
        EXPECT_EQ(hmacHex(key, message), hmacHex(padded, message)) << length;
    }
    // A truncated tag is the prefix of the full one.
    EXPECT_EQ(hmacHex(key64, message, 16), hmacHex(key64, message).substr(0, 32));
}

TEST(Qor_HmacSha256, PiecewiseUpdatesMatchOneShot) {
    Bytes key = randomBytes(20, 41), message = randomBytes(200, 42);
    hmac_sha256_ctx ctx;
    hmac_sha256_init(&ctx, key.data(), key.size());
    hmac_sha256_update(&ctx, message.data(), 0);
    // 70 bytes are one block and 6 left over, so the next update has to continue a partly filled
    // buffer: 6 + 130 is two blocks and 8 bytes.
    hmac_sha256_update(&ctx, message.data(), 70);
    hmac_sha256_update(&ctx, message.data() + 70, 130);
    uint8_t mac[32];
    hmac_sha256_final(&ctx, mac, 32);
    EXPECT_EQ(toHex(mac, 32), hmacHex(key, message));
}

// Messages and keys at the padding boundaries against openssl.
TEST(Qor_Sha256, MatchesOpensslAtPaddingBoundaries) {
    if (!toolAvailable("openssl")) GTEST_SKIP() << "openssl not installed";
    TempDir dir;
    // Padding adds one byte and an 8-byte length. 55 + 1 + 8 = 64 still fits one block, while 56
    // spills into a second. The lengths also serve as key sizes, where 65 is the first to be
    // hashed.
    const size_t lengths[] = {55, 56, 64, 65};
    std::ostringstream script;
    // Each key and message takes the next seed, so no two are drawn alike.
    uint32_t seed = 50;
    std::vector<std::pair<Bytes, Bytes>> inputs;
    for (size_t length : lengths) {
        Bytes key = randomBytes(length, seed++), message = randomBytes(length, seed++);
        std::string file = dir.file(std::string("m").append(std::to_string(length)));
        writeFile(file, message);
        // With -r, openssl prints the digest before the file name. Every length gives two lines,
        // the plain digest and then the HMAC, and the loop below reads them back in that order.
        script << "openssl dgst -sha256 -r " << file << " && openssl dgst -sha256 -r -mac HMAC"
               << " -macopt hexkey:" << toHex(key) << " " << file << " && ";
        inputs.emplace_back(key, message);
    }
    // Completes the && left open by the last round.
    script << "true";
    bool ok = false;
    std::istringstream output(runTool(script.str(), &ok));
    ASSERT_TRUE(ok);
    for (const auto& [key, message] : inputs) {
        SCOPED_TRACE(message.size());
        std::string digest, mac, rest;
        std::getline(output, digest);
        std::getline(output, mac);
        // The first 64 characters are the digest; the file name after it is dropped.
        EXPECT_EQ(digest.substr(0, 64), sha256Hex(message));
        EXPECT_EQ(mac.substr(0, 64), hmacHex(key, message));
    }
}

// Whole blocks may take the processor's SHA instructions; the one-block routine never
// does: both give the same state over many blocks.
TEST(QorSha256, BlockPathsAgree) {
    // 37 whole blocks leave no tail in the buffer, so both contexts have processed all the data
    // without a final call.
    const Bytes data = randomBytes(64 * 37, 9);
    sha256_context fast, plain;
    sha256_init(&fast);
    sha256_init(&plain);
    sha256_update(&fast, data.data(), data.size());
    for (size_t at = 0; at < data.size(); at += 64) sha256_process(&plain, data.data() + at);
    // Only the eight state words are compared; the one-block routine is handed nothing but a
    // block, with no length to count.
    EXPECT_EQ(std::vector<uint32_t>(fast.state, fast.state + 8),
              std::vector<uint32_t>(plain.state, plain.state + 8));
}

}  // namespace
