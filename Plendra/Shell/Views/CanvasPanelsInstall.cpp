#include "Shell/Views/CanvasPanelsInstall.h"

#include <Tarnwick/Fixture.h>

#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>
#include <ctime>

#include "Canvas/FixtureViewEngineLinks.h"
#include "Canvas/Views/FixtureArrangerViewController.h"
#include "Canvas/Views/PhoneListButton.h"
#include "Controls/NotificationHelper.h"
#include "EffectEditors/EffectEditorModels.h"
#include "EffectEditors/Views/EffectEditorViewController.h"
#include "Effects/EffectEngine.h"
#include "Effects/EffectManager.h"
#include "Effects/MatrixEffect.h"
#include "Effects/ScheduledColorEffect.h"
#include "Ground/LocalizedTexts.h"
#include "HardwareLink/CalendarViewModel.h"
#include "HardwareLink/LightUpFixtureModel.h"
#include "HardwareLink/NSADataCreator.h"
#include "HardwareLink/PlayWriteViewModel.h"
#include "HardwareLink/QorStandAloneManager.h"
#include "Patch/FixturePropertyViewModel.h"
#include "Patch/Views/FixtureGroupBar.h"
#include "Platform/DispatchQueue.h"
#include "Playback/TimelineEditorTimeViewModel.h"
#include "Presentation/Views/PopoverWidget.h"
#include "Presentation/Views/Presenter.h"
#include "Scenes/SceneOptionsViewModelPhone.h"
#include "Scenes/Views/AreaSelectorScreen.h"
#include "Scenes/Views/AreaSelectorScreenPhone.h"
#include "Scenes/Views/LayerSelectorScreen.h"
#include "Scenes/Views/LayerSelectorScreenPhone.h"
#include "Scenes/Views/WizardScreen.h"
#include "Scenes/Views/WizardScreenPhone.h"
#include "Scenes/WizardViewModel.h"
#include "Selection/AreaSelectorViewModel.h"
#include "Selection/LayerSelectorViewModel.h"
#include "Selection/SceneSelectionViewModel.h"
#include "Selection/SelectedFixtureTexts.h"
#include "Shell/SharedFixtureProperties.h"
#include "Shell/Views/PatchSegues.h"
#include "Stage/FixtureValuesHelper.h"
#include "Stage/MatrixImageViewModel.h"
#include "Stage/StoredFixtureViews.h"
#include "Store/ColorMixingViewModel.h"
#include "Store/ProjectManager.h"
#include "Store/TessaroArea.h"
#include "Store/TessaroLayer.h"
#include "Timeline/TessaroTimeWindow.h"
#include "Timeline/Views/TimelineScreen.h"

namespace Plendra {

namespace {

int64_t currentLocalYear() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return int64_t(local.tm_year) + 1900;
}

// The screen fills its container, which keeps its own place on the canvas.
void embed(QWidget* container, QWidget* screen) {
    auto* layout = new QVBoxLayout(container);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(screen);
}

}  // namespace

FixtureArrangerViewController::ScreenLinks canvasScreenLinks(
    EffectEngine& engine, ProjectManager& pm, const PlayWriteScreenContext& playWrite) {
    return {
        .setCanUpdateLighting =
            [](bool on) { LightUpFixtureModel::shared().canUpdateLighting = on; },
        .updateSceneName =
            [] {
                auto& scenes = SceneSelectionViewModel::shared();
                if (scenes.updateSceneName) scenes.updateSceneName(scenes.sceneIndex);
            },
        .selectFirstScene =
            [] {
                auto& scenes = SceneSelectionViewModel::shared();
                scenes.sceneIndex = 0;
                scenes.loadSelectedScene();
            },
        .deselectLayer =
            [&engine] {
                LayerSelectorViewModel::shared().currentlySelectedLayerRow = -1;
                engine.manager().stopEffects();
            },
        .reloadLayerTable =
            [] {
                auto& layers = LayerSelectorViewModel::shared();
                layers.reloadLayerTableViewClosure();
            },
        .stopScheduledEffects =
            [&engine, &pm] {
                pm.scheduleEffects.clear();
                pm.scheduleLayers.clear();
                engine.manager().stopEffects();
            },
        .enterPlayWrite =
            [&pm, playWrite] {
                auto& model = playWrite.model;
                model.setShowChannels(pm.endOfPatchedAddresses());
                model.numberScenesToWrite = 0;
                model.updateWriteButtons();
                model.areaCellViewModels.clear();
                const auto areas = pm.currentAreas;
                for (size_t i = 0; i < areas.size(); ++i)
                    if (areas[i]) model.buildAreaCellViewModels(*areas[i], int64_t(i));
                model.updateCollection();
                for (size_t i = 0; i < model.areaCellViewModels.size(); ++i)
                    model.reloadArea(int64_t(i));
                if (playWrite.calendar) playWrite.calendar->setYear(currentLocalYear());
                playWrite.writer.buildSettingChannelArray(pm.allFixturesOfCurrentAreas());
            },
        .leavePlayWrite = [&model = playWrite.model] { model.closeScreen(); },
        .reloadWizardData = [] { WizardViewModel::shared().reloadWizardData(); },
        .currentEffectIsMatrix =
            [&engine] {
                const auto effect = engine.manager().currentEffect;
                return effect && isMatrixEffect(*effect);
            },
        .areaSelected =
            [](int64_t index) {
                auto& areas = AreaSelectorViewModel::shared();
                areas.currentlySelectedCellRow = index;
                areas.reloadAreaTableViewClosure();
            },
        // Every layer of the scene loads its effect again; the schedule is what then runs.
        .reloadLayerEffects =
            [&engine, &pm] {
                const auto layers = pm.currentLayers;
                for (TessaroLayer* layer : layers)
                    if (layer) pm.loadLayerEffect(*layer);
                EffectManager& manager = engine.manager();
                pm.scheduleLayers = layers;
                pm.scheduleEffects.clear();
                manager.scheduleEffects = manager.runningEffects();
                manager.scheduleLayers = manager.runningLayers();
                for (const auto& effect : manager.scheduleEffects)
                    pm.scheduleEffects.push_back(
                        std::make_shared<ScheduledColorEffect>(engine, effect));
            },
        .updateColorMix = [&pm](const ColorMix& mix) { pm.updateColorMix(mix, 0); },
        .applyColorMixesToCurrentEffect =
            [&engine] { engine.manager().applyColorMixesToCurrentEffect(); },
        .setChannelValue =
            [&engine](int value) {
                auto& colors = EffectEditorModels::shared().colors;
                colors.setChannelValue(
                    0, SelectedFixtureTexts::channelTypeOfFirstSelectedFixture(engine.fixtureModel),
                    value);
                if (colors.colorCellViewModelList.empty()) return;
                auto& mixing = ColorMixingViewModel::shared();
                mixing.currentColorMix = colors.colorCellViewModelList.front().colorMix;
                mixing.updateCurrentColor();
            },
    };
}

namespace {

AreaSelectorScreen* makeAreaList(FixtureArrangerViewController& canvas, ProjectManager& pm,
                                 bool phone) {
    QPointer<FixtureArrangerViewController> self(&canvas);
    const AreaSelectorScreen::Links links{
        .model = AreaSelectorViewModel::shared(),
        .manager = pm,
        .selection = SceneSelectionViewModel::shared(),
        .layoutSelectorViews =
            [self](double height) {
                if (self) self->layoutSelectorViews(height);
            },
        .setCanUpdateLighting =
            [](bool on) { LightUpFixtureModel::shared().canUpdateLighting = on; },
        .updateAreaLabel =
            [self, phone](const std::string& name) {
                if (self)
                    self->areaTitleLabel->setText(
                        QString::fromStdString(CanvasPanels::areaSelectorTitle(name)));
                if (phone) SceneOptionsViewModelPhone::shared().setAreaName(name);
            },
        .reassignFixturesOfDeletedArea =
            [](int64_t area) {
                auto& properties = sharedFixtureProperties();
                properties.deletedFixturesArea = area;
                properties.reassignFixturesOfDeletedArea();
            },
        .canvas = &canvas,
    };
    AreaSelectorScreen* list =
        phone ? new AreaSelectorScreenPhone(links) : new AreaSelectorScreen(links, nullptr, true);
    // The phone's list keeps its own count of rows.
    if (!phone)
        list->numberOfVisibleRows = CanvasPanels::visibleSelectorRows(
            canvas.height(), EffectEngine::shared().fixtureViewModel.selectorCellHeight);
    return list;
}

// A phone list's button in its container, presenting the list through `segue`; what shuts the
// list's popover.
std::function<void()> listButton(FixtureArrangerViewController& canvas, Presenter& presenter,
                                 QWidget* container, QWidget* list, const char* name,
                                 const char* title, const char* segue) {
    QPointer<FixtureArrangerViewController> self(&canvas);
    auto* button = new PhoneListButton(
        list, QString::fromLatin1(name), QString::fromStdString(localizedText(title)) + " ▾",
        [self, id = QString::fromLatin1(segue), &presenter](PhoneListButton& sender,
                                                            QPoint anchor) {
            if (self && presenter.hasSegue(id))
                presenter.perform(id, &sender, anchor, PopoverWidget::Corner::TopRight);
        },
        container);
    embed(container, button);
    return button->dismiss();
}

LayerSelectorScreen* makeLayerList(FixtureArrangerViewController& canvas, EffectEngine& engine,
                                   ProjectManager& pm, bool phone) {
    QPointer<FixtureArrangerViewController> self(&canvas);
    FixtureViewModel& vm = engine.fixtureViewModel;
    const LayerSelectorScreen::Links links{
        .model = LayerSelectorViewModel::shared(),
        .manager = pm,
        .resizeLayerContainer =
            [self](double height) {
                if (self) self->resizeLayerContainer(height);
            },
        .editMode = [&vm] { return vm.editMode.load(); },
        .prepareOpenLayer =
            [&vm, &engine, &pm] {
                vm.editMode = true;
                vm.propagateEditMode();
                Tarnwick::Fixture::deleteAll();
                pm.setCurrentLayer(nullptr);
                engine.manager().currentEffect = std::make_shared<ColorEffect>(engine);
                engine.timeViewModel.playMode = PlayMode::STOPPED;
                engine.timeViewModel.applyPlayMode();
            },
        .showLayerEditor =
            [&vm, &engine, &pm](int64_t row) {
                vm.showEffectEditorViews = true;
                vm.showEffectEditViews(true);
                EffectEditorModels::shared().openOnColorPage(row);
                auto& context = pm.context();
                if (context.hasChanges()) context.rollback();
                vm.editMode = true;
                vm.propagateEditMode();
                if (const auto effect = engine.manager().currentEffect) effect->setPaused(false);
            },
        .stopEffects = [&engine] { engine.manager().stopEffects(); },
        // The deleted layer's effect goes wherever it runs, scheduled by the store or not.
        .removeRunningEffect =
            [&engine, &pm](TessaroLayer* layer) {
                auto& layers = pm.scheduleLayers;
                for (size_t i = 0; i < layers.size(); ++i)
                    if (layers[i] == layer) {
                        layers.erase(layers.begin() + long(i));
                        if (i < pm.scheduleEffects.size())
                            pm.scheduleEffects.erase(pm.scheduleEffects.begin() + long(i));
                        break;
                    }
                engine.manager().dropStoredLayer(layer);
            },
        .hideEffectEditor =
            [&vm] {
                vm.showEffectEditorViews = false;
                vm.showEffectEditViews(false);
                vm.editMode = false;
                vm.propagateEditMode();
            },
        .stopPlayback = [&engine] { engine.timeViewModel.stopPlayback(); },
        .redrawCanvas = [&engine] { engine.fixturePainter.updateFixturesImage(false); },
        .canvas = &canvas,
    };
    LayerSelectorScreen* list =
        phone ? new LayerSelectorScreenPhone(links) : new LayerSelectorScreen(links, nullptr, true);
    list->numberOfVisibleRows =
        CanvasPanels::visibleSelectorRows(canvas.height(), vm.selectorCellHeight);
    return list;
}

// The shared models' callbacks the canvas answers once its panels exist.
void bindPanelCallbacks(FixtureArrangerViewController& canvas, EffectEngine& engine) {
    QPointer<FixtureArrangerViewController> self(&canvas);
    auto& layers = LayerSelectorViewModel::shared();
    auto& editors = EffectEditorModels::shared();
    layers.addLayerClosure = [self, &engine, &layers, &editors] {
        QTimer::singleShot(0, self, [self, &engine, &layers, &editors] {
            if (!self) return;
            if (FixtureValuesHelper::selectedFixtureViews(engine.fixtureModel).empty())
                self->showSelectFixtureToast(true);
            editors.openOnColorPage(int64_t(layers.layerCellViewModels.size()) - 1);
        });
    };
    layers.slideOutLayerContainer = [self] {
        if (self) self->slideOutContainer(self->layerContainerView);
    };
    layers.slideInLayerContainer = [self] {
        if (self) self->slideInContainer(self->layerContainerView);
    };
    SceneSelectionViewModel::shared().updateSceneName = [self](int64_t index) {
        if (self) self->updateSceneName(index);
    };
    if (auto* editor = engine.timelineViewModel.timelineEditorTimeViewModel())
        editor->moveMiniView = [self](double offset) {
            if (self) self->moveMiniView(offset);
        };
    // The running matrix effect's picture over the canvas, where the matrix model puts it;
    // pictures come from the frame's thread and are shown on the main queue.
    auto& matrix = engine.matrixImageViewModel;
    matrix.updateSizeMatrixImageView = [self, &matrix] {
        if (!self) return;
        const CanvasRect f = matrix.frame();
        // A frame no widget can take is not shown rather than overflowing the conversion.
        for (const double value : {f.x, f.y, f.width, f.height})
            if (!std::isfinite(value) || std::abs(value) > 1e6) return;
        self->matrixEffectView->setGeometry(QRectF(f.x, f.y, f.width, f.height).toRect());
    };
    matrix.updateSizeMatrixImageView();
    matrix.updateImageOfMatrixImageView = [self](std::shared_ptr<const MatrixImage> image) {
        if (!image || image->width <= 0 || image->height <= 0 || image->width > 4096 ||
            image->height > 4096 || image->pixels.size() != size_t(image->width * image->height))
            return;
        Platform::DispatchQueue::main()->async([self, image] {
            if (!self) return;
            const QImage picture(reinterpret_cast<const uchar*>(image->pixels.data()),
                                 int(image->width), int(image->height), int(image->width) * 4,
                                 QImage::Format_ARGB32_Premultiplied);
            self->matrixEffectView->setPixmap(QPixmap::fromImage(picture.copy()));
        });
    };
    CalendarViewModel::shared().updateYearCalendarButton = [self] {
        if (self)
            self->yearCalendarButton->setText(
                QString::number(CalendarViewModel::shared().currentYear));
    };
    editors.editor.showAddFavoriteEffectToast = [self] {
        if (self) self->showAddedToFavoritesToast();
    };
}

}  // namespace

void installCanvasPanels(FixtureArrangerViewController& canvas, Presenter& presenter,
                         EffectEngine& engine, ProjectManager& pm, bool phone) {
    // The property lists act on the canvas's selection and views.
    sharedFixtureProperties();
    if (phone) {
        // The phone's lists are popovers under buttons of their own.
        auto* areas = static_cast<AreaSelectorScreenPhone*>(makeAreaList(canvas, pm, true));
        areas->dismissed = listButton(canvas, presenter, canvas.areaContainerView, areas,
                                      "areaListButton", "Area", "AreaSelectorSegue");
        auto* layers =
            static_cast<LayerSelectorScreenPhone*>(makeLayerList(canvas, engine, pm, true));
        layers->dismissed = listButton(canvas, presenter, canvas.layerContainerView, layers,
                                       "layerListButton", "Effects", "LayerSelectorSegue");
    } else {
        embed(canvas.areaContainerView, makeAreaList(canvas, pm, false));
        embed(canvas.layerContainerView, makeLayerList(canvas, engine, pm, false));
    }
    auto* timeline = new TimelineScreen(engine.timelineViewModel, engine.timeViewModel,
                                        TessaroTimeWindow::shared());
    timeline->phone = phone;
    embed(canvas.timelineContainerView, timeline);
    QWidget* wizard = phone
                          ? static_cast<QWidget*>(new WizardScreenPhone(WizardViewModel::shared()))
                          : new WizardScreen(WizardViewModel::shared());
    embed(canvas.wizardContainer, wizard);
    embed(canvas.sceneEditContainerView,
          EffectEditorViewController::make(
              EffectEditorModels::shared(), ColorMixingViewModel::shared(), presenter,
              NotificationHelper::shared(), phone ? Idiom::Phone : Idiom::Tablet));
    bindPanelCallbacks(canvas, engine);
    // The design screen's bottom bar: the fixture groups before the add-effect button.
    if (auto* row = qobject_cast<QBoxLayout*>(canvas.addFixtureGroupView->layout()))
        row->insertWidget(0, embedFixtureGroupBar(canvas.addFixtureGroupView, &canvas, pm, engine),
                          1);
}

}  // namespace Plendra
