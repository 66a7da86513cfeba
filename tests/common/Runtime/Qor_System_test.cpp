#include "Runtime/Qor_System.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <random>
#include <sstream>

#include "support/ToolRun.h"

namespace {

Qor_WString wide(const std::string& utf8) {
    Qor_WString text;
    text.fromUtf8String(utf8);
    return text;
}

// A temporary folder removed with the fixture.
class TempDir {
public:
    TempDir() {
        char name[] = "/tmp/qor_system_XXXXXX";
        if (mkdtemp(name)) path = name;
    }
    ~TempDir() {
        if (!path.empty()) runTool("rm -rf '" + path + "'");
    }
    std::string write(const std::string& name, const std::string& bytes) const {
        const std::string file = path + "/" + name;
        std::ofstream(file, std::ios::binary) << bytes;
        return file;
    }
    std::string path;
};

TEST(QorSystemPlatform, OperatingSystemNames) {
    EXPECT_EQ(Qor_System::getOperatingSystem(), Qor_System::Linux);
    const std::pair<int, const char*> names[] = {
        {0, "unknown OS"}, {1, "Windows"}, {2, "MacOS"}, {3, "Linux"},        {4, "iOS"},
        {5, "Android"},    {6, "Fire OS"}, {7, "Web"},   {8, "undefined OS"}, {-1, "undefined OS"}};
    for (const auto& [value, name] : names) {
        const auto os = Qor_System::OperatingSystem(value);
        EXPECT_EQ(Qor_System::osToString(os), name);
        EXPECT_EQ(Qor_System::osToWString(os).toString(), name);
    }
    const uint64_t now = uint64_t(std::time(nullptr));
    EXPECT_LE(now, Qor_System::getMachineUtcUnixTime());
    EXPECT_LE(Qor_System::getMachineUtcUnixTime(), now + 2);
}

TEST(QorSystemMachineId, KernelNameHashedWithTheSalt) {
    bool ok = false;
    std::string kernel = runTool("uname -s", &ok);
    ASSERT_TRUE(ok);
    kernel.erase(kernel.find_last_not_of("\n") + 1);
    EXPECT_EQ(Qor_System::getMachineUID(), kernel + ":");

    TempDir dir;
    const std::string input =
        dir.write("uid", Qor_System::getMachineUID() +
                             std::string(reinterpret_cast<const char*>(Qor_System::salt_machineUID),
                                         sizeof Qor_System::salt_machineUID));
    const std::string reference = runTool("sha1sum '" + input + "'", &ok).substr(0, 40);
    ASSERT_TRUE(ok);
    EXPECT_EQ(Qor_String_HexOf(Qor_System::getSha1MachineUid()), reference);

    const Qor_String hashed = Qor_System::getHashedMachineUid();
    EXPECT_EQ(hashed, reference);
    EXPECT_EQ(hashed.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(Qor_System::getHashedMachineUid(), hashed);
}

TEST(QorSystemUuid, TextLayout) {
    Qor_System::UuidRfc4122 uuid;
    uuid.timeMid = 1;
    EXPECT_EQ(Qor_System::stringifyUuidRfc4122(uuid), "00000000-0001-0000-0000-000000000000");

    const Qor_System::UuidRfc4122 full{0xDEADBEEFu, 0xABCDu,     0x0F0Fu,
                                       0xA1B2u,     0xC3D4E5F6u, 0x0789u};
    const Qor_String text = Qor_System::stringifyUuidRfc4122(full);
    EXPECT_EQ(text, "DEADBEEF-ABCD-0F0F-A1B2-C3D4E5F60789");
    EXPECT_EQ(Qor_System::unStringifyUuidRfc4122(text), full);
    EXPECT_EQ(Qor_System::unStringifyUuidRfc4122("deadbeef-abcd-0f0f-a1b2-c3d4e5f60789"), full);
}

TEST(QorSystemUuid, MalformedTextKeepsUnreadFields) {
    const Qor_System::UuidRfc4122 before{1, 2, 3, 4, 5, 6};
    const Qor_System::UuidRfc4122 parsed =
        Qor_System::unStringifyUuidRfc4122("0000ABCD-0012-zzzz-0000-000000000000", before);
    const Qor_System::UuidRfc4122 expected{0xABCD, 0x12, 3, 4, 5, 6};
    EXPECT_EQ(parsed, expected);
    EXPECT_EQ(Qor_System::unStringifyUuidRfc4122("", before), before);
    EXPECT_EQ(Qor_System::unStringifyUuidRfc4122("not a uuid"), Qor_System::UuidRfc4122());
}

TEST(QorSystemUuid, GeneratedUuidsDifferAndParseInPython) {
    const Qor_String first = Qor_System::stringifyUuidRfc4122(Qor_System::generateUuidRfc4122());
    const Qor_String second = Qor_System::stringifyUuidRfc4122(Qor_System::generateUuidRfc4122());
    EXPECT_NE(first, second);
    if (!toolAvailable("python3")) GTEST_SKIP() << "python3 missing";
    bool ok = false;
    const std::string output = runTool(
        "python3 -c 'import sys,uuid\nfor t in sys.argv[1:]: print(str(uuid.UUID(t)).upper())' " +
            first + " " + second,
        &ok);
    ASSERT_TRUE(ok) << output;
    EXPECT_EQ(output, first + "\n" + second + "\n");
}

struct HashForms {
    const char* tool;
    size_t size;
    bool (*intoBuffer)(const Qor_WString&, unsigned char*);
    bool (*intoVector)(const Qor_WString&, std::vector<unsigned char>&);
};
const HashForms kHashForms[] = {
    {"sha1sum", 20, Qor_System::computeSha1OfFile, Qor_System::computeSha1OfFile},
    {"sha256sum", 32, Qor_System::computeSha256OfFile, Qor_System::computeSha256OfFile},
    {"sha256sum", 32, Qor_System::computeHashOfFile, Qor_System::computeHashOfFile}};

TEST(QorSystemFileHash, MatchesCoreutilsAtBlockBoundaries) {
    if (!toolAvailable("sha1sum") || !toolAvailable("sha256sum")) GTEST_SKIP();
    TempDir dir;
    std::mt19937 random(7);
    for (size_t size : {size_t(0), size_t(1024), size_t(1025), size_t(1) << 20}) {
        std::string bytes(size, '\0');
        for (char& c : bytes) c = char(random());
        // A name outside ASCII checks the UTF-8 conversion of the path.
        const std::string path = dir.write(
            "d\xC3\xA9"
            "\xE2\x82\xAC" +
                std::to_string(size),
            bytes);
        for (const HashForms& forms : kHashForms) {
            bool ok = false;
            const std::string reference =
                runTool(std::string(forms.tool) + " '" + path + "'", &ok).substr(0, 2 * forms.size);
            ASSERT_TRUE(ok);
            unsigned char digest[32];
            ASSERT_TRUE(forms.intoBuffer(wide(path), digest));
            EXPECT_EQ(Qor_String_HexOf(digest, forms.size), reference) << forms.tool << size;
            std::vector<unsigned char> vector;
            ASSERT_TRUE(forms.intoVector(wide(path), vector));
            EXPECT_EQ(Qor_String_HexOf(vector), reference) << forms.tool << size;
        }
    }
}

TEST(QorSystemFileHash, FailuresLeaveTheOutputAndReportTheSystemError) {
    TempDir dir;
    unsigned char digest[32];
    std::fill(std::begin(digest), std::end(digest), 0xAA);
    Qor_Object::setErrorD(Qor_Error_NoError, "");
    EXPECT_FALSE(Qor_System::computeSha256OfFile(wide(dir.path + "/missing"), digest));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_ErrorCode(33));  // ENOENT
    EXPECT_EQ(std::count(std::begin(digest), std::end(digest), 0xAA), 32);

    std::vector<unsigned char> vector(3, 0x55);
    EXPECT_FALSE(Qor_System::computeSha1OfFile(wide(dir.path + "/missing"), vector));
    EXPECT_EQ(vector.size(), 20u);
    EXPECT_EQ(vector[0], 0x55);

    // A folder opens but cannot be read: that is no hash of an empty file.
    Qor_Object::setErrorD(Qor_Error_NoError, "");
    EXPECT_FALSE(Qor_System::computeSha1OfFile(wide(dir.path), digest));
    EXPECT_NE(Qor_Object::getLastError(), Qor_Error_NoError);
    EXPECT_EQ(digest[0], 0xAA);

    // A pipe no one writes into and an endless device are no files: refused at once.
    ASSERT_EQ(::mkfifo((dir.path + "/pipe").c_str(), 0600), 0);
    for (const std::string& path : {dir.path + "/pipe", std::string("/dev/zero")}) {
        Qor_Object::setErrorD(Qor_Error_NoError, "");
        EXPECT_FALSE(Qor_System::computeSha256OfFile(wide(path), digest)) << path;
        EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_InvalidArgument) << path;
        EXPECT_EQ(digest[0], 0xAA);
    }

    EXPECT_FALSE(Qor_System::computeHashOfFile(wide(dir.write("f", "x")), nullptr));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_InvalidArgument);
}

TEST(QorSystemPath, BaseNameAndFolder) {
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"/a/b/c.txt", "c.txt", "/a/b/"},
        {"c.txt", "c.txt", ""},
        {"/a/b/", "", "/a/b/"},
        {"/", "", "/"},
        {"", "", ""},
        {"a\\b", "a\\b", ""}};
    for (const auto& [path, base, folder] : cases) {
        EXPECT_EQ(Qor_System::baseName(Qor_String(path)), base) << path;
        EXPECT_EQ(Qor_System::baseName(wide(path)).toString(), base) << path;
        EXPECT_EQ(Qor_System::folderPath(wide(path)).toString(), folder) << path;
    }
}

TEST(QorSystemPath, OwnerNameFollowsTheExecutableOrTheBundleSetting) {
    char exe[4096] = {};
    ASSERT_GT(readlink("/proc/self/exe", exe, sizeof exe - 1), 0);
    const std::string executable = exe;
    const std::string name = executable.substr(executable.rfind('/') + 1);
    EXPECT_EQ(Qor_System::getOwnerName().toUtf8String(), executable);
    EXPECT_EQ(Qor_System::folderPath(Qor_System::getOwnerName()).toUtf8String(),
              executable.substr(0, executable.rfind('/') + 1));

    const std::pair<std::string, std::string> cases[] = {
        {"/opt/Plendra.app", "/opt/Plendra.app/Plendra"},
        {"/opt/Big.app.app", "/opt/Big.app.app/Big"},
        {"/opt/tools/", "/opt/tools/" + name},
        {"/", "/" + name},
        {"/" + std::string(511, 'x'), ""},
        {"/opt/\xC3\xA9t\xC3\xA9.app", "/opt/\xC3\xA9t\xC3\xA9.app/\xC3\xA9t\xC3\xA9"}};
    for (const auto& [bundle, owner] : cases) {
        Qor_System::setMainBundlePath(wide(bundle));
        EXPECT_EQ(Qor_System::getOwnerName().toUtf8String(), owner) << bundle;
    }
    Qor_System::setMainBundlePath(Qor_WString());
    EXPECT_EQ(Qor_System::getOwnerName().toUtf8String(), executable);
}

}  // namespace
