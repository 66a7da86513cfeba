/*
 * Checks SHA-1 against known digests, against the same message fed in pieces, and for its
 * behaviour after a digest has been taken. The calls run in the order init, update, digest, and
 * sha1_digest also resets the context, so the next message needs no new init.
 */
#include "Cryptography/Qor_Sha1.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Qor_String.h"

namespace {

std::string sha1Hex(const std::string& message) {
    Qor_Sha1Context ctx;
    sha1_init(&ctx);
    sha1_update(&ctx, uint32_t(message.size()), reinterpret_cast<const uint8_t*>(message.data()));
    uint8_t digest[20];
    sha1_digest(&ctx, 20, digest);
    return Qor_String_HexOf(digest, sizeof digest);
}

TEST(QorSha1, Fips180Examples) {
    struct Case {
        std::string message;
        const char* digest;
    };
    const Case cases[] = {
        {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
        {std::string(1000000, 'a'), "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
        // Digests from Python hashlib. 55, 56 and 64 bytes: padding that fits, that spills into a
        // second block, a full block.
        {std::string(55, 'x'), "cef734ba81a024479e09eb5a75b6ddae62e6abf1"},
        {std::string(56, 'x'), "901305367c259952f4e7af8323f480d59f81335b"},
        {std::string(64, 'x'), "bb2fa3ee7afb9f54c6dfb5d021f14b1ffe40c163"},
    };
    for (const Case& c : cases) EXPECT_EQ(sha1Hex(c.message), c.digest) << c.message.size();
}

TEST(QorSha1, SplitUpdatesMatchOneShot) {
    std::string message;
    // The step of 7 is odd, so the byte values repeat only after 256 positions and a skipped or
    // repeated piece shows up in the digest.
    for (int i = 0; i < 300; ++i) message.push_back(char(i * 7 + 3));
    const std::string whole = sha1Hex(message);
    // The splits lie at both ends and around the 64-byte block: one byte short, exact, one byte
    // over, and two blocks.
    for (size_t split : {0u, 1u, 63u, 64u, 65u, 128u, 299u}) {
        Qor_Sha1Context ctx;
        sha1_init(&ctx);
        const auto* data = reinterpret_cast<const uint8_t*>(message.data());
        sha1_update(&ctx, uint32_t(split), data);
        // An empty update must change nothing, even with a partly filled block.
        sha1_update(&ctx, 0, data);
        sha1_update(&ctx, uint32_t(message.size() - split), data + split);
        uint8_t digest[20];
        sha1_digest(&ctx, 20, digest);
        EXPECT_EQ(Qor_String_HexOf(digest, 20), whole) << split;
    }
}

TEST(QorSha1, DigestTruncatesAndStartsANewMessage) {
    Qor_Sha1Context ctx;
    EXPECT_EQ(sha1_init(&ctx), &ctx);
    sha1_update(&ctx, 3, reinterpret_cast<const uint8_t*>("abc"));
    // The 0xEE filling reveals any byte written past the requested length.
    std::vector<uint8_t> out(24, 0xEE);
    sha1_digest(&ctx, 4, out.data());
    EXPECT_EQ(Qor_String_HexOf(out), "a9993e36eeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeee");

    // The context is fresh again; a length above 20 writes only the 20 digest bytes.
    std::fill(out.begin(), out.end(), 0xEE);
    // No init in between: the result is the digest of the empty message, and the last four bytes
    // stay 0xEE.
    sha1_digest(&ctx, 24, out.data());
    EXPECT_EQ(Qor_String_HexOf(out), "da39a3ee5e6b4b0d3255bfef95601890afd80709eeeeeeee");
}

}  // namespace
