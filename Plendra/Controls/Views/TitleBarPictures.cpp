/*
 * Draws the title and tool bar icons as vector strokes, in coordinates that lie between 0 and 24
 * around the centre (12, 12). Each function takes a painter and one colour and sets the pen and
 * brush its shapes need. The table at the end pairs each function with its name, and all() hands
 * that table out.
 */
#include "Controls/Views/TitleBarPictures.h"

#include <QPainter>
#include <array>
#include <cmath>
#include <numbers>

#include "Controls/Views/PictureStrokes.h"

namespace Plendra {

namespace {

using S = PictureStrokes;

void menu(QPainter& p, const QColor& c) {
    p.setPen(S::line(c, 2.2));
    for (qreal y : {6.0, 12.0, 18.0}) p.drawLine(QPointF(4, y), QPointF(20, y));
}

void timeline(QPainter& p, const QColor& c) {
    // Layers as bars along time, and the play head across them.
    p.setPen(Qt::NoPen);
    // The bars are filled without a pen, so they keep their exact size; the pen returns for the
    // play head. At x 16 it crosses only the middle bar, which runs from 7 to 21.
    p.setBrush(c);
    p.drawRoundedRect(QRectF(2, 4, 10, 3.5), 1, 1);
    p.drawRoundedRect(QRectF(7, 10.25, 14, 3.5), 1, 1);
    p.drawRoundedRect(QRectF(4, 16.5, 8, 3.5), 1, 1);
    p.setPen(S::line(c, 1.5));
    p.drawLine(QPointF(16, 2), QPointF(16, 22));
}

void calendar(QPainter& p, const QColor& c) {
    p.setPen(S::line(c, 1.8));
    // Without a brush the page stays an outline, and the header line and day dots show inside it.
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(3, 5, 18, 16), 2, 2);
    p.drawLine(QPointF(3, 9.5), QPointF(21, 9.5));
    // The two rings run from 2.5 to 6.5 and so straddle the page's top edge at 5.
    p.drawLine(QPointF(8, 2.5), QPointF(8, 6.5));
    p.drawLine(QPointF(16, 2.5), QPointF(16, 6.5));
    for (QPointF at : {QPointF(8, 13.5), QPointF(12, 13.5), QPointF(16, 13.5), QPointF(8, 17.5),
                       QPointF(12, 17.5)})
        S::dot(p, c, at, 1.3);
}

void sceneSettings(QPainter& p, const QColor& c) {
    // A gear of eight teeth.
    p.setPen(S::line(c, 3));
    // Teeth stand 45 degrees apart, from radius 6.5 to 9.5. For i = 1 the tooth runs from about
    // (16.6, 16.6) to (18.7, 18.7). They start just outside the ring of radius 6 drawn below,
    // close enough for the strokes to meet.
    for (int i = 0; i < 8; ++i) {
        const double a = i * std::numbers::pi / 4;
        p.drawLine(QPointF(12 + 6.5 * std::cos(a), 12 + 6.5 * std::sin(a)),
                   QPointF(12 + 9.5 * std::cos(a), 12 + 9.5 * std::sin(a)));
    }
    p.setPen(S::line(c, 2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(12, 12), 6, 6);
    p.drawEllipse(QPointF(12, 12), 2.2, 2.2);
}

void wizard(QPainter& p, const QColor& c) {
    p.setPen(S::line(c, 2.6));
    p.drawLine(QPointF(4, 20), QPointF(14, 10));
    // The pen is dropped after the wand, so the sparkle is a plain fill with no outline to thicken
    // its points.
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPath(S::sparkle({18, 6}, 4.5));
    S::dot(p, c, {9.5, 4}, 1.3);
    S::dot(p, c, {20.5, 14.5}, 1.3);
}

void back(QPainter& p, const QColor& c) {
    p.setPen(S::line(c, 2.6));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF({{15.5, 4}, {7.5, 12}, {15.5, 20}}));
}

void edit(QPainter& p, const QColor& c) {
    // Three sliders: the selected fixtures' properties.
    p.setPen(S::line(c, 1.5));
    for (qreal y : {6.0, 12.0, 18.0}) p.drawLine(QPointF(3, y), QPointF(21, y));
    // Each knob's y must match one of the lines above: 6, 12 and 18.
    for (QPointF at : {QPointF(8, 6), QPointF(16, 12), QPointF(11, 18)}) S::dot(p, c, at, 2.6);
}

void patch(QPainter& p, const QColor& c) {
    // A DMX connector's face: its shell, its key and three pins.
    p.setPen(S::line(c, 1.8));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(12, 12), 9, 9);
    // The key starts on the shell's top, 12 - 9 = 3, and points inward.
    p.drawLine(QPointF(12, 3), QPointF(12, 5.5));
    for (QPointF at : {QPointF(8, 11), QPointF(16, 11), QPointF(12, 16.5)}) S::dot(p, c, at, 1.9);
}

// The array has static storage, so the span from all() stays valid for the whole run. Its size
// follows from the entries, and a new picture needs only its function and a line here.
constexpr std::array pictures{
    AppPictures::Named{"menu", menu},         AppPictures::Named{"timeline", timeline},
    AppPictures::Named{"calendar", calendar}, AppPictures::Named{"scene_settings", sceneSettings},
    AppPictures::Named{"wizard", wizard},     AppPictures::Named{"back", back},
    AppPictures::Named{"edit", edit},         AppPictures::Named{"patch", patch},
};

}  // namespace

std::span<const AppPictures::Named> TitleBarPictures::all() { return pictures; }

}  // namespace Plendra
