/*
 * Tests an AES-256-CBC cipher model whose key and IV come by name from a secrets file. The fixture
 * writes a 32-byte key and a 16-byte IV before each test, and the model hands them to its base
 * class through two overrides. Encryption works in place and needs a successful initCryptography
 * first. The results are then held against openssl, a repeated call and two threads.
 */
#include "Cryptography/Qor_OrbSimpleAesCryptography.h"

#include <gtest/gtest.h>

#include <thread>

#include "Cryptography/Qor_SecretValue.h"
#include "support/Cryptography/TestSecretsFile.h"
#include "support/Qor_ToolRunner.h"

using namespace Qor_ToolRunner;

namespace {

class TestSimpleAesModel : public Qor_OrbSimpleAesCryptography {
public:
    // Qor_Object is a virtual base, so this most derived class has to construct it.
    TestSimpleAesModel() : Qor_Object("TestSimpleAesModel") {}
    const uint8_t* getAesSecret() override { return _secret.get(); }
    const uint8_t* getAesIV() override { return _iv.get(); }

private:
    Qor_SecretValue _secret{"Parvo7BNet.aes256_secret", 32}, _iv{"Parvo7BNet.aes256_iv", 16};
};

class OrbSimpleAesLink : public ::testing::Test {
protected:
    void SetUp() override {
        secrets.set("Parvo7BNet.aes256_secret", key);
        secrets.set("Parvo7BNet.aes256_iv", iv);
        secrets.write();
    }
    Bytes key = randomBytes(32, 11), iv = randomBytes(16, 12);
    TestSecretsFile secrets;
    // Constructed before SetUp writes the file, so the secret values must be fetched on use, not
    // on construction.
    TestSimpleAesModel model;
};

TEST_F(OrbSimpleAesLink, RefusesToEncryptBeforeItIsKeyed) {
    const Bytes plain = randomBytes(32, 1);
    Bytes buffer = plain;
    EXPECT_FALSE(model.encryptBuffer(buffer));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_UsageError);
    EXPECT_EQ(buffer, plain);
}

TEST_F(OrbSimpleAesLink, EveryBufferIsOneCbcEncryptionFromTheModelsIv) {
    if (!toolAvailable("openssl")) GTEST_SKIP() << "openssl missing";
    ASSERT_TRUE(model.initCryptography());
    // 32 bytes are two AES blocks, so the chaining from the first block into the second is checked
    // as well.
    const Bytes plain = randomBytes(32, 2);
    Bytes first = plain, second = plain;
    ASSERT_TRUE(model.encryptBuffer(first));
    ASSERT_TRUE(model.encryptBuffer(second));
    EXPECT_EQ(first, second);
    TempDir dir;
    writeFile(dir.file("in"), plain);
    bool ok = false;
    runTool("openssl enc -aes-256-cbc -nopad -K " + toHex(key) + " -iv " + toHex(iv) + " -in " +
                dir.file("in") + " -out " + dir.file("out"),
            &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(first, readFile(dir.file("out")));
}

TEST_F(OrbSimpleAesLink, UnprovisionedKeyFailsInitialisation) {
    // This second, empty file takes the place of the fixture's, so neither name can be found.
    TestSecretsFile empty;
    empty.write();
    EXPECT_FALSE(model.initCryptography());
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_FileDoesNotExist);
    EXPECT_FALSE(model.isKeyed());
}

// Two threads on one object get what the same calls give one after the other.
TEST_F(OrbSimpleAesLink, ConcurrentCallersShareTheContextSafely) {
    ASSERT_TRUE(model.initCryptography());
    const Bytes plain = randomBytes(544, 3);
    Bytes expected = plain;
    ASSERT_TRUE(model.encryptBuffer(expected));
    auto worker = [&](bool* same) {
        *same = true;
        // A mismatch in one round sticks, because *same is part of each later result.
        for (int i = 0; i < 200; ++i) {
            Bytes buffer = plain;
            *same = model.encryptBuffer(buffer) && buffer == expected && *same;
        }
    };
    bool sameA = false, sameB = false;
    std::thread a(worker, &sameA), b(worker, &sameB);
    a.join();
    b.join();
    EXPECT_TRUE(sameA);
    EXPECT_TRUE(sameB);
}

}  // namespace
