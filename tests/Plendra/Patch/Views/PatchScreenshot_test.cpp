#include <gtest/gtest.h>

#include <QScreen>
#include <QTest>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "../PatchScreenFixture.h"
#include "Patch/Views/PatchGridModel.h"
#include "Patch/Views/PatchScreen.h"
#include "Patch/Views/PatchScreenPhone.h"
#include "support/QtTestApplication.h"
#include "support/XvfbRun.h"

using namespace Plendra;

namespace {

class PatchShots : public PatchTest::PatchScreen {
protected:
    void SetUp() override {
        PatchTest::PatchScreen::SetUp();
        select(6, 0);  // rows 1-6 black
        add(4, 20);    // rows 21-24 striped; rows 16-20 cannot start a block of 6
    }
    // Draws one layout and notes the top left of the cells it is asked about.
    void shoot(Plendra::PatchScreen& screen, QSize size, const std::string& name,
               std::ofstream& cells) {
        screen.resize(size);
        screen.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
        QTest::qWait(200);
        const std::string file = std::getenv("PLENDRA_PATCH_SHOTS") + ("/" + name + ".png");
        ASSERT_TRUE(screen.screen()->grabWindow(screen.winId()).save(QString::fromStdString(file)));
        cells << file;
        for (int row : {0, 10, 17, 21}) {
            const QPoint p = screen.patchCollectionView->viewport()->mapTo(
                &screen,
                screen.patchCollectionView->visualRect(screen.gridModel->index(row)).topLeft());
            cells << ' ' << p.x() << ' ' << p.y();
        }
        cells << ' ' << screen.channelCellSide() << '\n';
        screen.hide();
    }
};

TEST_F(PatchShots, DrawnInsideXvfb) {
    if (!std::getenv("PLENDRA_PATCH_SHOTS"))
        GTEST_SKIP() << "run by PatchShots.BothLayoutsUnderXvfb";
    QtTestApplication::shared();
    PatchViewModel::Neighbours n;
    n.selectedFixtures = [this] { return selection; };
    std::ofstream cells(std::string(std::getenv("PLENDRA_PATCH_SHOTS")) + "/cells.txt");
    Plendra::PatchScreen tablet(pm, n);
    shoot(tablet, {1024, 700}, "tablet", cells);
    PatchScreenPhone phone(pm, n);
    shoot(phone, {375, 667}, "phone", cells);
}

TEST_F(PatchShots, BothLayoutsUnderXvfb) {
    if (!XvfbRun::available()) GTEST_SKIP() << "no Xvfb";
    const std::string dir = this->dir.path.string();
    ASSERT_TRUE(XvfbRun::runInside("PatchShots.DrawnInsideXvfb", "PLENDRA_PATCH_SHOTS", dir));

    // python3-pil reads each picture back: its size, a corner pixel of the selected,
    // free and blocked cells, and the mix of white and grey in the striped one.
    const std::string script = dir + "/check.py";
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
    for (const auto& s : shots) {
        EXPECT_EQ(s.selected, 0);         // black
        EXPECT_GT(s.free, 240);           // white
        EXPECT_NEAR(s.blocked, 192, 12);  // light grey
        // Stripes: both colours, neither alone.
        EXPECT_GT(s.white, s.side * s.side / 5);
        EXPECT_GT(s.grey, s.side * s.side / 10);
    }
}

}  // namespace
