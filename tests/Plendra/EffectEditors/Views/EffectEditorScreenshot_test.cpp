/*
 * Checks the colours the effect editor panel really paints, by drawing it in a virtual X server
 * and reading pixels back. ColourPageUnderXvfb has DrawnInsideXvfb run there with an output
 * directory in PLENDRA_EDITOR_SHOTS; that test saves the picture and the places to look at, and a
 * Python script then prints the pixel values for the outer test to judge. Started without the
 * variable, the inner test skips itself.
 */
#include <gtest/gtest.h>

#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "EffectEditorViewsFixture.h"
#include "EffectEditors/Views/EffectColorCell.h"
#include "EffectEditors/Views/EffectColorViewController.h"
#include "support/QtWaitAssert.h"
#include "support/XvfbRun.h"

namespace PlendraTest {
namespace {

class EditorShots : public EditorPanelTest {};

TEST_F(EditorShots, DrawnInsideXvfb) {
    const char* out = std::getenv("PLENDRA_EDITOR_SHOTS");
    if (!out) GTEST_SKIP() << "run by EditorShots.ColourPageUnderXvfb";
    panel->resize(800, 400);
    panel->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
    const std::string file = std::string(out) + "/editor.png";
    ASSERT_TRUE(grabWhenShown(*panel).save(QString::fromStdString(file)));
    std::ofstream cells(std::string(out) + "/cells.txt");
    cells << file;
    for (size_t step : {0u, 1u}) {
        auto* cell = panel->colorPage->stepCell(step);
        ASSERT_NE(cell, nullptr);
        // Mapped to the panel, since the picture is of the whole panel and its pixels count from
        // the panel's corner.
        const QPoint c = cell->circleView->mapTo(panel.get(), cell->circleView->rect().center());
        cells << ' ' << c.x() << ' ' << c.y();
    }
    cells << '\n';
}

TEST_F(EditorShots, ColourPageUnderXvfb) {
    if (!XvfbRun::available()) GTEST_SKIP() << "no Xvfb";
    const std::string dir = this->dir.path.string();
    ASSERT_TRUE(XvfbRun::runInside("EditorShots.DrawnInsideXvfb", "PLENDRA_EDITOR_SHOTS", dir));
    // python3-pil reads the picture back at the centres of the two colour steps.
    const std::string script = dir + "/check.py";
    // The temporary stream closes at the end of this statement, so the script is complete on disk
    // before Python starts.
    std::ofstream(script) << "from PIL import Image\n"
                             "f, *v = open('"
                          << dir
                          << "/cells.txt').read().split(); v = list(map(int, v))\n"
                             "im = Image.open(f).convert('RGB')\n"
                             "print(im.size[0], im.size[1], *im.getpixel((v[0], v[1])), "
                             "*im.getpixel((v[2], v[3])))\n";
    FILE* pipe = ::popen(("/usr/bin/python3 '" + script + "'").c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    int w = 0, h = 0, first[3], second[3];
    const int read = std::fscanf(pipe, "%d %d %d %d %d %d %d %d", &w, &h, &first[0], &first[1],
                                 &first[2], &second[0], &second[1], &second[2]);
    ::pclose(pipe);
    // The arrays are filled only as far as the script printed, so all eight numbers must be there
    // before one is compared.
    ASSERT_EQ(read, 8);
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 400);
    EXPECT_GT(first[0], 240);  // the red step
    EXPECT_LT(first[1] + first[2], 20);
    EXPECT_GT(second[2], 240);  // the blue step
    EXPECT_LT(second[0] + second[1], 20);
}

}  // namespace
}  // namespace PlendraTest
