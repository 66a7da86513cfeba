/*
 * Measures a move by running the step at once, then replays it as an animation of the view's pos
 * property. The animation is a named direct child of the view, which is how a later call finds it.
 */
#include "Presentation/Views/ViewTransition.h"

#include <QPropertyAnimation>
#include <QWidget>

namespace Plendra {

namespace {

const char* const kName = "viewTransition";

}  // namespace

QPropertyAnimation* ViewTransition::running(const QWidget* view) {
    return view ? view->findChild<QPropertyAnimation*>(QString::fromLatin1(kName),
                                                       Qt::FindDirectChildrenOnly)
                : nullptr;
}

void ViewTransition::run(QWidget* view, int milliseconds, QEasingCurve curve,
                         const std::function<void()>& step) {
    if (!view) {
        step();
        return;
    }
    if (QPropertyAnimation* before = running(view)) {
        before->stop();
        // With DeleteWhenStopped, stop leaves the deletion to the event loop. Deleting here
        // removes the old child at once, so running cannot find it beside the new one.
        delete before;
    }
    const QPoint from = view->pos();
    step();
    const QPoint to = view->pos();
    if (from == to) return;
    view->move(from);
    auto* move = new QPropertyAnimation(view, "pos", view);
    move->setObjectName(QString::fromLatin1(kName));
    move->setDuration(milliseconds);
    move->setEasingCurve(curve);
    move->setStartValue(from);
    move->setEndValue(to);
    move->start(QAbstractAnimation::DeleteWhenStopped);
}

}  // namespace Plendra
