// The flash buffer of a firmware written through the show memory, and the mapping of show
// progress into firmware progress.
#include <gtest/gtest.h>

#include "OrbDevices/OrbNet/Services/Qor_OrbNetFlashFirmware.h"
#include "support/Qor_ToolRunner.h"
#include "support/ToolRun.h"

namespace {

using Qor_ToolRunner::Bytes;
using Qor_ToolRunner::fromHex;

// sha256sum over the buffer without its last 32 bytes.
std::string digestOfBody(const Bytes& buffer) {
    Qor_ToolRunner::TempDir dir;
    Qor_ToolRunner::writeFile(dir.file("body"), Bytes(buffer.begin(), buffer.end() - 32));
    bool ok = false;
    const std::string output = runTool("sha256sum " + dir.file("body"), &ok);
    EXPECT_TRUE(ok) << output;
    return output.substr(0, 64);
}

}  // namespace

TEST(OrbNetFlashBuffer, HeaderKeyImageAndDigestAsTheToolsReadThem) {
    const Bytes image = Qor_ToolRunner::randomBytes(1000, 21);
    const Bytes key = Qor_ToolRunner::randomBytes(128, 22);
    Bytes buffer = {0x11, 0x22};  // appended after what the vector holds
    Qor_OrbNetFlashFirmware::generateFirmwareFlashBuffer(buffer, 1000, image.data(), key.data(),
                                                         128);
    ASSERT_EQ(2u + 1176u, buffer.size());
    const Bytes built(buffer.begin() + 2, buffer.end());
    EXPECT_EQ(fromHex("FAFAFAFA9804000080000000"), Bytes(built.begin(), built.begin() + 12));
    EXPECT_EQ(key, Bytes(built.begin() + 12, built.begin() + 140));
    EXPECT_EQ(fromHex("E8030000"), Bytes(built.begin() + 140, built.begin() + 144));
    EXPECT_EQ(image, Bytes(built.begin() + 144, built.begin() + 1144));
    if (!toolAvailable("sha256sum")) GTEST_SKIP() << "sha256sum unavailable";
    EXPECT_EQ(digestOfBody(built), Qor_ToolRunner::toHex(Bytes(built.end() - 32, built.end())));
}

// The key field takes only the bytes the key has; a missing key leaves zeros.
TEST(OrbNetFlashBuffer, ShortAndMissingKeysAreZeroFilled) {
    const Bytes image = Qor_ToolRunner::randomBytes(64, 23);
    const Bytes key = Qor_ToolRunner::randomBytes(33, 24);
    for (const bool withKey : {true, false}) {
        Bytes buffer;
        Qor_OrbNetFlashFirmware::generateFirmwareFlashBuffer(buffer, 64, image.data(),
                                                             withKey ? key.data() : nullptr, 33);
        ASSERT_EQ(64u + 176u, buffer.size());
        const Bytes field(buffer.begin() + 12, buffer.begin() + 140);
        EXPECT_EQ(withKey ? key : Bytes(33, 0), Bytes(field.begin(), field.begin() + 33));
        EXPECT_EQ(Bytes(95, 0), Bytes(field.begin() + 33, field.end()));
    }
}

TEST(OrbNetFlashBuffer, ProgressIsMappedIntoItsRange) {
    struct Case {
        uint32_t start, end, step, count, expected;
    };
    const Case cases[] = {
        {2, 60, 0, 10, 2},
        {2, 60, 5, 10, 31},
        {2, 60, 10, 10, 60},
        {2, 60, 7, 0, 2},  // no measure: the start
        {2, 100, 3, 3, 100},
        {2, 60, 20, 10, 60},                    // past the count: the end
        {2, 60, 0xFFFFFFFFu, 0xFFFFFFFFu, 60},  // no overflow on large counts
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected,
                  Qor_OrbNetFlashFirmware::Proxy::valueFor(c.start, c.end, c.step, c.count))
            << c.start << ".." << c.end << " " << c.step << "/" << c.count;
}
