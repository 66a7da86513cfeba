/*
 * Drives the tips overlay in a real window, through its model's group calls and through touches on
 * single tips. Each test builds its own overlay, so no open tip or chosen group carries over. A
 * touch only starts a move, so the tests wait for isExpanded to change before they check sizes or
 * the model's currentTip.
 */
#include <gtest/gtest.h>

#include <QTest>
#include <algorithm>

#include "Presentation/Views/TipsViewController.h"
#include "ViewsApp.h"
#include "support/QtWaitAssert.h"

namespace Plendra {
namespace {

// A model of the test's own: the overlay installs its group callbacks on it.
struct Overlay {
    // Declared first because members are built in this order and a QWidget needs the application
    // to exist.
    QApplication& app = PresentationViewsTest::application();
    TipsViewModel model;
    QWidget window;
    TipsViewController* tips;
    Overlay() {
        window.resize(1280, 800);
        tips = new TipsViewController(model, &window);
        tips->setGeometry(0, 0, 1280, 800);
        window.show();
    }
    std::vector<TipsView*> visible() const {
        std::vector<TipsView*> out;
        for (auto* t : tips->findChildren<TipsView*>())
            if (t->isVisibleTo(tips)) out.push_back(t);
        // Ordered by address, so a comparison with a group sorted the same way ignores child
        // order.
        std::sort(out.begin(), out.end());
        return out;
    }
};

TEST(TipsViews, OneTipOpenAtATime) {
    Overlay o;
    EXPECT_EQ(o.visible().size(), 6u);  // the fixtures group at first
    TipsView* a = o.tips->mainMenuTip;
    TipsView* b = o.tips->fixtureSelectionTip;
    const QSize marker = a->size();
    a->tipIsTouch();
    WAIT_ASSERT_WITH_TIMEOUT(a->isExpanded, 10000);  // the 0.3 s move ended
    EXPECT_TRUE(a->isExpanded);
    EXPECT_GT(a->width(), marker.width());
    EXPECT_EQ(o.model.currentTip, a);
    // One touch has to shut the first tip as well as open this one, so the wait covers both moves.
    b->tipIsTouch();
    WAIT_ASSERT_WITH_TIMEOUT(!a->isExpanded && b->isExpanded, 10000);
    EXPECT_EQ(a->size(), marker);
    EXPECT_TRUE(b->isExpanded);
    EXPECT_EQ(o.model.currentTip, b);
    b->tipIsTouch();
    WAIT_ASSERT_WITH_TIMEOUT(!b->isExpanded, 10000);
    EXPECT_EQ(o.model.currentTip, nullptr);
}

TEST(TipsViews, EachScreenShowsItsGroup) {
    Overlay o;
    o.model.showDesignTip();
    // Takes its argument by value, leaving the controller's own array in its order.
    auto sorted = [](std::vector<TipsView*> v) {
        std::sort(v.begin(), v.end());
        return v;
    };
    EXPECT_EQ(o.visible(), sorted(o.tips->designTipArray));
    o.tips->timelineTip->tipIsTouch();
    WAIT_ASSERT_WITH_TIMEOUT(o.tips->timelineTip->isExpanded, 10000);
    o.model.showFixtureTip();
    WAIT_ASSERT_WITH_TIMEOUT(!o.tips->timelineTip->isExpanded, 10000);
    EXPECT_EQ(o.model.currentTip, nullptr);
    EXPECT_EQ(o.visible().size(), 6u);
    EXPECT_TRUE(o.tips->fixtureMap->isVisibleTo(o.tips));
    o.model.showPlayWriteTip();
    EXPECT_EQ(o.visible(), sorted(o.tips->playWriteTipArray));
    o.model.showTimelineTip();
    EXPECT_TRUE(o.visible().empty());
    // Shows a filled group first; otherwise the empty result below could be left over from the
    // timeline call.
    o.model.showDesignTip();
    o.model.showWizardTip();
    EXPECT_TRUE(o.visible().empty());
    // Touches beside the tips reach what lies below.
    EXPECT_FALSE(o.tips->claims(QPoint(640, 300)));

    TipsView loose(o.model);
    loose.setArrowDirectionInteger(7);
    // Up for 7, then Left for 3, which proves the setter changes the value.
    EXPECT_EQ(loose.arrowDirection, TipArrowDirection::Up);
    loose.setArrowDirectionInteger(3);
    EXPECT_EQ(loose.arrowDirection, TipArrowDirection::Left);
    EXPECT_FALSE(TipsView::placeholderIcon().isNull());
}

}  // namespace
}  // namespace Plendra
