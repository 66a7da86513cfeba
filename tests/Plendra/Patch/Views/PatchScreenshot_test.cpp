/*
 * Checks what is really drawn, in two halves: the outer test has the inner one run under Xvfb,
 * with an environment variable naming the folder to write to. The inner test saves pictures of the
 * tablet and phone layouts and of the custom fixture editor, and beside them text files with the
 * pixel positions to look at. The outer test then writes short Python scripts that sample the
 * pictures at those positions, and compares the numbers they print. The order of fields in the
 * text files, the scripts and the fscanf calls has to stay the same.
 */
#include <gtest/gtest.h>

#include <QScreen>
#include <QTest>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "../PatchScreenFixture.h"
#include "Controls/Views/TessaroImageButton.h"
#include "Patch/Views/CustomFixtureChannelCell.h"
#include "Patch/Views/CustomFixtureRowsModel.h"
#include "Patch/Views/CustomFixtureViewController.h"
#include "Patch/Views/PatchGridModel.h"
#include "Patch/Views/PatchViewController.h"
#include "Patch/Views/PatchViewControllerPhone.h"
#include "support/QtTestApplication.h"
#include "support/QtWaitAssert.h"
#include "support/XvfbRun.h"

using namespace Plendra;

namespace {

// Arranges the patch so that one picture holds a selected, a free, a blocked and a striped cell.
class PatchShots : public PatchTest::PatchViewController {
protected:
    void SetUp() override {
        PatchTest::PatchViewController::SetUp();
        select(6, 0);  // rows 1-6 black
        add(4, 20);    // rows 21-24 striped; rows 16-20 cannot start a block of 6
    }
    // Draws one layout and notes the top left of the cells it is asked about.
    void shoot(Plendra::PatchViewController& screen, QSize size, const std::string& name,
               std::ofstream& cells) {
        screen.resize(size);
        screen.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
        // The brackets build a std::string first, as two plain C strings cannot be added. The
        // variable has to be set by now, which the skip at the start of the calling test ensures.
        const std::string file = std::getenv("PLENDRA_PATCH_SHOTS") + ("/" + name + ".png");
        ASSERT_TRUE(grabWhenShown(screen).save(QString::fromStdString(file)));
        cells << file;
        // Model rows count from 0, so these are channels 1 (selected), 11 (free), 18 (blocked) and
        // 22 (striped), in the order the script expects them.
        for (int row : {0, 10, 17, 21}) {
            // visualRect() is relative to the viewport while the picture shows the whole screen,
            // so the point is mapped before it is written.
            const QPoint p = screen.patchCollectionView->viewport()->mapTo(
                &screen,
                screen.patchCollectionView->visualRect(screen.gridModel->index(row)).topLeft());
            cells << ' ' << p.x() << ' ' << p.y();
        }
        // The side comes last because the script takes it as v[-1], after the eight coordinates;
        // the newline ends this picture's record.
        cells << ' ' << screen.channelCellSide() << '\n';
        screen.hide();
    }
};

TEST_F(PatchShots, DrawnInsideXvfb) {
    // In an ordinary run the variable is unset, and the getenv() calls below would have no folder
    // to give.
    if (!std::getenv("PLENDRA_PATCH_SHOTS"))
        GTEST_SKIP() << "run by PatchShots.BothLayoutsUnderXvfb";
    QtTestApplication::shared();
    const PatchViewModel::Neighbours n{
        .selectedFixtures = [this] { return selection; },
        .redraw = nullptr,
        .libraryFixtureOf = nullptr,
    };
    std::ofstream cells(std::string(std::getenv("PLENDRA_PATCH_SHOTS")) + "/cells.txt");
    Plendra::PatchViewController tablet(pm, n, nullptr, nullptr);
    shoot(tablet, {1024, 700}, "tablet", cells);
    PatchViewControllerPhone phone(pm, n, nullptr, nullptr);
    shoot(phone, {375, 667}, "phone", cells);

    // The custom fixture editor: a warm white row with its two swatches, a red row without.
    AddFixtureViewModel add(pm, {.fileNames = nullptr,
                                 .fileExists = nullptr,
                                 .write = nullptr,
                                 .isLoaded = nullptr,
                                 .unreadable = nullptr,
                                 .loads = nullptr});
    CustomFixtureViewController editor(add, pm, 700);
    editor.addChannel(editor.warmWhiteChannelButton);
    editor.addChannel(editor.redChannelButton);
    editor.resize(400, 500);
    editor.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
    const std::string file = std::getenv("PLENDRA_PATCH_SHOTS") + std::string("/custom.png");
    ASSERT_TRUE(grabWhenShown(editor).save(QString::fromStdString(file)));
    std::ofstream swatches(std::string(std::getenv("PLENDRA_PATCH_SHOTS")) + "/swatches.txt");
    swatches << file;
    auto* table = editor.customFixtureTableView;
    // Positions are written for the red row as well, though it draws no swatches: the outer test
    // expects plain white there. Two rows with two points each give four points.
    for (int row : {0, 1}) {
        const auto [one, two] =
            CustomFixtureChannelCell::swatchRects(table->visualRect(editor.rows->index(row, 0)));
        for (const QRect& r : {one, two}) {
            const QPoint c = table->viewport()->mapTo(&editor, r.center());
            swatches << ' ' << c.x() << ' ' << c.y();
        }
    }
    swatches << '\n';
}

TEST_F(PatchShots, BothLayoutsUnderXvfb) {
    if (!XvfbRun::available()) GTEST_SKIP() << "no Xvfb";
    // `this->` is needed because the local string has the same name as the fixture's folder and
    // hides it.
    const std::string dir = this->dir.path.string();
    // Has to finish before the scripts start, since they read the files it leaves in `dir`.
    ASSERT_TRUE(XvfbRun::runInside("PatchShots.DrawnInsideXvfb", "PLENDRA_PATCH_SHOTS", dir));

    // python3-pil reads each picture back: its size, a corner pixel of the selected,
    // free and blocked cells, and the mix of white and grey in the striped one.
    const std::string script = dir + "/check.py";
    // The stream is a temporary that closes at the end of this statement, so the script is
    // complete on disk before popen() runs it. In the script, corner(i) looks 2 pixels inside cell
    // i, and `box` covers the whole striped cell.
    std::ofstream(script)
        << "from PIL import Image\n"
           "for line in open('"
        << dir
        << "/cells.txt'):\n"
           "    f, *v = line.split(); v = list(map(int, v)); s = v[-1]\n"
           "    im = Image.open(f).convert('RGB')\n"
           "    corner = lambda i: im.getpixel((v[2*i] + 2, v[2*i+1] + 2))\n"
           "    box = [im.getpixel((v[6] + x, v[7] + y)) for x in range(s) for y in range(s)]\n"
           "    white = sum(1 for p in box if min(p) > 240)\n"
           "    grey = sum(1 for p in box if 150 < max(p) < 220)\n"
           "    print(im.size[0], im.size[1], corner(0)[0], corner(1)[0], corner(2)[0], white, "
           "grey, s)\n";
    FILE* out = ::popen(("/usr/bin/python3 '" + script + "'").c_str(), "r");
    ASSERT_NE(out, nullptr);
    struct Shot {
        int w, h, selected, free, blocked, white, grey, side;
    } shots[2];
    // The tablet comes first, as it was shot first. A script that stops early prints too few
    // numbers, and the count of 8 is then missed.
    for (auto& s : shots)
        ASSERT_EQ(std::fscanf(out, "%d %d %d %d %d %d %d %d", &s.w, &s.h, &s.selected, &s.free,
                              &s.blocked, &s.white, &s.grey, &s.side),
                  8);
    ::pclose(out);
    EXPECT_EQ(shots[0].w, 1024);
    EXPECT_EQ(shots[0].h, 700);
    EXPECT_EQ(shots[1].w, 375);
    EXPECT_EQ(shots[1].h, 667);
    EXPECT_EQ(shots[0].side, 40);
    EXPECT_EQ(shots[1].side, 35);
    // The three corner values are red channels alone, which is enough to tell black, white and
    // light grey apart.
    for (const auto& s : shots) {
        EXPECT_EQ(s.selected, 0);         // black
        EXPECT_GT(s.free, 240);           // white
        EXPECT_NEAR(s.blocked, 192, 12);  // light grey
        // Stripes: both colours, neither alone.
        EXPECT_GT(s.white, s.side * s.side / 5);
        // On the tablet 40 x 40 is 1600 pixels, so more than 320 must be white and more than 160
        // grey; on the phone 1225 pixels give 245 and 122.
        EXPECT_GT(s.grey, s.side * s.side / 10);
    }

    // The warm white row: a black dot, then the warm white one; the red row: none.
    std::ofstream(dir + "/swatches.py")
        << "from PIL import Image\n"
           "f, *v = open('"
        << dir
        << "/swatches.txt').read().split(); v = list(map(int, v))\n"
           "im = Image.open(f).convert('RGB')\n"
           "print(*[c for i in range(4) for c in im.getpixel((v[2*i], v[2*i+1]))])\n";
    out = ::popen(("/usr/bin/python3 '" + dir + "/swatches.py'").c_str(), "r");
    ASSERT_NE(out, nullptr);
    // Four points of three channels: 0 to 2 are the warm white row's first swatch, 3 to 5 its
    // second, and 6 to 11 the two points in the red row.
    int px[12] = {};
    for (int& p : px) ASSERT_EQ(std::fscanf(out, "%d", &p), 1);
    ::pclose(out);
    EXPECT_LT(px[0] + px[1] + px[2], 30);  // black
    EXPECT_NEAR(px[3], 255, 3);            // 1, 239/255, 213/255
    EXPECT_NEAR(px[4], 239, 3);
    EXPECT_NEAR(px[5], 213, 3);
    for (int i = 6; i < 12; ++i) EXPECT_GT(px[i], 240) << i;  // the red row's white
}

}  // namespace
