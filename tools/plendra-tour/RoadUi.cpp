/*
 * Works the running window as a user would: widgets are found by object name or by the text they
 * show, then get mouse and key events, and pictures are taken of the result. Lookups go through
 * the application's whole widget list and pass over what is not visible. Clicks, drags and typing
 * end in a pause that runs the event loop, so their effects can arrive before the next lookup.
 * Saving a picture also runs the screen checks on it and prints what they find.
 */
#include "RoadUi.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>
#include <cstdio>

#include "ScreenCheck.h"

namespace PlendraRoad {
namespace {

// Null counts as not shown, so callers may pass a failed lookup straight on.
bool shown(const QWidget* w) { return w && w->isVisible() && w->window()->isVisible(); }

// Qt marks a shortcut letter with an ampersand, so a button set to "&Save" is found as "Save".
QString plain(QString text) { return text.remove(QLatin1Char('&')).trimmed(); }

QString textOf(const QWidget* w) {
    if (auto* b = qobject_cast<const QAbstractButton*>(w)) return plain(b->text());
    if (auto* l = qobject_cast<const QLabel*>(w)) return l->text();
    if (auto* e = qobject_cast<const QLineEdit*>(w)) return e->text();
    return {};
}

}  // namespace

QList<QWidget*> RoadUi::findAll(const QString& name) const {
    QList<QWidget*> found;
    for (QWidget* w : QApplication::allWidgets())
        if (w->objectName() == name && shown(w)) found.push_back(w);
    return found;
}

// Null when nothing visible has the name; with several matches and none in an active window over
// the main one, the last found is taken.
QWidget* RoadUi::find(const QString& name) const {
    const QList<QWidget*> all = findAll(name);
    if (all.isEmpty()) return nullptr;
    // A popover or dialog over the window wins over a widget beneath it.
    for (QWidget* w : all)
        if (w->window() == QApplication::activeWindow() && w->window() != m_window) return w;
    return all.back();
}

// The text must match in full and disabled buttons are passed over, so waiting for a button also
// waits until it can be pressed.
QAbstractButton* RoadUi::button(const QString& text) const {
    QAbstractButton* found = nullptr;
    for (QWidget* w : QApplication::allWidgets())
        if (auto* b = qobject_cast<QAbstractButton*>(w);
            b && shown(b) && b->isEnabled() && plain(b->text()) == text)
            found = b;
    return found;
}

QWidget* RoadUi::showing(const QString& text) const {
    for (QWidget* w : QApplication::allWidgets())
        if (shown(w) && textOf(w).contains(text)) return w;
    return nullptr;
}

bool RoadUi::click(QWidget* widget, QPoint at) {
    if (!shown(widget)) return false;
    // A negative x stands for the widget's centre.
    if (at.x() < 0) at = widget->rect().center();
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, at);
    pause(150);
    return true;
}

// Gives the row of the first item with exactly this text, or -1. Only items directly under the
// view's root index are searched, not their children.
int RoadUi::clickItem(QAbstractItemView* view, const QString& text) {
    if (!shown(view) || !view->model()) return -1;
    const QAbstractItemModel* model = view->model();
    for (int r = 0; r < model->rowCount(view->rootIndex()); ++r)
        for (int c = 0; c < model->columnCount(view->rootIndex()); ++c) {
            const QModelIndex index = model->index(r, c, view->rootIndex());
            if (plain(index.data().toString()) != text) continue;
            // Scrolling comes first, because visualRect() gives the item's place in the viewport
            // as it is scrolled now.
            view->scrollTo(index);
            click(view->viewport(), view->visualRect(index).center());
            return r;
        }
    return -1;
}

bool RoadUi::clickRow(QAbstractItemView* view, int row, int column) {
    if (!shown(view) || !view->model()) return false;
    const QModelIndex index = view->model()->index(row, column, view->rootIndex());
    // A row or column outside the model gives an invalid index and ends here.
    if (!index.isValid()) return false;
    view->scrollTo(index);
    return click(view->viewport(), view->visualRect(index).center());
}

void RoadUi::drag(QWidget* widget, QPoint from, QPoint to) {
    QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, from);
    const int steps = 10;
    for (int i = 1; i <= steps; ++i) {
        // From (0, 0) to (100, 50) the third move is at (30, 15); the tenth lands on the end
        // point.
        const QPoint p = from + (to - from) * i / steps;
        // A move changes no button, so the button is NoButton while the left one is given as held;
        // without that the widget would not see a drag.
        QMouseEvent move(QEvent::MouseMove, p, widget->mapToGlobal(p), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(widget, &move);
        pause(20);
    }
    QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, to);
    pause(150);
}

void RoadUi::type(QWidget* widget, const QString& text) {
    QTest::keyClicks(widget, text);
    pause(50);
}

void RoadUi::key(QWidget* widget, Qt::Key key) {
    QTest::keyClick(widget, key);
    pause(100);
}

// The condition is tested before the clock, so one that already holds returns at once, and it is
// tested at least once even with a timeout of 0.
bool RoadUi::waitFor(const std::function<bool()>& condition, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > timeoutMs) return false;
        QTest::qWait(50);
    }
    return true;
}

// Keeps handling events while it waits, so timers and repaints go on, which a plain sleep would
// stop.
void RoadUi::pause(int ms) { QTest::qWait(ms); }

QImage RoadUi::grab(QWidget* widget) const {
    return (widget ? widget : m_window)->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Without a picture folder this counts as success, and the screen checks do not run either.
bool RoadUi::save(const char* name) {
    if (m_pictures.isEmpty()) return true;
    pause(300);
    QDir().mkpath(m_pictures);
    const QString path = m_pictures + QLatin1Char('/') + QString::fromLatin1(name) + ".png";
    // The window with every dialog or popover standing over it, lowest first.
    QImage picture = grab();
    QPainter painter(&picture);
    // Grabbing the main window leaves out other top-level windows, so each is drawn in at its
    // place on the screen, mapped to the window's coordinates.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top != m_window && shown(top) && top->isWindow())
            painter.drawImage(m_window->mapFromGlobal(top->mapToGlobal(QPoint(0, 0))), grab(top));
    // The painter must let go of the picture before it is saved and checked.
    painter.end();
    const bool saved = picture.save(path);
    std::printf("road: picture %s %s\n", saved ? "saved" : "NOT saved", qPrintable(path));
    const bool phone = qEnvironmentVariable("PLENDRA_IDIOM") == QLatin1String("phone");
    for (const std::string& finding : ScreenCheck(m_window, phone).findings(picture))
        std::printf("road: screen %s: %s\n", name, finding.c_str());
    // Output to a pipe or file is held back in a buffer; flushing gets these lines out even if the
    // program is ended later.
    std::fflush(stdout);
    return saved;
}

std::string RoadUi::describe(int limit) const {
    std::string out;
    int n = 0;
    for (QWidget* w : QApplication::allWidgets()) {
        if (!shown(w) || w->objectName().isEmpty() || w->objectName().startsWith("qt_")) continue;
        // The controls and texts a user sees; containers say little.
        if (!qobject_cast<QAbstractButton*>(w) && textOf(w).isEmpty() && !w->isWindow()) continue;
        // With a limit of 3, three widgets are listed and the fourth ends the loop.
        if (++n > limit) break;
        out += " [" + w->objectName().toStdString() + " " + w->metaObject()->className();
        const QString t = textOf(w).left(30);
        if (!t.isEmpty()) out += " \"" + t.toStdString() + "\"";
        out += "]";
    }
    return out.empty() ? " (no named widget visible)" : out;
}

}  // namespace PlendraRoad
