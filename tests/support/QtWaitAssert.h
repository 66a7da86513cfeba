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
