// The colour-mixing screen and the timeline's range sliders through the real window, at each
// size, with the store as witness.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>

#include "../../Store/StoreTestSupport.h"
#include "../OwnProcess.h"
#include "CanvasApp.h"
#include "Controls/Views/ColorMixChannelCell.h"
#include "Controls/Views/ColorMixingViewController.h"
#include "Controls/Views/ColorMixingViewControllerPhone.h"
#include "Controls/Views/EffectTimeCell.h"
#include "Controls/Views/EffectTimeFields.h"
#include "Controls/Views/TessaroButton.h"
#include "Controls/Views/TessaroLabel.h"
#include "Controls/Views/TessaroRangeSliderSelectedTrackView.h"
#include "Controls/Views/TessaroRangeSliderThumbView.h"
#include "Controls/Views/TessaroRangerSlider.h"
#include "Controls/Views/TessaroSlider.h"
#include "Controls/Views/TessaroSliderView.h"
#include "Controls/Views/UserPalletteCell.h"
#include "EffectEditors/EffectEditorModels.h"
#include "EffectEditors/Views/EffectColorViewController.h"
#include "EffectEditors/Views/EffectEditorViewController.h"
#include "EffectEditors/Views/EffectSelectionViewController.h"
#include "EffectEditors/Views/EffectSelectionViewControllerPhone.h"
#include "Effects/EffectEngine.h"
#include "Playback/TimelineEditorTimeViewModel.h"
#include "Presentation/Views/PopoverWidget.h"
#include "Scenes/Views/LayerSelectorViewController.h"
#include "Shell/AppModels.h"
#include "Timeline/Views/TimelineEffectCell.h"
#include "Timeline/Views/TimelineViewController.h"
#include "ViewsApp.h"
#include "support/QtWaitAssert.h"
#include "support/SliderMouse.h"

using namespace Plendra;

namespace {

using Size = ShellTest::WindowSize;

struct App : ShellTest::CanvasApp {
    explicit App(const Size& size)
        : CanvasApp(ShellViewsTest::application(), size.phone, size.size) {}
    // The store's file as the sqlite3 tool reads it, after the pending changes are saved.
    std::string stored(const std::string& query) {
        store().saveContext();
        return StoreTest::sql(store().storePath(), query);
    }
    template <class T>
    static T* shown(QWidget* in) {
        if (!in) return nullptr;
        for (QWidget* w : in->findChildren<QWidget*>())
            if (T* c = dynamic_cast<T*>(w); c && c->isVisible()) return c;
        return nullptr;
    }
    static QWidget* popover() { return QApplication::activePopupWidget(); }

    // A colour fixture added, selected and given a Rainbow: its editor.
    EffectEditorViewController* rainbowEditor() {
        menu(1);
        click(canvas->addColourButton);
        if (!popover()) return nullptr;
        click(popover()->findChild<QWidget*>("addButton"));
        if (!QTest::qWaitFor([&] { return stored("SELECT count(*) FROM TessaroFixture") != "0\n"; },
                             5000))
            return nullptr;
        settle();
        canvas->selectAllFixtures();
        menu(2);
        click(canvas->addEffectButton);
        auto* chooser = shown<EffectSelectionViewController>(popover());
        if (!chooser) return nullptr;
        if (auto* phone = dynamic_cast<EffectSelectionViewControllerPhone*>(chooser))
            click(phone->cellAt(1, 0));
        else
            click(chooser->rainbowButton);
        return shown<EffectEditorViewController>(top());
    }
    // That Rainbow saved, and the timeline shown with its one row.
    TimelineViewController* savedRainbowOnTheTimeline() {
        auto* editor = rainbowEditor();
        if (!editor) return nullptr;
        click(editor->saveButton);
        settle();
        menu(2);
        click(canvas->timelineButton);
        settle();
        auto* timeline = shown<TimelineViewController>(app->window());
        return timeline && timeline->rowCount() == 1 ? timeline : nullptr;
    }
    // The first layer opened from the list (the phone keeps its list behind a button, and it
    // opens all the same): its editor.
    EffectEditorViewController* openFirstLayer() {
        auto* list = app->window()->findChild<LayerSelectorViewController*>();
        if (!list) return nullptr;
        list->selectRow(0);
        settle();
        return shown<EffectEditorViewController>(top());
    }
    // The saved Rainbow on the timeline, then opened from the list: its editor, with the timeline
    // still shown beside it.
    EffectEditorViewController* firstLayerBesideTimeline(TimelineViewController*& timeline) {
        timeline = savedRainbowOnTheTimeline();
        auto* editor = timeline ? openFirstLayer() : nullptr;
        return editor && timeline->isVisible() ? editor : nullptr;
    }
    EffectSpeedTimeViewModel& timePage() { return app->assembly().models().editors.speedTime; }
};

struct EditorControls : ::testing::TestWithParam<Size> {};

// A colour step's Mix opens the colour-mixing screen of the size (the phone's own class, with
// its lower rows and smaller palette entries); its red slider at the end and Save put the
// colour into the layer's first step, which the editor's Save stores.
OWN_PROCESS_TEST_P(EditorControls, TheColourMixingScreenOfEachSizeStoresTheColour) {
    App s(param);
    auto* editor = s.rainbowEditor();
    ASSERT_TRUE(editor);
    EffectColorViewController* colours = editor->colorPage;
    ASSERT_TRUE(colours && colours->itemCount() > 1);
    colours->didSelectItem(0);
    s.settle();
    QAbstractButton* mix = nullptr;
    for (auto* b : App::popover() ? App::popover()->findChildren<QAbstractButton*>()
                                  : QList<QAbstractButton*>())
        if (b->isVisible() && b->text() == "Mix") mix = b;
    ASSERT_TRUE(mix) << "no Mix button";
    s.click(mix);
    s.settle();
    ColorMixingViewController* screen = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!screen) screen = qobject_cast<ColorMixingViewController*>(w);
        if (!screen && w->isVisible()) screen = w->findChild<ColorMixingViewController*>();
    }
    ASSERT_TRUE(screen && screen->isVisible());
    const bool phoneClass = qobject_cast<ColorMixingViewControllerPhone*>(screen) != nullptr;
    EXPECT_EQ(phoneClass, param.phone);
    EXPECT_EQ(screen->channelRowHeight(), param.phone ? 55 : 70);
    EXPECT_EQ(screen->channelCells()[0]->height(), param.phone ? 55 : 70);
    ASSERT_FALSE(screen->paletteCells().empty());
    EXPECT_EQ(screen->paletteCells()[0]->size(),
              param.phone ? QSize(35, 35) : QSize(screen->paletteItemSize(), 50));
    EXPECT_EQ(screen->screenModel().maximumNumberOfPalletteColors, param.phone ? 12 : 30);
    const QRect window(s.app->window()->mapToGlobal(QPoint(0, 0)), s.app->window()->size());
    EXPECT_TRUE(window.contains(
        QRect(screen->saveButton()->mapToGlobal(QPoint(0, 0)), screen->saveButton()->size())))
        << "Save lies outside the window";

    // Green to 0, red to its end: the first step becomes pure red.
    const auto slide = [&](int row, bool right) {
        TessaroSlider* slider = screen->channelCells()[size_t(row)]->channelSlider->slider();
        const CanvasRect t = slider->thumbRect();
        const QPoint from(int(t.center().x), int(t.center().y));
        const QPoint to(right ? slider->width() + 40 : -40, from.y());
        QTest::mousePress(slider, Qt::LeftButton, {}, from);
        for (int i = 1; i <= 8; ++i) QTest::mouseMove(slider, from + (to - from) * i / 8);
        QTest::mouseRelease(slider, Qt::LeftButton, {}, to);
    };
    slide(1, false);
    slide(0, true);
    EXPECT_EQ(screen->channelCells()[0]->channelValue->text(), "255");
    // The palette's blank place takes the colour; a press held on it once blue is added
    // replaces it in its slot, in the store at once.
    const std::string palette =
        "SELECT red || ',' || blue || ',' || [index] FROM TessaroColorMix WHERE palette = 1";
    s.click(screen->paletteCells().back());
    ASSERT_EQ(screen->paletteCells().size(), 2u);
    EXPECT_EQ(s.stored(palette), "255.0,0.0,0.0\n");
    slide(2, true);
    {
        QSignalSpy held(screen->paletteCells()[0], &UserPalletteCell::longPressed);
        QTest::mousePress(screen->paletteCells()[0], Qt::LeftButton);
        WAIT_ASSERT_WITH_TIMEOUT(held.count() == 1, 10000);
    }
    QTest::mouseRelease(screen->paletteCells()[0], Qt::LeftButton);
    EXPECT_EQ(s.stored(palette), "255.0,255.0,0.0\n");
    ASSERT_EQ(screen->paletteCells().size(), 2u);
    s.click(screen->saveButton());
    s.settle();
    s.click(editor->saveButton);
    s.settle();
    EXPECT_EQ(s.stored("SELECT red || ',' || green FROM TessaroColorMix WHERE layer IS NOT NULL "
                       "AND position = 0"),
              "255.0,0.0\n");
}

// A layer's bar on the timeline: its fade-in set in the editor's field is stored, and the
// bar draws its gradient and marker where the fade ends.
OWN_PROCESS_TEST_P(EditorControls, ATimelineBarsFadeIsStoredAndDrawn) {
    App s(param);
    auto* timeline = s.savedRainbowOnTheTimeline();
    ASSERT_TRUE(timeline);
    TessaroRangerSlider* slider = timeline->cellAt(0)->slider;
    auto* bar = slider->selectedTrackView();
    ASSERT_TRUE(bar->isVisible());
    EXPECT_TRUE(bar->fadeLayer.isHidden) << "no fade yet";
    // A tap on the bar, or on a thumb, selects the row and shows its editor, and moves no time.
    const std::string times =
        "SELECT startTime || ',' || endTime FROM TessaroLayer WHERE scene "
        "IS NOT NULL";
    const std::string before = s.stored(times);
    const QPoint onThumb = slider->upperThumbView()->geometry().center();
    QtTest::Drag thumbTap(slider, onThumb);
    EXPECT_EQ(thumbTap.target(), slider->upperThumbView());
    thumbTap.release(onThumb + QPoint(2, 0));
    s.settle();
    const QPoint onBar = bar->mapTo(slider, bar->rect().center());
    QtTest::Drag tap(slider, onBar);
    EXPECT_EQ(tap.target(), bar);
    tap.release(onBar);
    s.settle();
    ASSERT_TRUE(timeline->editorView->isVisible());
    EXPECT_EQ(s.stored(times), before);
    s.click(timeline->editorView->fieldButton(2, TimeProperty::HUNDRETHS));
    // The value popover's slider, dragged to its end: the field's maximum bounds it.
    auto* field = App::popover() ? App::popover()->findChild<TessaroSliderView*>() : nullptr;
    ASSERT_TRUE(field);
    EXPECT_EQ(field->maxValue(), 99);
    TessaroSlider* track = field->slider();
    const QPoint from(int(track->thumbRect().center().x), track->height() / 2);
    QtTest::Drag drag(track, from);
    for (int i = 1; i <= 8; ++i) drag.moveTo(from + QPoint(track->width() * i / 8, 0));
    drag.release(from + QPoint(track->width() + 40, 0));
    s.settle();
    const int fade = int(field->value());
    EXPECT_EQ(fade, 99);
    EXPECT_EQ(timeline->editorView->cellAt(2)->hundredthsValue->text(), "99");
    App::popover()->close();
    s.settle();
    const auto& m = slider->model();
    EXPECT_EQ(m.fadeInValue, fade) << "the field's hundredths";
    EXPECT_EQ(s.stored("SELECT fadeIn FROM TessaroLayer WHERE scene IS NOT NULL"),
              std::to_string(m.fadeInValue) + "\n")
        << "the bar's fade is the stored one";
    EXPECT_FALSE(bar->fadeLayer.isHidden);
    EXPECT_FALSE(bar->fadeInLayer.isHidden);
    EXPECT_TRUE(bar->fadeOutLayer.isHidden);
    EXPECT_FLOAT_EQ(bar->fadeLayer.locations[1],
                    float(m.fadeInValue) / float(m.upperValue() - m.lowerValue()));
}

// The timeline stays open beside the layer editor: a length set on the editor's time page
// shows on the layer's bar, and a drag of the bar afterwards keeps that length rather than
// writing back the one the bar showed before.
OWN_PROCESS_TEST_P(EditorControls, ALengthSetInTheEditorShowsOnTheTimelineBesideIt) {
    App s(param);
    TimelineViewController* timeline = nullptr;
    auto* editor = s.firstLayerBesideTimeline(timeline);
    ASSERT_TRUE(editor);
    const std::string times =
        "SELECT startTime || ',' || endTime FROM TessaroLayer WHERE scene IS NOT NULL";
    EffectSpeedTimeViewModel& page = s.timePage();
    ASSERT_FALSE(page.timePropertyValues.empty());
    page.cellIndexTapped = 0;
    page.timeProperty = TimeProperty::MINUTES;
    page.timePropertyValue = 7;
    page.timePropertyValueChanged();
    s.settle();
    s.click(editor->saveButton);
    s.settle();
    const std::string stored = s.stored(times);
    const int64_t end = std::stoll(stored.substr(stored.find(',') + 1));
    ASSERT_GE(end, 7 * 6000) << stored;
    const auto& bar = timeline->cellAt(0)->slider->model();
    EXPECT_EQ(bar.upperValue(), end) << "the bar shows the stored end";
    // The whole bar moved by one second: the layer keeps the editor's length.
    timeline->effectCellValuesChanged(*timeline->cellAt(0), bar.lowerValue() + 100,
                                      bar.upperValue() + 100);
    s.settle();
    const std::string moved = s.stored(times);
    const int64_t start = std::stoll(moved.substr(0, moved.find(',')));
    EXPECT_EQ(std::stoll(moved.substr(moved.find(',') + 1)) - start,
              end - std::stoll(stored.substr(0, stored.find(','))))
        << stored << " then " << moved;
    // A length tried and cancelled, the row selected on the timeline: the bar and the timeline's
    // editor follow the page, then show the stored length again, and nothing was stored meanwhile.
    timeline->selectRow(0);
    s.settle();
    editor = s.openFirstLayer();
    ASSERT_TRUE(editor);
    page.cellIndexTapped = 0;
    page.timeProperty = TimeProperty::MINUTES;
    page.timePropertyValue = 9;
    page.timePropertyValueChanged();
    s.settle();
    EXPECT_GE(timeline->cellAt(0)->slider->model().upperValue(), 9 * 6000);
    s.click(editor->cancelButton);
    s.settle();
    const std::string kept = s.stored(times);
    EXPECT_EQ(kept, moved);
    EXPECT_EQ(timeline->cellAt(0)->slider->model().upperValue(),
              std::stoll(kept.substr(kept.find(',') + 1)));
    EXPECT_EQ(joinTime(s.app->assembly()
                           .models()
                           .engine.timelineViewModel.timelineEditorTimeViewModel()
                           ->timePropertyValues[TimelineEditorTimeViewModel::End]),
              std::stoll(kept.substr(kept.find(',') + 1)));
}

// The other way round: the open editor's time page shows a length set on the timeline's bar,
// and the page's next field edit starts from it rather than writing the length it showed.
OWN_PROCESS_TEST_P(EditorControls, ALengthSetOnTheTimelineShowsInTheEditorBesideIt) {
    App s(param);
    TimelineViewController* timeline = nullptr;
    auto* editor = s.firstLayerBesideTimeline(timeline);
    ASSERT_TRUE(editor);
    EffectSpeedTimeViewModel& page = s.timePage();
    ASSERT_FALSE(page.timePropertyValues.empty());
    const auto& bar = timeline->cellAt(0)->slider->model();
    const int64_t start = bar.lowerValue(), end = bar.upperValue() + 2 * 6000;
    timeline->effectCellValuesChanged(*timeline->cellAt(0), start, end);
    s.settle();
    EXPECT_EQ(joinTime(page.timePropertyValues[0]), end - start);
    page.cellIndexTapped = 0;
    page.timeProperty = TimeProperty::HUNDRETHS;
    page.timePropertyValue = 50;
    page.timePropertyValueChanged();
    s.click(editor->saveButton);
    s.settle();
    EXPECT_EQ(s.stored("SELECT endTime - startTime FROM TessaroLayer WHERE scene IS NOT NULL"),
              std::to_string(end - start + 50) + "\n");
}

INSTANTIATE_TEST_SUITE_P(Sizes, EditorControls, ::testing::ValuesIn(ShellTest::kWindowSizes),
                         ShellTest::windowSizeName);

}  // namespace
