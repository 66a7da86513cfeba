/*
 * Draws the project list in a child process under Xvfb and judges the picture by its pixel
 * colours. The parent test starts its own binary again with the output path in PLENDRA_STORE_SHOT;
 * the child fills a store, shows the screen and saves a PNG to that path. The parent then has a
 * short Python script count colours in the file. The environment variable is the switch between
 * the two roles, so each test skips itself in the other's process.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "../../Store/ScriptedCloud.h"
#include "../../Store/StoreTestSupport.h"
#include "Effects/EffectEngine.h"
#include "HardwareLink/LightUpFixtureModel.h"
#include "Projects/Views/ProjectViewController.h"
#include "ProjectsViewsApp.h"
#include "Stage/FixtureViewModel.h"
#include "Store/StoreEntities.h"
#include "Wayfernlink/WayfernWebLoginViewModel.h"
#include "support/QtWaitAssert.h"

namespace fs = std::filesystem;
using namespace Plendra;

// The project list on a real X server (Xvfb): the card of a synchronised
// project shows the green cloud, the others the grey one, and the cards carry
// their area circles and previews.
TEST(StoreScreenshot, ProjectListUnderXvfb) {
    if (std::getenv("PLENDRA_STORE_SHOT")) GTEST_SKIP() << "inside the child";
    // std::system gives a wait status, so zero means that the shell ran and found the tool. A
    // machine without xvfb-run or PIL skips the test and does not fail it.
    if (std::system("command -v xvfb-run >/dev/null") != 0) GTEST_SKIP() << "no xvfb-run";
    const std::string python = fs::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
    if (std::system((python + " -c 'import PIL' 2>/dev/null").c_str()) != 0)
        GTEST_SKIP() << "no python3-pil";
    StoreTest::TempFolder dir;
    const std::string shot = dir.file("projects.png");
    // The link is read here because /proc/self names whichever process opens it: inside the shell
    // command it would lead to another program.
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    // QT_QPA_PLATFORM and DISPLAY are dropped so that the child uses Xvfb's display and not a
    // platform or display inherited from this run. The -a option picks a free server number, and
    // timeout ends a hung child with a status other than 0.
    const std::string command =
        "timeout 120 env -u QT_QPA_PLATFORM -u DISPLAY PLENDRA_STORE_SHOT=" + shot +
        " HOME=" + dir.path.string() + " xvfb-run -a -s '-screen 0 1280x800x24' " + self +
        " --gtest_filter=StoreScreenshotChild.* > " + dir.file("child.log") + " 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << StoreTest::run("cat " + StoreTest::quoted(dir.file("child.log")));
    // A child that skipped its test also exits with 0, so only the file proves that a picture was
    // taken.
    ASSERT_TRUE(fs::exists(shot));
    const std::string script =
        "from PIL import Image\n"
        "im = Image.open('" +
        shot +
        "').convert('RGB')\n"
        "px = list(im.getdata())\n"
        "print(im.size, px.count((65, 191, 27)) > 20,"
        " px.count((206, 206, 206)) > 40,"
        " px.count((0, 255, 255)) > 10)\n";
    std::ofstream(dir.file("check.py")) << script;
    // Standard error is joined in, so a Python failure shows up in the comparison as text.
    EXPECT_EQ(StoreTest::run(python + " " + dir.file("check.py") + " 2>&1"),
              "(900, 600) True True True\n");
}

// Run by the test above under Xvfb only.
TEST(StoreScreenshotChild, Shoot) {
    const char* out = std::getenv("PLENDRA_STORE_SHOT");
    if (!out) GTEST_SKIP() << "run by StoreScreenshot";
    ProjectsViewsTest::application();
    StoreTest::TempFolder dir;
    // The store comes before the objects built on it, and the folder before the store: locals are
    // destroyed in reverse order, so both outlast their users.
    ProjectManager pm(dir.file("Tessaro.sqlite"));
    StoreTest::ScriptedCloud sc(pm);
    TessaroWayfernProjectManager cloud = sc.manager(pm);
    EffectEngine engine(pm);
    LightUpFixtureModel light(engine);
    FixtureViewModel canvas(pm, engine.fixtureModel, engine.fixturePainter);
    for (int i = 0; i < 3; ++i) {
        auto* p = pm.context().insert<TessaroProject>();
        p->setName("Project " + std::to_string(i + 1));
        // Each project is an hour older than the one before, so the synchronised one, i = 0, is
        // the newest.
        p->setDate(1772600767 - 3600 * i);
        p->setIsSynchronized(i == 0);
        for (int a = 0; a < 3; ++a) {
            auto* area = pm.context().insert<TessaroArea>();
            area->setColor(a);
            area->setDateCreated(1772600767 + a);
            p->addAreasObject(area);
            auto* fixture = pm.context().insert<TessaroFixture>();
            fixture->setShape(int16_t(1 + a));
            fixture->setSize(4);
            fixture->setRows(2);
            fixture->setColumns(4);
            fixture->setXPosition(float(300 + 250 * a));
            fixture->setYPosition(float(300 + 150 * i));
            area->addFixturesObject(fixture);
        }
    }
    pm.saveContext();
    ProjectViewController screen(pm, cloud, canvas, light,
                                 std::make_shared<Wayfernlink::WayfernWebLoginViewModel>(),
                                 {.presenter = nullptr,
                                  .openLeftMenu = nullptr,
                                  .localNetworkAvailable = nullptr,
                                  .makeSignInView = nullptr});
    screen.resize(900, 600);
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
    const QPixmap picture = grabWhenShown(screen);
    ASSERT_FALSE(picture.isNull());
    // The format is named outright, so it does not depend on the ending of the path the parent
    // chose.
    ASSERT_TRUE(picture.save(QString::fromUtf8(out), "PNG"));
}
