// Firmware tokens signed by the test server's key (python3-cryptography) for the
// logged-in operator on this machine.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <ctime>

#include "Cryptography/Qor_Sha256.h"
#include "Production/Procedure/Qor_OrbDeviceProducer.h"
#include "Production/TestSteps/Qor_ProductionClock.h"
#include "ProductionServerFixture.h"
#include "Runtime/Qor_System.h"

using namespace Qor_ToolRunner;

namespace {

// Decides which firmware tokens are accepted, by their layout, signature, device UID, expiry and
// operator. A Python tool signs a token with the test server's key, and the tests alter its
// decoded bytes or the conditions around it. Checking then follows one road: the bytes are encoded
// again, split into head, key block and image, hashed, and judged together with the UID below. The
// operator must be logged in first, which the fixture does before each test.
constexpr uint32_t kUid[4] = {0x11223344, 0x55667788, 0x99AABBCC, 0xDDEEFF00};

class ProducerToken : public ProductionServerTest {
protected:
    void SetUp() override {
        ProductionServerTest::SetUp();
        // A skip or fatal failure in the base only returns from the base's SetUp, so it has to be
        // asked for here before logging in to a server that may not be there.
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(Qor_OrbDeviceProducer::login(Login, Password));
    }

    // A signed token; fields of the head outside value and expiry may be given.
    Bytes make(uint64_t expiry, const Bytes& keyBlock, const Bytes& image,
               const std::string& extra = "") const {
        Bytes uid(16);
        // The words are copied as they lie in memory: on a little-endian machine 0x11223344
        // becomes the bytes 44 33 22 11.
        std::memcpy(uid.data(), kUid, 16);
        uint8_t digest[32];
        sha256(reinterpret_cast<const uint8_t*>(Password), std::strlen(Password), digest);
        // The JSON is passed to the shell in single quotes, so no value in it may contain one. The
        // text in extra goes in just before the closing brace and must bring its own leading
        // comma.
        const std::string arguments =
            "{\"value\": 48879, \"expiry\": " + std::to_string(expiry) + ", \"uid\": \"" +
            toHex(uid) + "\", \"login\": \"operator\", \"sha256pwd\": \"" +
            Qor_String_HexOf(digest, 32) + "\", \"machine\": \"" +
            Qor_System::getHashedMachineUid() + "\", \"key_block\": \"" + toHex(keyBlock) +
            "\", \"image\": \"" + toHex(image) + "\"" + extra + "}";
        bool ok = false;
        std::string text = runTool("python3 " QOR_SOURCE_DIR
                                   "/tests/support/ProductionServer/production_token.py " +
                                       server->signingKeyFile() + " '" + arguments + "'",
                                   &ok);
        // Not an ASSERT, since those can only be used in functions returning void.
        EXPECT_TRUE(ok) << text;
        // The tool's closing line break is no part of the base64url text and has to go before
        // decoding. The cast keeps isspace within its defined range for negative char values.
        while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
            text.pop_back();
        return Qor_String_Base64Url_To(text);
    }

    // The whole check the token road makes, on the decoded bytes.
    static bool check(const Bytes& raw) {
        Qor_OrbDeviceProducer::Token head;
        std::vector<uint8_t> keyBlock, image;
        // Layout errors end the check here; only a token that could be split is hashed and has its
        // signature judged.
        if (!Qor_OrbDeviceProducer::extractFirmwareToken(Qor_String_Base64UrlOf(raw), head,
                                                         keyBlock, image))
            return false;
        uint8_t digest[32];
        Qor_OrbDeviceProducer::hashFirmware(image, keyBlock, digest);
        return Qor_OrbDeviceProducer::checkToken(head, kUid, digest);
    }

    // An hour ahead of the real time, so a token cannot expire while a test runs.
    static uint64_t later() { return static_cast<uint64_t>(std::time(nullptr)) + 3600; }
};

TEST_F(ProducerToken, LayoutAndSignatureDecide) {
    const Bytes keyBlock = randomBytes(33, 1), image = randomBytes(300, 2);
    const Bytes good = make(later(), keyBlock, image);
    // The fixed part takes 116 bytes, then come 33 of key block and 300 of image, 449 in all. The
    // image therefore starts at byte 149.
    ASSERT_EQ(good.size(), 116u + 33 + 300);
    {
        Qor_OrbDeviceProducer::Token head;
        std::vector<uint8_t> k, i;
        ASSERT_TRUE(
            Qor_OrbDeviceProducer::extractFirmwareToken(Qor_String_Base64UrlOf(good), head, k, i));
        EXPECT_EQ(head.getValue(), 48879u);
        EXPECT_EQ(k, keyBlock);
        EXPECT_EQ(i, image);
    }
    EXPECT_TRUE(check(good)) << Qor_Object::getLastErrorDescription();
    // Exactly the fixed part with L = 0: empty key block and image, signature checked.
    EXPECT_TRUE(check(make(later(), {}, {}))) << Qor_Object::getLastErrorDescription();

    // L, the key block's length, fills bytes 108 to 115 with the lowest byte first: 334 is written
    // as 4E 01 and six zeros. Both helpers change a copy, so each case starts from the good token.
    auto withLength = [&](uint64_t length) {
        Bytes raw = good;
        for (int i = 0; i < 8; ++i) raw[108 + i] = static_cast<uint8_t>(length >> (8 * i));
        return raw;
    };
    auto flipped = [&](size_t at) {
        Bytes raw = good;
        raw[at] ^= 0x01;
        return raw;
    };
    struct Case {
        const char* name;
        Bytes raw;
        Qor_ErrorCode error;
    };
    // After the fixed part 333 bytes follow, so an L of 334 is one too many. With L = 2^64-116 the
    // sum 116 + L wraps to 0 and would pass a plain comparison with the size. An L of 32 fits, but
    // moves the last key block byte into the image, so only the signature can tell.
    const Case cases[] = {
        {"115 bytes", Bytes(good.begin(), good.begin() + 115), Qor_Error_InvalidArgument},
        {"L one past the end", withLength(33 + 300 + 1), Qor_Error_InvalidArgument},
        {"L of 2^64-1", withLength(UINT64_MAX), Qor_Error_InvalidArgument},
        {"L that wraps 116 + L", withLength(UINT64_MAX - 115), Qor_Error_InvalidArgument},
        {"L moves the split", withLength(32), Qor_Error_OperationNotPermitted},
        {"image byte", flipped(good.size() - 1), Qor_Error_OperationNotPermitted},
        {"key block byte", flipped(116), Qor_Error_OperationNotPermitted},
        {"head byte 0", flipped(0), Qor_Error_OperationNotPermitted},
        {"unused head byte 5", flipped(5), Qor_Error_OperationNotPermitted},
        {"head byte 20", flipped(20), Qor_Error_OperationNotPermitted},
        {"head byte 31", flipped(31), Qor_Error_OperationNotPermitted},
        {"signature byte", flipped(70), Qor_Error_OperationNotPermitted},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearError();
        EXPECT_FALSE(check(c.raw));
        EXPECT_EQ(Qor_Object::getLastError(), c.error);
        // Other refusals, such as a wrong UID, share this code, so the text has to show that the
        // signature was the reason.
        if (c.error == Qor_Error_OperationNotPermitted) {
            EXPECT_NE(Qor_Object::getLastErrorDescription().find("invalid token signature"),
                      std::string::npos);
        }
    }
    // Another device's UID is not this token's.
    Qor_OrbDeviceProducer::Token head;
    std::vector<uint8_t> k, i;
    ASSERT_TRUE(
        Qor_OrbDeviceProducer::extractFirmwareToken(Qor_String_Base64UrlOf(good), head, k, i));
    uint8_t digest[32];
    Qor_OrbDeviceProducer::hashFirmware(i, k, digest);
    // Head and digest are those of the unaltered token, so the UID is the only thing that differs.
    const uint32_t other[4] = {1, 2, 3, 4};
    EXPECT_FALSE(Qor_OrbDeviceProducer::checkToken(head, other, digest));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_OperationNotPermitted);
}

// A token is good during its expiry second and not one second after.
TEST_F(ProducerToken, ExpiryIsInclusive) {
    struct Clock : Qor_ProductionClock {
        std::time_t unixTime() const override { return 1700000000; }
    } clock;
    // One token expires in the very second the fixed clock shows, the other a second earlier.
    const Bytes atNow = make(1700000000, {}, {}), before = make(1699999999, {}, {});
    Qor_ProductionClock::set(&clock);
    EXPECT_TRUE(check(atNow)) << Qor_Object::getLastErrorDescription();
    clearError();
    EXPECT_FALSE(check(before));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_TokenExpired);
    // The clock is a local set by address, so it is taken off before it goes out of scope and
    // later tests do not read it.
    Qor_ProductionClock::set(nullptr);
}

// The signature covers the operator: after a logout no token passes, before any
// signature is checked.
TEST_F(ProducerToken, NoTokenAfterLogout) {
    const Bytes good = make(later(), randomBytes(33, 3), randomBytes(10, 4));
    // The same bytes pass while the operator is logged in, so the logout is the only difference.
    // The internal error below also sets this refusal apart from a bad signature.
    ASSERT_TRUE(check(good));
    Qor_OrbDeviceProducer::logout();
    EXPECT_FALSE(check(good));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_InternalError);
}

}  // namespace
