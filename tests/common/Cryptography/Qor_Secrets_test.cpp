/*
 * Checks the reader of a secrets file made of "name = hex" lines. While a TestSecretsFile lives,
 * its path is the one Qor_Secrets reads; set collects values and write puts them on disk with a
 * mode and optional extra text. A refused lookup returns false and leaves its reason in the last
 * error, whose text must not reveal a value.
 */
#include "Cryptography/Qor_Secrets.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <utility>

#include "Runtime/Qor_Object.h"
#include "support/Cryptography/TestSecretsFile.h"

namespace {
using Bytes = std::vector<unsigned char>;

TEST(Secrets, ReadsNamedHexValues) {
    TestSecretsFile secrets;
    secrets.set("Parvo11A.iv", Qor_ToolRunner::randomBytes(16, 7));
    secrets.set("login_key_prefix", Qor_ToolRunner::randomBytes(15, 8));
    // The extra text mixes in a blank line, an indented comment and digits split by spaces and a
    // colon; "00 11:22 33" must read as four bytes.
    secrets.write(0600, "\n  # comment\nParvo7BNet.AES256_IV =  00 11:22 33\n");

    Bytes value;
    ASSERT_TRUE(Qor_Secrets::get("Parvo11A.iv", value));
    EXPECT_EQ(value, Qor_ToolRunner::randomBytes(16, 7));
    ASSERT_TRUE(Qor_Secrets::get("Parvo7BNet.AES256_IV", value));
    EXPECT_EQ(value, (Bytes{0x00, 0x11, 0x22, 0x33}));

    unsigned char prefix[15];
    ASSERT_TRUE(Qor_Secrets::get("login_key_prefix", prefix, sizeof prefix));
    EXPECT_EQ(Bytes(prefix, prefix + 15), Qor_ToolRunner::randomBytes(15, 8));
    // The fixed-size form wants the exact length: 15 stored bytes are not cut to fit 14.
    EXPECT_FALSE(Qor_Secrets::get("login_key_prefix", prefix, 14));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_InvalidArgument);
}

// Others may neither read the keys nor choose them: group or others reading or
// writing, or another owner, refuse the file.
TEST(Secrets, RefusesFileOthersCanReadWriteOrOwn) {
    TestSecretsFile secrets;
    secrets.set("a", {1});
    auto refused = [](const std::string& reason) {
        // Starts non-empty to show that a refusal clears the output.
        Bytes value{9};
        EXPECT_FALSE(Qor_Secrets::get("a", value)) << reason;
        EXPECT_TRUE(value.empty());
        EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_System_PermissionDenied);
        EXPECT_NE(Qor_Object::getLastErrorDescription().find(reason), std::string::npos)
            << Qor_Object::getLastErrorDescription();
    };
    const std::pair<unsigned, const char*> modes[] = {
        {0640, "readable by other"}, {0604, "readable by other"}, {0644, "readable by other"},
        {0620, "writable by other"}, {0602, "writable by other"}, {0622, "writable by other"},
    };
    for (const auto& [mode, reason] : modes) {
        secrets.write(mode);
        refused(reason);
    }
    // Read permission for the owner alone is enough.
    secrets.write(0400);
    Bytes value;
    EXPECT_TRUE(Qor_Secrets::get("a", value));

    secrets.write(0600);
    if (geteuid() != 0) GTEST_SKIP() << "handing the file to another user needs root";
    ASSERT_EQ(chown(secrets.path().c_str(), geteuid() + 4242, getegid()), 0);
    refused("belongs to another user");
    // Ownership goes back so that the last lookup shows the owner was the only obstacle.
    ASSERT_EQ(chown(secrets.path().c_str(), geteuid(), getegid()), 0);
    EXPECT_TRUE(Qor_Secrets::get("a", value));
}

TEST(Secrets, MissingOrMalformedValuesFailWithoutShowingValues) {
    TestSecretsFile secrets;
    Bytes value;
    EXPECT_FALSE(Qor_Secrets::get("x", value));  // no file yet
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_FileDoesNotExist);

    secrets.set("x", {0xAB, 0xCD});
    secrets.write();
    // An unknown name gives the same code as a missing file.
    EXPECT_FALSE(Qor_Secrets::get("y", value));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_FileDoesNotExist);

    struct Case {
        const char* extra;
        const char* name;
    } cases[] = {
        {"y = 12g4\n", "y"},    // not hex
        {"y = 123\n", "y"},     // odd digit count
        {"y =\n", "y"},         // empty
        {"just words\n", "x"},  // a line without '=' spoils the file
        {"x = abcd\n", "x"},    // given twice
    };
    for (const Case& c : cases) {
        secrets.write(0600, c.extra);
        EXPECT_FALSE(Qor_Secrets::get(c.name, value)) << c.extra;
        EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_InvalidArgument) << c.extra;
        // The value is searched for in both letter cases, since the file may hold either spelling.
        EXPECT_EQ(Qor_Object::getLastErrorDescription().find("abcd"), std::string::npos);
        EXPECT_EQ(Qor_Object::getLastErrorDescription().find("ABCD"), std::string::npos);
    }
}

TEST(Secrets, FileLocationFollowsEnvironment) {
    const char* saved = std::getenv("XDG_CONFIG_HOME");
    // Copied at once, because a later setenv may invalidate the pointer from getenv.
    std::string savedValue = saved ? saved : "";
    // Has to be unset first, so that the location comes from XDG_CONFIG_HOME and then from HOME.
    unsetenv("QOR_SECRETS_FILE");
    setenv("XDG_CONFIG_HOME", "/tmp/cfg", 1);
    EXPECT_EQ(Qor_Secrets::getFilePath(), "/tmp/cfg/Qorvane/secrets.conf");
    unsetenv("XDG_CONFIG_HOME");
    if (const char* home = std::getenv("HOME")) {
        EXPECT_EQ(Qor_Secrets::getFilePath(), std::string(home) + "/.config/Qorvane/secrets.conf");
    }
    {
        TestSecretsFile secrets;
        EXPECT_EQ(Qor_Secrets::getFilePath(), secrets.path());
    }
    // If the variable was not set at the start, it simply stays unset.
    if (saved) setenv("XDG_CONFIG_HOME", savedValue.c_str(), 1);
}
}  // namespace
