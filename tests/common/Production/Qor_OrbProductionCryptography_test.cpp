// Production ciphers against what a device does with its private key, played by
// openssl, and a keystream generator of the tests' own (python3).
#include "Production/Server/Qor_OrbProductionCryptography.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "Production/Server/Qor_OrbProductionEccCipher.h"
#include "Production/Server/Qor_OrbProductionRsaCipher.h"
#include "support/Cryptography/TestSecretsFile.h"
#include "support/ProductionServer/ProductionProcess.h"
#include "support/Qor_ToolRunner.h"

using namespace Qor_ToolRunner;

namespace {

// Ends in a space because the caller appends the arguments: word count, seed in hex, data in hex.
const std::string kIsaac =
    std::string("python3 ") + QOR_SOURCE_DIR + "/tests/support/ProductionServer/isaac.py ";

// Drops whitespace everywhere, not just at the ends, so that line breaks in a tool's output do not
// reach fromHex.
std::string trimmed(std::string text) {
    text.erase(std::remove_if(text.begin(), text.end(), ::isspace), text.end());
    return text;
}

// Switches byte order between openssl, which works with big-endian numbers, and the cipher's key
// block and generator seed, which are little-endian.
Bytes reversed(Bytes bytes) {
    std::reverse(bytes.begin(), bytes.end());
    return bytes;
}

// What a device recovers from ciphertext once it knows the seed.
Bytes deviceDecrypts(unsigned words, const Bytes& seed, const Bytes& data) {
    bool ok = false;
    // words is the seed's length in 32-bit words: 32 for the 128-byte RSA secret, 8 for the
    // 32-byte ECDH secret.
    const std::string out =
        runTool(kIsaac + std::to_string(words) + " " + toHex(seed) + " " + toHex(data), &ok);
    EXPECT_TRUE(ok);
    return fromHex(trimmed(out));
}

// A device family's key pairs made by openssl; the public halves become the secrets.
struct DeviceKeys {
    // Has to stay the first member: the two paths below are built from it, and members are
    // initialised in the order of declaration.
    TempDir dir;
    std::string rsa = dir.file("rsa.pem"), ecc = dir.file("ecc.pem");
    Bytes modulus, point;
    bool ok = false;

    // Each tool's success is only collected here, since ASSERT macros cannot be used in a
    // constructor. The fixture asserts ok before it uses the keys.
    DeviceKeys() {
        bool a = false, b = false, c = false;
        std::string text = runTool("openssl genrsa -out " + rsa + " 1024 2>/dev/null && " +
                                       "openssl rsa -in " + rsa + " -noout -modulus",
                                   &a);
        // openssl prints a label, an equals sign and the hex digits. Without the sign, npos + 1
        // wraps to 0 and the whole output is taken; the size check below then decides.
        modulus = fromHex(trimmed(text.substr(text.find('=') + 1)));
        runTool("openssl ecparam -name prime256v1 -genkey -noout -out " + ecc, &b);
        runTool("openssl ec -in " + ecc + " -pubout -conv_form compressed -outform DER -out " +
                    dir.file("ecc.der") + " 2>/dev/null",
                &c);
        Bytes der = readFile(dir.file("ecc.der"));
        // The compressed point is the tail of the DER file: one byte for the parity of y and 32
        // for x. The guard keeps the iterator inside a file that is short or empty.
        if (der.size() >= 33) point.assign(der.end() - 33, der.end());
        ok = a && b && c && modulus.size() == 128 && point.size() == 33;
    }

    // RSA without padding: the secret as the device's big-endian number.
    Bytes rsaDecrypt(const Bytes& blockLittleEndian) const {
        // Without padding the result is as long as the modulus, leading zeros included, so callers
        // can count on 128 bytes.
        writeFile(dir.file("block"), reversed(blockLittleEndian));
        bool ok = false;
        runTool("openssl pkeyutl -decrypt -pkeyopt rsa_padding_mode:none -inkey " + rsa + " -in " +
                    dir.file("block") + " -out " + dir.file("plain"),
                &ok);
        EXPECT_TRUE(ok);
        return readFile(dir.file("plain"));
    }

    // ECDH of the device key with a compressed ephemeral point.
    Bytes eccDerive(const Bytes& compressed) const {
        // openssl wants a whole public key, not a bare point, so a fixed DER prefix goes in front
        // and the result is converted to PEM for the derive call.
        Bytes der = fromHex("3039301306072a8648ce3d020106082a8648ce3d030107032200");
        der.insert(der.end(), compressed.begin(), compressed.end());
        writeFile(dir.file("peer.der"), der);
        bool ok = false;
        runTool("openssl pkey -pubin -inform DER -in " + dir.file("peer.der") + " -out " +
                    dir.file("peer.pem") + " && openssl pkeyutl -derive -inkey " + ecc +
                    " -peerkey " + dir.file("peer.pem") + " -out " + dir.file("shared"),
                &ok);
        EXPECT_TRUE(ok);
        return readFile(dir.file("shared"));
    }
};

class ProductionCipher : public ProductionFixture {
protected:
    void SetUp() override {
        ProductionFixture::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it has to
        // be checked before going on.
        if (IsSkipped() || HasFatalFailure()) return;
        if (!toolAvailable("openssl") || !toolAvailable("python3"))
            GTEST_SKIP() << "openssl or python3 missing";
        // The keys are made once, by the first test that gets here, and shared by the later ones;
        // the pointer in the fixture does not own them.
        static DeviceKeys made;
        keys = &made;
        ASSERT_TRUE(keys->ok);
        secrets.set("production.e", {0x01, 0x00, 0x01});
        secrets.set("production.n_parvo8", keys->modulus);
        secrets.set("production.n_belvo1", keys->point);
        // An x past the field's prime: no point of the curve.
        Bytes offCurve(33, 0xFF);
        // 2 is a valid first byte of a compressed point, so a refusal has to come from the x
        // value.
        offCurve[0] = 2;
        secrets.set("production.n_drune4a", offCurve);
        secrets.write();
    }

    // Takes an int so that ids with no enumerator can be tried too. The caller owns the cipher,
    // and null means that the id has none.
    std::unique_ptr<Qor_OrbProductionCryptography> make(int key) {
        return std::unique_ptr<Qor_OrbProductionCryptography>(
            Qor_OrbProductionCryptography::factory(static_cast<Qor_ProductionKey>(key)));
    }

    TestSecretsFile secrets;
    DeviceKeys* keys = nullptr;
};

// Goes past both ends of the known ids. 11 lies among the ECC ids and still must give no cipher.
// The key size is 128 bytes for an RSA block and 33 for a compressed point.
TEST_F(ProductionCipher, FactoryPicksTheCipherOfEachKeyId) {
    for (int key = -2; key <= 28; ++key) {
        SCOPED_TRACE(key);
        auto cipher = make(key);
        const bool rsa = key >= 0 && key <= 8,
                   ecc = key == 9 || key == 10 || key == 12 || key == 13;
        ASSERT_EQ(cipher != nullptr, rsa || ecc);
        if (!cipher) continue;
        EXPECT_EQ(cipher->getProductionKey(), key);
        EXPECT_EQ(dynamic_cast<Qor_OrbProductionRsaCipher*>(cipher.get()) != nullptr, rsa);
        EXPECT_EQ(cipher->getPublicKeySize(), rsa ? 128u : 33u);
    }
}

// The device decrypts the key block with its private key (no padding), seeds its
// generator with the secret and removes the keystream; every call is a new session.
TEST_F(ProductionCipher, RsaSessionsOpenWithTheDevicesPrivateKey) {
    auto cipher = make(Qor_ProductionKey_Parvo8);
    const Bytes plain = randomBytes(10, 4);
    Bytes blocks[2], ciphertexts[2];
    for (int round = 0; round < 2; ++round) {
        // encryptBuffer works in place, so each round starts from a fresh copy of the plain bytes.
        Bytes data = plain;
        ASSERT_TRUE(cipher->encryptBuffer(data.data(), 10))
            << Qor_Object::getLastErrorDescription();
        // Copied at once, because the next encryptBuffer call puts another session's block in its
        // place.
        blocks[round].assign(cipher->getPublicKey(), cipher->getPublicKey() + 128);
        ciphertexts[round] = data;
        // Only whole 32-bit words are encrypted: of 10 bytes the first 8 change and the last 2
        // stay as they were.
        EXPECT_EQ(Bytes(data.begin() + 8, data.end()), Bytes(plain.begin() + 8, plain.end()));
        const Bytes secret = keys->rsaDecrypt(blocks[round]);
        ASSERT_EQ(secret.size(), 128u);
        // Below 2^992: the top digit is zero.
        EXPECT_EQ(Bytes(secret.begin(), secret.begin() + 4), Bytes(4, 0));
        EXPECT_EQ(deviceDecrypts(32, reversed(secret), data), plain);
    }
    // The same plain bytes under the same key must differ in both block and ciphertext, or the
    // secret was used twice.
    EXPECT_NE(blocks[0], blocks[1]);
    EXPECT_NE(ciphertexts[0], ciphertexts[1]);
}

TEST_F(ProductionCipher, EccSessionsOpenWithTheDevicesPrivateKey) {
    auto cipher = make(Qor_ProductionKey_Belvo1);
    const Bytes plain = randomBytes(7, 5);
    Bytes blocks[2];
    for (Bytes& block : blocks) {
        Bytes data = plain;
        ASSERT_TRUE(cipher->encryptBuffer(data.data(), 7)) << Qor_Object::getLastErrorDescription();
        block.assign(cipher->getPublicKey(), cipher->getPublicKey() + 33);
        EXPECT_TRUE(block[0] == 2 || block[0] == 3);
        // 7 bytes hold one whole word, so the last 3 go through unchanged.
        EXPECT_EQ(Bytes(data.begin() + 4, data.end()), Bytes(plain.begin() + 4, plain.end()));
        // The block is the session's ephemeral public point. Combined with the device's private
        // key it gives the 32-byte secret that seeds the generator, again in reversed byte order.
        const Bytes shared = keys->eccDerive(block);
        ASSERT_EQ(shared.size(), 32u);
        EXPECT_EQ(deviceDecrypts(8, reversed(shared), data), plain);
    }
    EXPECT_NE(blocks[0], blocks[1]);
}

// Nothing goes out under a key that is missing, all zero or off the curve: the
// buffer stays as it was and the reason is the last error.
TEST_F(ProductionCipher, NoSessionWithoutAUsableKey) {
    // NoError in the error field means that some error must be set, whichever it is. A cipher
    // built directly with a wrong id can be constructed; the refusal comes from encryptBuffer.
    struct Case {
        const char* name;
        std::unique_ptr<Qor_OrbProductionCryptography> cipher;
        Qor_ErrorCode error;
    };
    Case cases[] = {
        {"RSA cipher of an ECC id",
         std::make_unique<Qor_OrbProductionRsaCipher>(Qor_ProductionKey_Belvo1),
         Qor_Error_InvalidArgument},
        {"ECC cipher of an RSA id",
         std::make_unique<Qor_OrbProductionEccCipher>(Qor_ProductionKey_Parvo8),
         Qor_Error_InvalidArgument},
        {"ECC id without a cipher",
         std::make_unique<Qor_OrbProductionEccCipher>(Qor_ProductionKey_Drune5A),
         Qor_Error_InvalidArgument},
        {"point off the curve", make(Qor_ProductionKey_Drune4A), Qor_Error_InvalidArgument},
        {"modulus not provisioned", make(Qor_ProductionKey_Parvo9), Qor_Error_NoError},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.cipher);
        // Cleared for each case, so that an error seen afterwards was set by this call and not by
        // the case before.
        Qor_Object::setErrorD(Qor_Error_NoError, "");
        Bytes data = randomBytes(16, 6), before = data;
        EXPECT_FALSE(c.cipher->encryptBuffer(data.data(), 16));
        EXPECT_EQ(data, before);
        if (c.error != Qor_Error_NoError)
            EXPECT_EQ(Qor_Object::getLastError(), c.error);
        else
            EXPECT_NE(Qor_Object::getLastError(), Qor_Error_NoError);
    }
}

}  // namespace
