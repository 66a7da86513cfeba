#pragma once

#include <QPoint>
#include <QPointer>
#include <QStackedWidget>
#include <QString>
#include <QWidget>
#include <functional>
#include <map>
#include <vector>

#include "Presentation/Views/PopoverWidget.h"

namespace Plendra {

// The app's navigation stack: screens pushed on top of each other, the first at the bottom.
class NavigationStack : public QStackedWidget {
    Q_OBJECT
public:
    using QStackedWidget::QStackedWidget;
    void push(QWidget* screen);
    // Pops and deletes the top screen; the bottom one stays.
    bool pop();
    QWidget* top() const { return currentWidget(); }
};

// Segues by name: each id has a factory and a way of showing what it makes,
// a prepare hook runs before it shows, and unwind goes back down the stack.
class Presenter : public QObject {
    Q_OBJECT
public:
    // Overlay: the factory has placed the destination over its presenter itself.
    enum class Style { Push, Popover, Modal, Overlay };
    using Factory = std::function<QWidget*(QWidget* sender)>;
    using Prepare = std::function<void(const QString& id, QWidget* destination, QWidget* sender)>;

    Presenter(NavigationStack* stack, QWidget* window);

    void addSegue(const QString& id, Style style, Factory factory);
    bool hasSegue(const QString& id) const { return m_segues.count(id) > 0; }
    // Prepare hooks, run in the order they were added.
    void addPrepare(Prepare hook) { m_prepares.push_back(std::move(hook)); }
    // Told of every popover shown, with what it holds and who asked for it.
    using Presented = std::function<void(const QString& id, PopoverWidget*, QWidget* sender)>;
    void addPresented(Presented hook) { m_presentedHooks.push_back(std::move(hook)); }
    // Asked, in the order added, whenever a popover shown for a sender still there would
    // shut; any false keeps it open.
    using ShouldDismiss = std::function<bool(const QString& id, QWidget* sender)>;
    void addShouldDismiss(ShouldDismiss hook) { m_shouldDismissHooks.push_back(std::move(hook)); }

    // Popovers open with their `corner` at `anchor`, given in the sender's coordinates, and
    // also ask `shouldDismiss` (after the hooks) before they shut.
    // Answers the shown widget, or null for an unknown id.
    QWidget* perform(const QString& id, QWidget* sender, QPoint anchor = {},
                     PopoverWidget::Corner corner = PopoverWidget::Corner::LeftMiddle,
                     std::function<bool()> shouldDismiss = {});
    // The same with the popover at `pointInAnchor` of `anchor`, a control of the sender's, which
    // it follows as the window is laid out anew.
    QWidget* perform(const QString& id, QWidget* sender, QWidget* anchor, QPoint pointInAnchor,
                     PopoverWidget::Corner corner = PopoverWidget::Corner::LeftMiddle,
                     std::function<bool()> shouldDismiss = {});
    // Back to the screen below the top one (push) or shut the top popover or modal; false
    // when nothing is left to pop or the top popover refused to shut (it stays presented).
    bool unwind();
    // The popover, modal or overlay on top; one already shut, even not yet deleted, is not.
    QWidget* presented() const;
    // The popover on top steps aside until `modal` has gone (a box opened by hand, too): a
    // popup kept open would take every click and key meant for the modal.
    void stepAsideFor(QWidget* modal);

private:
    struct Segue {
        Style style;
        Factory factory;
    };
    NavigationStack* m_stack;
    QWidget* m_window;
    std::map<QString, Segue> m_segues;
    std::vector<Prepare> m_prepares;
    std::vector<Presented> m_presentedHooks;
    std::vector<ShouldDismiss> m_shouldDismissHooks;
    struct Shown {
        QPointer<QWidget> widget;
        // A modal's size as it asked for it, before the window cut it; invalid for the rest.
        QSize asked = {};
        // Shut ones are hidden; one inside a screen beneath the top, or stepped aside under a
        // modal, stays presented.
        bool standing() const {
            const auto* popover = qobject_cast<PopoverWidget*>(widget);
            return widget && (!widget->isHidden() || (popover && popover->steppedAside()));
        }
    };
    // What stands over the stack, the top last.
    std::vector<Shown> m_presented;
    void dropShut();
    std::function<bool()> askBeforeShutting(const QString& id, QWidget* sender,
                                            std::function<bool()> shouldDismiss);
    // Cuts `asked` to the window and centres the modal over it.
    void fitIntoWindow(QWidget* modal, QSize asked) const;
    // Fits every modal standing again, once the window has been resized, turned or moved.
    void refitModals();
};

}  // namespace Plendra
