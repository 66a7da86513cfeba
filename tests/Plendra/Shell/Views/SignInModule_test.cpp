#include "Shell/Views/SignInModule.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QLibrary>
#include <QWidget>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "ViewsApp.h"

using namespace Plendra;

// The module the program names exports the sign-in view's maker; a module that is not there
// gives no view (the page stays empty) and the app goes on.
TEST(SignInModule, TheProgramsModuleMakesTheViewAndAMissingOneGivesNone) {
    QLibrary module(QStringLiteral(QOR_SIGN_IN_MODULE));
    EXPECT_NE(module.resolve("wayfernlinkMakeSignInView"), nullptr)
        << module.errorString().toStdString();
    const auto view = signInModuleView("/nonexistent/libWayfernlinkSignInModule.so");
    ShellViewsTest::application();
    QWidget container;
    ASSERT_TRUE(view);
    EXPECT_EQ(view(&container), nullptr);
    EXPECT_EQ(view(&container), nullptr);
}

// The program finds the module from its own folder: in the build tree, in an installed tree
// made by the install rule (in a folder of the test's own), wherever that tree is moved; a
// path given whole is kept.
TEST(SignInModule, TheModuleIsFoundFromTheProgramsFolderBuiltOrInstalled) {
    namespace fs = std::filesystem;
    const std::string relative = std::string(QOR_SIGN_IN_MODULE_RELATIVE) + "/" +
                                 fs::path(QOR_SIGN_IN_MODULE).filename().string();
    EXPECT_EQ(fs::path(signInModulePath(QOR_PLENDRA_PROGRAM, relative)),
              fs::path(QOR_SIGN_IN_MODULE).lexically_normal());
    EXPECT_EQ(signInModulePath("", relative), "");
    EXPECT_EQ(signInModulePath("/opt/x/bin/Plendra", "/usr/lib/m.so"), "/usr/lib/m.so");
    EXPECT_FALSE(runningProgramPath().empty());

    const fs::path root =
        fs::temp_directory_path() / ("plendra-install-" + std::to_string(getpid()));
    fs::remove_all(root);
    const std::string command = std::string(QOR_CMAKE_COMMAND) + " --install " + QOR_BUILD_DIR +
                                " --component Plendra --prefix " + (root / "a").string() +
                                " > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    fs::create_directories(root / "b");
    fs::rename(root / "a", root / "b" / "moved");
    const std::string found = signInModulePath((root / "b/moved/bin/Plendra").string(), relative);
    // Inside the moved tree, below its library folder (lib/ or lib/<arch>/).
    const fs::path inside = fs::path(found).lexically_relative(root / "b/moved");
    EXPECT_EQ(*inside.begin(), "lib") << found;
    EXPECT_TRUE(fs::is_regular_file(found)) << found;
    EXPECT_EQ(fs::file_size(found), fs::file_size(QOR_SIGN_IN_MODULE));
    fs::remove_all(root);
}
