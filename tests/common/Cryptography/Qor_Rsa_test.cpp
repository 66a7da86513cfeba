/*
 * Exercises RSA key generation, PKCS #1 v1.5 encryption and signing, and the error codes for
 * refused input, then compares the results with openssl. RsaKey ties one rsa_context to a scope,
 * and sharedKey generates a single 1024-bit key on first use and lends it out by reference. A test
 * that changes the shared context therefore has to restore it before it ends. Random inputs come
 * from fixed seeds, so a later step can rebuild an earlier hash from its seed.
 */
#include "Cryptography/Qor_Rsa.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "Cryptography/Qor_Sha256.h"
#include "support/Qor_ToolRunner.h"

using namespace Qor_ToolRunner;

namespace {

// Owns the context from rsa_init to rsa_free. Copying is deleted because the numbers inside hold
// pointers to their digits, and two copies would free the same memory.
struct RsaKey {
    RsaKey() { rsa_init(&ctx, RSA_PKCS_V15, RSA_RAW); }
    ~RsaKey() { rsa_free(&ctx); }
    RsaKey(const RsaKey&) = delete;
    RsaKey& operator=(const RsaKey&) = delete;
    rsa_context ctx;
};

// One key for the tests that need any key: generation is the slow part.
rsa_context& sharedKey() {
    static RsaKey key;
    // Static locals are initialised once and in order, so the context is ready before the key is
    // generated into it. The result is kept, and a failed generation is reported by every call,
    // not just the first.
    static int generated = rsa_gen_key(&key.ctx, 1024, 65537);
    EXPECT_EQ(generated, 0);
    return key.ctx;
}

// Has the signature of f_rng, so it can replace a context's random source.
int zeroSource() { return 0; }

TEST(Qor_Rsa, GeneratedKeyPassesChecksAndRoundTrips) {
    rsa_context& ctx = sharedKey();
    EXPECT_EQ(mpi_msb(&ctx.N), 1024);
    EXPECT_EQ(ctx.len, 128);
    // The larger prime belongs in P: the coefficient QP is the inverse of Q modulo P.
    EXPECT_GT(mpi_cmp_mpi(&ctx.P, &ctx.Q), 0);
    EXPECT_EQ(rsa_check_pubkey(&ctx), 0);
    EXPECT_EQ(rsa_check_privkey(&ctx), 0);

    // 117 is the longest message for a 128-byte modulus, since the padding takes at least 11
    // bytes: 00, 02, eight non-zero bytes and 00. One byte more is refused further down.
    Bytes message = randomBytes(117, 1), cipher(128), plain(128);
    ASSERT_EQ(rsa_pkcs1_encrypt(&ctx, RSA_PUBLIC, 117, message.data(), cipher.data()), 0);
    int length = 0;
    ASSERT_EQ(rsa_pkcs1_decrypt(&ctx, RSA_PRIVATE, &length, cipher.data(), plain.data(), 128), 0);
    EXPECT_EQ(Bytes(plain.begin(), plain.begin() + length), message);
    // The other direction: private encryption, public decryption.
    ASSERT_EQ(rsa_pkcs1_encrypt(&ctx, RSA_PRIVATE, 10, message.data(), cipher.data()), 0);
    ASSERT_EQ(rsa_pkcs1_decrypt(&ctx, RSA_PUBLIC, &length, cipher.data(), plain.data(), 128), 0);
    EXPECT_EQ(Bytes(plain.begin(), plain.begin() + length),
              Bytes(message.begin(), message.begin() + 10));
    // The cipher still holds the 10-byte message, so room for 9 bytes is one too few.
    EXPECT_EQ(rsa_pkcs1_decrypt(&ctx, RSA_PUBLIC, &length, cipher.data(), plain.data(), 9),
              QOR_RSA_ERR_OUTPUT_TOO_LARGE);
    EXPECT_EQ(rsa_pkcs1_encrypt(&ctx, RSA_PUBLIC, 118, message.data(), cipher.data()),
              QOR_RSA_ERR_BAD_INPUT_DATA);
    // A block that is not PKCS #1 type 2.
    Bytes raw(128, 0), out(128);
    // The block starts 00 01. It is a number below the modulus, so the raw public operation
    // accepts it, and private decryption then restores a block whose type byte is 1 where 2 is
    // required.
    raw[1] = 0x01;
    ASSERT_EQ(rsa_public(&ctx, raw.data(), out.data()), 0);
    EXPECT_EQ(rsa_pkcs1_decrypt(&ctx, RSA_PRIVATE, &length, out.data(), plain.data(), 128),
              QOR_RSA_ERR_INVALID_PADDING);
    // 128 bytes of 0xff are 2^1024 - 1, which is above any 1024-bit modulus, and input must be
    // smaller than the modulus.
    Bytes tooLarge(128, 0xff);
    EXPECT_EQ(rsa_public(&ctx, tooLarge.data(), out.data()), QOR_RSA_ERR_BAD_INPUT_DATA);
    EXPECT_EQ(rsa_private(&ctx, tooLarge.data(), out.data()), QOR_RSA_ERR_BAD_INPUT_DATA);
}

TEST(Qor_Rsa, SignVerifyEveryHashIdentifier) {
    rsa_context& ctx = sharedKey();
    // Each identifier is paired with the length of its digest. RSA_RAW adds no DigestInfo and so
    // fixes no length; 20 is just a choice.
    const std::pair<int, int> ids[] = {{RSA_RAW, 20},    {RSA_MD2, 16},    {RSA_MD4, 16},
                                       {RSA_MD5, 16},    {RSA_SHA1, 20},   {RSA_SHA224, 28},
                                       {RSA_SHA256, 32}, {RSA_SHA384, 48}, {RSA_SHA512, 64}};
    std::map<int, Bytes> signatures;
    for (const auto& [id, length] : ids) {
        SCOPED_TRACE(id);
        Bytes hash = randomBytes(size_t(length), uint32_t(id) + 10), signature(128);
        ASSERT_EQ(rsa_pkcs1_sign(&ctx, RSA_PRIVATE, id, length, hash.data(), signature.data()), 0);
        EXPECT_EQ(rsa_pkcs1_verify(&ctx, RSA_PUBLIC, id, length, hash.data(), signature.data()), 0);
        // One changed bit in the hash leaves the signature's padding intact, so the failure comes
        // from the comparison and not from the layout check.
        hash[0] ^= 1;
        EXPECT_EQ(rsa_pkcs1_verify(&ctx, RSA_PUBLIC, id, length, hash.data(), signature.data()),
                  QOR_RSA_ERR_VERIFY_FAILED);
        signatures[id] = signature;
    }
    // The seed works out to RSA_SHA256 + 10, the one used in the loop, so this is the very hash
    // that was signed. A SHA-256 DigestInfo with its hash takes 19 + 32 = 51 bytes, while SHA-1
    // calls for 15 + 20 = 35.
    Bytes hash32 = randomBytes(32, 21 + RSA_SHA256 - 11);
    // Another identifier of another length: the layout fits none.
    EXPECT_EQ(rsa_pkcs1_verify(&ctx, RSA_PUBLIC, RSA_SHA1, 20, hash32.data(),
                               signatures[RSA_SHA256].data()),
              QOR_RSA_ERR_INVALID_PADDING);
    // Same length, another DigestInfo.
    Bytes hash16 = randomBytes(16, 10 + RSA_MD5);
    // MD2 and MD5 both take 18 + 16 = 34 bytes, so the layout fits and only the algorithm
    // identifier inside differs.
    EXPECT_EQ(
        rsa_pkcs1_verify(&ctx, RSA_PUBLIC, RSA_MD2, 16, hash16.data(), signatures[RSA_MD5].data()),
        QOR_RSA_ERR_VERIFY_FAILED);
    // A tampered signature no longer opens as a type 1 block.
    Bytes tampered = signatures[RSA_SHA1];
    // Byte 64 is in the middle of the number, so the value stays below the modulus in practice and
    // is opened, not refused as bad input.
    tampered[64] ^= 0x20;
    EXPECT_EQ(rsa_pkcs1_verify(&ctx, RSA_PUBLIC, RSA_SHA1, 20, randomBytes(20, 15).data(),
                               tampered.data()),
              QOR_RSA_ERR_INVALID_PADDING);
    // Too little room for the padding, unknown identifier.
    Bytes signature(128);
    EXPECT_EQ(rsa_pkcs1_sign(&ctx, RSA_PRIVATE, RSA_RAW, 118, randomBytes(118, 1).data(),
                             signature.data()),
              QOR_RSA_ERR_BAD_INPUT_DATA);
    EXPECT_EQ(rsa_pkcs1_sign(&ctx, RSA_PRIVATE, 7, 16, hash16.data(), signature.data()),
              QOR_RSA_ERR_BAD_INPUT_DATA);
}

TEST(Qor_Rsa, KeyGenerationRefusals) {
    RsaKey key;
    // 127 bits is just under the smallest size taken; 128 passes the argument check below.
    EXPECT_EQ(rsa_gen_key(&key.ctx, 127, 65537), QOR_RSA_ERR_BAD_INPUT_DATA);
    // An even exponent has no inverse modulo the even number (P-1)(Q-1), so no private exponent
    // exists.
    EXPECT_EQ(rsa_gen_key(&key.ctx, 1024, 2), QOR_RSA_ERR_BAD_INPUT_DATA);
    key.ctx.f_rng = nullptr;
    EXPECT_EQ(rsa_gen_key(&key.ctx, 1024, 65537), QOR_RSA_ERR_BAD_INPUT_DATA);
    // A source that only gives zeros ends in a failure instead of an endless search.
    key.ctx.f_rng = zeroSource;
    // The low four bits are masked off on both sides, so a detail code held there does not affect
    // the comparison.
    EXPECT_EQ(rsa_gen_key(&key.ctx, 128, 65537) & ~0xF, QOR_RSA_ERR_KEY_GEN_FAILED & ~0xF);
    EXPECT_EQ(key.ctx.N.p, nullptr);  // values freed
    rsa_context& ctx = sharedKey();
    int (*saved)() = ctx.f_rng;
    // Type 2 padding needs non-zero random bytes, which this source can't deliver, so encryption
    // has to give up with an error.
    ctx.f_rng = zeroSource;
    Bytes cipher(128);
    EXPECT_NE(rsa_pkcs1_encrypt(&ctx, RSA_PUBLIC, 5, randomBytes(5, 2).data(), cipher.data()), 0);
    // The key is shared with other tests. The check above is an EXPECT, which does not leave the
    // function, so this line is reached even when it fails.
    ctx.f_rng = saved;
    // A key whose parts do not fit together fails the private check.
    RsaKey broken;
    mpi_copy(&broken.ctx.N, &ctx.N);
    mpi_copy(&broken.ctx.E, &ctx.E);
    mpi_copy(&broken.ctx.P, &ctx.P);
    mpi_copy(&broken.ctx.Q, &ctx.Q);
    mpi_copy(&broken.ctx.D, &ctx.D);
    // This passes with only N, E, P, Q and D set, so the failure that follows is due to the change
    // in D alone.
    EXPECT_EQ(rsa_check_privkey(&broken.ctx), 0);
    // Adding 2 keeps D odd but shifts E*D by 2E, so E*D is no longer 1 modulo P-1 and Q-1.
    mpi_add_int(&broken.ctx.D, &broken.ctx.D, 2);
    EXPECT_EQ(rsa_check_privkey(&broken.ctx), QOR_RSA_ERR_KEY_CHECK_FAILED);
    // 65536 is even, which the public check rejects.
    mpi_lset(&broken.ctx.E, 65536);
    EXPECT_EQ(rsa_check_pubkey(&broken.ctx), QOR_RSA_ERR_KEY_CHECK_FAILED);
}

// The named hexadecimal fields of `openssl rsa -text`.
std::map<std::string, std::string> parseKeyText(const std::string& text) {
    // A line that does not start with a space opens a section named by the text before the colon.
    // Indented lines below it add their hex digits to that section, so "00:c1:" contributes
    // "00c1".
    std::map<std::string, std::string> fields;
    std::istringstream lines(text);
    std::string section;
    for (std::string line; std::getline(lines, line);) {
        if (line.empty()) continue;
        if (line[0] != ' ') {
            section = line.substr(0, line.find(':'));
            size_t open = line.find("(0x");
            // Small numbers stand on the heading line itself. For "publicExponent: 65537
            // (0x10001)" open is 22 and the closing bracket is at 30, so 30 - 22 - 3 = 5
            // characters are taken: "10001".
            if (open != std::string::npos)
                fields[section] = line.substr(open + 3, line.find(')') - open - 3);
            continue;
        }
        for (char c : line)
            if (std::isxdigit(static_cast<unsigned char>(c))) fields[section] += c;
    }
    return fields;
}

// A key from openssl genrsa: our signatures and encryptions against openssl pkeyutl.
TEST(Qor_Rsa, InteroperatesWithOpenssl) {
    if (!toolAvailable("openssl")) GTEST_SKIP() << "openssl not installed";
    TempDir dir;
    const std::string key = dir.file("key.pem");
    bool ok = false;
    std::string text = runTool("openssl genrsa -out " + key +
                                   " 1024 2>/dev/null && openssl rsa -in " + key + " -text -noout",
                               &ok);
    ASSERT_TRUE(ok);
    auto fields = parseKeyText(text);
    RsaKey rsa;
    const std::pair<mpi*, const char*> parts[] = {
        {&rsa.ctx.N, "modulus"},    {&rsa.ctx.E, "publicExponent"}, {&rsa.ctx.D, "privateExponent"},
        {&rsa.ctx.P, "prime1"},     {&rsa.ctx.Q, "prime2"},         {&rsa.ctx.DP, "exponent1"},
        {&rsa.ctx.DQ, "exponent2"}, {&rsa.ctx.QP, "coefficient"}};
    for (const auto& [value, name] : parts) {
        ASSERT_FALSE(fields[name].empty()) << name;
        ASSERT_EQ(mpi_read_string(value, 16, fields[name].c_str()), 0) << name;
    }
    // Reading the numbers does not set len, so it is set by hand before the padding code needs it.
    // The leading 00 that openssl prints adds nothing to the size.
    rsa.ctx.len = mpi_size(&rsa.ctx.N);
    ASSERT_EQ(rsa.ctx.len, 128);
    EXPECT_EQ(rsa_check_privkey(&rsa.ctx), 0);

    Bytes message = randomBytes(300, 3);
    uint8_t hash[32];
    sha256(message.data(), uint32_t(message.size()), hash);
    Bytes signature(128), cipher(128), secret = randomBytes(48, 4);
    ASSERT_EQ(rsa_pkcs1_sign(&rsa.ctx, RSA_PRIVATE, RSA_SHA256, 32, hash, signature.data()), 0);
    ASSERT_EQ(rsa_pkcs1_encrypt(&rsa.ctx, RSA_PUBLIC, 48, secret.data(), cipher.data()), 0);
    writeFile(dir.file("hash"), Bytes(hash, hash + 32));
    writeFile(dir.file("sig"), signature);
    writeFile(dir.file("cipher"), cipher);
    writeFile(dir.file("theirs.in"), secret);
    // The four openssl steps below are joined by &&, so a single ok covers them all: verify our
    // signature, decrypt our ciphertext, encrypt the same secret and sign the same hash.
    const std::string pk = "openssl pkeyutl -inkey " + key;
    runTool(pk + " -verify -in " + dir.file("hash") + " -sigfile " + dir.file("sig") +
                " -pkeyopt digest:sha256 >/dev/null && " + pk + " -decrypt -in " +
                dir.file("cipher") + " -out " + dir.file("plain") + " && " + pk + " -encrypt -in " +
                dir.file("theirs.in") + " -out " + dir.file("theirs.cipher") + " && " + pk +
                " -sign -in " + dir.file("hash") + " -pkeyopt digest:sha256 -out " +
                dir.file("theirs.sig"),
            &ok);
    ASSERT_TRUE(ok) << "openssl refused our signature or ciphertext";
    EXPECT_EQ(readFile(dir.file("plain")), secret);
    // PKCS #1 v1.5 signatures are deterministic: openssl's equals ours.
    EXPECT_EQ(readFile(dir.file("theirs.sig")), signature);
    Bytes theirSignature = readFile(dir.file("theirs.sig"));
    EXPECT_EQ(rsa_pkcs1_verify(&rsa.ctx, RSA_PUBLIC, RSA_SHA256, 32, hash, theirSignature.data()),
              0);
    Bytes plain(128);
    int length = 0;
    ASSERT_EQ(rsa_pkcs1_decrypt(&rsa.ctx, RSA_PRIVATE, &length,
                                readFile(dir.file("theirs.cipher")).data(), plain.data(), 128),
              0);
    EXPECT_EQ(Bytes(plain.begin(), plain.begin() + length), secret);
}

}  // namespace
