#pragma once

#include <QAbstractItemView>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>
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
// view counts as one panel: its cells are drawn as the view places them.
inline std::vector<std::string> overlaps(QWidget* root, const QStringList& layers) {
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
                if (common.isEmpty()) continue;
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

}  // namespace PanelLayout
