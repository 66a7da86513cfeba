#include "Shell/ResourcesFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/Qor_ToolRunner.h"

using namespace Plendra;

namespace {

// An installed tree: <prefix>/bin/Plendra with <prefix>/share/plendra beside it, and two
// system data folders of which only the second holds plendra/.
struct Tree {
    Qor_ToolRunner::TempDir dir;
    std::string program = dir.file("prefix/bin/Plendra");
    std::string installed = dir.file("prefix/share/plendra");
    std::string dataDirs = dir.file("empty") + ":" + dir.file("system");
    Tree() {
        std::filesystem::create_directories(dir.file("prefix/bin"));
        std::filesystem::create_directories(dir.file("empty"));
        std::filesystem::create_directories(dir.file("system/plendra"));
    }
    void install() const { std::filesystem::create_directories(installed); }
};

}  // namespace

TEST(ResourcesFolder, NamedThenBesideTheProgramThenTheDataFolders) {
    Tree tree;
    // Nothing beside the program: the first data folder that holds plendra/.
    EXPECT_EQ(findResourcesFolder("", tree.program, "../share/plendra", tree.dataDirs),
              tree.dir.file("system/plendra"));
    tree.install();
    // Beside the program, wherever the tree was moved to, before the data folders.
    EXPECT_EQ(findResourcesFolder("", tree.program, "../share/plendra", tree.dataDirs),
              tree.installed);
    // The folder the user names wins, as it stands.
    EXPECT_EQ(findResourcesFolder("/elsewhere", tree.program, "../share/plendra", tree.dataDirs),
              "/elsewhere");
}

TEST(ResourcesFolder, WithoutAnyTheProgramRelativeFolderIsNamed) {
    Tree tree;
    // Relative and empty data folders are skipped; what was looked for is returned.
    const std::string none = "relative/share::" + tree.dir.file("empty");
    EXPECT_EQ(findResourcesFolder("", tree.program, "../share/plendra", none), tree.installed);
    // No program path (the system did not tell): only the data folders are left.
    EXPECT_EQ(findResourcesFolder("", "", "../share/plendra", tree.dataDirs),
              tree.dir.file("system/plendra"));
    EXPECT_EQ(findResourcesFolder("", "", "../share/plendra", none), "");
}
