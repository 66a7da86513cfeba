#include "Presentation/Views/CentredDialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <algorithm>
#include <functional>

#include "Presentation/Views/AlertHelper.h"
#include "Presentation/Views/PopoverClose.h"
#include "Presentation/Views/PopoverWidget.h"
#include "ViewsApp.h"

using namespace Plendra;

namespace {

QRect globalRect(const QWidget* w) { return {w->mapToGlobal(QPoint(0, 0)), w->size()}; }

// Off the window's middle by more than a pixel's rounding, or partly outside it.
bool centredIn(const QWidget* dialog, const QWidget* window) {
    const QRect area = globalRect(window), frame = dialog->frameGeometry();
    const QPoint off = frame.center() - area.center();
    return std::abs(off.x()) <= 1 && std::abs(off.y()) <= 1 && area.contains(frame);
}

QDialog* shownDialog() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible()) return d;
    return nullptr;
}

}  // namespace

// The window turned (its sides swapped), turned back and moved while an alert or a question
// is up: each stays centred on the window as it now is, one opened from a popover's content
// as well, and stays the same box.
TEST(CentredDialogs, AQuestionUpAsTheWindowTurnsOrMovesStaysCentredOnIt) {
    PresentationViewsTest::application();
    struct Opens {
        const char* what;
        std::function<void(QWidget& window)> open;
    };
    const Opens questions[] = {
        {"alert", [](QWidget& w) { AlertHelper::show(&w, "Delete Scene", "Sure?", "Ok"); }},
        {"password", [](QWidget& w) { AlertHelper::askDevicePassword(&w, {}, {}); }},
        {"over a popover",
         [](QWidget& w) {
             auto* popover = new PopoverWidget(&w);
             auto* content = new QLabel("Fixtures");
             popover->setContent(content);
             popover->showAt(&w, QPoint(20, 20));
             // As the app's screens do: held open under the alert, and out of its way.
             auto* box = new QMessageBox(content);
             box->setAttribute(Qt::WA_DeleteOnClose);
             box->setText("Delete Fixtures");
             releasePopoverWith(holdPopoverOpen(content), box, content);
             stepAsideUnder(content, box);
             box->open();
         }},
    };
    struct Size {
        const char* name;
        QSize size;
    };
    for (const Size& size :
         {Size{"phone", {390, 844}}, Size{"tablet", {1280, 800}}, Size{"desktop", {1600, 1000}}}) {
        for (const Opens& question : questions) {
            SCOPED_TRACE(std::string(size.name) + ", " + question.what);
            QWidget window;
            CentredDialogs centred(&window);
            window.resize(size.size);
            window.move(40, 30);
            window.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
            question.open(window);
            const QPointer<QDialog> dialog = shownDialog();
            ASSERT_TRUE(dialog);
            for (const auto& change : std::initializer_list<std::function<void()>>{
                     [&] { window.resize(size.size.transposed()); },
                     [&] { window.resize(size.size); }, [&] { window.move(300, 120); }}) {
                change();
                EXPECT_TRUE(QTest::qWaitFor([&] { return dialog && centredIn(dialog, &window); }))
                    << (dialog ? dialog->frameGeometry().x() : -1) << ","
                    << (dialog ? dialog->frameGeometry().y() : -1) << " over "
                    << globalRect(&window).x() << "," << globalRect(&window).y() << " "
                    << window.width() << "x" << window.height();
                ASSERT_TRUE(dialog && dialog->isVisible());
            }
            delete dialog.data();
            QApplication::processEvents();
        }
    }
}

// A question wider than the window (a narrow window, a long word): it stands out of the window
// evenly on both sides, and a window moved to the screen's edge does not push it off the screen.
TEST(CentredDialogs, AQuestionWiderThanTheWindowStaysOnTheScreen) {
    PresentationViewsTest::application();
    QWidget window;
    CentredDialogs centred(&window);
    window.resize(200, 300);
    window.move(300, 100);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto* wide = new QDialog(&window);
    wide->setAttribute(Qt::WA_DeleteOnClose);
    wide->setFixedSize(400, 100);
    wide->open();
    const QRect screen = window.screen()->availableGeometry();
    ASSERT_GE(screen.width(), 400);
    for (const int left : {320, screen.left()}) {
        SCOPED_TRACE(left);
        window.move(left, 100);
        const int centredX =
            globalRect(&window).x() + (window.width() - wide->frameGeometry().width()) / 2;
        const int expected = std::max(screen.left(), centredX);
        EXPECT_TRUE(QTest::qWaitFor([&] { return wide->frameGeometry().x() == expected; }))
            << wide->frameGeometry().x() << " for " << expected;
        EXPECT_NEAR(wide->frameGeometry().center().y(), globalRect(&window).center().y(), 1);
    }
    delete wide;
}
