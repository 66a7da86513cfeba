#pragma once

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QSize>
#include <string_view>
#include <vector>

class QAbstractButton;
class QLabel;
class QPainter;

namespace Plendra {

// The app's own pictures: each a small vector drawing made with Qt's painter, so no picture
// file ships. Names are the image names the screens ask for ("basic_L", "sel_add", "undo" …).
class AppPictures {
public:
    // One drawing in a 24 × 24 box in the given tint. A picture of another shape is drawn
    // at the largest scale that fits, centred.
    using Draw = void (*)(QPainter&, const QColor&);
    struct Named {
        std::string_view name;
        Draw draw;
    };

    // The dark grey the app's images are drawn in unless a screen tints them.
    static QColor defaultColor() { return QColor(51, 51, 51); }

    static bool has(std::string_view name);
    static std::vector<std::string_view> names();

    // Pixmaps at 1× and 2× so the icon stays sharp at the screen's device pixel ratio. A
    // name without a picture gives a null icon.
    static QIcon picture(std::string_view name, QSize size, QColor color = defaultColor());
    static QImage image(std::string_view name, QSize size, QColor color, qreal pixelRatio);

    // The picture of a tool-bar control by its object name ("undoButton" → "undo"), empty
    // when it has none.
    static std::string_view forControl(std::string_view objectName);

    // Puts the control's picture on b; b's text stays its accessible name and tool tip, and
    // shows beside the picture only when textBeside.
    static void decorate(QAbstractButton* b, std::string_view name, bool textBeside = false,
                         QSize size = QSize(24, 24));
    static void decorateByObjectName(QAbstractButton* b);
    // Shows the picture on a label in the label's text colour; a name without one leaves it.
    static void show(QLabel* label, std::string_view name, QSize size = QSize(28, 28));
};

}  // namespace Plendra
