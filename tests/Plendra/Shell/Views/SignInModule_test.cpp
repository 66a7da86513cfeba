#include "Shell/Views/SignInModule.h"

#include <gtest/gtest.h>

#include <QLibrary>
#include <QWidget>

#include "Projects/Views/ProjectViewController.h"
#include "ViewsApp.h"

using namespace Plendra;

// The module the program names exports the sign-in view's maker; a module that is not there
// gives no view (the page stays empty) and the app goes on.
TEST(SignInModule, TheProgramsModuleMakesTheViewAndAMissingOneGivesNone) {
    QLibrary module(QStringLiteral(QOR_SIGN_IN_MODULE));
    EXPECT_NE(module.resolve("wayfernlinkMakeSignInView"), nullptr)
        << module.errorString().toStdString();
    useSignInModule("/nonexistent/libWayfernlinkSignInModule.so");
    ShellViewsTest::application();
    QWidget container;
    ASSERT_TRUE(ProjectViewController::defaultSignInView);
    EXPECT_EQ(ProjectViewController::defaultSignInView(&container), nullptr);
    EXPECT_EQ(ProjectViewController::defaultSignInView(&container), nullptr);
    ProjectViewController::defaultSignInView = nullptr;
}
