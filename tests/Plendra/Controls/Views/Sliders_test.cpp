/*
 * Drives the sliders with synthetic mouse events and compares geometry, values, callbacks, signals
 * and rendered pixels with figures worked out by hand. A base fixture readies the application; two
 * derived ones add a single-value slider view and a two-thumb range slider tied to a playback
 * clock. Within a test the state carries over from one gesture to the next, so later expected
 * values and signal counts build on the earlier drags. Positions are in widget points, while the
 * stored images are in pixels and are read through their devicePixelRatio.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "Controls/Views/SliderValueView.h"
#include "Controls/Views/TessaroColorSlider.h"
#include "Controls/Views/TessaroCrossColorSlider.h"
#include "Controls/Views/TessaroRangeSliderPartView.h"
#include "Controls/Views/TessaroRangeSliderSelectedTrackView.h"
#include "Controls/Views/TessaroRangeSliderThumbView.h"
#include "Controls/Views/TessaroRangeSliderValueIndicator.h"
#include "Controls/Views/TessaroRangerSlider.h"
#include "Controls/Views/TessaroSlider.h"
#include "Controls/Views/TessaroSliderView.h"
#include "ControlsViewsApp.h"
#include "Playback/TimeViewModel.h"
#include "Plendra/Playback/ClockEffectsLog.h"
#include "Plendra/Store/StoreTestSupport.h"
#include "Store/ColorMixingViewModel.h"
#include "Store/ProjectManager.h"
#include "support/SliderMouse.h"

using namespace Plendra;

// Font matching and the X server's session bus keep a little for the process's life.
extern "C" const char* __lsan_default_suppressions() {
    // LeakSanitizer finds this hook by its plain name, so it needs C linkage and must stay outside
    // the anonymous namespace. Each line of the string is one suppression, matched against the
    // modules and functions in a leak's stack.
    return "leak:libfontconfig.so\nleak:libdbus-1.so\n";
}

namespace {

// The application is readied in the base constructor, not in SetUp, because the derived fixtures
// hold widgets as members. Those are built after the base but before SetUp, and Qt allows no
// widget before its QApplication.
struct SliderViews : ::testing::Test {
    SliderViews() { ControlsViewsTest::application(); }
};

// A 200-point slider whose value reads 0..100, thumb and track set.
struct SliderViewFixture : SliderViews {
    // The view keeps a margin of 2 points on each side, which leaves 200 by 40 for the slider
    // inside it.
    TessaroSliderView view{nullptr, QSize(204, 44)};
    void SetUp() override {
        view.setIsVertical(false);
        view.setMinValue(0);
        view.setMaxValue(100);
        view.setTrackWidth(2);
        view.setThumbSize(20);
        view.show();
    }
    QPoint thumbCentre() const {
        // The point is in the slider's own coordinates, so events using it must go to
        // view.slider(), not to the view. Fractions are cut off, so it can lie up to a point short
        // of the true centre.
        const CanvasRect t = view.slider()->thumbRect();
        return QPoint(int(t.center().x), int(t.center().y));
    }
};

TEST_F(SliderViews, AFreshViewEditsZeroToAHundred) {
    TessaroSliderView fresh{nullptr, QSize(204, 44)};
    fresh.setValue(75);
    EXPECT_EQ(fresh.value(), 75) << "the inner slider must not keep a range of its own";
    // A value beyond the range is clamped, not refused: 150 is kept as 100 and does not leave the
    // old 75.
    fresh.setValue(150);
    EXPECT_EQ(fresh.value(), 100);
}

TEST_F(SliderViewFixture, BarIsACapsuleBehindTheTrack) {
    view.setHorizontalWidthOffset(10);
    const QRect bar = view.backgroundBarSliderView()->geometry();
    // The bar's height is 4 points more than the track width of 2 given in SetUp.
    EXPECT_EQ(bar.width(), 192);
    EXPECT_EQ(bar.height(), 6);
    // The view's middle is 102, half of 204. The offset of 10 comes off the right end alone, so
    // the centre moves left by half of it.
    EXPECT_EQ(view.barFrame().center().x, 102 - 5);
    EXPECT_EQ(view.slider()->trackRect().width, view.slider()->platformTrackRect().width - 10);
}

TEST_F(SliderViewFixture, ThumbOverhangsTheTrackEnds) {
    TessaroSlider* s = view.slider();
    // The thumb is 20 wide, so its left edge has the track's width less 20 to travel if both its
    // ends are to stay on the track. The overhang is measured against that even placement.
    const double usable = s->trackRect().width - 20;
    const double start = s->trackRect().x;
    // The overhang grows evenly from the middle: 4 points out to the left at 0, none at 50, 4
    // points out to the right at 100.
    struct {
        double value, overhang;
    } cases[] = {{0, -4}, {50, 0}, {100, 4}};
    for (auto c : cases) {
        view.setValue(c.value);
        EXPECT_NEAR(s->thumbRect().x - (start + c.value / 100 * usable), c.overhang, 1e-4)
            << c.value;
    }
}

TEST_F(SliderViewFixture, DragTellsAndMovesTheBubble) {
    struct : TessaroSliderDelegate {
        int count = 0;
        void sliderViewDidChangeValue(TessaroSliderView*) override { ++count; }
    } told;
    view.delegate = &told;
    view.setValue(50);
    EXPECT_EQ(told.count, 0) << "a value set in code tells nobody";
    // Setting the value in code leaves the bubble's text alone: 50 would read as 180 degrees, yet
    // the label still shows its initial text.
    EXPECT_EQ(view.sliderValueView()->valueLabel()->text(), "0");
    const QPoint from = thumbCentre();
    QTest::mousePress(view.slider(), Qt::LeftButton, {}, from);
    EXPECT_FALSE(view.sliderValueView()->isVisible()) << "no bubble unless asked";
    QTest::mouseMove(view.slider(), from + QPoint(30, 0));
    // The press and the move together tell the delegate once.
    EXPECT_EQ(told.count, 1);
    EXPECT_GT(view.value(), 50);
    // The bubble shows the value as a share of a full turn, rounded down: 75 of 100 would read
    // 270. The sum is done in float because double could fall on the other side of a whole degree.
    const QString expected = QString::fromStdString(std::to_string(
                                 int(std::floor(float(view.value()) / 100.0f * 360.0f)))) +
                             "°";
    EXPECT_EQ(view.sliderValueView()->valueLabel()->text(), expected);
    QTest::mouseRelease(view.slider(), Qt::LeftButton, {}, from + QPoint(30, 0));

    view.setShowValueLabel(true);
    // The centre is asked for again, since the first drag has carried the thumb away from the old
    // point.
    QTest::mousePress(view.slider(), Qt::LeftButton, {}, thumbCentre());
    EXPECT_TRUE(view.sliderValueView()->isVisible());
    // Released well outside the slider: the bubble goes all the same.
    QTest::mouseRelease(view.slider(), Qt::LeftButton, {}, QPoint(600, 300));
    EXPECT_FALSE(view.sliderValueView()->isVisible());
}

// The thumb overhangs the track's ends, more the further it lies from the middle: a drag keeps
// it under the finger, so a press on it that comes back to where it began leaves the value.
TEST_F(SliderViewFixture, TheThumbStaysUnderTheFingerThatDragsIt) {
    TessaroSlider* s = view.slider();
    for (const double value : {10.0, 25.0, 50.0, 75.0, 90.0}) {
        view.setValue(value);
        const QPoint from = thumbCentre();
        // What the whole-point press misses of the true centre, a fraction of a point. The drag
        // has to keep this distance, otherwise the thumb would jump to the pointer on the first
        // move.
        const double grab = from.x() - s->thumbRect().center().x;
        QTest::mousePress(s, Qt::LeftButton, {}, from);
        const int toward = value < 50 ? 23 : -23;  // the middle, short of either end
        QTest::mouseMove(s, from + QPoint(1, 0));
        QTest::mouseMove(s, from + QPoint(toward, 0));
        // The distance between pointer and thumb centre must be the one at the press. A drag that
        // ignored the overhang would drift, because the thumb covers slightly more ground than the
        // even placement gives it.
        EXPECT_NEAR(from.x() + toward - s->thumbRect().center().x, grab, 1e-3) << value;
        QTest::mouseMove(s, from);
        QTest::mouseRelease(s, Qt::LeftButton, {}, from);
        EXPECT_NEAR(view.value(), value, 1e-3);
    }
}

// A drag whose release never comes (a modal alert opens) ends there: the bubble goes, and a
// later press beside the thumb moves nothing.
TEST_F(SliderViewFixture, ADragCutOffByAModalWindowEndsThere) {
    view.setShowValueLabel(true);
    view.setValue(50);
    const QPoint from = thumbCentre();
    QTest::mousePress(view.slider(), Qt::LeftButton, {}, from);
    QTest::mouseMove(view.slider(), from + QPoint(30, 0));
    const double moved = view.value();
    {
        // The slider gets no release in this block; showing the alert has to end the drag by
        // itself. The alert is gone at the closing brace, so the later press meets no modal
        // window.
        QWidget alert;
        alert.setWindowModality(Qt::ApplicationModal);
        alert.show();
        EXPECT_FALSE(view.sliderValueView()->isVisible());
    }
    // The thumb now stands right of the middle, far from x 5. If the old drag were still alive,
    // the move to 150 would change the value.
    QTest::mousePress(view.slider(), Qt::LeftButton, {}, QPoint(5, from.y()));
    QTest::mouseMove(view.slider(), QPoint(150, from.y()));
    QTest::mouseRelease(view.slider(), Qt::LeftButton, {}, QPoint(150, from.y()));
    EXPECT_EQ(view.value(), moved);
}

// The thumb and the minimum track are images made when their properties are set: a thumb
// ring of the border colour around the fill, a capsule of the minimum colour left of the
// thumb, the bar's colour right of it; later colours remake them.
TEST_F(SliderViewFixture, ThumbAndTrackImagesFollowTheirProperties) {
    TessaroSlider* s = view.slider();
    TessaroSlider plain;
    EXPECT_TRUE(plain.thumbImage().isNull()) << "the plain look until a thumb property is set";
    EXPECT_TRUE(plain.minimumTrackImage().isNull());
    view.setTrackWidth(6);
    view.setColorMinTrack(QColor(0, 200, 0));
    view.setColorMaxTrack(QColor(0, 0, 200));
    view.setColorThumb(QColor(250, 0, 0));
    view.setBorderColorThumb(QColor(0, 0, 0));
    view.setValue(50);
    // The copy is taken after the last setter, as each of them may replace the image.
    const QImage thumb = s->thumbImage();
    ASSERT_FALSE(thumb.isNull());
    EXPECT_EQ(thumb.size(), QSize(20, 20) * thumb.devicePixelRatio());
    const int mid = thumb.width() / 2;
    EXPECT_EQ(thumb.pixelColor(mid, mid), QColor(250, 0, 0));
    // Two and a half points below the top edge lies within the border ring, while the centre pixel
    // above lies in the fill. The corner checked next is outside the circle and so fully
    // transparent.
    EXPECT_EQ(thumb.pixelColor(mid, int(2.5 * thumb.devicePixelRatio())), QColor(0, 0, 0))
        << "the ring";
    EXPECT_EQ(thumb.pixelColor(0, 0).alpha(), 0);
    const QImage track = s->minimumTrackImage();
    ASSERT_FALSE(track.isNull());
    // The image is as long as the whole slider, although at value 50 the minimum colour shows only
    // as far as the thumb.
    EXPECT_EQ(track.size(), QSize(s->width(), 6) * track.devicePixelRatio());
    EXPECT_EQ(track.pixelColor(track.width() / 2, track.height() / 2), QColor(0, 200, 0))
        << "remade in the colour set after the track width";
    // The corner may carry a little colour from a smoothed edge, so the limit is a low alpha and
    // not 0.
    EXPECT_LT(track.pixelColor(0, 0).alpha(), 40) << "a capsule's rounded end";

    const QImage picture = ControlsViewsTest::picture(*s);
    const CanvasRect t = s->trackRect();
    const int y = int(t.center().y);
    const QPoint c = thumbCentre();
    EXPECT_EQ(picture.pixelColor(c), QColor(250, 0, 0));
    // At value 50 the thumb is in the middle, so 20 points in from either end is clear of both the
    // thumb and the rounded ends.
    EXPECT_EQ(picture.pixelColor(int(t.x) + 20, y), QColor(0, 200, 0));
    EXPECT_EQ(picture.pixelColor(int(t.maxX()) - 20, y), QColor(0, 0, 200));
}

TEST_F(SliderViews, BubbleIsABlackBoxWithADiamondPointerBelowItsLabel) {
    SliderValueView bubble;
    bubble.setBubbleSize(66, 20);
    EXPECT_FALSE(bubble.isVisible());
    // In a box of 66 by 20 this leaves 9 points to the left, 11 to the right and 3 above and
    // below.
    EXPECT_EQ(bubble.valueLabel()->geometry(), QRect(9, 3, 46, 14));
    const QRect arrow = bubble.arrowView()->geometry();
    // Half of the box's width of 66. The tolerance covers QRect::center, which rounds to whole
    // points.
    EXPECT_NEAR(arrow.center().x(), 33, 1);
    EXPECT_GT(arrow.bottom(), 20 + 8) << "its lower half pokes out below the box";
    // Qt paints siblings in the order of the child list, so a later index means lying on top. With
    // the order reversed the pointer's upper half would cover the text.
    const QObjectList& children = bubble.children();
    EXPECT_GT(children.indexOf(bubble.valueLabel()), children.indexOf(bubble.arrowView()))
        << "the label lies above the pointer";
    const QImage picture = ControlsViewsTest::picture(bubble);
    // Both samples are 8 points below the box. The pointer narrows toward its tip, so it covers x
    // 33 but no longer reaches x 22, as an unturned square could.
    EXPECT_EQ(picture.pixelColor(33, 28), QColor(Qt::black)) << "the pointer's tip";
    EXPECT_NE(picture.pixelColor(22, 28), QColor(Qt::black)) << "beside it";
}

TEST_F(SliderViews, PlainSliderKeepsTheUnitRange) {
    TessaroSlider plain;
    EXPECT_EQ(plain.minimumValue(), 0);
    EXPECT_EQ(plain.maximumValue(), 1);
    plain.setValue(7);
    EXPECT_EQ(plain.value(), 1);
    // Turning is one-way: after true, a later false does not lay the slider flat again. The
    // fixture's own call with false therefore leaves its fresh view horizontal.
    TessaroSliderView turned(nullptr, QSize(44, 204));
    turned.setIsVertical(true);
    turned.setIsVertical(false);
    EXPECT_EQ(turned.slider()->geometry(), QRect(2, 2, 40, 200)) << "stays turned";
}

struct RangeFixture : SliderViews {
    // The order of these members matters. The clock refers to the effects and the store, the
    // slider to the clock, and the spies to the slider; members are destroyed in reverse, so each
    // goes before what it uses.
    PlaybackTest::ClockEffectsLog effects;
    StoreTest::TempStore store;
    TimeViewModel clock{effects, store.manager};
    TessaroRangerSlider slider{clock};
    QSignalSpy down{&slider, &TessaroRangerSlider::touchDown};
    QSignalSpy changed{&slider, &TessaroRangerSlider::valueChanged};
    QSignalSpy up{&slider, &TessaroRangerSlider::touchUpInside};
    void SetUp() override {
        // The width fixes the scale for the tests below. Each end keeps 40 points for a thumb,
        // which leaves 220 for 0 to 100, so position = value * 2.2 + 40 and a drag of 22 points
        // changes a value by 10.
        slider.resize(300, 40);
        slider.show();
    }
};

TEST_F(RangeFixture, TheTrackTheBarAndTheThumbsAreViewsOfTheirOwn) {
    // 300 points wide, 10 to 50 of 0 to 100: positions 62 and 150.
    EXPECT_EQ(slider.lowerThumbView()->geometry(), QRect(22, 0, 40, 40));
    EXPECT_EQ(slider.upperThumbView()->geometry(), QRect(150, 0, 40, 40));
    // From 62 to 150 is 88 points; the bar reaches 2 further under each thumb, which gives 60 to
    // 152.
    EXPECT_EQ(slider.selectedTrackView()->geometry(), QRect(60, 3, 92, 34));
    // The track is the middle one of seven equal bands of the slider's height.
    EXPECT_EQ(slider.trackView()->frame(), (CanvasRect{0, 40.0 / 7 * 3, 300, 40.0 / 7}));
    // Later parts on top, each handing its drags to the slider.
    const auto children = slider.children();
    EXPECT_LT(children.indexOf(slider.trackView()), children.indexOf(slider.selectedTrackView()));
    EXPECT_LT(children.indexOf(slider.selectedTrackView()),
              children.indexOf(slider.upperThumbView()));
    // The cast gives the slider's address as the delegate interface, the type the thumb's pointer
    // has.
    EXPECT_EQ(slider.lowerThumbView()->gestureDelegate,
              static_cast<TessaroRangerSliderGestureDelegate*>(&slider));
    EXPECT_EQ(slider.selectedTrackView()->rangeSlider, &slider);
    // Without a parent the indicator is a window of its own, so the slider's small rectangle does
    // not clip it.
    EXPECT_FALSE(slider.valueIndicator()->parent());
    slider.setEffectName("Chaser");
    EXPECT_EQ(slider.selectedTrackView()->effectNameLabel->text(), "Chaser");
    EXPECT_EQ(slider.selectedTrackView()->effectNameLabel->geometry(), QRect(8, 0, 84, 20));
    // The bar's colours: plain, then highlighted with its border.
    EXPECT_EQ(slider.selectedTrackView()->backgroundColor(), QColor(248, 196, 216));
    slider.setHighlight(true);
    EXPECT_EQ(slider.selectedTrackView()->backgroundColor(), QColor(236, 130, 172));
    EXPECT_EQ(slider.selectedTrackView()->borderColor(), QColor(206, 7, 85));
    EXPECT_EQ(slider.selectedTrackView()->borderWidth(), 2);
}

TEST_F(RangeFixture, DragSendsTheControlEventsAndRestoresTheClock) {
    // The two modes differ on purpose: the end of a drag copies the previous mode back, and with
    // equal modes the check below would pass even if nothing happened.
    clock.playMode = PlayMode::MOVING;
    clock.previousPlayMode = PlayMode::PAUSED;
    // A fade above 0 makes the gradient visible at first, so that hiding it during the drag and
    // showing it afterwards can both be seen.
    slider.setFadeValues(5, 0);
    QtTest::Drag drag(&slider, QPoint(42, 20));
    EXPECT_EQ(drag.target(), slider.lowerThumbView());
    EXPECT_EQ(down.count(), 1) << "at once";
    EXPECT_FALSE(slider.lowerThumbView()->isSelected()) << "no drag before the pointer moves";
    // 44 points to the right are 20 values, so the lower value goes from 10 to 30 and its position
    // to 30 * 2.2 + 40 = 106, the thumb's new right edge.
    drag.moveTo(QPoint(86, 20));
    EXPECT_TRUE(slider.lowerThumbView()->isSelected());
    EXPECT_TRUE(slider.selectedTrackView()->isFadeBarHidden());
    EXPECT_TRUE(slider.selectedTrackView()->fadeLayer.isHidden) << "hidden while a thumb moves";
    EXPECT_EQ(slider.lowerValue(), 30);
    EXPECT_EQ(slider.lowerThumbView()->geometry().right() + 1, 106) << "the thumb follows";
    // Shown by hand, so that the check after the release proves that the release hides it.
    slider.valueIndicator()->show();
    drag.release(QPoint(86, 20));
    EXPECT_EQ(down.count(), 2) << "the press, then the drag's start";
    EXPECT_GE(changed.count(), 1);
    EXPECT_EQ(up.count(), 1);
    EXPECT_EQ(clock.playMode.load(), PlayMode::PAUSED);
    EXPECT_FALSE(slider.selectedTrackView()->isFadeBarHidden());
    EXPECT_FALSE(slider.lowerThumbView()->isSelected());
    EXPECT_FALSE(slider.valueIndicator()->isVisible());
    EXPECT_FALSE(slider.selectedTrackView()->fadeLayer.isHidden);

    // The bar moves the whole range; a touch beside the parts only sends touch-down.
    QtTest::Drag bar(&slider, QPoint(120, 20));
    EXPECT_EQ(bar.target(), slider.selectedTrackView());
    // 22 points are 10 values for both ends: 30 and 50 become 40 and 60, and the range stays 20
    // wide.
    bar.moveTo(QPoint(142, 20));
    EXPECT_TRUE(slider.selectedTrackView()->isSelected());
    bar.release(QPoint(142, 20));
    EXPECT_EQ(slider.lowerValue(), 40);
    EXPECT_EQ(slider.upperValue(), 60);
    // With the upper value at 60 its thumb covers 172 to 212, so 290 meets the bare slider. It
    // adds one touch-down to the four of the two drags, and its release adds no touch-up-inside.
    QtTest::Drag beside(&slider, QPoint(290, 20));
    EXPECT_EQ(beside.target(), &slider);
    EXPECT_EQ(down.count(), 5);
    beside.release(QPoint(290, 20));
    EXPECT_EQ(up.count(), 2);
}

// A second button pressed and let go during a drag is no tap of its own: the drag ends with
// its own release and gives the clock its play mode back.
TEST_F(RangeFixture, ASecondButtonDuringADragLeavesItWhole) {
    clock.playMode = PlayMode::MOVING;
    clock.previousPlayMode = PlayMode::PAUSED;
    QWidget* thumb = slider.lowerThumbView();
    QtTest::Drag drag(&slider, QPoint(42, 20));
    drag.moveTo(QPoint(86, 20));
    for (const auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        // The events are built by hand and sent to the thumb itself, because the left button must
        // still count as held while the right one changes.
        QMouseEvent right(type, QPointF(10, 10), thumb->mapToGlobal(QPointF(10, 10)),
                          Qt::RightButton, Qt::LeftButton | Qt::RightButton, Qt::NoModifier);
        QApplication::sendEvent(thumb, &right);
    }
    EXPECT_EQ(down.count(), 2) << "the press and the drag's start only";
    // The drag ends 66 points from its start, which is 30 values: 10 becomes 40, and the right
    // button's other position has left no trace.
    drag.moveTo(QPoint(108, 20));
    drag.release(QPoint(108, 20));
    EXPECT_EQ(slider.lowerValue(), 40);
    EXPECT_EQ(up.count(), 1);
    EXPECT_EQ(clock.playMode.load(), PlayMode::PAUSED);
}

// A drag whose release never comes (a modal alert opens, the slider is hidden) ends there as a
// release would: the clock gets its play mode back and the value shown is the one kept.
TEST_F(RangeFixture, ADragCutOffByAModalWindowOrHidingEndsThere) {
    // The rounds depend on each other: the modal one moves the lower value from 10 to 30, and the
    // hiding one goes on from there to 40.
    for (const bool modal : {true, false}) {
        SCOPED_TRACE(modal);
        slider.show();
        clock.playMode = PlayMode::MOVING;
        clock.previousPlayMode = PlayMode::PAUSED;
        // The spy counts through both rounds, so each round compares with the count it started
        // from.
        const int ups = int(up.count());
        // The press must hit the lower thumb's centre, which is at 42 for the value 10 and at 86
        // for 30.
        QtTest::Drag drag(&slider, QPoint(modal ? 42 : 86, 20));
        drag.moveTo(QPoint(modal ? 86 : 108, 20));
        QWidget alert;
        alert.setWindowModality(Qt::ApplicationModal);
        if (modal)
            alert.show();
        else
            slider.hide();
        EXPECT_EQ(up.count(), ups + 1);
        EXPECT_EQ(clock.playMode.load(), PlayMode::PAUSED);
        EXPECT_FALSE(slider.lowerThumbView()->isSelected());
        EXPECT_EQ(slider.lowerValue(), modal ? 30 : 40);
        alert.hide();
        slider.show();
        // A complete click on the bare slider afterwards: a drag still pending would take it up
        // and move the lower value.
        QtTest::Drag later(&slider, QPoint(290, 20));
        later.release(QPoint(290, 20));
        EXPECT_EQ(slider.lowerValue(), modal ? 30 : 40);
    }
}

// A tap only selects: no value moves, the clock keeps its mode and no touch-up-inside is sent;
// the selection stays until the next drag ends.
TEST_F(RangeFixture, TapSelectsWithoutStartingADrag) {
    clock.playMode = PlayMode::MOVING;
    clock.previousPlayMode = PlayMode::PAUSED;
    QtTest::Drag tap(&slider, QPoint(170, 20));
    EXPECT_EQ(tap.target(), slider.upperThumbView());
    tap.moveTo(QPoint(172, 21));  // a hand's tremble, under the drag distance
    tap.release(QPoint(172, 21));
    EXPECT_EQ(down.count(), 2) << "the press and the tap";
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(up.count(), 0);
    EXPECT_EQ(clock.playMode.load(), PlayMode::MOVING);
    EXPECT_EQ(slider.upperValue(), 50);
    EXPECT_TRUE(slider.upperThumbView()->isSelected());
    EXPECT_TRUE(slider.selectedTrackView()->isHighlight());
    EXPECT_FALSE(slider.selectedTrackView()->isFadeBarHidden());

    // This drag starts with the thumb still selected by the tap, so the clearing seen below is the
    // work of the drag's end.
    QtTest::Drag drag(&slider, QPoint(170, 20));
    drag.moveTo(QPoint(192, 20));
    drag.release(QPoint(192, 20));
    EXPECT_EQ(slider.upperValue(), 60);
    EXPECT_FALSE(slider.upperThumbView()->isSelected()) << "cleared when the drag ends";
    EXPECT_EQ(up.count(), 1);
}

// The fade bar: a gradient whose stops are the fades' share of the range, and the two
// markers where they end, each shown only for a fade above 0.
TEST_F(RangeFixture, FadesDrawAGradientAndTheirMarkers) {
    // A range of 20 keeps the fractions simple: a fade-in of 5 is a quarter of it, a fade-out of 4
    // a fifth.
    slider.setLowerValue(10);
    slider.setUpperValue(30);
    auto* bar = slider.selectedTrackView();
    const double w = bar->frame().width, h = bar->frame().height;
    struct Case {
        qint64 in, out;
        bool gradient, inMarker, outMarker;
    };
    const Case cases[] = {{0, 0, false, false, false},
                          {5, 0, true, true, false},
                          {0, 4, true, false, true},
                          {5, 4, true, true, true}};
    for (const auto& c : cases) {
        slider.setFadeValues(c.in, c.out);
        EXPECT_EQ(!bar->fadeLayer.isHidden, c.gradient) << c.in << "/" << c.out;
        EXPECT_EQ(!bar->fadeInLayer.isHidden, c.inMarker) << c.in << "/" << c.out;
        EXPECT_EQ(!bar->fadeOutLayer.isHidden, c.outMarker) << c.in << "/" << c.out;
    }
    // The loop's last case, 5 in and 4 out, is still set. The fade-in ends at 5 / 20 = 0.25 and
    // the fade-out begins at 1 - 4 / 20 = 0.8.
    EXPECT_FLOAT_EQ(bar->fadeLayer.locations[1], 0.25f);
    EXPECT_FLOAT_EQ(bar->fadeLayer.locations[2], 0.8f);
    EXPECT_EQ(bar->fadeLayer.frame, (CanvasRect{0, h / 10 * 7, w, h / 14}));
    // A marker is 2 points wide and centred on the end of its fade, hence the 1 taken off. It
    // fills the lower four ninths of the bar.
    EXPECT_EQ(bar->fadeInLayer.path, (CanvasRect{5 * w / 20 - 1, h / 9 * 5, 2, h / 9 * 4}));
    EXPECT_EQ(bar->fadeOutLayer.path, (CanvasRect{16 * w / 20 - 1, h / 9 * 5, 2, h / 9 * 4}));
    EXPECT_EQ(bar->fadeInLayer.fillColor, QColor(175, 175, 175));
    // Drawn: the fade-in marker's grey inside the bar's picture.
    const QImage picture = ControlsViewsTest::picture(*bar);
    // Eight ninths of the way down is inside the marker but below the gradient strip, which ends
    // at about 0.77 of the height, so the two greys cannot be confused.
    const int markerX = int(5 * w / 20), markerY = int(h / 9 * 8);
    EXPECT_EQ(picture.pixelColor(markerX, markerY), QColor(175, 175, 175));
}

// A day of milliseconds is wider than any widget: the slider keeps a logical
// width and shows the slice at its offset.
TEST_F(RangeFixture, LogicalWidthBeyondWidgetLimits) {
    const double day = 8.64e8;
    slider.setMaximumValue(86'400'000);
    // The 80 extra points are the two thumb margins, so the day itself gets exactly 10 points for
    // each millisecond.
    slider.setLogicalWidth(day + 80);
    // The upper value goes first: it still stands at 50, and a lower value of 40,000,000 would
    // pass it.
    slider.setUpperValue(50'000'000);
    slider.setLowerValue(40'000'000);
    const double pl = slider.model().positionForValue(40'000'000);
    EXPECT_EQ(pl, std::trunc(40'000'000.0 * day / 86'400'000 + 40));
    // This brings the lower position to x 100 of the widget, with its thumb over 60 to 100, where
    // the press at 90 finds it.
    slider.setVisibleOffset(pl - 100);
    EXPECT_LE(slider.selectedTrackView()->width(), 300 + 2 * 50) << "only the shown slice";
    QtTest::Drag drag(&slider, QPoint(90, 20));
    // 100 points at 10 for each millisecond move the value by 10. A position rounded to a coarser
    // type on the way would lose so small a step beside 400,000,040.
    drag.moveTo(QPoint(190, 20));
    EXPECT_TRUE(slider.lowerThumbView()->isSelected())
        << "the visible slice maps to logical points";
    drag.release(QPoint(190, 20));
    EXPECT_EQ(slider.lowerValue(), 40'000'010);
}

TEST_F(SliderViews, ValueIndicatorIsADarkBubbleWithAPointer) {
    TessaroRangeSliderValueIndicator indicator;
    EXPECT_FALSE(indicator.isVisible());
    EXPECT_EQ(indicator.textLabel()->text(), "00.00.00");
    indicator.resize(100, 40);
    // The label takes the upper 30 points and leaves the lowest 10 to the pointer, which is why
    // the samples below are taken at y 36.
    EXPECT_EQ(indicator.textLabel()->geometry(), QRect(0, 0, 100, 30));
    const QImage picture = ControlsViewsTest::picture(indicator);
    EXPECT_EQ(picture.pixelColor(50, 36), QColor(51, 51, 51)) << "the pointer";
    EXPECT_NE(picture.pixelColor(20, 36), QColor(51, 51, 51)) << "beside the pointer";
}

// The hue track is one image of the nine colours, orange (1, 0.5, 0) at the start and white at
// the end; the thumb keeps the plain look until a colour reaches it.
TEST_F(SliderViews, ColourSliderTrackAndThumbImages) {
    TessaroColorSlider hue;
    hue.resize(40, 364);
    hue.setIsVertical(true);
    hue.setTrackWidth(8);
    EXPECT_EQ(hue.minimumValue(), 30);
    EXPECT_EQ(hue.maximumValue(), 390);
    EXPECT_TRUE(hue.thumbImage().isNull());
    hue.makeHueTrack();
    const QImage track = hue.hueTrackImage();
    ASSERT_FALSE(track.isNull());
    const qreal scale = track.devicePixelRatio();
    // The length is the widget's 364 less 4, and equals the range from 30 to 390, so one point
    // stands for one step of value.
    EXPECT_EQ(track.size(), QSize(360, 8) * scale);
    const int y = track.height() / 2;
    EXPECT_EQ(track.pixelColor(int(5 * scale), y).red(), 255);
    // Nine colours make eight gaps of 45 points. In the first one green climbs from 128 to 255, so
    // 5 points in it is about 142.
    EXPECT_NEAR(track.pixelColor(int(5 * scale), y).green(), 128 + 5 * 127 / 45, 6) << "orange";
    // The middle of 360 points is the fifth of the nine colours.
    const QColor middle = track.pixelColor(int(179 * scale), y);
    EXPECT_TRUE(middle.blue() > 250 && middle.red() < 5 && middle.green() < 5) << "blue mid-way";
    const QColor end = track.pixelColor(track.width() - 1, y);
    EXPECT_TRUE(end.red() > 250 && end.green() > 250 && end.blue() > 250) << "white at the end";
    hue.setColor(QColor(0, 255, 0));
    const QImage thumb = hue.thumbImage();
    ASSERT_FALSE(thumb.isNull());
    EXPECT_EQ(thumb.pixelColor(thumb.width() / 2, thumb.height() / 2), QColor(0, 255, 0));
    EXPECT_EQ(thumb.pixelColor(thumb.width() / 2, int(2.5 * scale)), QColor(Qt::white));
}

// The cross slider's bars are drawn from gradients remade with each shown colour: the shade
// bar from black through the pure hue to white, the hue bar every hue at the current shade.
TEST_F(SliderViews, CrossSliderGradientsFollowTheShade) {
    StoreTest::TempFolder dir;
    ProjectManager pm{dir.file("Tessaro.sqlite")};
    ColorMixingViewModel model{pm};
    TessaroCrossColorSlider cross(model);
    cross.setTrackWidth(8);
    cross.resize(100, 220);
    cross.show();
    cross.setColorMix(ColorMix::rgb(0, 0, 128));
    // Scaling a colour to a shade and back can round a channel either way, hence the tolerance of
    // 1.
    const auto near = [](const QColor& a, const QColor& b) {
        return std::abs(a.red() - b.red()) <= 1 && std::abs(a.green() - b.green()) <= 1 &&
               std::abs(a.blue() - b.blue()) <= 1;
    };
    const QGradientStops shade = cross.saturationGradient().stops();
    ASSERT_EQ(shade.size(), 3);
    EXPECT_EQ(shade[0].second, QColor(0, 0, 0));
    EXPECT_EQ(shade[1].second, QColor(0, 0, 255)) << "the pure hue, whatever the shade";
    EXPECT_EQ(shade[2].second, QColor(255, 255, 255));
    // The shade gradient runs across half of the widget's width of 100, whereas the hue gradient
    // below runs down its full height.
    EXPECT_EQ(cross.saturationGradient().finalStop(), QPointF(50, 0)) << "the bar's own width";
    const QGradientStops hues = cross.hueGradient().stops();
    ASSERT_EQ(hues.size(), 9);
    // The shade is the strongest channel, 128 here, and it caps every hue: red is 128, 0, 0, and
    // the fifth stop, half-way round the circle, is cyan at 128.
    EXPECT_TRUE(near(hues[0].second, QColor(128, 0, 0))) << "red at the top, as dark";
    EXPECT_TRUE(near(hues[4].second, QColor(0, 128, 128)));
    EXPECT_EQ(cross.hueGradient().finalStop(), QPointF(0, 220));
    const QImage picture = ControlsViewsTest::picture(cross);
    // Two points down the gradient has already left pure red: green rises to 96 within the first
    // 27.5 points, so about 7 to 9 is expected here and the limit is 12, not 0.
    const QColor top = picture.pixelColor(50, 2);
    EXPECT_TRUE(std::abs(top.red() - 128) <= 1 && top.green() < 12 && top.blue() == 0)
        << "the bar drawn dark red at its top: " << top.name().toStdString();
    cross.doubleTapActionWithSender(&cross);
    EXPECT_EQ(cross.hueGradient().stops()[0].second, QColor(255, 0, 0)) << "back to the pure hue";
}

TEST_F(SliderViews, ColourSliderRecoloursItsThumb) {
    TessaroColorSlider hue;
    hue.resize(40, 380);
    hue.setIsVertical(true);
    hue.show();
    struct : ColorSliderDelegate {
        QList<QColor> colours;
        void colorSliderDidChangeColor(const QColor& c) override { colours.push_back(c); }
    } told;
    hue.delegate = &told;
    hue.setColor(Qt::blue);
    EXPECT_TRUE(told.colours.empty());
    // The press alone picks a colour and tells the delegate, without a move or a release, whereas
    // setColor above told nobody.
    QTest::mousePress(&hue, Qt::LeftButton, {}, QPoint(20, 370));
    ASSERT_EQ(told.colours.size(), 1u);
    // Ten points above the lower edge the value is already the minimum, so the track ends inside
    // the widget.
    EXPECT_EQ(hue.value(), 30);
    EXPECT_EQ(hue.color(), QColor::fromRgbF(1, 0.5, 0)) << "orange at the bottom";
    EXPECT_EQ(told.colours.back(), hue.color());
    // The top edge gives the other end of the range. Up is more on this upright slider, although y
    // grows downward.
    QTest::mousePress(&hue, Qt::LeftButton, {}, QPoint(20, 0));
    EXPECT_EQ(hue.color(), QColor(Qt::white));
}

}  // namespace
