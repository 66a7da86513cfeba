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

    // A control with no picture is left as it was.
    QToolButton patch;
    patch.setObjectName(QStringLiteral("patchButton"));
    patch.setToolButtonStyle(Qt::ToolButtonTextOnly);
    AppPictures::decorateByObjectName(&patch);
    EXPECT_TRUE(patch.icon().isNull());
    EXPECT_EQ(patch.toolButtonStyle(), Qt::ToolButtonTextOnly);
}

}  // namespace
