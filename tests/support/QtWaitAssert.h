#pragma once

#include <gtest/gtest.h>

#include <QTest>

// Qt's QTRY_ macros report to Qt's own test log, which a Google Test program never starts: a
// wait that timed out returned from the test unseen and the test passed. These wait the same
// way (events processed) and fail the test when the condition never held.
#define WAIT_ASSERT_WITH_TIMEOUT(expr, ms)                                      \
    ASSERT_TRUE(QTest::qWaitFor([&]() -> bool { return bool(expr); }, int(ms))) \
        << "never held within " << (ms) << " ms: " #expr
#define WAIT_ASSERT(expr) WAIT_ASSERT_WITH_TIMEOUT(expr, 5000)
#define WAIT_ASSERT_EQ_WITH_TIMEOUT(actual, expected, ms)                                 \
    do {                                                                                  \
        (void)QTest::qWaitFor([&]() -> bool { return (actual) == (expected); }, int(ms)); \
        ASSERT_EQ(actual, expected) << "within " << (ms) << " ms";                        \
    } while (false)
#define WAIT_ASSERT_EQ(actual, expected) WAIT_ASSERT_EQ_WITH_TIMEOUT(actual, expected, 5000)

#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

// The window as its screen shows it, once that is what the window draws: a slow host may not
// have brought the first paint to the display when the window is exposed. Only the part on the
// screen is compared. Waits up to 10 s and then gives what the screen shows, for the picture's
// own checks to tell.
inline QPixmap grabWhenShown(QWidget& window) {
    const QPoint origin = window.mapToGlobal(QPoint(0, 0));
    const QRect visible =
        QRect(origin, window.size()).intersected(window.screen()->geometry()).translated(-origin);
    const qreal ratio = window.devicePixelRatioF();
    const QRect pixels(visible.topLeft() * ratio, visible.size() * ratio);
    const auto part = [&](const QPixmap& picture) {
        return picture.toImage().convertToFormat(QImage::Format_RGB32).copy(pixels);
    };
    QPixmap shown;
    (void)QTest::qWaitFor(
        [&] {
            shown = window.screen()->grabWindow(window.winId());
            return part(shown) == part(window.grab());
        },
        10000);
    return shown;
}
