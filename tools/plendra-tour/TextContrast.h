#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>

namespace PlendraRoad {

// How well a text stands out from the pixels behind it in a picture, as contrast ratios
// between relative luminances (1 for the same colour, 21 for black on white).
class TextContrast {
public:
    static double luminance(QColor colour);
    static double ratio(QColor a, QColor b);
    // Large text (18 pt, or 14 pt bold, and up) reads at a lower contrast.
    static bool isLarge(const QFont& font);
    static double wanted(const QFont& font) { return isLarge(font) ? 3.0 : 4.5; }

    // The lowest contrast of `colour` against the colours that lie behind `text` in `area` of
    // `picture`, drawn with `font` and the alignment `flags`: the pixels around and between
    // the glyphs, without the glyphs themselves. Each colour that takes a good part of them
    // counts, so a text over a gradient is read against its darkest and its lightest part.
    // 0 when no pixel lies behind it.
    static double against(const QImage& picture, QRect area, const QString& text, const QFont& font,
                          int flags, QColor colour);
};

}  // namespace PlendraRoad
