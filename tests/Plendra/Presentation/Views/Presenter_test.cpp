#include "Presentation/Views/Presenter.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QWindow>
#include <functional>

#include "Presentation/Views/PopoverClose.h"
#include "Presentation/Views/PopoverWidget.h"
#include "ViewsApp.h"
#include "support/QtWaitAssert.h"

using namespace Plendra;

// Fontconfig keeps its caches until exit; only those are not reported.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

// A modal opened from a popover and closed by its window's close: the popover beneath steps
// aside while the modal shows (else showing the modal would shut it, and it would take the
// modal's clicks), comes back after it and is the one presented again, so its own Save or
// Cancel can still close it. The tablet's settings refuse to close meanwhile, the phone's not.
TEST(Presenter, ShowsThePopoverBeneathAClosedModalAgain) {
    PresentationViewsTest::application();
    for (const bool keep : {true, false}) {
        SCOPED_TRACE(keep);
        QWidget window;
        auto* stack = new NavigationStack(&window);
        stack->push(new QLabel("canvas"));
        Presenter presenter(stack, &window);
        presenter.addSegue("SceneSettingSegue", Presenter::Style::Popover,
                           [](QWidget*) { return new QLabel("settings"); });
        int added = 0;
        presenter.addSegue("CalendarTriggeringSegue", Presenter::Style::Modal, [&](QWidget*) {
            auto* add = new QPushButton("+");
            add->resize(80, 40);
            QObject::connect(add, &QPushButton::clicked, [&] { ++added; });
            return add;
        });
        window.show();
        bool refuse = keep;
        presenter.perform("SceneSettingSegue", &window, QPoint(10, 10),
                          PopoverWidget::Corner::LeftMiddle, [&refuse] { return !refuse; });
        QPointer<PopoverWidget> settings = qobject_cast<PopoverWidget*>(presenter.presented());
        ASSERT_FALSE(settings.isNull());
        QPointer<QWidget> triggers = presenter.perform("CalendarTriggeringSegue", nullptr);
        ASSERT_FALSE(triggers.isNull());
        EXPECT_EQ(presenter.presented(), triggers.data());
        ASSERT_FALSE(settings.isNull()) << "showing the modal shut the popover";
        EXPECT_FALSE(settings->isVisible());
        // A click as the window system gives it reaches the modal.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(triggers));
        QTest::mouseClick(triggers->windowHandle(), Qt::LeftButton, {}, QPoint(40, 20));
        EXPECT_EQ(added, 1);
        triggers->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(triggers.isNull());
        WAIT_ASSERT(settings && settings->isVisible());
        refuse = false;
        EXPECT_EQ(presenter.presented(), settings.data());
        EXPECT_TRUE(presenter.unwind()) << "the settings popover shuts";
        EXPECT_TRUE(settings.isNull() || !settings->isVisible());
        EXPECT_EQ(presenter.presented(), nullptr);
        EXPECT_EQ(stack->count(), 1);
    }
}

// A popover shut by other means than the unwind (a tap outside it, the write's progress at its
// end) is no longer presented while its deletion is pending, so the next back goes down the
// stack; one whose shouldDismiss refuses stays open and presented, and the unwind says so.
TEST(Presenter, PresentsOnlyWhatStillStands) {
    PresentationViewsTest::application();
    QWidget window;
    auto* stack = new NavigationStack(&window);
    stack->push(new QLabel("projects"));
    stack->push(new QLabel("canvas"));
    Presenter presenter(stack, &window);
    presenter.addSegue("InfoDeviceSegue", Presenter::Style::Popover,
                       [](QWidget*) { return new QLabel("info"); });
    window.show();

    presenter.perform("InfoDeviceSegue", &window, QPoint(10, 10));
    QPointer<QWidget> tapped = presenter.presented();
    ASSERT_FALSE(tapped.isNull());
    tapped->close();
    ASSERT_FALSE(tapped.isNull()) << "deleted later";
    EXPECT_EQ(presenter.presented(), nullptr);
    EXPECT_TRUE(presenter.unwind());
    EXPECT_EQ(stack->count(), 1) << "the back left the canvas";
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    bool busy = true;
    presenter.perform("InfoDeviceSegue", &window, QPoint(10, 10), PopoverWidget::Corner::LeftMiddle,
                      [&busy] { return !busy; });
    QPointer<PopoverWidget> writing = qobject_cast<PopoverWidget*>(presenter.presented());
    ASSERT_FALSE(writing.isNull());
    EXPECT_FALSE(presenter.unwind());
    EXPECT_TRUE(writing->isVisible());
    EXPECT_EQ(presenter.presented(), writing.data());
    busy = false;
    EXPECT_TRUE(presenter.unwind());
    EXPECT_EQ(presenter.presented(), nullptr);
    EXPECT_EQ(stack->count(), 1);
}

TEST(Presenter, PresenterPushesPreparesAndUnwinds) {
    PresentationViewsTest::application();
    QWidget window;
    auto* stack = new NavigationStack(&window);
    stack->push(new QLabel("projects"));
    Presenter presenter(stack, &window);
    std::vector<QString> prepared;
    presenter.addPrepare([&](const QString& id, QWidget* destination, QWidget*) {
        prepared.push_back(id);
        EXPECT_FALSE(destination->isVisible()) << "prepared before it shows";
    });
    presenter.addSegue("FixtureArrangerSegue", Presenter::Style::Push,
                       [](QWidget*) { return new QLabel("canvas"); });
    presenter.addSegue("InfoDeviceSegue", Presenter::Style::Popover,
                       [](QWidget*) { return new QLabel("info"); });
    EXPECT_EQ(presenter.perform("NoSuchSegue", nullptr), nullptr);
    QWidget* canvas = presenter.perform("FixtureArrangerSegue", nullptr);
    EXPECT_EQ(stack->top(), canvas);
    EXPECT_EQ(stack->count(), 2);
    window.show();
    QWidget* info = presenter.perform("InfoDeviceSegue", &window, QPoint(10, 10));
    auto* popover = qobject_cast<PopoverWidget*>(presenter.presented());
    ASSERT_NE(popover, nullptr);
    EXPECT_EQ(popover->content(), info);
    EXPECT_TRUE(popover->windowFlags() & Qt::Popup);
    EXPECT_TRUE(popover->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(presenter.unwind()) << "the popover shuts first";
    EXPECT_EQ(stack->count(), 2);
    EXPECT_TRUE(presenter.unwind());
    EXPECT_EQ(stack->count(), 1);
    EXPECT_FALSE(presenter.unwind()) << "the project list stays";
    EXPECT_EQ(prepared, (std::vector<QString>{"FixtureArrangerSegue", "InfoDeviceSegue"}));
}

TEST(PopoverWidget, PopoverStaysWhileShouldDismissSaysNo) {
    PresentationViewsTest::application();
    bool allow = false;
    auto* popover = new PopoverWidget(nullptr, [&] { return allow; });
    popover->setContent(new QLabel("x"));
    popover->showAt(QPoint(100, 100));
    popover->close();
    EXPECT_TRUE(popover->isVisible());
    allow = true;
    QPointer<PopoverWidget> gone(popover);
    popover->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(gone.isNull());
}

// Holds raised while an alert shows keep the popover open without asking it; each is lowered
// once, by its release, the alert's end or going, and the last one frees it. Dismissing shuts
// it whatever the holds and the ask say, and only a shutting that asked is told as agreed.
TEST(PopoverWidget, HoldsKeepItOpenAndDismissShutsItRegardless) {
    PresentationViewsTest::application();
    bool allow = true;
    int asked = 0, agreed = 0, dismissed = 0;
    auto* popover = new PopoverWidget(nullptr, [&] {
        ++asked;
        return allow;
    });
    auto* content = new QLabel("x");
    popover->setContent(content);
    QObject::connect(popover, &PopoverWidget::dismissAgreed, [&] { ++agreed; });
    QObject::connect(popover, &PopoverWidget::dismissed, [&] { ++dismissed; });
    popover->showAt(QPoint(100, 100));
    {
        auto released = holdPopoverOpen(content);
        auto kept = holdPopoverOpen(content);
        auto* finished = new QMessageBox;
        releasePopoverWith(released, finished, content);
        auto* deleted = new QMessageBox;
        releasePopoverWith(kept, deleted, content);
        finished->done(0);
        released->release();  // already lowered by the alert's end
        popover->close();
        EXPECT_TRUE(popover->isVisible()) << "one hold is still up";
        EXPECT_EQ(asked, 0) << "not asked while held";
        delete deleted;
        EXPECT_FALSE(popover->heldOpen());
        auto dropped = holdPopoverOpen(content);
        releasePopoverWith(dropped, nullptr, content);
        EXPECT_FALSE(popover->heldOpen()) << "no alert: lowered at once";
        auto owned = holdPopoverOpen(content);
        EXPECT_TRUE(popover->heldOpen());
        delete finished;
    }
    EXPECT_FALSE(popover->heldOpen()) << "the last owner let go";
    allow = false;
    popover->close();
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(popover->isVisible());
    auto hold = holdPopoverOpen(content);
    QPointer<PopoverWidget> gone(popover);
    popover->dismiss();
    EXPECT_FALSE(popover->isVisible());
    EXPECT_EQ(asked, 1) << "a dismissal does not ask";
    EXPECT_EQ(agreed, 0);
    EXPECT_EQ(dismissed, 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(gone.isNull());
    hold->release();  // its popover gone first
}

// A popover deleted with a question still up over its content (its window going): the
// question goes with it and lets go of its hold on a popover still whole.
namespace {

// A popover shown over `window` with a question open over its content, as the screens ask.
struct QuestionOverPopover {
    explicit QuestionOverPopover(QWidget& window) : popover(new PopoverWidget(&window)) {
        auto* content = new QLabel("x");
        popover->setContent(content);
        popover->showAt(window.mapToGlobal(QPoint(10, 10)));
        auto hold = holdPopoverOpen(content);
        question = new QMessageBox(content);
        releasePopoverWith(hold, question, content);
        stepAsideUnder(content, question);
        question->open();
    }
    QPointer<PopoverWidget> popover;
    QPointer<QMessageBox> question;
};

}  // namespace

TEST(PopoverWidget, GoesWithAQuestionStillUpOverItsContent) {
    PresentationViewsTest::application();
    QWidget window;
    window.show();
    QuestionOverPopover shown(window);
    delete shown.popover;
    EXPECT_TRUE(shown.question.isNull());
}

// The window resized while a popover stands aside for a modal over it: when the modal has
// gone, the popover comes back whole inside the window as it now is, not where it had been.
TEST(PopoverWidget, ComesBackFromUnderAModalInsideTheResizedWindow) {
    PresentationViewsTest::application();
    QWidget window;
    window.resize(800, 600);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto* anchor = new QWidget(&window);
    anchor->setGeometry(600, 300, 10, 10);
    anchor->show();
    auto* popover = new PopoverWidget(&window);
    auto* content = new QLabel("settings");
    content->setFixedSize(150, 80);
    popover->setContent(content);
    popover->showAt(anchor, QPoint(0, 0));
    const QPointer<PopoverWidget> shown(popover);
    auto inside = [&] {
        return QRect(window.mapToGlobal(QPoint(0, 0)), window.size())
            .contains(QRect(popover->pos(), popover->size()));
    };
    ASSERT_TRUE(inside());
    auto* modal = new QWidget(&window, Qt::Dialog);
    popover->stepAsideFor(modal);
    modal->show();
    EXPECT_FALSE(popover->isVisible());
    window.resize(300, 600);
    QCoreApplication::processEvents();
    delete modal;
    WAIT_ASSERT(shown && shown->isVisible());
    EXPECT_TRUE(inside()) << popover->x() << " in a window " << window.width() << " wide";
    popover->dismiss();
}

// Before a popover it showed shuts, the presenter asks each hook with the segue and the
// sender, a no ending the asking, then the answer given with the segue; once the sender has
// gone the hooks are not asked.
TEST(Presenter, AsksItsHooksForTheSenderThenTheGivenAnswer) {
    PresentationViewsTest::application();
    QWidget window;
    auto* stack = new NavigationStack(&window);
    stack->push(new QLabel("canvas"));
    Presenter presenter(stack, &window);
    presenter.addSegue("InfoDeviceSegue", Presenter::Style::Popover,
                       [](QWidget*) { return new QLabel("info"); });
    auto* sender = new QWidget(&window);
    std::vector<QString> asked;
    bool hookAllows = false, givenAllows = true;
    int given = 0;
    presenter.addShouldDismiss([&](const QString& id, QWidget* from) {
        asked.push_back(id);
        EXPECT_EQ(from, sender);
        return hookAllows;
    });
    presenter.addShouldDismiss([&](const QString&, QWidget*) { return true; });
    window.show();
    presenter.perform("InfoDeviceSegue", sender, QPoint(5, 5), PopoverWidget::Corner::LeftMiddle,
                      [&] {
                          ++given;
                          return givenAllows;
                      });
    EXPECT_FALSE(presenter.unwind());
    EXPECT_EQ(asked, std::vector<QString>{"InfoDeviceSegue"});
    EXPECT_EQ(given, 0) << "the hook's no ended the asking";
    hookAllows = true;
    givenAllows = false;
    EXPECT_FALSE(presenter.unwind());
    EXPECT_EQ(given, 1);
    delete sender;
    hookAllows = false;
    givenAllows = true;
    EXPECT_TRUE(presenter.unwind());
    EXPECT_EQ(asked.size(), 2u) << "not asked for a sender gone";
    EXPECT_EQ(presenter.presented(), nullptr);
}

// A popover takes the size its content asks for, bounded by the window it opens over only
// (not by a share of the screen, which on a phone's screen cut it short), and lies inside it.
TEST(PopoverWidget, TakesWhatItsContentAsksUpToItsWindow) {
    PresentationViewsTest::application();
    struct Asking : QWidget {
        QSize hint;
        QSize sizeHint() const override { return hint; }
    };
    // The content as asked for with the popover's frame around it, or the whole window.
    const struct {
        QSize asked;
        bool wholeWindow;
    } cases[] = {{{700, 500}, false}, {{1200, 900}, true}, {{120, 60}, false}};
    for (const auto& c : cases) {
        QWidget window;
        window.resize(1000, 800);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        auto* popover = new PopoverWidget(&window);
        popover->layout()->setContentsMargins(0, 0, 0, 0);
        auto* content = new Asking;
        content->hint = c.asked;
        popover->setContent(content);
        popover->showAt(window.mapToGlobal(QPoint(500, 400)));
        const int frame = 2 * popover->frameWidth();
        EXPECT_EQ(popover->size(), c.wholeWindow ? window.size() : c.asked + QSize(frame, frame))
            << c.asked.width() << "x" << c.asked.height();
        EXPECT_TRUE(QRect(window.mapToGlobal(QPoint(0, 0)), window.size())
                        .contains(QRect(popover->pos(), popover->size())));
        popover->close();
    }
}

// The anchor takes the popover's left middle or its top right; near the window's edges the
// popover moves in so as to lie whole inside the window.
TEST(PopoverWidget, ItsCornerGoesToTheAnchorWhileItFitsTheWindow) {
    PresentationViewsTest::application();
    using Corner = PopoverWidget::Corner;
    const struct {
        Corner corner;
        QPoint anchor, topLeft;
    } cases[] = {{Corner::LeftMiddle, {500, 400}, {500, 300}},
                 {Corner::TopRight, {500, 400}, {300, 400}},
                 {Corner::TopRight, {100, 700}, {0, 600}},
                 {Corner::LeftMiddle, {900, 50}, {800, 0}}};
    QWidget window;
    window.resize(1000, 800);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    for (const auto& c : cases) {
        auto* popover = new PopoverWidget(&window);
        popover->layout()->setContentsMargins(0, 0, 0, 0);
        popover->setFrameShape(QFrame::NoFrame);
        auto* content = new QWidget;
        content->setFixedSize(200, 200);
        popover->setContent(content);
        popover->showAt(window.mapToGlobal(c.anchor), c.corner);
        EXPECT_EQ(window.mapFromGlobal(popover->pos()), c.topLeft)
            << c.anchor.x() << "," << c.anchor.y();
        popover->close();
    }
}

// A question over a popover answered while the window was away (hidden or minimized): the
// popover stays aside meanwhile and comes back with the window.
TEST(PopoverWidget, StepsBackWithTheWindowAQuestionWasAnsweredAwayFrom) {
    PresentationViewsTest::application();
    for (const bool minimized : {false, true}) {
        SCOPED_TRACE(minimized);
        QWidget window;
        window.resize(400, 300);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QuestionOverPopover shown(window);
        const QPointer<PopoverWidget> popover = shown.popover;
        EXPECT_FALSE(popover->isVisible());
        if (minimized)
            window.showMinimized();
        else
            window.hide();
        shown.question->done(QMessageBox::Ok);
        delete shown.question;
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        ASSERT_FALSE(popover.isNull());
        EXPECT_FALSE(popover->isVisible()) << "not over a window that is away";
        window.showNormal();
        WAIT_ASSERT(popover && popover->isVisible());
        delete popover;
    }
}

// The window turned, turned back and moved while a modal it presented is up: the modal stays
// centred on the window as it now is, cut to it where the window is smaller than the size it
// asked for and back to that size where the window has room again, at each of the app's sizes.
TEST(Presenter, AModalStaysCentredInsideTheWindowAsItTurnsOrMoves) {
    PresentationViewsTest::application();
    const QSize asked(480, 640);
    for (const QSize size : {QSize(390, 844), QSize(1280, 800), QSize(1600, 1000)}) {
        SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height()));
        QWidget window;
        auto* stack = new NavigationStack(&window);
        stack->push(new QLabel("canvas"));
        Presenter presenter(stack, &window);
        presenter.addSegue("CalendarTriggeringSegue", Presenter::Style::Modal, [&](QWidget*) {
            auto* triggers = new QLabel("triggers");
            triggers->resize(asked);
            return triggers;
        });
        window.resize(size);
        window.move(40, 30);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        const QPointer<QWidget> modal = presenter.perform("CalendarTriggeringSegue", nullptr);
        ASSERT_TRUE(modal);
        const auto placed = [&] {
            const QRect area(window.mapToGlobal(QPoint(0, 0)), window.size());
            const QRect r = modal->geometry();
            const QPoint off = r.center() - area.center();
            return r.size() == asked.boundedTo(window.size()) && area.contains(r) &&
                   std::abs(off.x()) <= 1 && std::abs(off.y()) <= 1;
        };
        EXPECT_TRUE(placed());
        const struct {
            const char* what;
            std::function<void()> change;
        } changes[] = {{"turned", [&] { window.resize(size.transposed()); }},
                       {"turned back", [&] { window.resize(size); }},
                       {"moved", [&] { window.move(300, 120); }}};
        for (const auto& c : changes) {
            c.change();
            EXPECT_TRUE(QTest::qWaitFor([&] { return modal && placed(); }))
                << c.what << ": " << modal->x() << "," << modal->y() << " " << modal->width() << "x"
                << modal->height();
            ASSERT_TRUE(modal && modal->isVisible());
        }
        presenter.unwind();
    }
}
