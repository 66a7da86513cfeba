#include "TextContrast.h"

#include <QFontInfo>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <map>

namespace PlendraRoad {
namespace {

double channel(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }

// Nearby shades count as one colour: 32 steps a channel.
QRgb shade(QRgb p) { return qRgb(qRed(p) & 0xF8, qGreen(p) & 0xF8, qBlue(p) & 0xF8); }

}  // namespace

double TextContrast::luminance(QColor c) {
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

double TextContrast::ratio(QColor a, QColor b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

bool TextContrast::isLarge(const QFont& font) {
    // Points as a designer counts them: 96 pixels an inch, so 18 pt is 24 px.
    const double px = QFontInfo(font).pixelSize();
    return px >= 24 || (font.bold() && px >= 18.6);
}

double TextContrast::against(const QImage& picture, QRect area, const QString& text,
                             const QFont& font, int flags, QColor colour) {
    area &= picture.rect();
    if (area.isEmpty() || text.trimmed().isEmpty()) return 0;
    // Where the glyphs fall, drawn as the widget draws them, then widened by a pixel so
    // that their smoothed edges are not taken for what lies behind.
    QImage glyphs(area.size(), QImage::Format_ARGB32_Premultiplied);
    glyphs.fill(Qt::transparent);
    QRect bounds;
    {
        QPainter p(&glyphs);
        p.setFont(font);
        p.setPen(Qt::black);
        p.drawText(QRect(QPoint(0, 0), area.size()), flags, text, &bounds);
    }
    bounds = bounds.adjusted(-2, -2, 2, 2) & QRect(QPoint(0, 0), area.size());
    auto glyphNear = [&](int x, int y) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const int gx = x + dx, gy = y + dy;
                if (gx >= 0 && gy >= 0 && gx < glyphs.width() && gy < glyphs.height() &&
                    qAlpha(glyphs.pixel(gx, gy)) > 0)
                    return true;
            }
        return false;
    };
    std::map<QRgb, int> behind;
    int count = 0;
    for (int y = bounds.top(); y <= bounds.bottom(); ++y)
        for (int x = bounds.left(); x <= bounds.right(); ++x) {
            if (glyphNear(x, y)) continue;
            ++behind[shade(picture.pixel(area.x() + x, area.y() + y))];
            ++count;
        }
    if (count == 0) return 0;
    // The colour most pixels have, and each other one that takes a fifth of them.
    const auto most = std::max_element(behind.begin(), behind.end(),
                                       [](auto& a, auto& b) { return a.second < b.second; });
    double lowest = ratio(colour, QColor(most->first));
    for (const auto& [rgb, n] : behind)
        if (n * 5 >= count) lowest = std::min(lowest, ratio(colour, QColor(rgb)));
    return lowest;
}

}  // namespace PlendraRoad
