#include "Shell/Views/CalendarSegues.h"

#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "Ground/CalendarDates.h"
#include "Ground/LocalizedTexts.h"
#include "HardwareLink/CalendarViewModel.h"
#include "Presentation/Views/Presenter.h"
#include "Selection/EditCalendarTriggerViewModel.h"
#include "Shell/AppModels.h"
#include "Shell/Views/SegueOnce.h"
#include "Timeline/CalendarTriggeringViewModel.h"
#include "Timeline/Views/CalendarTriggeringTableViewController.h"
#include "Timeline/Views/EditCalendarTriggerViewController.h"
#include "Timeline/Views/SelectYearCalendarViewController.h"
#include "Timeline/Views/SelectionDateCalendarTableViewController.h"

namespace Plendra {

namespace {

// A screen with a back button above it, pushed on `stack`.
void pushWithBack(NavigationStack* stack, QWidget* screen) {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* back = new QPushButton(QString::fromStdString(localizedText("Back")), page);
    back->setObjectName(QStringLiteral("backButton"));
    layout->addWidget(back, 0, Qt::AlignLeft);
    layout->addWidget(screen, 1);
    QPointer<NavigationStack> on(stack);
    QObject::connect(back, &QPushButton::clicked, page, [on] {
        if (on) on->pop();
    });
    stack->push(page);
}

// The editor, its day row pushing the day-rule screen on the same stack.
EditCalendarTriggerViewController* makeEditor(NavigationStack* stack,
                                              EditCalendarTriggerViewModel& model) {
    QPointer<NavigationStack> on(stack);
    return new EditCalendarTriggerViewController(model, localHourNow(), [on, &model] {
        if (on) pushWithBack(on, new SelectionDateCalendarTableViewController(model));
    });
}

// Closes what the presenter shows on top when `screen` (null once gone) is or lies in it.
void dismissIfOnTop(Presenter& presenter, QWidget* screen) {
    QWidget* top = presenter.presented();
    if (screen && top && (top == screen || top->isAncestorOf(screen))) presenter.unwind();
}

// The open scene's trigger list on a stack of its own; its rows push the editor there.
QWidget* triggerListScreen(Presenter& presenter, CalendarTriggeringViewModel& triggering,
                           EditCalendarTriggerViewModel& editor) {
    auto* stack = new NavigationStack;
    stack->setObjectName(QStringLiteral("calendarTriggerStack"));
    QPointer<NavigationStack> on(stack);
    stack->push(new CalendarTriggeringTableViewController(
        triggering, {.openEditor =
                         [on, &editor] {
                             if (on) pushWithBack(on, makeEditor(on, editor));
                         },
                     .dismiss = [&presenter, on] { dismissIfOnTop(presenter, on.data()); }}));
    stack->resize(480, 640);
    return stack;
}

// The editor on the trigger the editor model holds, on a stack of its own.
QWidget* triggerEditorScreen(EditCalendarTriggerViewModel& editor) {
    auto* stack = new NavigationStack;
    stack->push(makeEditor(stack, editor));
    stack->resize(480, 640);
    return stack;
}

// The calendar's year list, closing itself once a year is chosen.
QWidget* yearListScreen(Presenter& presenter, CalendarViewModel& calendar) {
    return new SelectYearCalendarViewController(
        calendar, localYearNow(),
        [&presenter](QWidget* shown) { dismissIfOnTop(presenter, shown); });
}

}  // namespace

void installCalendarSegues(Presenter& presenter, const AppModels& models) {
    auto& editor = models.editCalendar;
    auto& triggering = models.calendarTriggering;
    auto& calendar = models.calendar;
    addSegueOnce(presenter, "CalendarTriggeringSegue", Presenter::Style::Modal,
                 [&presenter, &triggering, &editor](QWidget*) {
                     return triggerListScreen(presenter, triggering, editor);
                 });
    addSegueOnce(presenter, "EditCalendarTriggerSegue", Presenter::Style::Modal,
                 [&editor](QWidget*) { return triggerEditorScreen(editor); });
    addSegueOnce(presenter, "SelectYearCalendarSegue", Presenter::Style::Popover,
                 [&presenter, &calendar](QWidget*) { return yearListScreen(presenter, calendar); });
}

}  // namespace Plendra
