/*
 * Draws small named vector pictures and puts them on buttons and labels. A name is searched
 * through the picture families in turn; the function found draws in a 24 × 24 box on a painter
 * that image() has already scaled, and picture() packs the results at two pixel ratios into an
 * icon. Object names reach a picture through the controls table, so widgets must be named before
 * they are decorated. Drawing functions may leave pen, brush and transform changed, because
 * image() makes a new painter for each picture.
 */
#include "Controls/Views/AppPictures.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QToolButton>
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <span>

#include "Controls/Views/ChannelPictures.h"
#include "Controls/Views/MatrixArrangementPictures.h"
#include "Controls/Views/PictureStrokes.h"
#include "Controls/Views/TitleBarPictures.h"
#include "Ground/LocalizedTexts.h"

namespace Plendra {

namespace {

using Draw = AppPictures::Draw;
using S = PictureStrokes;

void basic(QPainter& p, const QColor& c) { S::dot(p, c, {12, 12}, 8); }

void rainbow(QPainter& p, const QColor&) {
    // A rainbow keeps its own colours whatever the tint.
    const QColor bands[] = {QColor(230, 40, 40), QColor(240, 200, 30), QColor(40, 180, 70),
                            QColor(40, 100, 230)};
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < 4; ++i) {
        p.setPen(S::line(bands[i], 2.2));
        // The radii are 10, 7.6, 5.2 and 2.8 around (12, 18). Qt counts arc angles in sixteenths
        // of a degree, so 180 * 16 is the upper half circle.
        const qreal r = 10 - 2.4 * i;
        p.drawArc(QRectF(12 - r, 18 - r, 2 * r, 2 * r), 0, 180 * 16);
    }
}

void chaser(QPainter& p, const QColor& c) {
    S::dot(p, c, {5, 10}, 3);
    p.setPen(S::line(c, 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(12, 10), 3, 3);
    p.drawEllipse(QPointF(19, 10), 3, 3);
    p.setPen(S::line(c));
    p.drawPolyline(QPolygonF({{4, 18}, {19, 18}, {16, 15.5}}));
}

void curve(QPainter& p, const QColor& c) {
    QPainterPath path({2, 12});
    // With both control points at y = 0 the first half peaks at y = 3, not 0; the second half
    // mirrors it down to y = 21.
    path.cubicTo(6, 0, 8, 0, 12, 12);
    path.cubicTo(16, 24, 18, 24, 22, 12);
    p.setPen(S::line(c));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
}

void sparkler(QPainter& p, const QColor& c) {
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPath(S::sparkle({12, 12}, 10));
    S::dot(p, c, {19, 5}, 1.5);
    S::dot(p, c, {5, 19}, 1.2);
}

void matrix(QPainter& p, const QColor& c) {
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    // Squares of 5 at steps of 6.5 start at 3, 9.5 and 16 and end at 21, which leaves the same
    // margin of 3 on all sides.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) p.drawRoundedRect(QRectF(3 + 6.5 * x, 3 + 6.5 * y, 5, 5), 1, 1);
}

void pencil(QPainter& p, const QColor& c) {
    p.setPen(S::line(c, 1.8));
    p.setBrush(Qt::NoBrush);
    p.drawPolygon(QPolygonF({{4, 20}, {5, 15}, {16, 4}, {20, 8}, {9, 19}}));
    p.drawLine(QPointF(13.5, 6.5), QPointF(17.5, 10.5));
}

// Draws the dashed box and the minus sign that both selection pictures share. It returns with the
// solid pen still set, and selectAdd draws with that pen.
void selectionBox(QPainter& p, const QColor& c) {
    QPen dashed = S::line(c, 1.5);
    // Qt measures dash lengths in pen widths, not in units of the box.
    dashed.setDashPattern({2, 2});
    p.setPen(dashed);
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(2, 2, 15, 15));
    p.setPen(S::line(c));
    p.drawLine(QPointF(15, 19), QPointF(22, 19));
}

void selectAdd(QPainter& p, const QColor& c) {
    selectionBox(p, c);
    // Crosses the minus stroke at its middle, (18.5, 19), which turns it into a plus.
    p.drawLine(QPointF(18.5, 15.5), QPointF(18.5, 22.5));
}

// The shared box already ends with the minus stroke, so nothing is added.
void selectMinus(QPainter& p, const QColor& c) { selectionBox(p, c); }

void warp(QPainter& p, const QColor& c) {
    const QPolygonF corners({{3, 6}, {19, 2}, {21, 20}, {6, 18}});
    p.setPen(S::line(c, 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawPolygon(corners);
    for (QPointF at : corners) S::dot(p, c, at, 2.2);
}

// Callers draw their lines first, so that the dots lie on top of them.
void dots(QPainter& p, const QColor& c, std::initializer_list<QPointF> at) {
    for (QPointF d : at) S::dot(p, c, d, 2.5);
}

void arrangeX(QPainter& p, const QColor& c) {
    p.setPen(S::line(c, 1.2));
    p.drawLine(QPointF(12, 1), QPointF(12, 23));
    dots(p, c, {{12, 5}, {12, 12}, {12, 19}});
}

void arrangeY(QPainter& p, const QColor& c) {
    p.setPen(S::line(c, 1.2));
    p.drawLine(QPointF(1, 12), QPointF(23, 12));
    dots(p, c, {{5, 12}, {12, 12}, {19, 12}});
}

void arrangeHorizontal(QPainter& p, const QColor& c) {
    p.setPen(S::line(c, 1.5));
    p.drawLine(QPointF(2, 6), QPointF(2, 18));
    p.drawLine(QPointF(22, 6), QPointF(22, 18));
    dots(p, c, {{7, 12}, {12, 12}, {17, 12}});
}

void arrangeVertical(QPainter& p, const QColor& c) {
    p.setPen(S::line(c, 1.5));
    p.drawLine(QPointF(6, 2), QPointF(18, 2));
    p.drawLine(QPointF(6, 22), QPointF(18, 22));
    dots(p, c, {{12, 7}, {12, 12}, {12, 17}});
}

void arrangeCircle(QPainter& p, const QColor& c) {
    for (int i = 0; i < 6; ++i) {
        // Steps of 60 degrees. The first dot is at (20, 12), and because y grows downwards the
        // next, near (16, 18.9), follows clockwise.
        const double a = i * std::numbers::pi / 3;
        S::dot(p, c, {12 + 8 * std::cos(a), 12 + 8 * std::sin(a)}, 2.2);
    }
}

void fit(QPainter& p, const QColor& c) {
    p.setPen(S::line(c));
    p.setBrush(Qt::NoBrush);
    // Four corner brackets, each turned towards the centre, around the small square drawn last.
    p.drawPolyline(QPolygonF({{3, 9}, {3, 3}, {9, 3}}));
    p.drawPolyline(QPolygonF({{15, 3}, {21, 3}, {21, 9}}));
    p.drawPolyline(QPolygonF({{21, 15}, {21, 21}, {15, 21}}));
    p.drawPolyline(QPolygonF({{9, 21}, {3, 21}, {3, 15}}));
    p.drawRect(QRectF(8.5, 8.5, 7, 7));
}

void undo(QPainter& p, const QColor& c) {
    QPainterPath turn({5, 10});
    turn.lineTo(15, 10);
    // The line runs right along y = 10, bends round and comes back along y = 20; the arrowhead has
    // its tip at (4, 10).
    turn.cubicTo(22, 10, 22, 20, 15, 20);
    turn.lineTo(9, 20);
    p.setPen(S::line(c));
    p.setBrush(Qt::NoBrush);
    p.drawPath(turn);
    p.drawPolyline(QPolygonF({{9, 5}, {4, 10}, {9, 15}}));
}

void redo(QPainter& p, const QColor& c) {
    // Together these two map x to 24 - x, so the arrow tip at x = 4 lands at 20. Qt applies the
    // later call to the points first, so swapping them would push the picture out of the box. The
    // painter stays mirrored afterwards.
    p.translate(24, 0);
    p.scale(-1, 1);
    undo(p, c);
}

void labels(QPainter& p, const QColor& c) {
    p.setPen(S::line(c, 1.8));
    p.setBrush(Qt::NoBrush);
    p.drawPolygon(QPolygonF({{3, 12}, {9, 5}, {21, 5}, {21, 19}, {9, 19}}));
    S::dot(p, c, {9.5, 12}, 1.8);
    p.setPen(S::line(c, 1.5));
    p.drawLine(QPointF(13, 10), QPointF(18, 10));
    p.drawLine(QPointF(13, 14), QPointF(17, 14));
}

void grid(QPainter& p, const QColor& c) {
    p.setPen(S::line(c, 1.3));
    // Four lines each way, 6 apart, give 3 × 3 cells.
    for (qreal at : {3.0, 9.0, 15.0, 21.0}) {
        p.drawLine(QPointF(at, 3), QPointF(at, 21));
        p.drawLine(QPointF(3, at), QPointF(21, at));
    }
}

void mono(QPainter& p, const QColor& c) {
    p.setPen(S::line(c, 1.8));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(12, 12), 9, 9);
    QPainterPath half({12, 3});
    // The arc starts at 90 degrees, the path's own starting point (12, 3), and runs
    // counter-clockwise through the left side to the bottom. Closing the path adds the diameter,
    // so the left half is filled.
    half.arcTo(QRectF(3, 3, 18, 18), 90, 180);
    half.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPath(half);
}

void colour(QPainter& p, const QColor&) {
    // Red, green and blue overlapping, as a colour fixture mixes them.
    p.setPen(Qt::NoPen);
    // An alpha of 200 lets the circles below show through where they overlap; blue is drawn last
    // and lies on top.
    p.setBrush(QColor(230, 40, 40, 200));
    p.drawEllipse(QPointF(12, 8), 6, 6);
    p.setBrush(QColor(40, 180, 70, 200));
    p.drawEllipse(QPointF(8, 15), 6, 6);
    p.setBrush(QColor(40, 100, 230, 200));
    p.drawEllipse(QPointF(16, 15), 6, 6);
}

void strip(QPainter& p, const QColor& c) {
    p.setPen(S::line(c, 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(1.5, 8, 21, 8), 2, 2);
    dots(p, c, {{5.5, 12}, {10, 12}, {14.5, 12}, {19, 12}});
}

void plus(QPainter& p, const QColor& c) {
    p.setPen(S::line(c, 2.2));
    p.drawLine(QPointF(12, 5), QPointF(12, 19));
    p.drawLine(QPointF(5, 12), QPointF(19, 12));
}

void custom(QPainter& p, const QColor& c) {
    p.setPen(S::line(c, 1.5));
    // Three upright lines, each with one dot at a different height, like a row of faders.
    for (qreal x : {5.0, 12.0, 19.0}) p.drawLine(QPointF(x, 3), QPointF(x, 21));
    dots(p, c, {{5, 15}, {12, 7}, {19, 12}});
}

void home(QPainter& p, const QColor& c) {
    p.setPen(S::line(c));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF({{2, 12}, {12, 3}, {22, 12}}));
    p.drawPolyline(QPolygonF({{5, 10}, {5, 21}, {19, 21}, {19, 10}}));
    p.drawRect(QRectF(10, 14, 4, 7));
}

void bulb(QPainter& p, const QColor& c) {
    p.setPen(S::line(c, 1.8));
    p.setBrush(Qt::NoBrush);
    QPainterPath glass({9, 16});
    // The two curves meet at (12, 2) and mirror each other about x = 12, so a change to one
    // control point needs the matching change in the other. Closing the path joins (15, 16) to (9,
    // 16).
    glass.cubicTo(2, 11, 6, 2, 12, 2);
    glass.cubicTo(18, 2, 22, 11, 15, 16);
    glass.closeSubpath();
    p.drawPath(glass);
    p.drawLine(QPointF(9, 19), QPointF(15, 19));
    p.drawLine(QPointF(10, 22), QPointF(14, 22));
}

void design(QPainter& p, const QColor& c) {
    p.setPen(S::line(c, 1.8));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(2, 3, 20, 18));
    dots(p, c, {{8, 9}, {14, 7.5}, {17.5, 12.5}});
    S::dot(p, c, {9, 15.5}, 2.5);
}

void play(QPainter& p, const QColor& c) {
    p.setPen(S::line(c, 1.5));
    p.setBrush(c);
    p.drawPolygon(QPolygonF({{7, 4}, {20, 12}, {7, 20}}));
}

void pause(QPainter& p, const QColor& c) {
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawRect(QRectF(6, 4, 4, 16));
    p.drawRect(QRectF(14, 4, 4, 16));
}

void stop(QPainter& p, const QColor& c) {
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawRect(QRectF(5, 5, 14, 14));
}

void backToStart(QPainter& p, const QColor& c) {
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawRect(QRectF(4, 5, 3, 14));
    p.drawPolygon(QPolygonF({{20, 5}, {8, 12}, {20, 19}}));
}

void refresh(QPainter& p, const QColor& c) {
    p.setPen(S::line(c));
    p.setBrush(Qt::NoBrush);
    // The arc starts at 60 degrees and runs 280 counter-clockwise, leaving a gap of 80 degrees on
    // the right. Its start is near (16, 5), where the arrowhead below has its tip.
    p.drawArc(QRectF(4, 4, 16, 16), 60 * 16, 280 * 16);
    p.drawPolyline(QPolygonF({{13, 1.5}, {16.5, 5}, {12.5, 8}}));
}

void tips(QPainter& p, const QColor& c) {
    p.setPen(S::line(c, 1.8));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(12, 12), 9.5, 9.5);
    p.setPen(S::line(c, 2.4));
    p.drawLine(QPointF(12, 11), QPointF(12, 17));
    S::dot(p, c, {12, 7}, 1.5);
}

void tipsOff(QPainter& p, const QColor& c) {
    // The slash goes on after the whole tips picture so that it crosses over it.
    tips(p, c);
    p.setPen(S::line(c));
    p.drawLine(QPointF(4, 20), QPointF(20, 4));
}

// Effect pictures answer to both the tablet's names and the phone's "_L" names.
constexpr std::array pictures{
    AppPictures::Named{"basic", basic},
    AppPictures::Named{"basic_L", basic},
    AppPictures::Named{"rainbow", rainbow},
    AppPictures::Named{"rainbow_L", rainbow},
    AppPictures::Named{"chaser", chaser},
    AppPictures::Named{"chaser_L", chaser},
    AppPictures::Named{"curve", curve},
    AppPictures::Named{"curve_L", curve},
    AppPictures::Named{"sparkler", sparkler},
    AppPictures::Named{"sparkler_L", sparkler},
    AppPictures::Named{"matrix", matrix},
    AppPictures::Named{"Matrix", matrix},
    AppPictures::Named{"matrix_L", matrix},
    AppPictures::Named{"fixtureSelectionDraw", pencil},
    AppPictures::Named{"sel_add", selectAdd},
    AppPictures::Named{"sel_minus", selectMinus},
    AppPictures::Named{"warp", warp},
    AppPictures::Named{"arrangeX", arrangeX},
    AppPictures::Named{"arrangeY", arrangeY},
    AppPictures::Named{"arrangeHorizontal", arrangeHorizontal},
    AppPictures::Named{"arrangeVertical", arrangeVertical},
    AppPictures::Named{"arrangeCircle", arrangeCircle},
    AppPictures::Named{"fit", fit},
    AppPictures::Named{"undo", undo},
    AppPictures::Named{"redo", redo},
    AppPictures::Named{"labels", labels},
    AppPictures::Named{"grid", grid},
    AppPictures::Named{"add_mono", mono},
    AppPictures::Named{"add_colour", colour},
    AppPictures::Named{"add_matrix", matrix},
    AppPictures::Named{"add_strip", strip},
    AppPictures::Named{"add_custom", custom},
    AppPictures::Named{"add", plus},
    AppPictures::Named{"play", play},
    AppPictures::Named{"pause", pause},
    AppPictures::Named{"stop", stop},
    AppPictures::Named{"back_to_start", backToStart},
    AppPictures::Named{"menu_home", home},
    AppPictures::Named{"menu_fixtures", bulb},
    AppPictures::Named{"menu_design", design},
    AppPictures::Named{"menu_play", play},
    AppPictures::Named{"refresh", refresh},
    AppPictures::Named{"tips", tips},
    AppPictures::Named{"tips-off", tipsOff},
};

// Links a widget's object name to a picture name. A null name means that the button's own text
// serves as tool tip and accessible name.
struct Control {
    std::string_view objectName;
    std::string_view picture;
    // The accessible name and tool tip where the button's text is a symbol.
    const char* name = nullptr;
};

// Picture names that are not in the array above are looked for in the other families; a name that
// none of them holds leaves its button undecorated. Several controls may share one picture, as the
// back buttons do. The object names must match the widgets' exactly.
constexpr std::array controls{
    Control{"selectSingleButton", "fixtureSelectionDraw"},
    Control{"selectBoxButton", "sel_add"},
    Control{"deselectBoxButton", "sel_minus"},
    Control{"selectWarpButton", "warp"},
    Control{"arrangeFixturesXButton", "arrangeX"},
    Control{"arrangeFixturesYButton", "arrangeY"},
    Control{"arrangeFixturesHorizontalButton", "arrangeHorizontal"},
    Control{"arrangeFixturesVerticalButton", "arrangeVertical"},
    Control{"arrangeFixturesCircleButton", "arrangeCircle"},
    Control{"resetZoomButton", "fit"},
    Control{"undoButton", "undo"},
    Control{"redoButton", "redo"},
    Control{"fixtureLabelButton", "labels"},
    Control{"snapFixtureButton", "grid"},
    Control{"addMonoButton", "add_mono"},
    Control{"addColourButton", "add_colour"},
    Control{"addMatrixButton", "add_matrix"},
    Control{"addStripButton", "add_strip"},
    Control{"addCustomButton", "add_custom"},
    Control{"addEffectButton", "add"},
    Control{"playButton", "play"},
    Control{"backToStartButton", "back_to_start"},
    Control{"menuButton", "menu", "Menu"},
    Control{"timelineButton", "timeline"},
    Control{"backFromTimelineButton", "back"},
    Control{"calendarButton", "calendar"},
    Control{"settingDesignViewButton", "scene_settings"},
    Control{"wizardButton", "wizard"},
    Control{"backFromWizardButton", "back"},
    Control{"backArrow", "back", "Back"},
    Control{"fixtureOptionButton", "edit"},
    Control{"patchButton", "patch"},
};

// Buttons whose text stays beside the picture: the kinds to add read better named, and the
// labels and grid toggles show their state in their text's tint.
constexpr std::array<std::string_view, 8> namedControls{
    "addMonoButton",   "addColourButton", "addMatrixButton",    "addStripButton",
    "addCustomButton", "addEffectButton", "fixtureLabelButton", "snapFixtureButton"};

// The app's own pictures, then each family of its own.
const std::array<std::span<const AppPictures::Named>, 4>& families() {
    // Built on the first call, so the other families are not asked for during static
    // initialisation. The spans only view the arrays, which must therefore live as long as the
    // program. The order here is also the search order.
    static const std::array<std::span<const AppPictures::Named>, 4> all{
        pictures, TitleBarPictures::all(), MatrixArrangementPictures::all(),
        ChannelPictures::all()};
    return all;
}

// Compares names exactly, case included, which is why "matrix" and "Matrix" each have an entry.
// The first match wins, so a name repeated in a later family would never be reached. A null result
// means there is no such picture.
Draw find(std::string_view name) {
    for (const auto& family : families())
        for (const auto& p : family)
            if (p.name == name) return p.draw;
    return nullptr;
}

const Control* control(std::string_view objectName) {
    auto at = std::find_if(controls.begin(), controls.end(),
                           [objectName](const Control& c) { return c.objectName == objectName; });
    // The pointer goes into the constant table, so it stays valid and callers must not delete it.
    return at == controls.end() ? nullptr : &*at;
}

}  // namespace

bool AppPictures::has(std::string_view name) { return find(name) != nullptr; }

// Lists the names in search order. Aliases count separately: "basic" and "basic_L" both appear
// although they share one drawing.
std::vector<std::string_view> AppPictures::names() {
    std::vector<std::string_view> all;
    for (const auto& family : families())
        for (const auto& p : family) all.push_back(p.name);
    return all;
}

// Renders one picture at a logical size. The result has size times pixelRatio real pixels: 24 × 24
// at 2.0 gives 48 × 48.
QImage AppPictures::image(std::string_view name, QSize size, QColor color, qreal pixelRatio) {
    const Draw draw = find(name);
    // Anything that cannot be drawn gives a null image, which picture() passes on as a null icon.
    if (!draw || size.isEmpty() || pixelRatio <= 0) return {};
    QImage out(size * pixelRatio, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has uninitialised pixels, so it must be cleared before drawing.
    out.fill(Qt::transparent);
    // Set before the painter opens, so that the painter works in logical units and the code below
    // can ignore the pixel ratio.
    out.setDevicePixelRatio(pixelRatio);
    QPainter p(&out);
    p.setRenderHint(QPainter::Antialiasing);
    // The shorter side decides the scale, and the shift centres the box along the longer one. For
    // 48 × 24 the scale is 1 and the shift is (12, 0).
    const qreal scale = std::min(size.width(), size.height()) / 24.0;
    p.translate((size.width() - 24 * scale) / 2, (size.height() - 24 * scale) / 2);
    p.scale(scale, scale);
    draw(p, color);
    return out;
}

QIcon AppPictures::picture(std::string_view name, QSize size, QColor color) {
    QIcon icon;
    for (qreal ratio : {1.0, 2.0}) {
        const QImage drawn = image(name, size, color, ratio);
        // One failed rendering drops the whole icon, so callers need only test for null.
        if (drawn.isNull()) return {};
        icon.addPixmap(QPixmap::fromImage(drawn));
    }
    return icon;
}

// Returns an empty view for an object name without a row in the table.
std::string_view AppPictures::forControl(std::string_view objectName) {
    const Control* c = control(objectName);
    return c ? c->picture : std::string_view();
}

// Draws with the default tint. A null button or an unknown picture changes nothing, so a button
// without a picture keeps its text and style.
void AppPictures::decorate(QAbstractButton* b, std::string_view name, bool textBeside, QSize size) {
    const QIcon icon = picture(name, size);
    if (!b || icon.isNull()) return;
    b->setIcon(icon);
    b->setIconSize(size);
    // The text is copied because an icon-only button no longer shows it. With no text, a tool tip
    // set earlier stays.
    if (!b->text().isEmpty()) {
        b->setToolTip(b->text());
        b->setAccessibleName(b->text());
    }
    // Only QToolButton has this style; for other buttons textBeside has no effect.
    if (auto* tool = qobject_cast<QToolButton*>(b))
        tool->setToolButtonStyle(textBeside ? Qt::ToolButtonTextBesideIcon
                                            : Qt::ToolButtonIconOnly);
}

// Finds both the picture and the text placement from the object name, which has to be set before
// this call.
void AppPictures::decorateByObjectName(QAbstractButton* b) {
    if (!b) return;
    const std::string name = b->objectName().toStdString();
    const bool named =
        std::find(namedControls.begin(), namedControls.end(), name) != namedControls.end();
    decorate(b, forControl(name), named);
    const Control* c = control(name);
    // Must follow decorate, which has just put the button's own text, here a symbol, in the tool
    // tip and accessible name. The looked-up text replaces both.
    if (c && c->name && !b->icon().isNull()) {
        const QString text = QString::fromStdString(lookUpText(c->name));
        b->setToolTip(text);
        b->setAccessibleName(text);
    }
}

void AppPictures::show(QLabel* label, std::string_view name, QSize size) {
    if (!label || !has(name)) return;
    // The colour is read once. If the label's palette changes later, the picture keeps the old
    // colour until show is called again.
    const QColor colour = label->palette().color(QPalette::WindowText);
    label->setPixmap(picture(name, size, colour).pixmap(size, 2.0));
}

}  // namespace Plendra
