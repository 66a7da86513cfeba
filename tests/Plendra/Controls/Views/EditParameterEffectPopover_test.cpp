/*
 * Tests the popover that edits one effect parameter: its slider's start and limits, the reports
 * during a drag, and which buttons show and what they do. Fields are set first and load() then
 * carries them over to the slider and buttons. The actions go to a colour delegate or to the
 * notification centre, and either may be null.
 */
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <vector>

#include "Controls/NotificationHelper.h"
#include "Controls/SelectColorDelegate.h"
#include "Controls/Views/EditParameterEffectPopoverViewController.h"
#include "Controls/Views/TessaroSlider.h"
#include "Controls/Views/TessaroSliderView.h"
#include "ControlsViewsApp.h"

namespace {

using namespace Plendra;

struct Deletes : SelectColorDelegate {
    int deleted = 0;
    void deleteSelectedColor() override { ++deleted; }
    void selectedColorChanged(const ColorMix&) override {}
    void colorSelectionClosed() override {}
};

TEST(EditParameterPopover, StartsAtItsValueAndReportsWholeNumbersWhileDragging) {
    ControlsViewsTest::application();
    std::vector<int> told;
    struct : EditParameterEffectPopoverDelegate {
        std::vector<int>* told;
        void popoverValueChanged(int v) override { told->push_back(v); }
    } delegate;
    // An unnamed struct cannot declare a constructor to take the vector, so the pointer is set by
    // hand before the popover can report.
    delegate.told = &told;
    EditParameterEffectPopoverViewController popover{nullptr, nullptr, &delegate};
    popover.value = 35;
    popover.load();
    EXPECT_EQ(popover.sliderView->value(), 35);
    EXPECT_EQ(popover.sliderView->maxValue(), 100);
    popover.resize(260, 80);
    popover.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&popover));
    auto* track = popover.sliderView->slider();
    const CanvasRect thumb = track->thumbRect();
    const QPoint from(int(thumb.center().x), int(thumb.center().y));
    QTest::mousePress(track, Qt::LeftButton, {}, from);
    // Four moves of 10 pixels each. More than one report shows that values are told during the
    // drag and not just at its end.
    for (int dx = 10; dx <= 40; dx += 10) QTest::mouseMove(track, from + QPoint(dx, 0));
    QTest::mouseRelease(track, Qt::LeftButton, {}, from + QPoint(40, 0));
    ASSERT_GT(told.size(), 1u);
    for (int v : told) EXPECT_TRUE(v >= 0 && v <= 100) << v;
    // The last report and the popover's own field must agree once the drag is over.
    EXPECT_EQ(told.back(), popover.value);
    EXPECT_GT(told.back(), 35);
}

TEST(EditParameterPopover, ButtonsAndTheirActions) {
    ControlsViewsTest::application();
    struct Case {
        bool hideButtons, deleteHidden, advancedShown, deleteShown;
    };
    // The flags work independently: hideButtons governs the advanced button alone, and
    // isDeleteButtonHidden the delete button. So the last case, with hideButtons set, still shows
    // delete.
    for (const Case& c : {Case{true, true, false, false}, Case{false, true, true, false},
                          Case{false, false, true, true}, Case{true, false, false, true}}) {
        EditParameterEffectPopoverViewController popover{nullptr, nullptr, nullptr};
        popover.hideButtons = c.hideButtons;
        popover.isDeleteButtonHidden = c.deleteHidden;
        popover.load();
        // isHidden() tells a button's own state. isVisible() would be false for both, as the
        // popover around them is not shown here.
        EXPECT_EQ(!popover.advancedColorButton->isHidden(), c.advancedShown);
        EXPECT_EQ(!popover.deleteColorButton->isHidden(), c.deleteShown);
    }
    EditParameterEffectPopoverViewController popover{nullptr, nullptr, nullptr};
    // A maximum other than the 100 seen above reaches the slider, even with a start value of 80
    // beyond it.
    popover.maxValue = 59;
    popover.value = 80;
    popover.load();
    EXPECT_EQ(popover.sliderView->maxValue(), 59);
    popover.deleteColorAction();   // no delegate: only closes
    popover.advancedColorSegue();  // no notification centre: only closes
    NotificationHelper notifications;
    int posted = 0;
    // The name is written out here, so a change to the posted name makes this test fail.
    const auto watching =
        notifications.observe("AdvancedColorSegueNotification", [&] { ++posted; });
    Deletes d;
    // Neither loaded nor shown: the actions reach their receivers without it.
    EditParameterEffectPopoverViewController colours{&notifications, &d, nullptr};
    colours.deleteColorAction();
    EXPECT_EQ(d.deleted, 1);
    colours.advancedColorSegue();
    EXPECT_EQ(posted, 1);
}

}  // namespace
