#include "Runtime/Qor_FileReplace.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <libxml/tree.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "Graphics/Qor_Bitmap.h"
#include "ObjectModel/Qor_XmlHelper.h"
#include "ObjectModel/Qor_XmlTools.h"
#include "Runtime/Qor_Object.h"
#include "StandAlone/Qor_DirectoryWriter.h"
#include "support/FailingFsync.h"
#include "support/FullDisk.h"
#include "support/KilledWriter.h"

namespace {

// An element whose text is long enough that no disk with a few pages left takes it.
class Note : public Qor_XmlTools {
public:
    xmlNode* toXmlNode() const override {
        xmlNode* node = xmlNewNode(nullptr, Qor_XmlHelper::XML2CAST("note"));
        xmlNodeAddContent(node, Qor_XmlHelper::XML2CAST(std::string(64 * 1024, 'n').c_str()));
        return node;
    }
    bool fromXmlNode(const xmlNode*) override { return true; }
};

// The library's writers of a user's file, each replacing the file at the path it is given.
struct Writer {
    const char* name;
    std::function<bool(const std::string& path)> write;
};

const Writer kWriters[] = {
    {"show XML", [](const std::string& path) { return Note().toXmlFile(path); }},
    {"bitmap",
     [](const std::string& path) {
         Qor_Bitmap picture;
         return picture.setSize(128, 128) && picture.save(path, 32);
     }},
    {"show file in a folder",
     [](const std::string& path) {
         const size_t slash = path.rfind('/');
         Qor_DirectoryWriter writer(path.substr(0, slash));
         return writer.writeFile(path.substr(slash + 1),
                                 std::vector<unsigned char>(64 * 1024, 's'));
     }},
};

void PrintTo(const Writer& writer, std::ostream* out) { *out << writer.name; }

std::string writerName(const ::testing::TestParamInfo<Writer>& info) {
    std::string name = info.param.name;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

// The folder of the file a killed writer replaces, named after the test's process.
std::string killedFolder(pid_t test) { return "/tmp/qor-kill-" + std::to_string(test); }

class KilledLibraryWrite : public ::testing::TestWithParam<Writer> {};

const std::string kOld = "the file as it was before, which a failed write must leave whole\n";

class LibraryFileWrites : public ::testing::TestWithParam<Writer> {
protected:
    void SetUp() override {
        SKIP_WITHOUT_FULL_DISK(disk);
        FullDisk::write(target(), kOld);
    }
    std::string target() const { return disk.path() + "/file"; }
    // The write failed, said why, and left the old file whole and nothing beside it.
    void expectRefusedAndUntouched() {
        Qor_Object::setErrorD(Qor_Error_NoError, "");
        EXPECT_FALSE(GetParam().write(target()));
        EXPECT_NE(Qor_Object::getLastError(), Qor_Error_NoError);
        const std::string now = FullDisk::read(target());
        EXPECT_TRUE(now == kOld) << "the old file was lost: " << now.size() << " bytes now";
        EXPECT_EQ(disk.names(), std::set<std::string>{"file"});
    }
    // A later write with room succeeds.
    void expectRetryWrites() {
        disk.release();
        EXPECT_TRUE(GetParam().write(target())) << Qor_Object::getLastErrorDescription();
        EXPECT_TRUE(FullDisk::read(target()) != kOld) << "not written";
        EXPECT_EQ(disk.names(), std::set<std::string>{"file"});
    }
    FullDisk disk;
};

}  // namespace

TEST_P(LibraryFileWrites, AFullDiskKeepsTheOldFileWholeAndTheRetryWrites) {
    for (size_t leave : {size_t(0), size_t(8192)}) {
        disk.fill(leave);
        expectRefusedAndUntouched();
        expectRetryWrites();
        FullDisk::write(target(), kOld);
    }
}

// What a disk says only when the bytes are flushed (an I/O error, a quota) fails the write too.
TEST_P(LibraryFileWrites, AFailedFlushKeepsTheOldFileWhole) {
    for (int error : {EIO, ENOSPC, EDQUOT}) {
        FailingFsync::failNext(1, error);
        const int before = FailingFsync::calls();
        expectRefusedAndUntouched();
        EXPECT_GT(FailingFsync::calls(), before) << "the bytes were never flushed";
        FailingFsync::failNext(0, 0);
        expectRetryWrites();
        FullDisk::write(target(), kOld);
    }
}

// What the writers wrote into before stays what they write into: the file a link names (the
// link kept), a pipe or device (never replaced by a file), with the mode the file had; a writer
// into a folder replaces the name itself.
TEST(Qor_FileReplace, WritesThroughLinksAndIntoPipesAndKeepsTheMode) {
    char folder[] = "/tmp/qor-replace-XXXXXX";
    ASSERT_TRUE(::mkdtemp(folder));
    const std::string base = folder;
    FullDisk::write(base + "/file", "old");
    ASSERT_EQ(::chmod((base + "/file").c_str(), 0640), 0);
    ASSERT_EQ(::symlink("file", (base + "/link").c_str()), 0);
    EXPECT_TRUE(Qor_FileReplace::replace(base + "/link", "new", 3));
    struct stat info {};
    ASSERT_EQ(::lstat((base + "/link").c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    ASSERT_EQ(::stat((base + "/file").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(FullDisk::read(base + "/file"), "new");

    // Replacing the entry instead, the link goes and the file it named stays.
    EXPECT_TRUE(
        Qor_FileReplace::replace(base + "/link", "own", 3, Qor_FileReplace::Entry::Replace));
    ASSERT_EQ(::lstat((base + "/link").c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_EQ(FullDisk::read(base + "/link"), "own");
    EXPECT_EQ(FullDisk::read(base + "/file"), "new");

    ASSERT_EQ(::mkfifo((base + "/pipe").c_str(), 0600), 0);
    const int reader = ::open((base + "/pipe").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    EXPECT_TRUE(Qor_FileReplace::replace(base + "/pipe", "piped", 5));
    char got[8] = {};
    EXPECT_EQ(::read(reader, got, sizeof got), 5);
    EXPECT_STREQ(got, "piped");
    ::close(reader);
    ASSERT_EQ(::lstat((base + "/pipe").c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    std::filesystem::remove_all(base);
}

// Writes the file of the test that started it until killed; a failed write ends it at once,
// which its killer sees.
TEST_P(KilledLibraryWrite, ChildWritesUntilKilled) {
    if (!std::getenv("QOR_KILLED_WRITER")) GTEST_SKIP() << "run by a kill test";
    const std::string path = killedFolder(::getppid()) + "/file";
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < end)
        if (!GetParam().write(path)) std::_Exit(3);
    std::_Exit(0);
}

// A writer killed at any moment leaves the old file or the new one whole, and the temporary it
// leaves is not kept for good: the next write of the file removes it.
TEST_P(KilledLibraryWrite, LeavesAWholeFileAndNoTemporaryForGood) {
    const std::string folder = killedFolder(::getpid());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string path = folder + "/file", reference = folder + "/reference";
    ASSERT_TRUE(GetParam().write(reference));
    const std::string written = FullDisk::read(reference);
    std::filesystem::remove(reference);
    const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    const std::string child =
        "Writers/KilledLibraryWrite.ChildWritesUntilKilled/" + test.substr(test.rfind('/') + 1);
    size_t left = 0;
    for (int delay : {0, 200, 700, 1500, 3000, 6000, 12000, 25000}) {
        FullDisk::write(path, kOld);
        KilledWriter writer(child, "QOR_KILLED_WRITER");
        ASSERT_TRUE(writer.started());
        // Killed once it has written the file at least once.
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (FullDisk::read(path) == kOld && std::chrono::steady_clock::now() < limit)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::this_thread::sleep_for(std::chrono::microseconds(delay));
        ASSERT_TRUE(writer.kill()) << "the writer ended before its kill";
        EXPECT_TRUE(FullDisk::read(path) == written) << FullDisk::read(path).size() << " bytes";
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            left += entry.path().filename() != "file";
    }
    ASSERT_TRUE(GetParam().write(path));
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    EXPECT_EQ(names, std::set<std::string>{"file"}) << left << " left by the kills";
    std::filesystem::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(Writers, LibraryFileWrites, ::testing::ValuesIn(kWriters), writerName);
INSTANTIATE_TEST_SUITE_P(Writers, KilledLibraryWrite, ::testing::ValuesIn(kWriters), writerName);
