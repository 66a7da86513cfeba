#include "Shell/Views/PatchSegues.h"

#include <QPointer>
#include <algorithm>
#include <memory>

#include "Canvas/FixtureArrangerCommands.h"
#include "Canvas/Views/FixtureArrangerViewController.h"
#include "Controls/NotificationHelper.h"
#include "Controls/Views/MultipleChannelTypePopUp.h"
#include "Effects/EffectEngine.h"
#include "Ground/ShellSettings.h"
#include "Patch/AddFixtureViewModel.h"
#include "Patch/Views/AddFixtureScreen.h"
#include "Patch/Views/CustomFixtureScreen.h"
#include "Patch/Views/FixtureEditScreen.h"
#include "Patch/Views/FixtureGroupBar.h"
#include "Patch/Views/FixturePropertiesPopover.h"
#include "Patch/Views/MatrixArrangementList.h"
#include "Patch/Views/SelectFixtureModePopover.h"
#include "Presentation/Views/Presenter.h"
#include "Selection/SelectedFixtureTexts.h"
#include "Shell/SharedFixtureProperties.h"
#include "Shell/Views/CanvasNeighbours.h"
#include "Stage/FixtureValuesHelper.h"
#include "Store/TessaroArea.h"
#include "Store/TessaroFileManager.h"
#include "Store/UndoModel.h"

namespace Plendra {

namespace {

using Selected = FixturePropertyViewModel::Selected;

std::vector<Selected> selectedOnCanvas(FixtureModel& model) {
    std::vector<Selected> out;
    for (const auto& v : FixtureValuesHelper::selectedFixtureViewsInSelectionOrder(model))
        if (const auto* e = model.entryOf(v.get()))
            out.push_back({v, FixtureViewModel::storedFixtureOf(e->storedFixture)});
    return out;
}

// The canvas links the shared property model to its selection when it is made.
FixturePropertyViewModel& linkedPropertyModel() { return sharedFixtureProperties(); }

Idiom idiom() { return ShellSettings::fromEnvironment().idiom; }

// What the selection shares, as the property screens open.
void fillFromSelection(FixturePropertyViewModel& model) {
    FixtureModel& canvas = EffectEngine::shared().fixtureModel;
    model.selectedFixtureName = SelectedFixtureTexts::selectedFixturesName(canvas);
    const auto selected = selectedOnCanvas(canvas);
    // Mixed sizes show as such: a size applied from the screen would otherwise resize
    // every selected fixture to the first one's.
    model.selectedFixturesSize =
        selected.empty() || !FixtureValuesHelper::selectedFixturesShareSize(canvas)
            ? TessaroTouchMoveSize::Various
            : selected.front().view->tessaroViewSize;
    model.updateShapeSection();
}

void changeShape(int segment, int segments) {
    const auto shape = FixtureArrangerCommands::shapeForSegment(segment, segments);
    if (!shape) return;
    auto& model = linkedPropertyModel();
    model.selectedViewsShape =
        *shape == 0 ? TessaroTouchMoveShape::Circle : TessaroTouchMoveShape::Square;
    model.changeShape(model.selectedViewsShape);
    ProjectManager::shared().saveContext();
}

}  // namespace

FixtureGroupBar* embedFixtureGroupBar(QWidget* container, QWidget* canvas) {
    auto* bar = new FixtureGroupBar(ProjectManager::shared(), container);
    bar->fixtureArrangerViewController = canvas;
    if (auto* c = dynamic_cast<FixtureArrangerViewController*>(canvas))
        if (auto* neighbours = dynamic_cast<CanvasNeighbours*>(c->neighbours()))
            neighbours->groupEditor = bar;
    auto& engine = EffectEngine::shared();
    bar->model.canvas.selectedFixtures = [&engine] {
        std::vector<TessaroFixture*> out;
        for (const auto& s : selectedOnCanvas(engine.fixtureModel))
            if (s.fixture) out.push_back(s.fixture);
        return out;
    };
    QPointer<QWidget> target(canvas);
    bar->model.canvas.selectGroupFixtures = [target](const TessaroGroup& group) {
        if (auto* c = dynamic_cast<FixtureArrangerViewController*>(target.data()); c && c->commands)
            c->commands->selectGroupFixtures(group);
    };
    return bar;
}

namespace {
std::function<void(QWidget*)>& showSelectFixtureModeHook() {
    static std::function<void(QWidget*)> show;
    return show;
}

// The canvas that opened a screen, back to its selection tools once it is gone.
std::function<void()> showSelectFixtureModeOf(QWidget* sender) {
    return [canvasWidget = QPointer<QWidget>(sender)] {
        if (canvasWidget && showSelectFixtureModeHook()) showSelectFixtureModeHook()(canvasWidget);
    };
}
}  // namespace

void setShowSelectFixtureMode(std::function<void(QWidget* canvas)> show) {
    showSelectFixtureModeHook() = std::move(show);
}

void installPatchSegues(Presenter& presenter) {
    if (!presenter.hasSegue(QStringLiteral("AddFixtureSegue")))
        presenter.addSegue(
            QStringLiteral("AddFixtureSegue"), Presenter::Style::Popover,
            [](QWidget* sender) -> QWidget* {
                auto& model = AddFixtureViewModel::shared();
                auto* canvas = dynamic_cast<FixtureArrangerViewController*>(sender);
                if (canvas) {
                    model.addFixtureType = canvas->addFixtureType;
                    model.currentFixtureType = canvas->currentFixtureType;
                    model.reloadSelectionCells();
                }
                // A custom type is made anew by the editor this add opens.
                model.customFixture = false;
                FixtureOptionList::Library library;
                library.deleteFile = [](const std::string& type) {
                    return TessaroFileManager::shared()->deleteLibraryFile(type);
                };
                library.isUsed = [](const std::string& type) {
                    return ProjectManager::shared().isFixtureTypeUsed(type);
                };
                // The custom kind's editor is pushed inside the add popover's own stack.
                auto self = std::make_shared<QPointer<QWidget>>();
                AddFixtureScreen::Canvas links;
                // One undo step takes the added fixtures away again.
                auto before = std::make_shared<std::vector<TessaroTouchMoveView*>>();
                links.prepareAdd = [before] {
                    before->clear();
                    for (const auto& v : EffectEngine::shared().fixtureModel.views())
                        before->push_back(v.get());
                };
                links.finishedAdding = [&model, before] {
                    std::vector<std::weak_ptr<TessaroTouchMoveView>> added;
                    for (const auto& v : EffectEngine::shared().fixtureModel.views())
                        if (std::find(before->begin(), before->end(), v.get()) == before->end())
                            added.push_back(v);
                    if (!added.empty())
                        ProjectManager::shared().undoModel().registerOneWay([added] {
                            auto& engine = EffectEngine::shared();
                            std::vector<TessaroTouchMoveView::Ref> still;
                            for (const auto& w : added)
                                if (auto v = w.lock(); v && engine.fixtureModel.entryOf(v.get()))
                                    still.push_back(v);
                            engine.fixtureViewModel.deleteFixtureViews(still);
                        });
                    if (model.zoomDelegate) model.zoomDelegate();
                };
                links.openCustomFixtureEditor = [self, &model] {
                    if (*self)
                        CustomFixtureScreen::pushOnto(*self, model, ProjectManager::shared());
                };
                auto* screen = new AddFixtureScreen(
                    model, links, library, model.addFixtureType == AddFixtureType::MATRIX ? 4 : 3);
                if (canvas) screen->setTitle(QString::fromStdString(canvas->addFixtureTitle));
                *self = screen;
                return AddFixtureScreen::inNavigationStack(screen);
            });
    if (!presenter.hasSegue(QStringLiteral("SelectFixtureModeSegue")))
        presenter.addSegue(QStringLiteral("SelectFixtureModeSegue"), Presenter::Style::Popover,
                           [](QWidget*) -> QWidget* {
                               auto& engine = EffectEngine::shared();
                               return new SelectFixtureModePopover(
                                   engine.fixtureModel,
                                   engine.fixtureViewModel.showDesignScreen.load());
                           });
    if (!presenter.hasSegue(QStringLiteral("EditFixtureSegue")))
        presenter.addSegue(
            QStringLiteral("EditFixtureSegue"), Presenter::Style::Popover,
            [](QWidget* sender) -> QWidget* {
                auto& model = linkedPropertyModel();
                fillFromSelection(model);
                auto& engine = EffectEngine::shared();
                FixtureModel& canvas = engine.fixtureModel;
                FixtureEditScreen::Canvas links;
                links.areaName = [&canvas] {
                    return SelectedFixtureTexts::selectedFixturesAreaName(canvas);
                };
                links.commonRotation = [&canvas] {
                    return SelectedFixtureTexts::commonRotationOfSelectedFixtures(canvas);
                };
                links.sharedShapeSegment = [&canvas]() -> std::optional<int> {
                    if (!SelectedFixtureTexts::selectedFixturesShareShape(canvas))
                        return std::nullopt;
                    return SelectedFixtureTexts::selectedFixturesShape(canvas);
                };
                links.shapeTypeChanged = changeShape;
                links.deleteSelectedFixtures = [&engine] {
                    engine.fixtureViewModel.deleteSelectedFixtures();
                };
                links.showSelectFixtureMode = showSelectFixtureModeOf(sender);
                links.ensureCurrentArea = [] { ProjectManager::shared().ensureCurrentArea(); };
                auto* screen = new FixtureEditScreen(model, links, idiom());
                return FixtureEditScreen::inNavigationStack(screen);
            });
    if (!presenter.hasSegue(QStringLiteral("FixturePropertyViewSegue")))
        presenter.addSegue(
            QStringLiteral("FixturePropertyViewSegue"), Presenter::Style::Popover,
            [&presenter](QWidget* sender) -> QWidget* {
                auto& model = linkedPropertyModel();
                auto& engine = EffectEngine::shared();
                FixturePropertiesPopover::Canvas links;
                links.areaColor = [&model] {
                    if (!model.selectedFixturesArea) return QColor(Qt::gray);
                    const RgbaColor c =
                        FixtureViewModel::areaColor(model.selectedFixturesArea->color());
                    return QColor::fromRgbF(float(c.red), float(c.green), float(c.blue),
                                            float(c.alpha));
                };
                links.shapeTypeChanged = [](bool round) { changeShape(round ? 0 : 1, 2); };
                links.slideViewUp = [canvasWidget = QPointer<QWidget>(sender)] {
                    if (auto* c = dynamic_cast<FixtureArrangerViewController*>(canvasWidget.data()))
                        c->slideViewUp();
                };
                links.deleteSelectedFixtures = [&engine,
                                                showSelection = showSelectFixtureModeOf(sender)] {
                    engine.fixtureViewModel.deleteSelectedFixtures();
                    showSelection();
                };
                links.commonRotation = [&engine] {
                    return SelectedFixtureTexts::commonRotationOfSelectedFixtures(
                        engine.fixtureModel);
                };
                auto* popover = new FixturePropertiesPopover(model, links);
                popover->openMatrixArrangements = [&presenter, popover] {
                    presenter.perform(QStringLiteral("MatrixArrangementPropertySegue"),
                                      popover->matrixPopUpButton);
                };
                fillFromSelection(model);
                return popover;
            });
    if (!presenter.hasSegue(QStringLiteral("MatrixArrangementPropertySegue")))
        presenter.addSegue(QStringLiteral("MatrixArrangementPropertySegue"),
                           Presenter::Style::Popover, [](QWidget*) -> QWidget* {
                               return new MatrixArrangementList(linkedPropertyModel(), idiom());
                           });
    if (!presenter.hasSegue(QStringLiteral("MultipleChannelTypePopUpSegue")))
        presenter.addSegue(QStringLiteral("MultipleChannelTypePopUpSegue"),
                           Presenter::Style::Popover, [](QWidget* sender) -> QWidget* {
                               auto* popup = new MultipleChannelTypePopUp;
                               // The canvas has no colour being edited to delete.
                               popup->isDeleteButtonHidden =
                                   dynamic_cast<FixtureArrangerViewController*>(sender) != nullptr;
                               popup->postNotification = [](const char* name) {
                                   NotificationHelper::shared().post(name);
                               };
                               return popup;
                           });
}

}  // namespace Plendra
