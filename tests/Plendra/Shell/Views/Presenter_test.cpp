#include "Shell/Views/Presenter.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>

#include "Shell/Views/PopoverWidget.h"
#include "ViewsApp.h"

using namespace Plendra;

// A modal opened from a popover and closed by its window's close: the popover beneath is the
// one presented again, so its own Save or Cancel can still close it.
TEST(Presenter, ShowsThePopoverBeneathAClosedModalAgain) {
    ShellViewsTest::application();
    QWidget window;
    auto* stack = new NavigationStack(&window);
    stack->push(new QLabel("canvas"));
    Presenter presenter(stack, &window);
    presenter.addSegue("SceneSettingSegue", Presenter::Style::Popover,
                       [](QWidget*) { return new QLabel("settings"); });
    presenter.addSegue("CalendarTriggeringSegue", Presenter::Style::Modal,
                       [](QWidget*) { return new QLabel("triggers"); });
    window.show();
    presenter.perform("SceneSettingSegue", &window, QPoint(10, 10));
    QPointer<PopoverWidget> settings = qobject_cast<PopoverWidget*>(presenter.presented());
    ASSERT_FALSE(settings.isNull());
    // The settings keep themselves open while their trigger list is shown, as the app's do.
    bool keep = true;
    settings->shouldDismiss = [&keep] { return !keep; };
    QPointer<QWidget> triggers = presenter.perform("CalendarTriggeringSegue", nullptr);
    EXPECT_EQ(presenter.presented(), triggers.data());
    triggers->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(triggers.isNull());
    keep = false;
    ASSERT_FALSE(settings.isNull());
    EXPECT_EQ(presenter.presented(), settings.data());
    EXPECT_TRUE(presenter.unwind()) << "the settings popover shuts";
    EXPECT_TRUE(settings.isNull() || !settings->isVisible());
    EXPECT_EQ(presenter.presented(), nullptr);
    EXPECT_EQ(stack->count(), 1);
}
