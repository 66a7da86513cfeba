/*
 * Checks the looks of the custom controls: segmented controls, buttons, labels, a text field, and
 * shadow, gradient and image views. The tests read either the values a control says it has applied
 * or the pixels of an offscreen picture. Much of this is about timing, since some settings act at
 * once and others wait for the next layout or drawing, so the order of setter, resize and picture
 * is part of what is checked. The fixture creates the application before a test builds its
 * widgets.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "Controls/Views/ORBSegmentedControl.h"
#include "Controls/Views/SoftShadow.h"
#include "Controls/Views/TessaroButton.h"
#include "Controls/Views/TessaroCircleShadowView.h"
#include "Controls/Views/TessaroCornerButton.h"
#include "Controls/Views/TessaroGradientView.h"
#include "Controls/Views/TessaroGroupButton.h"
#include "Controls/Views/TessaroImageButton.h"
#include "Controls/Views/TessaroImageView.h"
#include "Controls/Views/TessaroLabel.h"
#include "Controls/Views/TessaroLabelLeft.h"
#include "Controls/Views/TessaroSegmentedControl.h"
#include "Controls/Views/TessaroShadowButton.h"
#include "Controls/Views/TessaroShadowView.h"
#include "Controls/Views/TessaroTextfield.h"
#include "ControlsViewsApp.h"

using namespace Plendra;

namespace {

struct Looks : ::testing::Test {
    Looks() { ControlsViewsTest::application(); }
};

// One flat colour, so any pixel shows whether a tint was applied. The 20 by 20 size goes into the
// image positions expected below.
QIcon redSquare() {
    QPixmap p(20, 20);
    p.fill(Qt::red);
    return QIcon(p);
}

TEST_F(Looks, SegmentedHeightAndGlow) {
    QWidget parent;
    parent.resize(500, 200);
    ORBSegmentedControl control({"A", "B", "C", "D", "E"}, &parent);
    control.setGeometry(50, 60, 300, 40);
    control.setScreenLongSide(1366);
    control.setHeight(29);
    // A long side of 1366 scales the height by 1.3: 29 × 1.3 = 37.7. With 1024 it stays 29. The
    // control grows around its middle, so its vertical centre does not move.
    EXPECT_NEAR(control.segmentHeight(), 37.7, 1e-9);
    EXPECT_EQ(control.geometry().center().y(), QRect(50, 60, 300, 40).center().y());
    ORBSegmentedControl other({"A"}, &parent);
    other.setScreenLongSide(1024);
    other.setHeight(29);
    EXPECT_EQ(other.segmentHeight(), 29);

    // Set again because setHeight() changed the height, and the glow's numbers below need the full
    // 40.
    control.setGeometry(50, 60, 300, 40);
    EXPECT_FALSE(control.glowVisible()) << "no selection, no glow";
    control.setSelectedSegmentIndex(2);
    // The rectangle is in the parent's coordinates, hence the 50 and 60 taken off. Five segments
    // share 300 pixels, 60 each, so segment 2 starts at 120. The height is 0.8 × 40 = 32, which
    // leaves 4 above and below.
    const CanvasRect g = control.glowRect();
    EXPECT_EQ(g.x - 50, 120);
    EXPECT_NEAR(g.y - 60, 4, 1e-9);
    EXPECT_EQ(g.width, 60);
    EXPECT_NEAR(g.height, 32, 1e-9);
    EXPECT_TRUE(control.glowVisible());
    EXPECT_FALSE(control.hasSegmentImages()) << "the platform's backgrounds until a colour is set";
    control.setOnTopGradientColor(Qt::red);
    EXPECT_TRUE(control.hasSegmentImages());
}

// The segment backgrounds and divider are images made from the size and colours of the moment;
// the glow is a layer of the parent over the control's neighbours; a segment's picture sits
// centred in the middle 0.6 of its segment.
TEST_F(Looks, SegmentedImagesGlowLayerAndPictures) {
    const QImage ramp = ORBSegmentedControl::verticalGradientImage(Qt::red, Qt::blue, 10, 20);
    ASSERT_EQ(ramp.size(), QSize(10, 20));
    // Colours are taken at the middle of a row: row 0 of 20 lies 0.5 / 20 = 1/40 of the way down,
    // so red has lost 255 / 40 = 6 and is 249. The last row is 39/40 of the way, with blue near
    // 249.
    EXPECT_EQ(ramp.pixelColor(5, 0).red(), 255 - 255 / 40);
    EXPECT_GT(ramp.pixelColor(5, 19).blue(), 240);
    // A size of zero, as before the first layout, gives a null image.
    EXPECT_TRUE(ORBSegmentedControl::verticalGradientImage(Qt::red, Qt::blue, 0, 20).isNull());

    QWidget parent;
    parent.resize(400, 120);
    ORBSegmentedControl control({"A", "B", "C"}, &parent);
    control.setGeometry(20, 30, 300, 40);
    EXPECT_EQ(control.glowLayer(), nullptr) << "made by the first glow update";
    // Made after the control, so Qt stacks it above. The glow layer has to come later still in the
    // parent's children, whose order is the stacking order from bottom to top.
    auto* neighbour = new QWidget(&parent);
    neighbour->setGeometry(0, 0, 400, 120);
    control.setOffTopGradientColor(QColor(0, 0, 90));
    control.setOffBotGradientColor(QColor(0, 0, 90));
    control.setBorderColor(QColor(0, 200, 0));
    control.setBorderSizeInternal(4);
    // The backgrounds take the control's full size, and the divider its full height at the border
    // size of 4.
    EXPECT_EQ(control.offGradientImage().size(), QSize(300, 40));
    EXPECT_EQ(control.borderImage().size(), QSize(4, 40));
    control.setSelectedSegmentIndex(1);
    ASSERT_NE(control.glowLayer(), nullptr);
    EXPECT_EQ(control.glowLayer()->parentWidget(), &parent);
    const QObjectList& order = parent.children();
    EXPECT_GT(order.indexOf(control.glowLayer()), order.indexOf(neighbour))
        << "over the neighbours";
    // The layer lies over the neighbours, so without this attribute it would take the clicks meant
    // for them.
    EXPECT_TRUE(control.glowLayer()->testAttribute(Qt::WA_TransparentForMouseEvents));
    // Three segments of 100: segment 1 starts at 100, plus the control's x of 20 makes 120.
    // Vertically it is 30 + 4 = 34, with the height 0.8 × 40 = 32.
    EXPECT_EQ(control.glowLayer()->ring(), QRectF(120, 34, 100, 32));
    EXPECT_NEAR(control.glowLayer()->ringWidth(), 8, 1e-9);
    // An index of -1 means no selection, which also takes the glow away.
    control.setSelectedSegmentIndex(-1);
    EXPECT_FALSE(control.glowVisible());

    QImage dot(6, 6, QImage::Format_RGB32);
    dot.fill(QColor(250, 0, 0));
    control.setImageForSegment(dot, 2);
    // Segment 2 spans 200 to 300 in the control's own coordinates, so the centre is 250 and the
    // width 0.6 × 100 = 60.
    const CanvasRect r = control.imageRect(2);
    EXPECT_NEAR(r.width, 60, 1e-9);
    EXPECT_NEAR(r.center().x, 250, 1e-9);
    const QImage picture = ControlsViewsTest::picture(control);
    // The 6-pixel picture is not stretched to the 60-pixel rectangle: around x = 250 it is red,
    // while x = 240, well inside the rectangle, still shows the background. The divider is sampled
    // at 100, the border between segments 0 and 1.
    EXPECT_EQ(picture.pixelColor(250, 20), QColor(250, 0, 0)) << "the picture at its own size";
    EXPECT_EQ(picture.pixelColor(250 - 10, 20), QColor(0, 0, 90)) << "beside it, the background";
    EXPECT_EQ(picture.pixelColor(100, 20), QColor(0, 200, 0)) << "the divider";

    // The selected title's shadow: a white glow in multi-line mode, cleared by a layout pass
    // and back with the next touch.
    ORBSegmentedControl lines({"One", "Two"});
    lines.resize(200, 40);
    lines.show();
    lines.setMultilinesMode(true);
    // Black in all four places leaves the titles and their glow as the light parts of the picture.
    for (auto set :
         {&ORBSegmentedControl::setOnTopGradientColor, &ORBSegmentedControl::setOnBotGradientColor,
          &ORBSegmentedControl::setOffTopGradientColor,
          &ORBSegmentedControl::setOffBotGradientColor})
        (lines.*set)(Qt::black);
    lines.setSelectedSegmentIndex(1);
    // One pixel more is enough to force a layout pass.
    lines.resize(200, 41);
    EXPECT_FALSE(lines.titleShadowShown(1)) << "a layout pass clears it in multi-line mode";
    const QImage plain = ControlsViewsTest::picture(lines);
    // x = 150 lies in segment 1, which is already selected: the touch itself brings the shadow
    // back, not a change of selection.
    QTest::mouseClick(&lines, Qt::LeftButton, {}, QPoint(150, 20));
    EXPECT_TRUE(lines.titleShadowShown(1));
    EXPECT_FALSE(lines.titleShadowShown(0));
    const QImage glowing = ControlsViewsTest::picture(lines);
    int brighter = 0;
    // Counts the pixels of the right half, segment 1, that are lighter with the shadow than
    // without. Adding a comparison's result adds 0 or 1.
    for (int x = 100; x < 200; ++x)
        for (int y = 0; y < 41; ++y)
            brighter += glowing.pixelColor(x, y).lightness() > plain.pixelColor(x, y).lightness();
    EXPECT_GT(brighter, 20) << "the glow around the title";
}

TEST_F(Looks, SegmentedReselection) {
    ORBSegmentedControl control({"One", "Two"});
    control.resize(200, 30);
    control.show();
    control.setSelectedSegmentIndex(0);
    QSignalSpy changed(&control, &ORBSegmentedControl::valueChanged);
    // x = 40 lies in segment 0, which spans 0 to 100 and was selected before the spy was made.
    QTest::mouseClick(&control, Qt::LeftButton, {}, QPoint(40, 15));
    EXPECT_EQ(changed.count(), 0) << "the selected one again, mode off";
    control.setProperty("reselectableMode", true);
    QTest::mouseClick(&control, Qt::LeftButton, {}, QPoint(40, 15));
    EXPECT_EQ(changed.count(), 1);
    QTest::mousePress(&control, Qt::LeftButton, {}, QPoint(40, 15));
    // The control is 30 high, so y = 90 is far below it. A press that ends there is no
    // reselection.
    QTest::mouseRelease(&control, Qt::LeftButton, {}, QPoint(40, 90));
    EXPECT_EQ(changed.count(), 1) << "ended outside the control";
    // With the mode on, moving to another segment still gives one signal, not one for the change
    // and another for the reselection.
    QTest::mouseClick(&control, Qt::LeftButton, {}, QPoint(150, 15));
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(control.selectedSegmentIndex(), 1);

    control.setOffFontFamily("No Such Family 123");
    control.setOffFontSize(17);
    // An unknown family falls back to the application's default font, while the chosen size of 17
    // is kept.
    EXPECT_EQ(control.titleFont(false).family(), QFont().family());
    EXPECT_EQ(control.titleFont(false).pixelSize(), 17);
    control.setProperty("multilinesMode", true);
    // In multi-line mode a title takes 0.9 of its segment's width, 0.9 × 100 = 90, centred at 150
    // in segment 1.
    const CanvasRect title = control.titleRect(1);
    EXPECT_NEAR(title.width, 90, 1e-9);
    EXPECT_NEAR(title.height, 0.9 * 29, 1e-9);
    EXPECT_NEAR(title.center().x, 150, 1e-9);

    TessaroSegmentedControl plain({"X", "Y"});
    plain.setBorderSize(8);
    plain.setBorderColor(Qt::green);
    plain.setCornerRadius(3);
    EXPECT_EQ(plain.cornerRadius(), 3);
    // This control keeps the corner radius it is given, but draws no border whatever size was set.
    EXPECT_EQ(plain.drawnBorderWidth(), 0);
}

TEST_F(Looks, ButtonBordersTitlesAndImages) {
    TessaroButton button;
    button.resize(120, 40);
    EXPECT_EQ(button.layerBorderWidth(), 0) << "defaults give no border";
    button.setBorderSize(3);
    EXPECT_EQ(button.layerBorderWidth(), 3);
    button.setTessaroTitle("Go");
    EXPECT_EQ(button.text(), "Go");

    button.setIcon(redSquare());
    button.setProperty("useImage", true);
    button.setImageXPoint(30);
    // Positions are worked out in layoutSubviews(), so it is called by hand after each change; the
    // button is not shown in this test.
    button.layoutSubviews();
    EXPECT_EQ(button.placedImageRect().x(), 30);
    // Centring wins over the x point: the image's centre is the middle of the 120 by 40 button,
    // (60, 20), although 30 is set again.
    button.setProperty("centerImage", true);
    button.setImageXPoint(30);
    button.layoutSubviews();
    EXPECT_EQ(button.placedImageRect().center(), QPointF(60, 20));
    button.setProperty("centerImage", false);
    button.setProperty("useCustomLabel", true);
    button.layoutSubviews();
    // The image is at x = 30 and centred vertically, (40 - 20) / 2 = 10. The title begins 5 past
    // the image's right edge, 30 + 20 + 5 = 55, and takes the button's full height.
    EXPECT_EQ(button.placedImageRect(), QRectF(30, 10, 20, 20));
    EXPECT_EQ(button.placedTitleRect(), QRectF(55, 0, 35, 40));

    TessaroTintButton tint;
    tint.setText("t");
    tint.layoutSubviews();
    EXPECT_FALSE(tint.appliedImageTint().isValid()) << "no image: only the title colour";
    EXPECT_EQ(tint.appliedTitleColor(), QColor(51, 51, 51));
    tint.setIcon(redSquare());
    tint.setProperty("usesTint", false);
    // Switching usesTint takes effect with this layout: off leaves the red of the icon, on
    // replaces it with the tint colour.
    tint.layoutSubviews();
    EXPECT_EQ(tint.shownImage().toImage().pixelColor(5, 5), QColor(Qt::red));
    tint.setProperty("usesTint", true);
    tint.layoutSubviews();
    EXPECT_EQ(tint.shownImage().toImage().pixelColor(5, 5), QColor(87, 87, 87));
    // The selected and normal looks act at once, with no layout call between the setter and the
    // checks.
    tint.setSelectedLook();
    EXPECT_EQ(tint.backgroundColor(), QColor(51, 51, 51));
    EXPECT_EQ(tint.shownImage().toImage().pixelColor(5, 5), QColor(Qt::white));
    tint.setNormalLook();
    EXPECT_EQ(tint.backgroundColor(), QColor(Qt::white));
}

TEST_F(Looks, ButtonKinds) {
    // An image button never shows its title.
    TessaroImageButton withTitle, without;
    // Same size and same background, so the title is the one thing that could make the two
    // pictures differ.
    for (auto* b : {&withTitle, &without}) {
        b->resize(100, 40);
        b->setStyleSheet("background: white");
    }
    withTitle.setTessaroTitle("Hidden");
    withTitle.show();
    without.show();
    EXPECT_EQ(ControlsViewsTest::picture(withTitle), ControlsViewsTest::picture(without));

    TessaroCornerButton corners;
    corners.resize(80, 30);
    corners.show();
    // The picture itself is dropped; taking it runs the drawing, which is when the corner mask is
    // set.
    ControlsViewsTest::picture(corners);
    EXPECT_EQ(corners.cornerMask(), -1) << "no flag, no corner mask";
    corners.setRoundTopLeft(true);
    corners.setRoundBottomRight(true);
    ControlsViewsTest::picture(corners);
    // Each of the two flags adds its own bit: 1 + 8 = 9.
    EXPECT_EQ(corners.cornerMask(), 9);

    TessaroShadowButton shadow;
    shadow.resize(80, 30);
    shadow.show();
    // The path stays at the size of the first layout, unlike that of TessaroShadowView further
    // down, which follows its resize.
    shadow.resize(200, 50);
    ASSERT_TRUE(shadow.shadowPath());
    EXPECT_EQ(*shadow.shadowPath(), QRectF(0, 0, 80, 30)) << "keeps its first size";
    EXPECT_TRUE(SoftShadow::casts(shadow));
    TessaroShadowButton unlaid;
    EXPECT_FALSE(SoftShadow::casts(unlaid)) << "no shadow before the first layout";
    unlaid.setShadowOffsetX(6);
    EXPECT_EQ(SoftShadow::of(unlaid).offsetX, 6) << "the setter casts it at once";

    TessaroGroupButton group;
    EXPECT_EQ(group.size(), QSize(60, 30));
    group.show();
    group.setCorner(7);
    // The corner is read back after this resize, which gives the button a layout pass with the new
    // value.
    group.resize(70, 30);
    EXPECT_EQ(group.appliedCorner(), 7);
}

TEST_F(Looks, LabelsAndTextField) {
    TessaroLabel label;
    label.setText("x");
    label.resize(80, 20);
    label.show();
    const QColor dark = label.shownTextColor();
    EXPECT_EQ(dark, QColor(51, 51, 51));
    label.setUseLightTextColor(true);
    EXPECT_EQ(label.shownTextColor(), dark) << "only at the next layout";
    // Resizing by one pixel forces the layout that takes the new colour over.
    label.resize(81, 20);
    EXPECT_EQ(label.shownTextColor(), QColor(87, 87, 87));
    // Here too the mask is set while drawing. Without a flag it is 0, a mask that rounds no
    // corner, where TessaroCornerButton has -1 for no mask.
    ControlsViewsTest::picture(label);
    EXPECT_EQ(label.maskedCorners(), 0) << "a mask even with no corner flag";
    // Corners chosen are rounded; the others, and the whole inside, stay drawn.
    label.setCornerRadius(0);
    label.setRoundTopRight(true);
    ControlsViewsTest::picture(label);
    for (const QPoint kept :
         {QPoint(1, 1), QPoint(3, 4), QPoint(1, 18), QPoint(79, 18), QPoint(40, 10)})
        EXPECT_TRUE(label.mask().contains(kept)) << kept.x() << "," << kept.y();
    // The label is 81 wide, so (80, 0) is its top right pixel. It is cut away although the corner
    // radius was set to 0, so that value does not switch the rounding off.
    EXPECT_FALSE(label.mask().contains(QPoint(80, 0))) << "the rounded corner";

    TessaroLabelLeft left;
    left.setAttributedString("Name");
    EXPECT_EQ(left.shownIndent(), 7);
    // The indent is used when the text is set: the 20 waits until setAttributedString() runs
    // again, even with the same text.
    left.setLeftIndent(20);
    EXPECT_EQ(left.shownIndent(), 7);
    left.setAttributedString("Name");
    EXPECT_EQ(left.shownIndent(), 20);
    left.setAttributedString("");
    EXPECT_TRUE(left.text().isEmpty());

    TessaroTextfield field;
    QImage image(10, 10, QImage::Format_ARGB32);
    image.fill(Qt::blue);
    field.setRightImage(image);
    ASSERT_TRUE(field.rightView());
    EXPECT_EQ(field.rightView()->width(), field.width() / 3);
    field.resize(300, 30);
    // Changing the colour rebuilds the right view at the field's present size: a third of 300 is
    // 100, at the full height of 30. A mere resize does not rebuild it, so it stays 100 wide at
    // 600.
    field.setColor(Qt::red);
    EXPECT_EQ(field.rightView()->size(), QSize(100, 30));
    field.resize(600, 30);
    EXPECT_EQ(field.rightView()->size(), QSize(100, 30)) << "keeps the size of its rebuild";
    // A null image removes the view.
    field.setRightImage({});
    EXPECT_FALSE(field.rightView());
}

TEST_F(Looks, ShadowGradientAndImageViews) {
    TessaroShadowView panel;
    panel.resize(100, 50);
    panel.show();
    panel.resize(140, 60);
    EXPECT_EQ(panel.shadowPath(), QRectF(0, 0, 140, 60));
    panel.setBorderWidth(3);
    // The getter tells what was drawn last, so the new width of 3 appears after the next picture.
    EXPECT_EQ(panel.appliedBorderWidth(), 0) << "at the next drawing";
    ControlsViewsTest::picture(panel);
    EXPECT_EQ(panel.appliedBorderWidth(), 3);

    // The panel casts its shadow outside its bounds from its first layout; an opacity past 1
    // counts as 1, and the setters reach it at once. A colour dot clips its shadow away.
    QWidget ground;
    ground.resize(200, 140);
    ground.setStyleSheet("background: white");
    // The panel is a child here because its shadow falls outside its own bounds, where a picture
    // of the panel alone could not show it.
    auto* cast = new TessaroShadowView(&ground);
    cast->setShadowLayerFillColor(Qt::red);
    cast->setGeometry(40, 30, 100, 50);
    ground.show();
    ASSERT_TRUE(SoftShadow::casts(*cast));
    EXPECT_EQ(SoftShadow::of(*cast).colour, QColor(Qt::black));
    EXPECT_EQ(SoftShadow::of(*cast).radius, 60);
    EXPECT_EQ(SoftShadow::of(*cast).offsetY, 4);
    const QImage shaded = ControlsViewsTest::picture(ground);
    EXPECT_EQ(shaded.pixelColor(90, 55), QColor(Qt::red));
    // The panel covers y from 30 to 79, so this pixel is 5 below its lower edge, on ground that
    // would be pure white (255) without the shadow.
    EXPECT_LT(shaded.pixelColor(90, 84).red(), 230) << "the shadow below the panel";
    cast->setShadowOpacity(0.25);
    EXPECT_NEAR(SoftShadow::of(*cast).opacity, 0.25, 0.01);

    TessaroCircleShadowView dot;
    dot.setShadowLayerFillColor(Qt::red);
    dot.resize(40, 40);
    dot.setStyleSheet("background: white");
    const QImage disc = ControlsViewsTest::picture(dot);
    EXPECT_EQ(disc.pixelColor(20, 20), QColor(Qt::red));
    // The disc has a radius of 20 around (20, 20), and (1, 1) is about 27 away from that centre,
    // so it shows the ground.
    EXPECT_NE(disc.pixelColor(1, 1), QColor(Qt::red)) << "clipped to a disc";
    EXPECT_FALSE(SoftShadow::casts(dot));

    TessaroGradientView gradient;
    gradient.resize(100, 20);
    gradient.setCornerRadius(0);
    gradient.setGradientColors({RgbaColor{1, 0, 0, 1}, RgbaColor{0, 0, 1, 1}});
    const QImage g = ControlsViewsTest::picture(gradient);
    // The colours run from left to right, so the first and last columns are close to pure red and
    // pure blue, but need not reach them.
    EXPECT_GT(g.pixelColor(0, 10).red(), 245);
    EXPECT_GT(g.pixelColor(99, 10).blue(), 245);
    // A gradient needs two stops, so a single colour is doubled and gives an even fill: the middle
    // is pure green.
    gradient.setGradientColors({RgbaColor{0, 1, 0, 1}});
    EXPECT_EQ(gradient.stops().gradientColors.size(), 2u);
    EXPECT_EQ(ControlsViewsTest::picture(gradient).pixelColor(50, 10), QColor(Qt::green));

    TessaroImageView image;
    image.resize(20, 20);
    image.show();
    EXPECT_TRUE(image.shownImage().isNull()) << "no image, nothing done";
    QImage colourful(8, 8, QImage::Format_ARGB32);
    colourful.fill(Qt::yellow);
    // The picture is recoloured as soon as it is set, without a layout: yellow becomes the same
    // grey (87, 87, 87) that TessaroTintButton gives its icon.
    image.setImage(colourful);
    EXPECT_EQ(image.shownImage().pixelColor(3, 3), QColor(87, 87, 87));
}

}  // namespace
