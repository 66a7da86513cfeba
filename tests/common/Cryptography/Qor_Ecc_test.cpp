/*
 * Checks P-256 point multiplication, key compression, signatures and shared secrets by fixed
 * values and round trips, then against python3-cryptography. Points and scalars are four 64-bit
 * words with the least significant first, while keys, hashes and signatures are big-endian bytes;
 * helpers turn the words into hexadecimal text for comparison. The tests for refusals start from a
 * valid key and signature and alter one input at a time, so a refusal can be traced to it. One
 * test changes the random devices, a shared setting, and resets them through a destructor.
 */
#include "Cryptography/Qor_Ecc.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

#include "Cryptography/Qor_EccField.h"
#include "Runtime/Qor_Object.h"
#include "support/Qor_ToolRunner.h"

using namespace Qor_ToolRunner;

namespace {

// Native 256-bit integer from 64 hexadecimal digits.
void nativeFromHex(uint64_t* native, const std::string& hex) {
    Qor_EccField::fromBytes(native, fromHex(hex).data());
}

std::string hexOfNative(const uint64_t* native) {
    uint8_t bytes[32];
    Qor_EccField::toBytes(bytes, native);
    return toHex(bytes, 32);
}

EccPoint basePoint() {
    EccPoint g;
    std::memcpy(g.x, Qor_EccField::baseX, 32);
    std::memcpy(g.y, Qor_EccField::baseY, 32);
    return g;
}

struct Multiple {
    const char* scalar;
    const char* x;
    const char* y;
};

// Published multiples of G, the ends of the scalar range and a key of RFC 6979 A.2.5.
TEST(Qor_Ecc, KnownMultiplesOfTheBasePoint) {
    // Used for the first and the last case: (n - 1) x G is the negative of G, which has the same x
    // and p - y for its y. The string has to outlive cases, which keeps only its pointer.
    const std::string gx = "6b17d1f2e12c4247f8bce6e563a440f277037d812deb33a0f4a13945d898c296";
    const Multiple cases[] = {
        {"0000000000000000000000000000000000000000000000000000000000000001", gx.c_str(),
         "4fe342e2fe1a7f9b8ee7eb4a7c0f9e162bce33576b315ececbb6406837bf51f5"},
        {"0000000000000000000000000000000000000000000000000000000000000002",
         "7cf27b188d034f7e8a52380304b51ac3c08969e277f21b35a60b48fc47669978",
         "07775510db8ed040293d9ac69f7430dbba7dade63ce982299e04b79d227873d1"},
        {"0000000000000000000000000000000000000000000000000000000000000003",
         "5ecbe4d1a6330a44c8f7ef951d4bf165e6c6b721efada985fb41661bc6e7fd6c",
         "8734640c4998ff7e374b06ce1a64a2ecd82ab036384fb83d9a79b127a27d5032"},
        {"c9afa9d845ba75166b5c215767b1d6934e50c3db36e89b127b8a622b120f6721",
         "60fed4ba255a9d31c961eb74c6356d68c049b8923b61fa6ce669622e60f29fb6",
         "7903fe1008b8bc99a41ae9e95628bc64f2f1b20c2d7e9f5177a3c294d4462299"},
        {"ffffffff00000000ffffffffffffffffbce6faada7179e84f3b9cac2fc632550", gx.c_str(),
         "b01cbd1c01e58065711814b583f061e9d431cca994cea1313449bf97c840ae0a"},
    };
    EccPoint g = basePoint();
    uint64_t z[4];
    nativeFromHex(z, "1234567890abcdef1234567890abcdef1234567890abcdef1234567890abcdef");
    for (const Multiple& c : cases) {
        SCOPED_TRACE(c.scalar);
        uint64_t k[4];
        nativeFromHex(k, c.scalar);
        // A starting Z changes only the projective form during the calculation, so the affine
        // result must be the same with either. The casts give the list a single element type.
        for (const uint64_t* initialZ :
             {static_cast<const uint64_t*>(nullptr), static_cast<const uint64_t*>(z)}) {
            EccPoint product;
            EccPoint_mult(&product, &g, k, initialZ);
            EXPECT_EQ(hexOfNative(product.x), c.x);
            EXPECT_EQ(hexOfNative(product.y), c.y);
        }
    }
    // 0 x G and n x G are the point at infinity.
    uint64_t zero[4] = {}, n[4];
    std::memcpy(n, Qor_EccField::curveN, 32);
    for (const uint64_t* k :
         {static_cast<const uint64_t*>(zero), static_cast<const uint64_t*>(n)}) {
        EccPoint product;
        EccPoint_mult(&product, &g, k, nullptr);
        // Infinity has no affine coordinates; it is expected as x = 0 and y = 0.
        EXPECT_EQ(hexOfNative(product.x) + hexOfNative(product.y), std::string(128, '0'));
    }
}

TEST(Qor_Ecc, CompressionRoundTripsForEvenAndOddY) {
    EccPoint g = basePoint();  // y of G is odd
    bool seen[2] = {false, false};
    // Ends as soon as both parities have come up. 1 x G and 2 x G have an odd y and 3 x G an even
    // one, so three rounds do it.
    for (uint64_t scalar = 1; scalar < 20 && !(seen[0] && seen[1]); ++scalar) {
        uint64_t k[4] = {scalar, 0, 0, 0};
        EccPoint point, back;
        EccPoint_mult(&point, &g, k, nullptr);
        uint8_t compressed[33];
        ecc_point_compress(compressed, &point);
        // The first byte tells the parity of y: 2 for even, 3 for odd. Decompression needs it to
        // choose between the roots y and p - y, of which one is even and the other odd because p
        // is odd.
        EXPECT_EQ(compressed[0], 2 + (point.y[0] & 1));
        seen[point.y[0] & 1] = true;
        ecc_point_decompress(&back, compressed);
        EXPECT_EQ(std::memcmp(&back, &point, sizeof point), 0) << scalar;
        EXPECT_TRUE(ecc_valid_public_key(compressed));
    }
    // Without this, a loop that ran to its limit having met one parity would pass.
    EXPECT_TRUE(seen[0] && seen[1]);
}

TEST(Qor_Ecc, MalformedPublicKeysAreRefused) {
    uint8_t publicKey[33], privateKey[32], secret[32], signature[64], hash[32] = {1};
    ASSERT_TRUE(ecc_make_key(publicKey, privateKey));
    // The private key, hash and signature belong together, so each refusal below is down to the
    // public key.
    ASSERT_TRUE(ecdsa_sign(privateKey, hash, signature));
    uint8_t badPrefix[33];
    std::memcpy(badPrefix, publicKey, 33);
    // The prefix of an uncompressed point, on a key that carries x alone.
    badPrefix[0] = 0x04;
    // x = 1 has no point of the curve (1 - 3 + b is not a square modulo p).
    uint8_t offCurve[33] = {0x02};
    offCurve[32] = 1;
    uint8_t tooLarge[33];
    // x = 2^256 - 1 is not below p and so is no element of the field.
    std::memset(tooLarge, 0xff, 33);
    tooLarge[0] = 0x02;
    for (const uint8_t* key : {badPrefix, offCurve, tooLarge}) {
        EXPECT_FALSE(ecc_valid_public_key(key));
        EXPECT_FALSE(ecdh_shared_secret(key, privateKey, secret));
        EXPECT_FALSE(ecdsa_verify(key, hash, signature));
    }
}

TEST(Qor_Ecc, SignaturesVerifyAndAlterationsFail) {
    uint8_t publicKey[33], privateKey[32], signature[64];
    ASSERT_TRUE(ecc_make_key(publicKey, privateKey));
    Bytes hash = randomBytes(32, 61);
    ASSERT_TRUE(ecdsa_sign(privateKey, hash.data(), signature));
    EXPECT_TRUE(ecdsa_verify(publicKey, hash.data(), signature));
    Bytes changedHash = hash;
    changedHash[31] ^= 1;
    EXPECT_FALSE(ecdsa_verify(publicKey, changedHash.data(), signature));
    // r fills bytes 0 to 31 and s bytes 32 to 63, so these are the first and last byte of each.
    for (int byte : {0, 31, 32, 63}) {
        uint8_t changed[64];
        std::memcpy(changed, signature, 64);
        changed[byte] ^= 0x10;
        EXPECT_FALSE(ecdsa_verify(publicKey, hash.data(), changed)) << byte;
    }
    // Two signatures of one hash differ: k is drawn afresh each time.
    uint8_t second[64];
    ASSERT_TRUE(ecdsa_sign(privateKey, hash.data(), second));
    EXPECT_NE(std::memcmp(signature, second, 64), 0);
    EXPECT_TRUE(ecdsa_verify(publicKey, hash.data(), second));
}

TEST(Qor_Ecc, SignatureValuesOutOfRangeAreRejected) {
    uint8_t publicKey[33], privateKey[32], signature[64], hash[32] = {7};
    ASSERT_TRUE(ecc_make_key(publicKey, privateKey));
    ASSERT_TRUE(ecdsa_sign(privateKey, hash, signature));
    uint8_t n[32];
    Qor_EccField::toBytes(n, Qor_EccField::curveN);
    const uint8_t zero[32] = {};
    struct Case {
        int offset;
        const uint8_t* value;
    };
    // r and s must each lie between 1 and n - 1, so 0 and n are the nearest values outside. One
    // half is replaced at a time, while the other stays valid.
    for (const Case& c : {Case{0, zero}, Case{32, zero}, Case{0, n}, Case{32, n}}) {
        uint8_t changed[64];
        std::memcpy(changed, signature, 64);
        std::memcpy(changed + c.offset, c.value, 32);
        EXPECT_FALSE(ecdsa_verify(publicKey, hash, changed));
    }
}

TEST(Qor_Ecc, SharedSecretAgreesBothWays) {
    uint8_t publicA[33], privateA[32], publicB[33], privateB[32], secretA[32], secretB[32];
    ASSERT_TRUE(ecc_make_key(publicA, privateA));
    ASSERT_TRUE(ecc_make_key(publicB, privateB));
    // Both sides reach the same point, as a x (b x G) = b x (a x G).
    ASSERT_TRUE(ecdh_shared_secret(publicB, privateA, secretA));
    ASSERT_TRUE(ecdh_shared_secret(publicA, privateB, secretB));
    EXPECT_EQ(toHex(secretA, 32), toHex(secretB, 32));
}

TEST(Qor_Ecc, MissingRandomDeviceFailsEveryDraw) {
    // A destructor also runs when an ASSERT leaves the test early, so the paths set below do not
    // stay in force for later tests.
    struct Restore {
        ~Restore() { ecc_set_random_devices(nullptr, nullptr); }
    } restore;
    uint8_t publicKey[33], privateKey[32], secret[32], signature[64], hash[32] = {};
    ASSERT_TRUE(ecc_make_key(publicKey, privateKey));
    // Neither device opens; then one that opens but delivers nothing.
    const std::pair<const char*, const char*> devices[] = {
        {"/nonexistent/urandom", "/nonexistent/random"}, {"/dev/null", "/nonexistent/random"}};
    // /dev/null opens but is at its end at once, so a successful open is not enough: the draw has
    // to deliver its bytes.
    for (const auto& [primary, fallback] : devices) {
        SCOPED_TRACE(primary);
        ecc_set_random_devices(primary, fallback);
        EccPoint point;
        uint64_t scalar[4];
        EXPECT_FALSE(ecc_make_key(&point, scalar));
        EXPECT_FALSE(ecc_make_key(publicKey, privateKey));
        // The shared secret is no random value, yet this call too is expected to fail when no
        // random number can be drawn.
        EXPECT_FALSE(ecdh_shared_secret(publicKey, privateKey, secret));
        EXPECT_FALSE(ecdsa_sign(privateKey, hash, signature));
        // Clears the last error, or the check below could pass on one left from an earlier round.
        Qor_Object::setErrorD(Qor_Error_NoError, "");
        EXPECT_EQ(genetareEccKey(), "false");
        EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_TryAgain);
    }
    // The fallback device alone is enough.
    ecc_set_random_devices("/nonexistent/urandom", "/dev/urandom");
    EXPECT_TRUE(ecc_make_key(publicKey, privateKey));
}

TEST(Qor_Ecc, KeyListingLayout) {
    std::istringstream listing(genetareEccKey());
    std::vector<std::string> lines;
    for (std::string line; std::getline(listing, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 8u);
    const char* heads[] = {"Public Key:",  "x = 0x",      "y = 0x",        "Compressed = 0x",
                           "Private Key:", "64bits = 0x", "32bitsLE = 0x", "native = 0x"};
    // Counts of ", " in each line; every item is followed by one, the last included. The 256 bits
    // of the private key make 4 items of 64 bits, 8 of 32 bits or 32 bytes.
    const size_t items[] = {0, 4, 4, 33, 0, 4, 8, 32};
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].rfind(heads[i], 0), 0u) << lines[i];
        size_t count = 0;
        for (size_t at = lines[i].find(", "); at != std::string::npos;
             at = lines[i].find(", ", at + 1))
            ++count;
        EXPECT_EQ(count, items[i]) << lines[i];
    }
    EXPECT_TRUE(lines[3].rfind("Compressed = 0x2, ", 0) == 0 ||
                lines[3].rfind("Compressed = 0x3, ", 0) == 0);
}

// Scalar multiplication, compressed keys, ECDH and ECDSA in both directions against
// python3-cryptography, all cases in one run.
TEST(Qor_Ecc, MatchesPythonCryptography) {
    if (!havePythonModule("cryptography")) GTEST_SKIP() << "python3-cryptography not installed";
    TempDir dir;
    const int count = 6;
    std::ostringstream cases;
    std::vector<EccPoint> products;
    std::vector<Bytes> ourPublic, ourPrivate, hashes, ourSignatures;
    for (int i = 0; i < count; ++i) {
        uint8_t publicKey[33], privateKey[32], signature[64];
        ASSERT_TRUE(ecc_make_key(publicKey, privateKey));
        // The seeds start at 70, 90 and 110 and there are six rounds, so no seed serves twice.
        Bytes hash = randomBytes(32, 70 + i);
        ASSERT_TRUE(ecdsa_sign(privateKey, hash.data(), signature));
        ourPublic.emplace_back(publicKey, publicKey + 33);
        ourPrivate.emplace_back(privateKey, privateKey + 32);
        hashes.push_back(hash);
        ourSignatures.emplace_back(signature, signature + 64);
        // An independent scalar for the multiplication check, with a random projective start.
        Bytes scalarBytes = randomBytes(32, 90 + i);
        uint64_t k[4], z[4];
        Qor_EccField::fromBytes(k, scalarBytes.data());
        Qor_EccField::fromBytes(z, randomBytes(32, 110 + i).data());
        EccPoint g = basePoint(), product;
        EccPoint_mult(&product, &g, k, i % 2 ? z : nullptr);
        products.push_back(product);
        cases << toHex(scalarBytes) << " " << toHex(ourPublic.back()) << " "
              << toHex(ourPrivate.back()) << " " << toHex(hash) << " "
              << toHex(ourSignatures.back()) << "\n";
    }
    const std::string caseText = cases.str();
    writeFile(dir.file("cases"), Bytes(caseText.begin(), caseText.end()));
    // The scalar is random and may exceed n, so the script reduces it: multiples of G repeat with
    // period n, and derive_private_key takes only 1 to n - 1. Prehashed keeps the library from
    // hashing the 32 bytes again. The library's signatures are DER, so r and s are encoded from
    // our 64 raw bytes and decoded for the way back.
    const std::string script = R"(
import sys
from cryptography.hazmat.primitives.asymmetric import ec
from cryptography.hazmat.primitives.asymmetric.utils import (
    Prehashed, encode_dss_signature, decode_dss_signature)
from cryptography.hazmat.primitives import hashes, serialization
from cryptography.exceptions import InvalidSignature
curve = ec.SECP256R1()
comp = lambda pub: pub.public_bytes(serialization.Encoding.X962,
                                    serialization.PublicFormat.CompressedPoint).hex()
n = 0xffffffff00000000ffffffffffffffffbce6faada7179e84f3b9cac2fc632551
for line in open(sys.argv[1] if len(sys.argv) > 1 else 'CASES'):
    k, pub, priv, h, sig = line.split()
    kk = int(k, 16) % n
    nums = ec.derive_private_key(kk, curve).public_key().public_numbers()
    ours = ec.EllipticCurvePublicKey.from_encoded_point(curve, bytes.fromhex(pub))
    mine = ec.derive_private_key(int(priv, 16), curve)
    theirs = ec.generate_private_key(curve)
    der = encode_dss_signature(int(sig[:64], 16), int(sig[64:], 16))
    try:
        ours.verify(der, bytes.fromhex(h), ec.ECDSA(Prehashed(hashes.SHA256())))
        ok = 1
    except InvalidSignature:
        ok = 0
    r, s = decode_dss_signature(theirs.sign(bytes.fromhex(h), ec.ECDSA(Prehashed(hashes.SHA256()))))
    print('%064x%064x' % (nums.x, nums.y), comp(mine.public_key()),
          theirs.exchange(ec.ECDH(), ours).hex(),
          '%064x' % theirs.private_numbers().private_value, comp(theirs.public_key()),
          ok, '%064x%064x' % (r, s))
)";
    bool ok = false;
    std::string scriptWithPath = script;
    // The 7 characters of 'CASES' include its quotes, so new ones are added around the path.
    scriptWithPath.replace(scriptWithPath.find("'CASES'"), 7, "'" + dir.file("cases") + "'");
    std::istringstream output(runPython(dir.path(), scriptWithPath, &ok));
    ASSERT_TRUE(ok);
    for (int i = 0; i < count; ++i) {
        SCOPED_TRACE(i);
        std::string point, compressed, theirSecret, theirPrivate, theirPublic, signature;
        int theyVerified = 0;
        output >> point >> compressed >> theirSecret >> theirPrivate >> theirPublic >>
            theyVerified >> signature;
        ASSERT_FALSE(output.fail());
        EXPECT_EQ(hexOfNative(products[i].x) + hexOfNative(products[i].y), point);
        // The script derives this public key from our private key, so it checks the pair made by
        // ecc_make_key.
        EXPECT_EQ(toHex(ourPublic[i]), compressed);
        EXPECT_EQ(theyVerified, 1);
        uint8_t secret[32];
        // The script worked out the same secret from its own private key and our public one; here
        // the roles are swapped.
        ASSERT_TRUE(ecdh_shared_secret(fromHex(theirPublic).data(), ourPrivate[i].data(), secret));
        EXPECT_EQ(toHex(secret, 32), theirSecret);
        EXPECT_TRUE(
            ecdsa_verify(fromHex(theirPublic).data(), hashes[i].data(), fromHex(signature).data()));
        // Flips the top bit of the hash to show that the signature accepted above is tied to it.
        Bytes wrongHash = hashes[i];
        wrongHash[0] ^= 0x80;
        EXPECT_FALSE(
            ecdsa_verify(fromHex(theirPublic).data(), wrongHash.data(), fromHex(signature).data()));
    }
}

}  // namespace
