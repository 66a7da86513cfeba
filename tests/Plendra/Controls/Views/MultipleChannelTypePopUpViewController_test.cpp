/*
 * Clicks the two buttons of a colour popup held in a popover and checks what each one does. The
 * advanced button posts one notification through the shared NotificationHelper and closes the
 * popover; the delete button calls the delegate once and closes it too. The first block opens the
 * popup with no delegate and with its delete button hidden, the second with a delegate and the
 * button left at its default, which is visible.
 */
#include "Controls/Views/MultipleChannelTypePopUpViewController.h"

#include <gtest/gtest.h>

#include <QTest>
#include <string>
#include <vector>

#include "Controls/NotificationHelper.h"
#include "Controls/SelectColorDelegate.h"
#include "Controls/Views/TessaroButton.h"
#include "ControlsViewsApp.h"
#include "Presentation/Views/PopoverWidget.h"

using namespace Plendra;

namespace {

// Counts delete requests, so that one click can be told from none or from two.
struct ColorDelegate : SelectColorDelegate {
    int deleted = 0;
    void deleteSelectedColor() override { ++deleted; }
    void selectedColorChanged(const ColorMix&) override {}
    void colorSelectionClosed() override {}
};

TEST(MultipleChannelTypePopUpViews, DeleteIsThePresentersChoiceAndAdvancedPostsItsName) {
    ControlsViewsTest::application();
    NotificationHelper notifications;
    {
        PopoverWidget shown;
        auto* popup = new MultipleChannelTypePopUpViewController(notifications, nullptr);
        popup->isDeleteButtonHidden = true;  // as the canvas opens it
        std::vector<std::string> posted;
        const auto watching = notifications.observe("AdvancedColorSegueNotification", [&] {
            posted.push_back("AdvancedColorSegueNotification");
        });
        shown.setContent(popup);
        shown.showAt(QPoint(10, 10));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&shown));
        EXPECT_FALSE(popup->deleteColorButton->isVisible());
        EXPECT_TRUE(popup->advancedColorButton->isVisible());
        QTest::mouseClick(popup->advancedColorButton, Qt::LeftButton);
        EXPECT_FALSE(shown.isVisible());
        // Comparing the whole list checks the count as well: a second post from the one click
        // would fail here.
        EXPECT_EQ(posted, std::vector<std::string>{"AdvancedColorSegueNotification"});
    }
    PopoverWidget shown;
    ColorDelegate editor;
    auto* popup = new MultipleChannelTypePopUpViewController(notifications,
                                                             &editor);  // an effect of two colours
    shown.setContent(popup);
    shown.showAt(QPoint(10, 10));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&shown));
    ASSERT_TRUE(popup->deleteColorButton->isVisible());
    QTest::mouseClick(popup->deleteColorButton, Qt::LeftButton);
    EXPECT_EQ(editor.deleted, 1);
    EXPECT_FALSE(shown.isVisible());
}

}  // namespace
