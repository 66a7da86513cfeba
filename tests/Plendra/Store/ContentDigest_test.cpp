#include "Store/ContentDigest.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "StoreTestSupport.h"

using Plendra::ContentDigest;

namespace {

// The published vectors, the two-block padding of a 56-byte text among them.
TEST(ContentDigestTest, KnownVectors) {
    EXPECT_EQ(ContentDigest::of(""),
              "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(ContentDigest::of("abc"),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(ContentDigest::of("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
    EXPECT_EQ(ContentDigest::of(std::string(1000000, 'a')),
              "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

// Every length across three blocks, with bytes above 0x7f: each padding case and no sign slip.
TEST(ContentDigestTest, AgreesWithPythonAtEveryLength) {
    const std::string theirs = StoreTest::run(
        "python3 -c \"import hashlib;print('\\n'.join(hashlib.sha256(bytes((i * 37 + 200) % 256 "
        "for i in range(n))).hexdigest() for n in range(200)))\"");
    std::istringstream lines(theirs);
    std::string expected;
    for (size_t n = 0; n < 200; ++n) {
        ASSERT_TRUE(std::getline(lines, expected)) << n;
        std::string bytes;
        for (size_t i = 0; i < n; ++i) bytes += char((i * 37 + 200) % 256);
        EXPECT_EQ(ContentDigest::of(bytes), expected) << n;
    }
}

}  // namespace
