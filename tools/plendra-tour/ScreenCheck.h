#pragma once

#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>
#include <QWidget>
#include <string>
#include <vector>

namespace PlendraRoad {

// What a designer would call untidy on the screen in front of them, read from the widgets of
// the window and of the popovers and dialogs over it, and from their picture: a text that
// does not stand out from what lies behind it, a text cut short, two controls over each
// other, panels over the canvas that cover each other or the selected fixtures, a control
// partly outside the window, a touch target smaller than a finger on the phone. Each finding
// is one line: "kind: where \"text\": what was measured".
class ScreenCheck {
public:
    ScreenCheck(QWidget* window, bool phone) : m_window(window), m_phone(phone) {}

    // `picture`: the window with every popover and dialog drawn over it where it stands.
    std::vector<std::string> findings(const QImage& picture) const;

    // A text as drawn: by whom, where in the picture and how.
    struct Shown {
        const QWidget* owner;
        QString text;
        QRect area;
        QFont font;
        int flags;
        QColor colour;
    };

private:
    std::vector<QWidget*> roots() const;
    std::vector<Shown> texts(QWidget* root) const;
    void contrast(const QImage& picture, std::vector<std::string>& out) const;
    void cut(std::vector<std::string>& out) const;
    void overlaps(std::vector<std::string>& out) const;
    void outside(std::vector<std::string>& out) const;
    void touchTargets(std::vector<std::string>& out) const;
    // Where a widget's rectangle lies in the picture, and the part of it its parents show.
    QRect inPicture(const QWidget* w) const;
    QRect visiblePart(const QWidget* w) const;
    // Whether something other than the widget, its parents or children lies over `point`.
    bool coveredAt(const QWidget* w, QPoint point) const;
    // Whether a popover or dialog standing over the widget's window lies over part of `area`.
    bool partlyUnderWindowAbove(const QWidget* w, QRect area) const;

    QWidget* m_window;
    bool m_phone;
};

}  // namespace PlendraRoad
