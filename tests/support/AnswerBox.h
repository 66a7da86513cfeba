#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QWindow>
#include <string>

namespace PlendraTest {

// Answers `box` as a user would, through the window system, so that an open popup would take
// the answer: a click on the button named `how`, or the key "Return" or "Escape".
inline void answerBox(QMessageBox* box, const std::string& how) {
    ASSERT_TRUE(box);
    // Active first, as a box is before a user can answer it: an activation told after the box
    // has gone would leave the app with no active window, which shuts every popup.
    ASSERT_TRUE(QTest::qWaitForWindowActive(box));
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "a popup stands over the box";
    if (how == "Return" || how == "Escape") {
        QTest::keyClick(box->windowHandle(), how == "Return" ? Qt::Key_Return : Qt::Key_Escape);
        return;
    }
    for (QAbstractButton* b : box->buttons())
        if (b->text() == QString::fromStdString(how)) {
            QTest::mouseClick(box->windowHandle(), Qt::LeftButton, {},
                              b->mapTo(box, b->rect().center()));
            return;
        }
    ADD_FAILURE() << "no button " << how;
}

}  // namespace PlendraTest
