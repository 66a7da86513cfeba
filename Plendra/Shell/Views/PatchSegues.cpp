/*
 * Registers the fixture popovers with the presenter and builds the group bar that a canvas embeds.
 * Each factory runs when its segue is performed, so the edit and properties screens take their
 * values from the selection of that moment. Those two and the arrangement list share one
 * FixturePropertyViewModel, while callbacks let the screens query the canvas without holding it.
 * An add is framed by two calls, a snapshot of the canvas's views before and an undo step made
 * from the difference after.
 */
#include "Shell/Views/PatchSegues.h"

#include <QPointer>
#include <algorithm>
#include <memory>

#include "Canvas/Views/FixtureArrangerViewController.h"
#include "Controls/NotificationHelper.h"
#include "Controls/Views/MultipleChannelTypePopUpViewController.h"
#include "Effects/EffectEngine.h"
#include "Ground/MatrixArrangementType.h"
#include "Ground/ShellSettings.h"
#include "Patch/AddFixtureViewModel.h"
#include "Patch/FixturePropertyViewModel.h"
#include "Patch/Views/AddFixtureTableViewController.h"
#include "Patch/Views/CustomFixtureViewController.h"
#include "Patch/Views/EditFixtureViewController.h"
#include "Patch/Views/FixtureGroupViewController.h"
#include "Patch/Views/FixturePropertiesViewController.h"
#include "Patch/Views/MatrixArrangementTableViewController.h"
#include "Patch/Views/SelectFixtureModeViewController.h"
#include "Presentation/Views/Presenter.h"
#include "Selection/SelectedFixtureTexts.h"
#include "Shell/AppModels.h"
#include "Shell/Views/SegueOnce.h"
#include "Stage/FixtureValuesHelper.h"
#include "Store/TessaroArea.h"
#include "Store/TessaroFileManager.h"
#include "Store/TessaroFixture.h"
#include "Store/UndoModel.h"

namespace Plendra {

namespace {

using Selected = FixturePropertyViewModel::Selected;

// Pairs each selected view with its stored fixture, in selection order. A view the model has no
// entry for is left out; embedFixtureGroupBar() also tests the fixture for null.
std::vector<Selected> selectedOnCanvas(FixtureModel& model) {
    std::vector<Selected> out;
    for (const auto& v : FixtureValuesHelper::selectedFixtureViewsInSelectionOrder(model))
        if (const auto* e = model.entryOf(v.get()))
            out.push_back({v, FixtureViewModel::storedFixtureOf(e->storedFixture)});
    return out;
}

// What the selection shares, as the property screens open.
void fillFromSelection(FixturePropertyViewModel& model, FixtureModel& canvas) {
    // Three selected fixtures of one size give that size; an empty or mixed selection gives
    // Various. If no arrangement can be made from the stored code, the model keeps the one it had.
    model.selectedFixtureName = SelectedFixtureTexts::selectedFixturesName(canvas);
    const auto selected = selectedOnCanvas(canvas);
    // Mixed sizes show as such: a size applied from the screen would otherwise resize
    // every selected fixture to the first one's.
    model.selectedFixturesSize =
        selected.empty() || !FixtureValuesHelper::selectedFixturesShareSize(canvas)
            ? TessaroTouchMoveSize::Various
            : selected.front().view->tessaroViewSize;
    // The edit screen pictures the model's arrangement: it is the selection's, not the one
    // another matrix was given last.
    if (auto shared = MatrixArrangements::fromStoredCode(
            SelectedFixtureTexts::selectedFixturesArrangement(canvas)))
        model.matrixArrangement = *shared;
    // Comes last, so that it runs with the new name, size and arrangement in place.
    model.updateShapeSection();
}

}  // namespace

namespace {

// The bar's attachment to the canvas's group editors, let go of with the bar.
class GroupEditorLink : public QObject {
public:
    GroupEditorLink(ListenerSlot<FixtureGroupEditingDelegate>& editors,
                    FixtureGroupViewController& bar)
        : QObject(&bar), m_registration(editors, bar) {}

private:
    // A member, so that the registration lasts as long as this object, which Qt deletes as a child
    // of the bar.
    ListenerSlot<FixtureGroupEditingDelegate>::Registration m_registration;
};

}  // namespace

namespace {

// The fixtures an add put on the canvas, taken away again by one undo step.
class AddedFixturesUndo {
public:
    explicit AddedFixturesUndo(EffectEngine& engine) : m_engine(engine) {}

    // Before the add: the views the canvas has.
    void remember() {
        // Cleared each time, so a second add from the same popover is compared with the canvas
        // just before it and gets an undo step of its own.
        m_before.clear();
        for (const auto& v : m_engine.fixtureModel.views()) m_before.push_back(v.get());
    }

    // After it: one undo step deletes the views added since, those still on the canvas.
    void registerStep(UndoModel& undo) const {
        // With A and B remembered and A, B, C and D there now, the step holds C and D. The
        // pointers are weak, so the undo step does not keep deleted views alive.
        std::vector<std::weak_ptr<TessaroTouchMoveView>> added;
        for (const auto& v : m_engine.fixtureModel.views())
            if (std::find(m_before.begin(), m_before.end(), v.get()) == m_before.end())
                added.push_back(v);
        // An add that put nothing on the canvas leaves no step, which would otherwise be an undo
        // without effect.
        if (added.empty()) return;
        // The step copies the list and refers to the engine, not to this object, so it may outlast
        // the popover; the engine must outlive the step.
        undo.registerOneWay([&engine = m_engine, added] { deleteStill(engine, added); });
    }

private:
    static void deleteStill(EffectEngine& engine,
                            const std::vector<std::weak_ptr<TessaroTouchMoveView>>& added) {
        // Being alive is not enough: a view taken off the canvas may still have another owner, so
        // the model must have an entry for it too.
        std::vector<TessaroTouchMoveView::Ref> still;
        for (const auto& w : added)
            if (auto v = w.lock(); v && engine.fixtureModel.entryOf(v.get())) still.push_back(v);
        engine.fixtureViewModel.deleteFixtureViews(still);
    }

    EffectEngine& m_engine;
    // Addresses for comparison in registerStep(), never dereferenced; they do not keep the views
    // alive.
    std::vector<TessaroTouchMoveView*> m_before;
};

void finishAdding(AddFixtureViewModel& model, ProjectManager& pm, const AddedFixturesUndo& undo) {
    undo.registerStep(pm.undoModel());
    if (auto* zoom = model.zoomDelegate()) zoom->resetZoom();
}

QWidget* makeAddFixtureScreen(const AppModels& models, QWidget* sender) {
    AddFixtureViewModel& model = models.addFixture;
    ProjectManager& pm = models.store;
    // Null when the sender is another widget or none; the model then keeps the add type and
    // fixture type it already has.
    auto* canvas = dynamic_cast<FixtureArrangerViewController*>(sender);
    if (canvas) {
        model.addFixtureType = canvas->addFixtureType;
        model.currentFixtureType = canvas->currentFixtureType;
        model.reloadSelectionCells();
    }
    // A custom type is made anew by the editor this add opens.
    model.customFixture = false;
    const SelectFixturePropertiesTableViewController::Library library{
        .deleteFile = [files = models.files](
                          const std::string& type) { return files->deleteLibraryFile(type); },
        .isUsed = [&pm](const std::string& type) { return pm.isFixtureTypeUsed(type); },
    };
    // The custom kind's editor is pushed inside the add popover's own stack.
    auto self = std::make_shared<QPointer<QWidget>>();
    // Shared by the two callbacks below. prepareAdd must run before finishedAdding: with no
    // snapshot taken, every view on the canvas would count as added and one undo would delete them
    // all.
    auto undo = std::make_shared<AddedFixturesUndo>(models.engine);
    const AddFixtureTableViewController::Canvas links{
        .prepareAdd = [undo] { undo->remember(); },
        .finishedAdding = [&model, &pm, undo] { finishAdding(model, pm, *undo); },
        .openCustomFixtureEditor =
            [self, &model, &pm] {
                // The callbacks are made before the screen, so the pointer is filled in only
                // afterwards. It turns null when the screen is deleted, and the editor is then not
                // pushed.
                if (*self) CustomFixtureViewController::pushOnto(*self, model, pm);
            },
    };
    auto* screen = new AddFixtureTableViewController(
        model, links, library, model.addFixtureType == AddFixtureType::MATRIX ? 4 : 3);
    if (canvas) screen->setTitle(QString::fromStdString(canvas->addFixtureTitle));
    *self = screen;
    return AddFixtureTableViewController::inNavigationStack(screen);
}

QWidget* makeSelectFixtureModeScreen(EffectEngine& engine, QWidget* sender) {
    // Select all goes to the canvas that opened the popover.
    QPointer<FixtureArrangerViewController> canvas(
        dynamic_cast<FixtureArrangerViewController*>(sender));
    // The design screen flag is read once, as the popover opens. The canvas is looked up when the
    // callback runs, which does nothing if the sender was no canvas or has been deleted since.
    return new SelectFixtureModeViewController(
        engine.fixtureModel, engine.fixtureViewModel.showDesignScreen.load(), [canvas] {
            if (canvas) canvas->selectAllFixtures();
        });
}

// No value means that the shapes differ, so no single segment stands for the selection.
std::optional<int> sharedShapeSegment(FixtureModel& canvas) {
    if (!SelectedFixtureTexts::selectedFixturesShareShape(canvas)) return std::nullopt;
    return SelectedFixtureTexts::selectedFixturesShape(canvas);
}

QWidget* makeEditFixtureScreen(const AppModels& models, Idiom idiom) {
    FixtureModel& canvas = models.engine.fixtureModel;
    ProjectManager& pm = models.store;
    // Filled before the screen is made, so its constructor already finds the selection's values.
    fillFromSelection(models.fixtureProperties, canvas);
    const EditFixtureViewController::Canvas links{
        .areaName = [&canvas] { return SelectedFixtureTexts::selectedFixturesAreaName(canvas); },
        .commonRotation =
            [&canvas] { return SelectedFixtureTexts::commonRotationOfSelectedFixtures(canvas); },
        .sharedShapeSegment = [&canvas] { return sharedShapeSegment(canvas); },
        .ensureCurrentArea = [&pm] { pm.ensureCurrentArea(); },
    };
    auto* screen = new EditFixtureViewController(models.fixtureProperties, links, idiom);
    // Matrices of different arrangements: the screen is told so, as the popover is.
    if (auto* shown = models.fixtureProperties.listener())
        shown->updateMatrixImage(SelectedFixtureTexts::selectedFixturesArrangement(canvas));
    return EditFixtureViewController::inNavigationStack(screen);
}

// The colour of the area the selected fixtures share, none when they lie in several.
QColor selectedAreaColor(const FixtureModel& canvas) {
    if (!SelectedFixtureTexts::selectedFixturesShareArea(canvas)) return QColor(Qt::transparent);
    // All selected fixtures share one area here, so the first speaks for the rest. A null fixture,
    // or one without an area, falls back on area colour 0.
    TessaroFixture* first = SelectedFixtureTexts::selectedFixturesInSelectionOrder(canvas).front();
    TessaroArea* area = first ? first->area() : nullptr;
    const RgbaColor c = FixtureViewModel::areaColor(area ? area->color() : 0);
    return QColor::fromRgbF(float(c.red), float(c.green), float(c.blue), float(c.alpha));
}

QWidget* makeFixturePropertiesPopover(Presenter& presenter, const AppModels& models) {
    FixturePropertyViewModel& properties = models.fixtureProperties;
    FixtureModel& canvas = models.engine.fixtureModel;
    const FixturePropertiesViewController::Canvas links{
        .areaColor = [&canvas] { return selectedAreaColor(canvas); },
        .commonRotation =
            [&canvas] { return SelectedFixtureTexts::commonRotationOfSelectedFixtures(canvas); },
        .openMatrixArrangements =
            [&presenter](QWidget* anchor) {
                // The name must match the one registered in installPatchSegues(): perform()
                // returns null for an id it does not know, and no list would open.
                presenter.perform(QStringLiteral("MatrixArrangementPropertySegue"), anchor);
            },
    };
    auto* popover = new FixturePropertiesViewController(properties, links);
    // Unlike in makeEditFixtureScreen(), the model is filled after the popover is made, so the
    // constructor runs with the values from before.
    fillFromSelection(properties, canvas);
    return popover;
}

QWidget* makeChannelTypePopUp(NotificationHelper& notifications, QWidget* sender) {
    auto* popup = new MultipleChannelTypePopUpViewController(notifications, nullptr);
    // The canvas has no colour being edited to delete.
    popup->isDeleteButtonHidden = dynamic_cast<FixtureArrangerViewController*>(sender) != nullptr;
    return popup;
}

}  // namespace

FixtureGroupViewController* embedFixtureGroupBar(
    QWidget* container, QWidget* canvas, ListenerSlot<FixtureGroupEditingDelegate>& groupEditors,
    ProjectManager& projects, EffectEngine& engine) {
    auto* bar = new FixtureGroupViewController(
        projects,
        {
            .selectedFixtures =
                [&engine] {
                    // Gathered anew at each call. Selected views without a stored fixture are
                    // skipped, so the bar gets no null pointers but perhaps fewer fixtures than
                    // are selected.
                    std::vector<TessaroFixture*> out;
                    for (const auto& s : selectedOnCanvas(engine.fixtureModel))
                        if (s.fixture) out.push_back(s.fixture);
                    return out;
                },
        },
        canvas, container);
    // Null when `canvas` does not implement the delegate.
    bar->fixtureGroupButtonDelegate = dynamic_cast<FixtureGroupButtonDelegate*>(canvas);
    // The bar owns the link as its QObject parent, so no pointer is kept here.
    new GroupEditorLink(groupEditors, *bar);
    return bar;
}

void installPatchSegues(Presenter& presenter, const AppModels& models, Idiom idiom) {
    using Style = Presenter::Style;
    // The factories hold references to `models` or its members and run after this function has
    // returned, so `models` must live as long as the segues can be performed.
    addSegueOnce(presenter, "AddFixtureSegue", Style::Popover,
                 [&models](QWidget* sender) { return makeAddFixtureScreen(models, sender); });
    addSegueOnce(presenter, "SelectFixtureModeSegue", Style::Popover,
                 [&engine = models.engine](QWidget* sender) {
                     return makeSelectFixtureModeScreen(engine, sender);
                 });
    addSegueOnce(presenter, "EditFixtureSegue", Style::Popover,
                 [&models, idiom](QWidget*) { return makeEditFixtureScreen(models, idiom); });
    addSegueOnce(presenter, "FixturePropertyViewSegue", Style::Popover,
                 [&presenter, &models](QWidget*) {
                     return makeFixturePropertiesPopover(presenter, models);
                 });
    // Works on the model that the popover opening it has filled, so the selection is not read
    // again.
    addSegueOnce(presenter, "MatrixArrangementPropertySegue", Style::Popover,
                 [&properties = models.fixtureProperties, idiom](QWidget*) -> QWidget* {
                     return new MatrixArrangementTableViewController(properties, idiom);
                 });
    addSegueOnce(presenter, "MultipleChannelTypePopUpSegue", Style::Popover,
                 [&notifications = models.notifications](QWidget* sender) {
                     return makeChannelTypePopUp(notifications, sender);
                 });
}

}  // namespace Plendra
