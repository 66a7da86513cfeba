#pragma once

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QFontMetrics>
#include <QLabel>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QToolButton>
#include <QWidget>
#include <algorithm>
#include <string>
#include <vector>

// Checks a screen as a user sees it, from the widgets' geometry: no two visible siblings
// cover each other, and the controls a screen must offer are visible inside the window.
namespace PanelLayout {

inline QString nameOf(const QWidget* w) {
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                     : w->objectName();
}

// Siblings at every depth under `root` that are visible and cross each other inside their
// parent. `layers` names widgets meant to lie under or over the rest (the canvas, a
// pass-through layer, a declared popover): they and what they hold are left out. An item
// view counts as one panel: its cells are drawn as the view places them. Crossings no wider
// or taller than `slack` pixels (neighbours that share an edge line) are left out too.
inline std::vector<std::string> overlaps(QWidget* root, const QStringList& layers, int slack = 0) {
    std::vector<std::string> found;
    std::vector<QWidget*> parents{root};
    while (!parents.empty()) {
        QWidget* parent = parents.back();
        parents.pop_back();
        std::vector<QWidget*> shown;
        for (QObject* o : parent->children()) {
            auto* w = qobject_cast<QWidget*>(o);
            if (!w || w->isWindow() || !w->isVisibleTo(root) || layers.contains(w->objectName()))
                continue;
            if (w->geometry().intersected(parent->rect()).isEmpty()) continue;
            shown.push_back(w);
            if (!qobject_cast<QAbstractItemView*>(w)) parents.push_back(w);
        }
        for (size_t i = 0; i < shown.size(); ++i)
            for (size_t j = i + 1; j < shown.size(); ++j) {
                const QRect common =
                    shown[i]->geometry().intersected(shown[j]->geometry()) & parent->rect();
                if (common.isEmpty() || std::min(common.width(), common.height()) <= slack)
                    continue;
                found.push_back(
                    nameOf(parent).toStdString() + ": " + nameOf(shown[i]).toStdString() + " and " +
                    nameOf(shown[j]).toStdString() + " share " + std::to_string(common.width()) +
                    "x" + std::to_string(common.height()) + " at " + std::to_string(common.x()) +
                    "," + std::to_string(common.y()));
            }
    }
    return found;
}

// The named controls that no visible widget under `window` shows whole inside it.
inline std::vector<std::string> unreachable(QWidget* window, const QStringList& controls) {
    std::vector<std::string> missing;
    for (const QString& name : controls) {
        bool inside = false;
        for (QWidget* w : window->findChildren<QWidget*>(name))
            if (w->isVisibleTo(window) &&
                window->rect().contains(QRect(w->mapTo(window, QPoint(0, 0)), w->size())))
                inside = true;
        if (!inside) missing.push_back(name.toStdString());
    }
    return missing;
}

// Visible labels and buttons under `root` whose one-line text is wider than the room the
// widget gives it, so that the user sees it cut.
inline std::vector<std::string> cutTexts(QWidget* root) {
    std::vector<std::string> cut;
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(root->window()) || w->width() <= 0) continue;
        QString text;
        int room = 0;
        if (auto* label = qobject_cast<QLabel*>(w)) {
            if (label->wordWrap() || !label->pixmap().isNull()) continue;
            text = label->text();
            room = label->contentsRect().width() - 2 * label->margin() - label->indent();
        } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            auto* tool = qobject_cast<QToolButton*>(b);
            if (tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly && !b->icon().isNull())
                continue;
            text = b->text();
            // The frame's padding and a picture beside the text take their part of it.
            room = b->width() - 6 - (b->icon().isNull() ? 0 : b->iconSize().width() + 4);
        } else {
            continue;
        }
        text.remove(QLatin1Char('&'));
        if (text.isEmpty() || text.contains(QLatin1Char('\n')) || text.startsWith(QLatin1Char('<')))
            continue;
        const int wide = QFontMetrics(w->font()).horizontalAdvance(text);
        if (wide > room)
            cut.push_back(nameOf(w).toStdString() + " \"" + text.toStdString() + "\" needs " +
                          std::to_string(wide) + " of " + std::to_string(room));
    }
    return cut;
}

}  // namespace PanelLayout
