#include <gtest/gtest.h>

#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>

#include "../OwnProcess.h"
#include "CanvasJob.h"
#include "Controls/Views/EffectTimeFields.h"
#include "Controls/Views/PopoverPresentation.h"
#include "Controls/Views/TessaroSegmentedControl.h"
#include "Controls/Views/TessaroSliderView.h"
#include "EffectEditors/Views/EffectEditorViewController.h"
#include "EffectEditors/Views/EffectSpeedTimeEditorViewControllerPhone.h"
#include "EffectEditors/Views/EffectTimeTableViewCell.h"
#include "Patch/FixturePropertyViewModel.h"
#include "Presentation/Views/PopoverWidget.h"
#include "Scenes/Views/SceneOptionsViewControllerPhone.h"
#include "Store/TessaroArea.h"
#include "Store/TessaroFixture.h"
#include "Store/TessaroLayer.h"
#include "Store/TessaroScene.h"
#include "support/QtWaitAssert.h"

using namespace Plendra;
using namespace CanvasJobTest;

namespace {

const Size kPhone{"phone", true, {390, 844}};

// The phone's area list: the popover of its button on the fixtures screen.
struct AreaList {
    Job& job;
    QWidget* open() {
        if (!job.presenter().presented())
            job.click(job.canvas->findChild<QWidget*>("areaListButton"));
        return job.presenter().presented();
    }
    QListWidget* rows() {
        QWidget* list = open();
        return list ? list->findChild<QListWidget*>() : nullptr;
    }
    void shut() {
        if (job.presenter().presented()) job.presenter().unwind();
        job.settle();
    }
    void add() {
        QWidget* list = open();
        ASSERT_TRUE(list);
        for (auto* b : list->findChildren<QAbstractButton*>())
            if (b->isVisible() && b->text() == "+") return job.click(b);
        FAIL() << "the area list has no \"+\"";
    }
    void choose(int row) {
        SCOPED_TRACE("choosing row " + std::to_string(row));
        QListWidget* list = rows();
        // Opened again after a row was chosen, the popover must hold the list.
        ASSERT_TRUE(list && list->isVisible()) << "the area button opens an empty popover";
        ASSERT_TRUE(row < list->count());
        job.click(list->viewport(), list->visualItemRect(list->item(row)).center());
        shut();
    }
    // The row's edit button, its sheet's "Delete Area" and the alert's "Delete".
    void remove(int row) {
        QListWidget* list = rows();
        ASSERT_TRUE(list && row < list->count());
        QWidget* cell = list->itemWidget(list->item(row));
        QToolButton* edit = nullptr;
        for (auto* b : cell ? cell->findChildren<QToolButton*>() : QList<QToolButton*>())
            if (b->isVisible()) edit = b;
        ASSERT_TRUE(edit) << "area row " << row << " shows no edit button";
        job.click(edit);
        QMenu* sheet = nullptr;
        ASSERT_TRUE(job.ui.waitFor(
            [&] { return (sheet = qobject_cast<QMenu*>(QApplication::activePopupWidget())); },
            2000));
        for (QAction* a : sheet->actions())
            if (a->text() == "Delete Area") a->trigger();
        job.settle();
        QAbstractButton* confirm = nullptr;
        ASSERT_TRUE(job.ui.waitFor([&] { return (confirm = job.ui.button("Delete")); }, 2000));
        job.click(confirm);
        shut();
    }
};

// The bar above the phone's design screen names the store's current area and a scene the
// store keeps in that area.
void expectBarNamesTheStoredArea(Job& job, const std::string& step) {
    SCOPED_TRACE(step);
    job.menu(2);
    auto* bar =
        job.canvas->sceneSelectionContainerView->findChild<SceneOptionsViewControllerPhone*>();
    ASSERT_TRUE(bar && bar->isVisible());
    ProjectManager& pm = job.store();
    ASSERT_TRUE(pm.currentArea);
    const std::string area = bar->areaSelector()->text().toStdString();
    const std::string scene = bar->sceneSelector()->text().toStdString();
    EXPECT_EQ(area, pm.currentArea->name().value_or(""));
    EXPECT_EQ(job.sql("SELECT count(*) FROM TessaroScene s JOIN TessaroArea a ON s.area=a.id "
                      "WHERE a.name='" +
                      area + "' AND s.name='" + scene + "'"),
              "1\n")
        << "\"" << scene << " | " << area << "\" names no scene the store keeps in that area";
    job.menu(1);
}

// Each report of a new current area retitles the bar: an area chosen in the list, one added,
// one deleted and the project opened again. Between them the list's popover, opened again
// after a row was chosen and the design screen visited, holds the list.
OWN_PROCESS_TEST(PhoneJob, TheSceneBarNamesTheCurrentArea) {
    Job job(kPhone);
    AreaList list{job};
    list.add();
    list.add();
    list.shut();
    expectBarNamesTheStoredArea(job, "added");
    list.choose(1);
    expectBarNamesTheStoredArea(job, "second chosen");
    list.choose(0);
    expectBarNamesTheStoredArea(job, "Global chosen");
    list.choose(2);
    list.remove(2);
    ASSERT_EQ(job.store().currentAreas.size(), 2u);
    expectBarNamesTheStoredArea(job, "deleted");
    list.choose(1);
    while (job.presenter().unwind()) {
    }
    job.settle();
    job.canvas = dynamic_cast<FixtureArrangerViewController*>(
        job.presenter().perform(QStringLiteral("FixtureArrangerSegue"), nullptr));
    ASSERT_TRUE(job.canvas);
    job.settle();
    job.menu(1);
    expectBarNamesTheStoredArea(job, "opened");
}

// The editor of a new effect of the chooser's `name`, opened on the design screen.
EffectEditorViewController* openEffect(Job& job, const QString& name) {
    job.menu(2);
    job.click(job.canvas->addEffectButton);
    QLabel* cell = nullptr;
    job.ui.waitFor(
        [&] {
            for (QWidget* top : QApplication::topLevelWidgets())
                for (auto* l : top->findChildren<QLabel*>("effectName"))
                    if (l->text() == name && l->isVisible()) cell = l;
            return cell != nullptr;
        },
        3000);
    if (!cell) {
        ADD_FAILURE() << "the effect chooser shows no " << name.toStdString();
        return nullptr;
    }
    job.click(cell->parentWidget());
    EffectEditorViewController* editor = nullptr;
    job.ui.waitFor(
        [&] {
            for (auto* w : job.canvas->findChildren<QWidget*>())
                if (auto* e = dynamic_cast<EffectEditorViewController*>(w); e && e->isVisible())
                    editor = e;
            return editor != nullptr;
        },
        3000);
    EXPECT_TRUE(editor) << name.toStdString() << " opens no editor";
    return editor;
}

// A Chaser's editor at its Speed & Time page.
EffectSpeedTimeEditorViewControllerPhone* openSpeedAndTime(Job& job,
                                                           EffectEditorViewController*& editor) {
    editor = openEffect(job, "Chaser");
    if (!editor) return nullptr;
    // The third of the page tabs.
    job.click(editor->toggleView,
              QPoint(editor->toggleView->width() * 5 / 6, editor->toggleView->height() / 2));
    auto* page = dynamic_cast<EffectSpeedTimeEditorViewControllerPhone*>(editor->speedTimePage);
    EXPECT_TRUE(page && page->isVisible()) << "no Speed & Time page shows";
    return page;
}

// A tapped time field opens the percentage popover just above itself, whole inside the
// window; a second field takes it along; its slider sets the field, and Save stores it.
OWN_PROCESS_TEST(PhoneJob, ATimeFieldsPopoverOpensNextToIt) {
    Job job(kPhone);
    job.add("addColourButton", {{0, "4"}, {1, "RGB"}});
    EffectEditorViewController* editor = nullptr;
    auto* page = openSpeedAndTime(job, editor);
    ASSERT_TRUE(page);
    EffectTimeTableViewCell* time = nullptr;
    for (auto* w : page->findChildren<QWidget*>())
        if (auto* c = dynamic_cast<EffectTimeTableViewCell*>(w); c && c->isVisible()) time = c;
    ASSERT_TRUE(time) << "the page shows no time row";
    const QRect window(job.app->window()->mapToGlobal(QPoint()), job.app->window()->size());
    for (QPushButton* field : {time->secondsButton, time->minutesButton}) {
        job.click(field);
        PopoverWidget* popover = popoverOf(page->editParameterPopoverController);
        ASSERT_TRUE(popover && popover->isVisible()) << "a tap on a field opens no popover";
        const QRect shown = popover->frameGeometry();
        const QRect at(field->mapToGlobal(QPoint()), field->size());
        EXPECT_TRUE(window.contains(shown)) << "the popover leaves the window";
        EXPECT_LE(shown.bottom(), at.top()) << "the popover covers its field";
        EXPECT_GE(shown.bottom(), at.top() - 40)
            << "the popover opens " << at.top() - shown.bottom() << " px above its field";
        EXPECT_TRUE(shown.left() <= at.center().x() && at.center().x() <= shown.right())
            << "the popover is not over its field";
    }
    // The slider's far end: the minutes' greatest value.
    TessaroSliderView* slider = page->editParameterPopoverController->sliderView;
    slider->setValue(100);
    slider->delegate->sliderViewDidChangeValue(slider);
    job.settle();
    const QString minutes = time->minutesValue->text();
    EXPECT_NE(minutes, "00");
    dismissPopover(page->editParameterPopoverController);
    job.click(editor->saveButton);
    EXPECT_EQ(job.sql("SELECT count(*) FROM TessaroLayer WHERE endTime >= " +
                      std::to_string(minutes.toInt() * 6000)),
              "1\n");
}

// While a scene plays on Play & Write the minimap shows every fixture lit inside its panel:
// the picture is the canvas scaled to the panel, its fixtures in the middle.
OWN_PROCESS_TEST(PhoneJob, PlayAndWritesMinimapShowsTheLights) {
    Job job(kPhone);
    job.add("addColourButton", {{0, "4"}, {1, "RGB"}});
    job.add("addMatrixButton", {{0, "RGB"}, {1, "8"}, {2, "4"}});
    EffectEditorViewController* editor = openEffect(job, "Basic");
    ASSERT_TRUE(editor);
    job.click(editor->saveButton);
    ASSERT_EQ(job.sql("SELECT count(*) FROM TessaroLayer WHERE scene IS NOT NULL"), "1\n");
    job.menu(3);
    QWidget* scene = nullptr;
    for (QWidget* w : job.ui.findAll("PlayWriteSceneCell"))
        if (w->isVisible()) scene = w;
    ASSERT_TRUE(scene) << "Play & Write shows no scene";
    auto* label = scene->findChild<QLabel*>();
    job.click(label ? static_cast<QWidget*>(label) : scene);
    QWidget* panel = job.canvas->miniView;
    auto* picture = panel->findChild<QLabel*>("miniFixturesView");
    ASSERT_TRUE(picture);
    WAIT_ASSERT_WITH_TIMEOUT(panel->isVisible() && !picture->pixmap().isNull(), 10000)
        << "the minimap shows no picture";
    const auto place = [&](const auto& v) {
        const double scale = picture->width() / double(job.canvas->canvas->width());
        const CanvasRect b = v->rotatedBoundingBox();
        return QRect(picture->geometry().topLeft() + QPoint(int(b.x * scale), int(b.y * scale)),
                     QSize(int(b.width * scale), int(b.height * scale)));
    };
    const auto lit = [&](const QImage& shown, const QRect& at) {
        return std::abs(shown.pixelColor(at.center()).lightness() -
                        shown.pixelColor(2, 2).lightness()) > 40;
    };
    // The scene's light reaches the picture with the next frames.
    ASSERT_FALSE(job.views().empty());
    WAIT_ASSERT_WITH_TIMEOUT(lit(panel->grab().toImage(), place(job.views().front())), 10000);
    job.settle();
    const QImage shown = panel->grab().toImage();
    const QColor empty = shown.pixelColor(2, 2);
    for (const auto& v : job.views()) {
        const QRect at = place(v);
        EXPECT_TRUE(panel->rect().contains(at))
            << "a fixture at " << at.x() << "," << at.y() << " " << at.width() << "x" << at.height()
            << " lies outside the " << panel->width() << "x" << panel->height() << " minimap";
        EXPECT_TRUE(lit(shown, at))
            << "the fixture at " << at.x() << "," << at.y() << " shows unlit ("
            << shown.pixelColor(at.center()).name().toStdString() << " on "
            << empty.name().toStdString() << ")";
    }
}

// On the phone a fixture moved to another area after the "Fixture Area" question leaves the
// area shown, as the edit screen's Done leaves it: greyed there and no longer selected, so
// nothing done next in that area takes it (a layer of the area playing it, say).
OWN_PROCESS_TEST(PhoneJob, AFixtureMovedAfterTheQuestionLeavesTheAreaShown) {
    Job job(kPhone);
    AreaList list{job};
    list.add();
    list.add();
    list.choose(1);
    job.add("addColourButton", {{0, "1"}, {1, "RGB"}});
    ProjectManager& pm = job.store();
    ASSERT_EQ(pm.currentAreas.size(), 3u);
    ASSERT_EQ(pm.currentArea, pm.currentAreas[1]);
    ASSERT_EQ(job.views().size(), 1u);
    const auto view = job.views().front();
    auto* fixture = pm.currentArea->fixtures().at(0);
    auto* layer = pm.context().insert<TessaroLayer>();
    pm.currentArea->addLayersObject(layer);
    fixture->addLayerObject(layer);
    ASSERT_TRUE(pm.saveContext());
    ASSERT_EQ(job.selectedCount(), 1u);  // a new fixture comes selected
    job.click(job.canvas->fixtureOptionButton);
    ASSERT_TRUE(job.presenter().presented()) << "no edit screen";
    // The edit screen's area list, its last row picked.
    FixturePropertyViewModel& properties = job.app->assembly().models().fixtureProperties;
    properties.setChangingProperty(AddFixtureSelectionType::AREA);
    properties.changePropertyIndex = 2;
    properties.applyChangedProperty();
    job.settle();
    QAbstractButton* go = nullptr;
    ASSERT_TRUE(job.ui.waitFor([&] { return (go = job.ui.button("Continue")); }, 2000));
    job.click(go);
    EXPECT_EQ(fixture->area(), pm.currentAreas[2]);
    EXPECT_EQ(pm.currentArea, pm.currentAreas[1]);
    EXPECT_FALSE(view->isEnabled);
    EXPECT_EQ(job.selectedCount(), 0u);
}

}  // namespace
