/*
 * Hashes the whole input in one update and spells the digest as text; empty input also gives 64
 * digits.
 */
#include "Store/ContentDigest.h"

#include <nettle/sha2.h>

#include <cstdint>

namespace Plendra {

std::string ContentDigest::of(std::string_view bytes) {
    sha256_ctx context;
    sha256_init(&context);
    sha256_update(&context, bytes.size(), reinterpret_cast<const uint8_t*>(bytes.data()));
    uint8_t digest[SHA256_DIGEST_SIZE];
    sha256_digest(&context, sizeof digest, digest);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    text.reserve(2 * sizeof digest);
    for (const uint8_t byte : digest) {
        // High half first: byte 167 is 10 * 16 + 7 and becomes "a7".
        text += kHex[byte >> 4];
        text += kHex[byte & 15];
    }
    return text;
}

}  // namespace Plendra
