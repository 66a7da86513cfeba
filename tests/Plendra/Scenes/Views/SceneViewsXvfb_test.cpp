/*
 * Draws the wizard and the area list on a virtual X server and checks the pictures by counting
 * pixels. The two tests are halves of one: WizardAndAreasUnderXvfb starts DrawnInsideXvfb inside
 * Xvfb and hands it the output folder through an environment variable, and the inner one saves two
 * PNG files there. The outer one then writes a Python script, runs it on the files and compares
 * the sizes and colour counts it prints.
 */
#include <gtest/gtest.h>

#include <QScreen>
#include <QTest>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "../WizardFixture.h"
#include "Effects/EffectEngine.h"
#include "Plendra/Effects/FakePlayedScenes.h"
#include "SceneViewsApp.h"
#include "Scenes/Views/AreaSelectorViewController.h"
#include "Scenes/Views/WizardViewController.h"
#include "Selection/AreaSelectorViewModel.h"
#include "Selection/LayerSelectorViewModel.h"
#include "Selection/SceneSelectionViewModel.h"
#include "support/QtWaitAssert.h"
#include "support/XvfbRun.h"

using namespace Plendra;

namespace {

// The wizard with its first pick and the area list beside it, drawn by a real X
// server and read back by python3-pil.
class SceneViewsShots : public WizardTestSupport::WizardTest {
protected:
    // The areas come from the base SetUp(), so it has to run first. Both halves run this in their
    // own process and so agree on the colours without passing them on.
    void SetUp() override {
        WizardTest::SetUp();
        pm.currentAreas[1]->setColor(2);  // orange and cyan
        pm.currentAreas[2]->setColor(1);
    }
};

// Without the variable there is no folder to draw into, so an ordinary run skips it.
TEST_F(SceneViewsShots, DrawnInsideXvfb) {
    const char* dir = std::getenv("PLENDRA_SCENE_SHOTS");
    if (!dir) GTEST_SKIP() << "run by SceneViewsShots.WizardAndAreasUnderXvfb";
    SceneViewsTest::application();
    WizardViewController wizard(model);
    model.reloadWizardData();
    SceneViewsTest::settle();
    // The pick comes after the reload and its deferred work, so that it lands on the tiles that
    // get drawn.
    wizard.layerTapped(0, false);
    wizard.resize(900, 500);
    wizard.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&wizard));
    ASSERT_TRUE(grabWhenShown(wizard).save(QString(dir) + "/wizard.png"));

    EffectEngine engine{pm};
    PlendraTest::FakePlayedScenes playWrite;
    LayerSelectorViewModel layers{pm, engine, playWrite};
    SceneSelectionViewModel selection{pm, layers, engine};
    AreaSelectorViewModel areas(pm, selection, engine.fixtureModel);
    areas.buildAreaCells();
    AreaSelectorViewController list({areas, pm, selection, nullptr, nullptr, nullptr});
    // This size and the wizard's 900 by 500 are checked again by the outer test, so change them
    // together.
    list.resize(260, 300);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    ASSERT_TRUE(grabWhenShown(list).save(QString(dir) + "/areas.png"));
}

TEST_F(SceneViewsShots, WizardAndAreasUnderXvfb) {
    if (!XvfbRun::available()) GTEST_SKIP() << "no Xvfb";
    const std::string out = dir.path.string();
    ASSERT_TRUE(XvfbRun::runInside("SceneViewsShots.DrawnInsideXvfb", "PLENDRA_SCENE_SHOTS", out));

    // Sizes, the dark grey of the selected area row and the picked tile, and the
    // area colours' dots in the list.
    const auto colour = [](size_t i) {
        // Channels run from 0 to 1 and are rounded to the nearest byte: 0.5 gives 127.5 + 0.5, so
        // 128.
        const auto& c = ProjectManager::areaColors()[i];
        return std::to_string(int(c[0] * 255 + 0.5)) + "," + std::to_string(int(c[1] * 255 + 0.5)) +
               "," + std::to_string(int(c[2] * 255 + 0.5));
    };
    const std::string script = out + "/check.py";
    // The stream is a temporary, closed at the end of this statement, so the script is complete on
    // disk before Python starts. Its near() allows 12 either way per channel: for 51, anything
    // from 39 to 63 counts.
    std::ofstream(script)
        << "from PIL import Image\n"
           "def near(p, c): return all(abs(p[i] - c[i]) <= 12 for i in range(3))\n"
           "for name in ('wizard', 'areas'):\n"
           "    im = Image.open('"
        << out
        << "/' + name + '.png').convert('RGB')\n"
           "    px = list(im.getdata())\n"
           "    dark = sum(1 for p in px if near(p, (51, 51, 51)))\n"
           "    dot = sum(1 for p in px if near(p, ("
        << colour(size_t(pm.currentAreas[1]->color()) % ProjectManager::kAreaColorCount)
        << ")) or near(p, ("
        << colour(size_t(pm.currentAreas[2]->color()) % ProjectManager::kAreaColorCount)
        << ")))\n"
           "    print(im.size[0], im.size[1], dark, dot)\n";
    FILE* pipeOut = ::popen(("/usr/bin/python3 '" + script + "'").c_str(), "r");
    ASSERT_NE(pipeOut, nullptr);
    int w[2], h[2], dark[2], dots[2];
    // The script prints one line per picture, the wizard at index 0 and the list at 1. If it
    // fails, fewer than four numbers are read and the test stops here.
    for (int i = 0; i < 2; ++i)
        ASSERT_EQ(std::fscanf(pipeOut, "%d %d %d %d", &w[i], &h[i], &dark[i], &dots[i]), 4);
    ::pclose(pipeOut);
    EXPECT_EQ(w[0], 900);
    EXPECT_EQ(h[0], 500);
    EXPECT_EQ(w[1], 260);
    EXPECT_EQ(h[1], 300);
    // The selected area row and the picked tile on the wizard, the current area's row in the list.
    EXPECT_GT(dark[0], 2 * 150 * 30);
    // One row of at least 150 by 30 pixels, 4500 in all; the wizard has two such patches and needs
    // 9000.
    EXPECT_GT(dark[1], 150 * 30);
    // Stage and Bar dots in both.
    EXPECT_GT(dots[0], 200);
    EXPECT_GT(dots[1], 200);
}

}  // namespace
