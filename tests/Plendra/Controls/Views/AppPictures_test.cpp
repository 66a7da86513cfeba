#include "Controls/Views/AppPictures.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QToolButton>
#include <string>

#include "ControlsViewsApp.h"

using namespace Plendra;

namespace {

struct Pictures : ::testing::Test {
    Pictures() { ControlsViewsTest::application(); }
};

int drawnPixels(const QImage& image) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) n += qAlpha(image.pixel(x, y)) > 0;
    return n;
}

// Names that are meant to share one drawing: the phone's "_L" effect names, the matrix in
// its three spellings and as a fixture kind, Play in the menu and on the title bar.
std::string drawing(std::string_view name) {
    std::string n(name);
    if (n.size() > 2 && n.ends_with("_L")) n.resize(n.size() - 2);
    if (n == "Matrix" || n == "add_matrix") return "matrix";
    if (n == "menu_play") return "play";
    return n;
}

TEST_F(Pictures, EveryNameDrawsAtOneAndTwoTimes) {
    ASSERT_GE(AppPictures::names().size(), 40u);
    for (auto name : AppPictures::names()) {
        SCOPED_TRACE(std::string(name));
        for (qreal ratio : {1.0, 2.0}) {
            const QImage image =
                AppPictures::image(name, {24, 24}, AppPictures::defaultColor(), ratio);
            ASSERT_EQ(image.size(), QSize(24, 24) * ratio);
            EXPECT_EQ(image.devicePixelRatio(), ratio);
            // Some pixels drawn, and not a filled square.
            const int drawn = drawnPixels(image);
            EXPECT_GT(drawn, image.width() * image.height() / 50);
            EXPECT_LT(drawn, image.width() * image.height());
        }
        const QIcon icon = AppPictures::picture(name, {24, 24});
        ASSERT_FALSE(icon.isNull());
        EXPECT_EQ(icon.pixmap(QSize(24, 24), 2.0).deviceIndependentSize(), QSizeF(24, 24));
        EXPECT_EQ(icon.pixmap(QSize(24, 24), 2.0).size(), QSize(48, 48));
    }
}

TEST_F(Pictures, DifferentNamesDrawDifferentPictures) {
    const auto names = AppPictures::names();
    for (size_t i = 0; i < names.size(); ++i)
        for (size_t j = i + 1; j < names.size(); ++j) {
            const QImage a = AppPictures::image(names[i], {24, 24}, Qt::black, 1);
            const QImage b = AppPictures::image(names[j], {24, 24}, Qt::black, 1);
            if (drawing(names[i]) == drawing(names[j]))
                EXPECT_EQ(a, b) << names[i] << " " << names[j];
            else
                EXPECT_NE(a, b) << names[i] << " " << names[j];
        }
}

TEST_F(Pictures, TheTintColoursThePictureAndUnknownNamesGiveNothing) {
    const QImage red = AppPictures::image("undo", {24, 24}, Qt::red, 1);
    const QImage blue = AppPictures::image("undo", {24, 24}, Qt::blue, 1);
    EXPECT_NE(red, blue);
    bool redDrawn = false;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x)
            redDrawn |= qAlpha(red.pixel(x, y)) == 255 && qRed(red.pixel(x, y)) == 255 &&
                        qBlue(red.pixel(x, y)) == 0;
    EXPECT_TRUE(redDrawn);
    EXPECT_FALSE(AppPictures::has("nimbrel"));
    EXPECT_TRUE(AppPictures::picture("nimbrel", {24, 24}).isNull());
    EXPECT_TRUE(AppPictures::image("undo", {0, 24}, Qt::red, 1).isNull());
    EXPECT_TRUE(AppPictures::image("undo", {24, 24}, Qt::red, 0).isNull());
}

TEST_F(Pictures, ADecoratedButtonKeepsItsTextAsItsName) {
    QToolButton undo;
    undo.setObjectName(QStringLiteral("undoButton"));
    undo.setText(QStringLiteral("Undo"));
    AppPictures::decorateByObjectName(&undo);
    EXPECT_FALSE(undo.icon().isNull());
    EXPECT_EQ(undo.text(), QStringLiteral("Undo"));
    EXPECT_EQ(undo.toolTip(), QStringLiteral("Undo"));
    EXPECT_EQ(undo.accessibleName(), QStringLiteral("Undo"));
    EXPECT_EQ(undo.toolButtonStyle(), Qt::ToolButtonIconOnly);

    QToolButton mono;
    mono.setObjectName(QStringLiteral("addMonoButton"));
    mono.setText(QStringLiteral("Mono"));
    AppPictures::decorateByObjectName(&mono);
    EXPECT_EQ(mono.toolButtonStyle(), Qt::ToolButtonTextBesideIcon);

    // A symbol for a text keeps it, and is named in words.
    QToolButton menu;
    menu.setObjectName(QStringLiteral("menuButton"));
    menu.setText(QStringLiteral("☰"));
    AppPictures::decorateByObjectName(&menu);
    EXPECT_FALSE(menu.icon().isNull());
    EXPECT_EQ(menu.text(), QStringLiteral("☰"));
    EXPECT_EQ(menu.accessibleName(), QStringLiteral("Menu"));
    EXPECT_EQ(menu.toolTip(), QStringLiteral("Menu"));

    // A control with no picture is left as it was.
    QToolButton scene;
    scene.setObjectName(QStringLiteral("sceneSelector"));
    scene.setToolButtonStyle(Qt::ToolButtonTextOnly);
    AppPictures::decorateByObjectName(&scene);
    EXPECT_TRUE(scene.icon().isNull());
    EXPECT_EQ(scene.toolButtonStyle(), Qt::ToolButtonTextOnly);
}

// Each arrangement starts where effects start and takes its first step along a row or
// down a column as its name says: codes 1 to 8 run along the rows, 9 to 16 along the
// columns.
TEST_F(Pictures, ArrangementsStartAtTheirCornerAndStepTheirWay) {
    struct Start {
        int column, row;  // on the 4 x 3 grid drawn
    };
    const Start starts[16] = {{0, 0}, {3, 0}, {0, 2}, {3, 2}, {0, 0}, {3, 0}, {0, 2}, {3, 2},
                              {0, 0}, {3, 0}, {0, 2}, {3, 2}, {0, 0}, {3, 0}, {0, 2}, {3, 2}};
    constexpr int k = 4;  // 96 pixels for the 24-point box
    auto alpha = [](const QImage& im, QPointF at) {
        return qAlpha(im.pixel(int(at.x() * k), int(at.y() * k)));
    };
    for (int code = 1; code <= 16; ++code) {
        SCOPED_TRACE(code);
        const std::string name = "matrix" + std::to_string(code);
        const QImage im = AppPictures::image(name, {24 * k, 24 * k}, Qt::black, 1);
        ASSERT_FALSE(im.isNull());
        const Start s = starts[code - 1];
        const QPointF at(4.5 + 5 * s.column, 7 + 5 * s.row);
        // The start dot covers all four sides of its cell's centre.
        for (QPointF d :
             {QPointF(1.3, 1.3), QPointF(-1.3, 1.3), QPointF(1.3, -1.3), QPointF(-1.3, -1.3)})
            EXPECT_GT(alpha(im, at + d), 200);
        const QPointF along(s.column == 0 ? 2.5 : -2.5, 0), down(0, s.row == 0 ? 2.5 : -2.5);
        const bool rowsFirst = code <= 8;
        EXPECT_GT(alpha(im, at + (rowsFirst ? along : down)), 200);
        EXPECT_LT(alpha(im, at + (rowsFirst ? down : along)), 100);
    }
    // The popover's and the list's pictures are these.
    EXPECT_FALSE(AppPictures::has("matrix0"));
    EXPECT_FALSE(AppPictures::has("matrix17"));
}

// An emitter's picture shows the colour the channel gives alone at full, in the display
// tints; the temperature and the dimmer are drawn in the picture's tint.
TEST_F(Pictures, ChannelPicturesShowTheirColours) {
    const std::pair<const char*, QColor> emitters[] = {
        {"red_channel_L", QColor(255, 0, 0)},    {"green_channel_L", QColor(0, 255, 0)},
        {"blue_channel_L", QColor(0, 0, 255)},   {"w_channel_L", QColor(255, 255, 255)},
        {"cw_channel_L", QColor(226, 240, 255)}, {"ww_channel_L", QColor(255, 255, 220)},
        {"a_channel_L", QColor(255, 170, 0)}};
    for (const auto& [name, colour] : emitters) {
        SCOPED_TRACE(name);
        const QImage im = AppPictures::image(name, {24, 24}, QColor(51, 51, 51), 1);
        ASSERT_FALSE(im.isNull());
        EXPECT_EQ(im.pixelColor(12, 12), colour);
        EXPECT_EQ(im.pixelColor(8, 12), colour);
    }
    for (const char* name : {"ct_channel_L", "dimmer_channel_L"}) {
        SCOPED_TRACE(name);
        const QImage red = AppPictures::image(name, {24, 24}, Qt::red, 1);
        const QImage blue = AppPictures::image(name, {24, 24}, Qt::blue, 1);
        EXPECT_NE(red, blue);
    }
}

}  // namespace
