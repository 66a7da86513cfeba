#include "Shell/Views/PatchSegues.h"

#include <QPointer>
#include <algorithm>
#include <memory>

#include "Canvas/Views/FixtureArrangerViewController.h"
#include "Controls/NotificationHelper.h"
#include "Controls/Views/MultipleChannelTypePopUpViewController.h"
#include "Effects/EffectEngine.h"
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

// What the selection shares, as the property screens open.
void fillFromSelection(FixturePropertyViewModel& model, FixtureModel& canvas) {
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

}  // namespace

namespace {

// The bar's attachment to the canvas's group editors, let go of with the bar.
class GroupEditorLink : public QObject {
public:
    GroupEditorLink(ListenerSlot<FixtureGroupEditingDelegate>& editors,
                    FixtureGroupViewController& bar)
        : QObject(&bar), m_registration(editors, bar) {}

private:
    ListenerSlot<FixtureGroupEditingDelegate>::Registration m_registration;
};

}  // namespace

FixtureGroupViewController* embedFixtureGroupBar(
    QWidget* container, QWidget* canvas, ListenerSlot<FixtureGroupEditingDelegate>& groupEditors,
    ProjectManager& projects, EffectEngine& engine) {
    auto* bar = new FixtureGroupViewController(
        projects,
        {
            .selectedFixtures =
                [&engine] {
                    std::vector<TessaroFixture*> out;
                    for (const auto& s : selectedOnCanvas(engine.fixtureModel))
                        if (s.fixture) out.push_back(s.fixture);
                    return out;
                },
        },
        canvas, container);
    bar->fixtureGroupButtonDelegate = dynamic_cast<FixtureGroupButtonDelegate*>(canvas);
    new GroupEditorLink(groupEditors, *bar);
    return bar;
}

void installPatchSegues(Presenter& presenter, const AppModels& models, Idiom idiom) {
    auto& pm = models.store;
    auto& engine = models.engine;
    if (!presenter.hasSegue(QStringLiteral("AddFixtureSegue")))
        presenter.addSegue(
            QStringLiteral("AddFixtureSegue"), Presenter::Style::Popover,
            [&model = models.addFixture, &pm, &engine,
             files = models.files](QWidget* sender) -> QWidget* {
                auto* canvas = dynamic_cast<FixtureArrangerViewController*>(sender);
                if (canvas) {
                    model.addFixtureType = canvas->addFixtureType;
                    model.currentFixtureType = canvas->currentFixtureType;
                    model.reloadSelectionCells();
                }
                // A custom type is made anew by the editor this add opens.
                model.customFixture = false;
                const SelectFixturePropertiesTableViewController::Library library{
                    .deleteFile =
                        [files](const std::string& type) { return files->deleteLibraryFile(type); },
                    .isUsed = [&pm](const std::string& type) { return pm.isFixtureTypeUsed(type); },
                };
                // The custom kind's editor is pushed inside the add popover's own stack.
                auto self = std::make_shared<QPointer<QWidget>>();
                // One undo step takes the added fixtures away again.
                auto before = std::make_shared<std::vector<TessaroTouchMoveView*>>();
                const AddFixtureTableViewController::Canvas links{
                    .prepareAdd =
                        [before, &engine] {
                            before->clear();
                            for (const auto& v : engine.fixtureModel.views())
                                before->push_back(v.get());
                        },
                    .finishedAdding =
                        [&model, &pm, &engine, before] {
                            std::vector<std::weak_ptr<TessaroTouchMoveView>> added;
                            for (const auto& v : engine.fixtureModel.views())
                                if (std::find(before->begin(), before->end(), v.get()) ==
                                    before->end())
                                    added.push_back(v);
                            if (!added.empty())
                                pm.undoModel().registerOneWay([&engine, added] {
                                    std::vector<TessaroTouchMoveView::Ref> still;
                                    for (const auto& w : added)
                                        if (auto v = w.lock();
                                            v && engine.fixtureModel.entryOf(v.get()))
                                            still.push_back(v);
                                    engine.fixtureViewModel.deleteFixtureViews(still);
                                });
                            if (auto* zoom = model.zoomDelegate()) zoom->resetZoom();
                        },
                    .openCustomFixtureEditor =
                        [self, &model, &pm] {
                            if (*self) CustomFixtureViewController::pushOnto(*self, model, pm);
                        },
                };
                auto* screen = new AddFixtureTableViewController(
                    model, links, library, model.addFixtureType == AddFixtureType::MATRIX ? 4 : 3);
                if (canvas) screen->setTitle(QString::fromStdString(canvas->addFixtureTitle));
                *self = screen;
                return AddFixtureTableViewController::inNavigationStack(screen);
            });
    if (!presenter.hasSegue(QStringLiteral("SelectFixtureModeSegue")))
        presenter.addSegue(QStringLiteral("SelectFixtureModeSegue"), Presenter::Style::Popover,
                           [&engine](QWidget* sender) -> QWidget* {
                               // Select all goes to the canvas that opened the popover.
                               QPointer<FixtureArrangerViewController> canvas(
                                   dynamic_cast<FixtureArrangerViewController*>(sender));
                               return new SelectFixtureModeViewController(
                                   engine.fixtureModel,
                                   engine.fixtureViewModel.showDesignScreen.load(), [canvas] {
                                       if (canvas) canvas->selectAllFixtures();
                                   });
                           });
    if (!presenter.hasSegue(QStringLiteral("EditFixtureSegue")))
        presenter.addSegue(
            QStringLiteral("EditFixtureSegue"), Presenter::Style::Popover,
            [&properties = models.fixtureProperties, &pm, &engine, idiom](QWidget*) -> QWidget* {
                FixtureModel& canvas = engine.fixtureModel;
                fillFromSelection(properties, canvas);
                const EditFixtureViewController::Canvas links{
                    .areaName =
                        [&canvas] {
                            return SelectedFixtureTexts::selectedFixturesAreaName(canvas);
                        },
                    .commonRotation =
                        [&canvas] {
                            return SelectedFixtureTexts::commonRotationOfSelectedFixtures(canvas);
                        },
                    .sharedShapeSegment = [&canvas]() -> std::optional<int> {
                        if (!SelectedFixtureTexts::selectedFixturesShareShape(canvas))
                            return std::nullopt;
                        return SelectedFixtureTexts::selectedFixturesShape(canvas);
                    },
                    .ensureCurrentArea = [&pm] { pm.ensureCurrentArea(); },
                };
                auto* screen = new EditFixtureViewController(properties, links, idiom);
                return EditFixtureViewController::inNavigationStack(screen);
            });
    if (!presenter.hasSegue(QStringLiteral("FixturePropertyViewSegue")))
        presenter.addSegue(
            QStringLiteral("FixturePropertyViewSegue"), Presenter::Style::Popover,
            [&presenter, &properties = models.fixtureProperties, &engine](QWidget*) -> QWidget* {
                const FixturePropertiesViewController::Canvas links{
                    .areaColor =
                        [&properties] {
                            if (!properties.selectedFixturesArea) return QColor(Qt::gray);
                            const RgbaColor c = FixtureViewModel::areaColor(
                                properties.selectedFixturesArea->color());
                            return QColor::fromRgbF(float(c.red), float(c.green), float(c.blue),
                                                    float(c.alpha));
                        },
                    .commonRotation =
                        [&engine] {
                            return SelectedFixtureTexts::commonRotationOfSelectedFixtures(
                                engine.fixtureModel);
                        },
                    .openMatrixArrangements =
                        [&presenter](QWidget* anchor) {
                            presenter.perform(QStringLiteral("MatrixArrangementPropertySegue"),
                                              anchor);
                        },
                };
                auto* popover = new FixturePropertiesViewController(properties, links);
                fillFromSelection(properties, engine.fixtureModel);
                return popover;
            });
    if (!presenter.hasSegue(QStringLiteral("MatrixArrangementPropertySegue")))
        presenter.addSegue(QStringLiteral("MatrixArrangementPropertySegue"),
                           Presenter::Style::Popover,
                           [&properties = models.fixtureProperties, idiom](QWidget*) -> QWidget* {
                               return new MatrixArrangementTableViewController(properties, idiom);
                           });
    if (!presenter.hasSegue(QStringLiteral("MultipleChannelTypePopUpSegue")))
        presenter.addSegue(
            QStringLiteral("MultipleChannelTypePopUpSegue"), Presenter::Style::Popover,
            [&notifications = models.notifications](QWidget* sender) -> QWidget* {
                auto* popup = new MultipleChannelTypePopUpViewController(notifications, nullptr);
                // The canvas has no colour being edited to delete.
                popup->isDeleteButtonHidden =
                    dynamic_cast<FixtureArrangerViewController*>(sender) != nullptr;
                return popup;
            });
}

}  // namespace Plendra
