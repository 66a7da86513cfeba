#pragma once

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QImage>
#include <QString>
#include <QWidget>
#include <functional>
#include <string>

namespace PlendraRoad {

// What a user has in front of them: widgets found by their objectName or their text among
// the visible ones, clicked and typed into through Qt Test, and pictures of the window.
class RoadUi {
public:
    RoadUi(QWidget* window, QString pictures) : m_window(window), m_pictures(std::move(pictures)) {}

    QWidget* window() const { return m_window; }
    // The visible widget of that objectName (the one raised last when several are).
    QWidget* find(const QString& name) const;
    template <typename T>
    T* find(const QString& name) const {
        return qobject_cast<T*>(find(name));
    }
    // Every visible widget of that objectName.
    QList<QWidget*> findAll(const QString& name) const;
    // A visible enabled button whose text (without '&') is `text`.
    QAbstractButton* button(const QString& text) const;
    // A visible label or button showing `text` somewhere in its text.
    QWidget* showing(const QString& text) const;

    // A left click in the middle of the widget (or at `at`); false for a hidden one.
    bool click(QWidget* widget, QPoint at = QPoint(-1, -1));
    // A click on the cell of an item view whose text is `text` (-1: none found).
    int clickItem(QAbstractItemView* view, const QString& text);
    bool clickRow(QAbstractItemView* view, int row, int column = 0);
    // Presses on the widget, moves in steps and releases: a finger drawing a stroke.
    void drag(QWidget* widget, QPoint from, QPoint to);
    void type(QWidget* widget, const QString& text);
    void key(QWidget* widget, Qt::Key key);

    // How long a screen, popover or control a tap opens may take to show: generous, as a
    // loaded host may take seconds to lay one out, and a wait ends as soon as it shows.
    static constexpr int kShownMs = 20000;
    static bool waitFor(const std::function<bool()>& condition, int timeoutMs);
    static void pause(int ms);

    QImage grab(QWidget* widget = nullptr) const;
    // Saves the window as <pictures>/<name>.png; true also when no folder was given.
    bool save(const char* name);
    // The visible named widgets with their class and text, for a failure message.
    std::string describe(int limit = 30) const;

private:
    QWidget* m_window;
    QString m_pictures;
};

}  // namespace PlendraRoad
