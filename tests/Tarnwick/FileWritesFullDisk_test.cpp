/*
 * Runs one check over a table of writers, from File and from FileObject, on a disk that is full
 * and then has room again. Each row wraps a writer as a function that answers whether it wrote, so
 * the test body need not know how that writer reports failure. The fixture puts the old file on
 * the small disk and the new bytes in a source file under /tmp. The body depends on its order:
 * fill, write and fail, compare, release, write again.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "../support/FullDisk.h"
#include "Tarnwick/File.h"
#include "Tarnwick/FileObject.h"

using namespace Tarnwick;

namespace {

// More than the few pages a filled disk keeps.
const std::string kNew(64 * 1024, 'n');
const std::string kOld = "the file as it was before, which a failed write must leave whole\n";

// Whether a write that answers nothing said it failed: it prints its failure.
bool noFailurePrinted(const std::function<void()>& write) {
    ::testing::internal::CaptureStdout();
    write();
    const std::string said = ::testing::internal::GetCapturedStdout();
    // With no return value to go by, the printed text decides: "Error" or "Unable", in that exact
    // case, counts as failure, so a reworded message must keep one of them.
    return said.find("Error") == std::string::npos && said.find("Unable") == std::string::npos;
}

// The framework's writers of a file at a path: each answers whether it wrote.
struct Writer {
    const char* name;
    std::function<bool(const std::string& path, const std::string& source)> write;
};

void PrintTo(const Writer& writer, std::ostream* out) { *out << writer.name; }

const Writer kWriters[] = {
    {"File writeContent", [](auto& path, auto&) { return File(path).writeContent(kNew); }},
    {"File writeDataContent",
     [](auto& path, auto&) { return File(path).writeDataContent(kNew.data(), kNew.size()); }},
    {"File appendContent",
     [](auto& path, auto&) { return File(path).appendContent(kNew.data(), kNew.size()); }},
    {"FileObject writeContent",
     [](auto& path, auto&) { return FileObject(path).writeContent(kNew) == "Success"; }},
    {"FileObject newContent of bytes",
     [](auto& path, auto&) {
         return noFailurePrinted([&] { FileObject(path).newContent(kNew.data(), kNew.size()); });
     }},
    {"FileObject newContent of a text block",
     [](auto& path, auto&) {
         return noFailurePrinted(
             [&] { FileObject(path).newContent(Bytes(kNew.begin(), kNew.end()), 0); });
     }},
    {"FileObject newContent of a file",
     [](auto& path, auto& source) {
         // The source lies outside the full disk, so the copy is short of room for writing and not
         // for reading.
         return noFailurePrinted([&] { FileObject(path).newContent(source, 4096); });
     }},
    {"FileObject appendContent",
     [](auto& path, auto&) {
         return noFailurePrinted([&] { FileObject(path).appendContent(kNew.data(), kNew.size()); });
     }},
};

class FileWritesFullDisk : public ::testing::TestWithParam<Writer> {
protected:
    void SetUp() override {
        SKIP_WITHOUT_FULL_DISK(disk);
        FullDisk::write(target(), kOld);
        FullDisk::write(source, kNew);
    }
    void TearDown() override { std::remove(source.c_str()); }
    std::string target() const { return disk.path() + "/file"; }

    FullDisk disk;
    // The process id keeps test processes running side by side from sharing, or removing, one
    // source file.
    std::string source = "/tmp/tarnwick-full-disk-source-" + std::to_string(::getpid());
};

}  // namespace

// A write the disk cannot take says so and leaves the old file byte for byte, and nothing beside
// it; the same write with room writes.
TEST_P(FileWritesFullDisk, KeepsTheOldFileWholeAndTheRetryWrites) {
    disk.fill();
    EXPECT_FALSE(GetParam().write(target(), source));
    const std::string now = FullDisk::read(target());
    EXPECT_TRUE(now == kOld) << "the old file was lost: " << now.size() << " bytes now";
    // Catches a temporary file left behind by a failed write, which the comparison of contents
    // would miss.
    EXPECT_EQ(disk.names(), std::set<std::string>{"file"});
    disk.release();
    EXPECT_TRUE(GetParam().write(target(), source));
    // Searched for and not compared whole, because the appending writers keep the old text in
    // front of the new bytes.
    EXPECT_NE(FullDisk::read(target()).find(kNew), std::string::npos);
    EXPECT_EQ(disk.names(), std::set<std::string>{"file"});
}

INSTANTIATE_TEST_SUITE_P(Writers, FileWritesFullDisk, ::testing::ValuesIn(kWriters),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             // GoogleTest takes letters, digits and underscores in these names, so
                             // "File writeContent" becomes "File_writeContent". Two writers must
                             // not end up with the same name.
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });
