/*
 * Builds the panels around the canvas and ties them to the shared models. canvasScreenLinks()
 * gives the canvas its callbacks into the models; installCanvasPanels() makes the lists, timeline,
 * wizard, effect editor and group bar and puts them into the canvas's containers, in a phone or a
 * tablet form. CanvasPanelListeners and MiniViewLink carry the other direction, from the models
 * back to the canvas. The callbacks hold the models by reference, so the models must outlive the
 * panels, while callbacks and listeners that use the canvas hold it by QPointer and do nothing
 * once it is gone.
 */
#include "Shell/Views/CanvasPanelsInstall.h"

#include <Tarnwick/Fixture.h>

#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>
#include <ctime>
#include <memory>

#include "Canvas/FixtureViewEngineLinks.h"
#include "Canvas/Views/FixtureArrangerViewController.h"
#include "Canvas/Views/PhoneListButton.h"
#include "Controls/NotificationHelper.h"
#include "EffectEditors/EffectEditorModels.h"
#include "EffectEditors/Views/EffectEditorViewController.h"
#include "Effects/EffectEngine.h"
#include "Effects/EffectManager.h"
#include "Effects/MatrixEffect.h"
#include "Ground/LocalizedTexts.h"
#include "HardwareLink/CalendarViewModel.h"
#include "HardwareLink/LightUpFixtureModel.h"
#include "HardwareLink/NSADataCreator.h"
#include "HardwareLink/PlayWriteViewModel.h"
#include "HardwareLink/QorStandAloneManager.h"
#include "Patch/FixturePropertyViewModel.h"
#include "Patch/Views/FixtureGroupViewController.h"
#include "Platform/DispatchQueue.h"
#include "Playback/TimelineEditorTimeViewModel.h"
#include "Presentation/Views/PopoverWidget.h"
#include "Presentation/Views/Presenter.h"
#include "Scenes/SceneOptionsViewModelPhone.h"
#include "Scenes/Views/AreaSelectorViewController.h"
#include "Scenes/Views/AreaSelectorViewControllerPhone.h"
#include "Scenes/Views/LayerSelectorViewController.h"
#include "Scenes/Views/LayerSelectorViewControllerPhone.h"
#include "Scenes/Views/WizardViewController.h"
#include "Scenes/Views/WizardViewControllerPhone.h"
#include "Scenes/WizardViewModel.h"
#include "Selection/AreaSelectorViewModel.h"
#include "Selection/LayerSelectorViewModel.h"
#include "Selection/SceneSelectionViewModel.h"
#include "Selection/SelectedFixtureTexts.h"
#include "Shell/AppModels.h"
#include "Shell/Views/PatchSegues.h"
#include "Stage/FixtureValuesHelper.h"
#include "Stage/MatrixImageViewModel.h"
#include "Stage/StoredFixtureViews.h"
#include "Store/ColorMixingViewModel.h"
#include "Store/ProjectManager.h"
#include "Store/TessaroArea.h"
#include "Store/TessaroLayer.h"
#include "Timeline/TessaroTimeWindow.h"
#include "Timeline/Views/TimelineViewController.h"

namespace Plendra {

namespace {

// tm_year counts from 1900, so 125 stands for 2025. localtime_r() fills the caller's own struct,
// where localtime() would share one buffer between threads.
int64_t currentLocalYear() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return int64_t(local.tm_year) + 1900;
}

// The screen fills its container, which keeps its own place on the canvas.
void embed(QWidget* container, QWidget* screen) {
    // Made with the container as parent, the layout becomes the container's own, and addWidget()
    // makes the screen its child, so the container deletes both. A widget takes only one layout,
    // so a container can be filled this way once.
    auto* layout = new QVBoxLayout(container);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(screen);
}

}  // namespace

// The models are taken out of `models` into references first, so that the callbacks capture the
// models themselves and not the parameter, which need not exist any more when they run.
FixtureArrangerViewController::ScreenLinks canvasScreenLinks(const AppModels& models) {
    EffectEngine& engine = models.engine;
    ProjectManager& pm = models.store;
    SceneSelectionViewModel& scenes = models.scenes;
    LayerSelectorViewModel& layers = models.layers;
    AreaSelectorViewModel& areas = models.areas;
    LightUpFixtureModel& lightUp = models.lightUp;
    WizardViewModel& wizard = models.wizard;
    EffectEditorModels& editors = models.editors;
    ColorMixingViewModel& colorMixing = models.colorMixing;
    return {
        .setCanUpdateLighting = [&lightUp](bool on) { lightUp.canUpdateLighting = on; },
        .updateSceneName = [&scenes] { scenes.showSceneName(scenes.sceneIndex); },
        .selectFirstScene =
            [&scenes] {
                // loadSelectedScene() takes no index, so the scene is chosen before the call.
                scenes.sceneIndex = 0;
                scenes.loadSelectedScene();
            },
        .deselectLayer =
            [&engine, &layers] {
                // No row is -1, since 0 is the first layer.
                layers.currentlySelectedLayerRow = -1;
                engine.manager().stopEffects();
            },
        .reloadLayerTable = [&layers] { layers.reloadLayerTableViewClosure(); },
        .stopScheduledEffects =
            [&engine, &pm] {
                // The two schedule lists belong together by index, so they are emptied together;
                // the running effects are stopped only after nothing is scheduled any more.
                pm.scheduleEffects.clear();
                pm.scheduleLayers.clear();
                engine.manager().stopEffects();
            },
        .enterPlayWrite =
            [&pm, &model = models.playWrite, &calendar = models.calendar, &writer = models.writer] {
                // Runs on every entry to the screen and rebuilds its state: the channels shown, a
                // count of zero scenes to write, and the area cells. The old cells are cleared
                // before new ones are built, or a second visit would add to those of the first.
                model.setShowChannels(pm.endOfPatchedAddresses());
                model.numberScenesToWrite = 0;
                model.updateWriteButtons();
                model.areaCellViewModels.clear();
                const auto areas = pm.currentAreas;
                // An empty entry is skipped without renumbering those after it: with entries 0 and
                // 2 filled, the indexes passed on are 0 and 2.
                for (size_t i = 0; i < areas.size(); ++i)
                    if (areas[i]) model.buildAreaCellViewModels(*areas[i], int64_t(i));
                model.updateCollection();
                // Only after the collection has been updated is each area cell reloaded.
                for (size_t i = 0; i < model.areaCellViewModels.size(); ++i)
                    model.reloadArea(int64_t(i));
                // Read from the clock on each entry, so a program left running over New Year opens
                // on the new year.
                calendar.setYear(currentLocalYear());
                writer.buildSettingChannelArray(pm.allFixturesOfCurrentAreas());
            },
        .leavePlayWrite = [&model = models.playWrite] { model.closeScreen(); },
        .reloadWizardData = [&wizard] { wizard.reloadWizardData(); },
        .currentEffectIsMatrix =
            [&engine] {
                // The local copy is tested and then used, so both steps concern the same effect;
                // no effect counts as not a matrix.
                const auto effect = engine.manager().currentEffect;
                return effect && isMatrixEffect(*effect);
            },
        .areaSelected =
            [&areas](int64_t index) {
                // Set before the reload, so that the table is rebuilt with the new row selected.
                areas.currentlySelectedCellRow = index;
                areas.reloadAreaTableViewClosure();
            },
        // Every layer of the scene loads its effect again; the schedule is what then runs.
        .reloadLayerEffects = [&engine] { engine.loadSceneEffects(); },
        .updateColorMix = [&pm](const ColorMix& mix) { pm.updateColorMix(mix, 0); },
        .applyColorMixesToCurrentEffect =
            [&engine] { engine.manager().applyColorMixesToCurrentEffect(); },
        .setChannelValue =
            [&engine, &editors, &colorMixing](int value) {
                // The value is first applied for the channel type of the first selected fixture.
                // The first colour cell's mix, as it is after that, then becomes the mixing
                // model's current one.
                auto& colors = editors.colors;
                colors.setChannelValue(
                    0, SelectedFixtureTexts::channelTypeOfFirstSelectedFixture(engine.fixtureModel),
                    value);
                // Without a colour cell there is no front() to read, and the mixing model keeps
                // its mix.
                if (colors.colorCellViewModelList.empty()) return;
                auto& mixing = colorMixing;
                mixing.currentColorMix = colors.colorCellViewModelList.front().colorMix;
                mixing.updateCurrentColor();
            },
    };
}

namespace {

// Makes the list for either idiom from the same callbacks; they differ only in the class made, the
// row count and whether the phone's scene options hear of a rename. The list comes back without a
// place on the canvas, so the caller has to put it in a container.
AreaSelectorViewController* makeAreaList(FixtureArrangerViewController& canvas,
                                         const AppModels& models, bool phone) {
    LightUpFixtureModel& lightUp = models.lightUp;
    SceneOptionsViewModelPhone& phoneOptions = models.phoneSceneOptions;
    FixturePropertyViewModel& properties = models.fixtureProperties;
    const AreaSelectorViewController::Links links{
        .model = models.areas,
        .manager = models.store,
        .selection = models.scenes,
        .setCanUpdateLighting = [&lightUp](bool on) { lightUp.canUpdateLighting = on; },
        // The canvas's own titles hear of a rename from the store; the fixture properties
        // and the phone's scene options name the area too.
        .updateAreaLabel =
            [phone, &phoneOptions, &properties](const std::string& name) {
                // There is a listener only while a screen is attached to the property model.
                if (auto* l = properties.listener()) l->updateAreaLabel(name);
                if (phone) phoneOptions.setAreaName(name);
            },
        .reassignFixturesOfDeletedArea =
            [&properties](int64_t area) {
                // The reassignment takes no argument, so the area is left in the model before the
                // call.
                properties.deletedFixturesArea = area;
                properties.reassignFixturesOfDeletedArea();
            },
    };
    AreaSelectorViewController* list = phone ? new AreaSelectorViewControllerPhone(links)
                                             : new AreaSelectorViewController(links, nullptr, true);
    // Plain pointers, unlike the QPointer used in callbacks: the list must not use them after the
    // canvas is gone.
    list->areaDelegate = &canvas;
    list->fixtureArrangerViewController = &canvas;
    // The phone's list keeps its own count of rows.
    if (!phone)
        list->numberOfVisibleRows = CanvasPanels::visibleSelectorRows(
            canvas.height(), models.engine.fixtureViewModel.selectorCellHeight);
    // Comes after the row count, from which the height follows.
    list->updateAreasContainerHeight();
    return list;
}

// A phone list's button in its container, presenting the list through `segue`.
void listButton(FixtureArrangerViewController& canvas, Presenter& presenter, QWidget* container,
                QWidget* list, const char* name, const char* title, const char* segue) {
    // Guards the click handler, which can be called only while the button lives but still needs
    // the canvas to be there.
    QPointer<FixtureArrangerViewController> self(&canvas);
    auto* button = new PhoneListButton(
        list, QString::fromLatin1(name), QString::fromStdString(localizedText(title)) + " ▾",
        [self, id = QString::fromLatin1(segue), &presenter](PhoneListButton& sender,
                                                            QPoint anchor) {
            // The segue is looked up at the click and not when the button is made, so it may be
            // added to the presenter later; until then a click does nothing.
            if (self && presenter.hasSegue(id))
                presenter.perform(id, &sender, anchor, PopoverWidget::Corner::TopRight);
        },
        container);
    embed(container, button);
}

// The counterpart of makeAreaList() for layers, with callbacks that also drive the engine, the
// store and the edit mode. Here both idioms get their row count from the canvas's height, and
// again the caller has to place the list.
LayerSelectorViewController* makeLayerList(FixtureArrangerViewController& canvas,
                                           const AppModels& models, bool phone) {
    EffectEngine& engine = models.engine;
    ProjectManager& pm = models.store;
    FixtureViewModel& vm = engine.fixtureViewModel;
    EffectEditorModels& editorModels = models.editors;
    const LayerSelectorViewController::Links links{
        .model = models.layers,
        .manager = pm,
        .editMode = [&vm] { return vm.editMode.load(); },
        .prepareOpenLayer =
            [&vm, &engine, &pm] {
                // The flag is set before propagateEditMode(), which takes no argument and so has
                // only the model to go by. The same pair of steps returns in the callbacks below.
                vm.editMode = true;
                vm.propagateEditMode();
                // Deletes the library's fixtures as a whole, not just those of one layer, before
                // the store lets go of its current layer.
                Tarnwick::Fixture::deleteAll();
                pm.setCurrentLayer(nullptr);
                // With no stored layer current, a fresh ColorEffect takes the place of the
                // previous effect, so what is edited next does not change that one.
                engine.manager().currentEffect = std::make_shared<ColorEffect>(engine);
                // Setting the mode alone changes only the field; applyPlayMode() makes it take
                // effect.
                engine.timeViewModel.playMode = PlayMode::STOPPED;
                engine.timeViewModel.applyPlayMode();
            },
        .showLayerEditor =
            [&vm, &engine, &pm, &editorModels](int64_t row) {
                // Both are needed: the flag records the state in the model, and the call shows the
                // views.
                vm.showEffectEditorViews = true;
                vm.showEffectEditViews(true);
                editorModels.openOnColorPage(row);
                auto& context = pm.context();
                // Changes not saved by now are thrown away, so whatever has to last must be saved
                // before this callback runs. The rollback is skipped when there is nothing to
                // undo.
                if (context.hasChanges()) context.rollback();
                vm.editMode = true;
                vm.propagateEditMode();
                // An effect paused earlier runs again, so that the edits can be seen; there may be
                // no current effect.
                if (const auto effect = engine.manager().currentEffect) effect->setPaused(false);
            },
        .stopEffects = [&engine] { engine.manager().stopEffects(); },
        // The deleted layer's effect goes wherever it runs, scheduled by the store or not.
        .removeRunningEffect =
            [&engine, &pm](TessaroLayer* layer) {
                // Entry i of one schedule list belongs to entry i of the other, so the same place
                // is erased in both. Deleting B from layers A, B, C with effects a, b, c leaves A,
                // C with a, c; erasing it in one list only would pair C with b.
                auto& layers = pm.scheduleLayers;
                for (size_t i = 0; i < layers.size(); ++i)
                    if (layers[i] == layer) {
                        layers.erase(layers.begin() + long(i));
                        // The effects list may be shorter than the layers list, and erasing past
                        // its end is undefined.
                        if (i < pm.scheduleEffects.size())
                            pm.scheduleEffects.erase(pm.scheduleEffects.begin() + long(i));
                        // The erase has shifted the later entries, so the loop ends here; only the
                        // first match is removed.
                        break;
                    }
                engine.manager().dropStoredLayer(layer);
            },
        .hideEffectEditor =
            [&vm] {
                // Takes back the view and edit-mode steps of showLayerEditor; the effect and the
                // store are not touched.
                vm.showEffectEditorViews = false;
                vm.showEffectEditViews(false);
                vm.editMode = false;
                vm.propagateEditMode();
            },
        .stopPlayback = [&engine] { engine.timeViewModel.stopPlayback(); },
        .redrawCanvas = [&engine] { engine.fixturePainter.updateFixturesImage(false); },
        .layerRenamed =
            [self = QPointer<FixtureArrangerViewController>(&canvas)] {
                // The canvas's title names the effect as well, so it is written again after a
                // rename.
                if (self) self->showEffectTitle();
            },
    };
    LayerSelectorViewController* list = phone
                                            ? new LayerSelectorViewControllerPhone(links)
                                            : new LayerSelectorViewController(links, nullptr, true);
    list->layerDelegate = &canvas;
    list->fixtureArrangerViewController = &canvas;
    list->numberOfVisibleRows =
        CanvasPanels::visibleSelectorRows(canvas.height(), vm.selectorCellHeight);
    // As with the area list, the row count has to be in place before the height is worked out.
    list->updateLayerContainerHeight();
    return list;
}

// What the canvas answers the shared models once its panels exist; a child of the canvas, so
// attached for the canvas's life.
class CanvasPanelListeners final : public QObject,
                                   LayerSelectorViewModel::Listener,
                                   SceneSelectionViewModel::Listener,
                                   MatrixImageViewModel::Listener,
                                   CalendarViewModel::YearButton,
                                   EffectEditorViewModel::FavoriteToast {
public:
    // Members are initialised in the order they are declared, so the canvas pointer and the model
    // references are set before the first attach; a model that calls back at once finds them
    // ready.
    CanvasPanelListeners(FixtureArrangerViewController& canvas, EffectEngine& engine,
                         LayerSelectorViewModel& layers, EffectEditorModels& editors,
                         SceneSelectionViewModel& scenes, CalendarViewModel& calendar)
        : QObject(&canvas),
          m_self(&canvas),
          m_engine(engine),
          m_layers(layers),
          m_editors(editors),
          m_calendar(calendar),
          m_layerLink(layers.attach(*this)),
          m_sceneLink(scenes.attach(*this)),
          m_matrixLink(engine.matrixImageViewModel.attach(*this)),
          m_yearLink(calendar.attach(*this)),
          m_favoriteLink(editors.editor.attach(*this)) {
        // Places the picture at the frame the model already has, without waiting for its next
        // change.
        updateSizeMatrixImageView();
    }

private:
    // Puts the work off to the next pass of the event loop, so the caller that added the layer
    // finishes first. The canvas is the timer's context object, so Qt drops the call when the
    // canvas is deleted before then. The callback captures the models and not `this`, so it does
    // not need this listener to be alive.
    void addLayerClosure() override {
        QTimer::singleShot(
            0, m_self,
            [self = m_self, &engine = m_engine, &layers = m_layers, &editors = m_editors] {
                if (!self) return;
                // The rows are rebuilt only when they are out of date.
                if (!engine.timelineViewModel.rowsCurrent())
                    engine.timelineViewModel.reloadTimeline();
                // A layer acts on selected fixtures, so with none selected the user is asked to
                // choose some; the editor still opens.
                if (FixtureValuesHelper::selectedFixtureViews(engine.fixtureModel).empty())
                    self->showSelectFixtureToast(true);
                // The new layer is taken to be the last row: with three layers the editor opens on
                // row 2.
                editors.openOnColorPage(int64_t(layers.layerCellViewModels.size()) - 1);
            });
    }
    void slideOutLayerContainer() override {
        if (m_self) m_self->slideOutContainer(m_self->layerContainerView);
    }
    // The timeline beside the list shows the layers as they now are.
    void layerRowsChanged() override {
        // The check spares a rebuild when the timeline has already caught up with the change.
        TimelineViewModel& timeline = m_engine.timelineViewModel;
        if (!timeline.rowsCurrent()) timeline.reloadTimeline();
    }
    void slideInLayerContainer() override {
        if (m_self) m_self->slideInContainer(m_self->layerContainerView);
    }
    void updateSceneName(int64_t index) override {
        if (m_self) m_self->updateSceneName(index);
    }
    // The running matrix effect's picture over the canvas, where the matrix model puts it;
    // pictures come from the frame's thread and are shown on the main queue.
    void updateSizeMatrixImageView() override {
        // A matrix effect started by the show's generation moves its picture from that thread:
        // the widget moves on its own thread, to the frame the model has by then.
        if (QThread::currentThread() != thread()) {
            // Queued with `this` as context, so the call runs on this object's thread and is
            // dropped if the object is deleted first. Several queued calls do no harm, because
            // each reads the frame anew.
            QMetaObject::invokeMethod(
                this, [this] { updateSizeMatrixImageView(); }, Qt::QueuedConnection);
            return;
        }
        if (!m_self) return;
        // Copied once, so that the values checked below are the very ones used for the geometry.
        const CanvasRect f = m_engine.matrixImageViewModel.frame();
        // A frame no widget can take is not shown rather than overflowing the conversion.
        for (const double value : {f.x, f.y, f.width, f.height})
            if (!std::isfinite(value) || std::abs(value) > 1e6) return;
        // toRect() rounds to whole pixels instead of cutting off: a left edge at 10.6 lands on 11.
        m_self->matrixEffectView->setGeometry(QRectF(f.x, f.y, f.width, f.height).toRect());
    }
    void updateImageOfMatrixImageView(std::shared_ptr<const MatrixImage> image) override {
        // Refuses a missing or empty picture, a side above 4096 and a pixel count that does not
        // fit the size: 64 by 32 needs exactly 2048 pixels. The sides are checked before they are
        // multiplied, which keeps the product at 16,777,216 or less, and the conversions to int
        // below cannot overflow.
        if (!image || image->width <= 0 || image->height <= 0 || image->width > 4096 ||
            image->height > 4096 || image->pixels.size() != size_t(image->width * image->height))
            return;
        // The block holds its own reference to the image, so the pixels stay alive until the main
        // queue gets to it, even if the model has a newer picture by then. The canvas may have
        // gone in the meantime.
        Platform::DispatchQueue::main()->async([self = m_self, image] {
            if (!self) return;
            // This QImage only wraps the model's pixels without copying them. Each pixel takes
            // four bytes and the rows follow each other without padding, so a row of 64 pixels is
            // 256 bytes.
            const QImage picture(reinterpret_cast<const uchar*>(image->pixels.data()),
                                 int(image->width), int(image->height), int(image->width) * 4,
                                 QImage::Format_ARGB32_Premultiplied);
            // copy() gives the pixmap an image with pixels of its own, independent of the shared
            // buffer, which may be freed when the block ends.
            self->matrixEffectView->setPixmap(QPixmap::fromImage(picture.copy()));
        });
    }
    void updateYearCalendarButton() override {
        // The year is read from the calendar model at this moment, because the notice itself
        // carries none.
        if (m_self) m_self->yearCalendarButton->setText(QString::number(m_calendar.currentYear));
    }
    void showAddFavoriteEffectToast() override {
        if (m_self) m_self->showAddedToFavoritesToast();
    }

    // Already null while the canvas deletes its children, this object among them, so a notice
    // arriving then is dropped.
    const QPointer<FixtureArrangerViewController> m_self;
    EffectEngine& m_engine;
    LayerSelectorViewModel& m_layers;
    EffectEditorModels& m_editors;
    CalendarViewModel& m_calendar;
    // The registrations stand last so that they are destroyed first: the object stops listening
    // before the members its callbacks use go away.
    ListenerSlot<LayerSelectorViewModel::Listener>::Registration m_layerLink;
    ListenerSlot<SceneSelectionViewModel::Listener>::Registration m_sceneLink;
    // A locked slot, unlike the others, because the matrix model also calls from threads other
    // than the widgets' own.
    LockedListenerSlot<MatrixImageViewModel::Listener>::Registration m_matrixLink;
    ListenerSlot<CalendarViewModel::YearButton>::Registration m_yearLink;
    ListenerSlot<EffectEditorViewModel::FavoriteToast>::Registration m_favoriteLink;
};

// The phone canvas's minimap moved by the timeline's time editor, which the timeline screen
// owns.
class MiniViewLink final : public QObject, TimelineEditorTimeViewModel::MiniView {
public:
    // The parent is given apart from the canvas because it decides how long the link stays
    // attached to the editor.
    MiniViewLink(FixtureArrangerViewController& canvas, TimelineEditorTimeViewModel& editor,
                 QObject* parent)
        : QObject(parent), m_self(&canvas), m_link(editor.attach(*this)) {}

private:
    void moveMiniView(double offset) override {
        // The offset is handed on unchanged; once the canvas is gone the move is ignored.
        if (m_self) m_self->moveMiniView(offset);
    }

    const QPointer<FixtureArrangerViewController> m_self;
    ListenerSlot<TimelineEditorTimeViewModel::MiniView>::Registration m_link;
};

}  // namespace

// Meant to run once for a canvas, since it gives the containers their layouts and attaches
// listeners to the shared models. Each new screen gets its parent when it is placed in its
// container, so nothing here has to be deleted by hand.
void installCanvasPanels(FixtureArrangerViewController& canvas, Presenter& presenter,
                         const AppModels& models, bool phone,
                         ListenerSlot<FixtureGroupEditingDelegate>& groupEditors) {
    EffectEngine& engine = models.engine;
    if (phone) {
        // The phone's lists are popovers under buttons of their own.
        listButton(canvas, presenter, canvas.areaContainerView, makeAreaList(canvas, models, true),
                   "areaListButton", "Area", "AreaSelectorSegue");
        listButton(canvas, presenter, canvas.layerContainerView,
                   makeLayerList(canvas, models, true), "layerListButton", "Effects",
                   "LayerSelectorSegue");
    } else {
        // On the tablet the lists lie open in the containers, with no button or segue in between.
        embed(canvas.areaContainerView, makeAreaList(canvas, models, false));
        embed(canvas.layerContainerView, makeLayerList(canvas, models, false));
    }
    // Made without a parent; embed() below hands it to the container.
    auto* timeline = new TimelineViewController(engine.timelineViewModel, engine.timeViewModel,
                                                models.timeWindow);
    timeline->phone = phone;
    // The phone's time editor is a two-by-two grid that moves the minimap above it.
    timeline->editorView->setPhone(phone);
    // In the container before the timeline: a parent deletes its children in the order they
    // came, so the link lets go of the editor before the timeline screen takes it away.
    new MiniViewLink(canvas, timeline->editorModel, canvas.timelineContainerView);
    embed(canvas.timelineContainerView, timeline);
    // The cast gives both arms of the conditional one type, QWidget*, which is all embed() needs.
    QWidget* wizard = phone ? static_cast<QWidget*>(new WizardViewControllerPhone(models.wizard))
                            : new WizardViewController(models.wizard);
    embed(canvas.wizardContainer, wizard);
    embed(canvas.sceneEditContainerView,
          EffectEditorViewController::make(models.editors, models.colorMixing, presenter,
                                           models.notifications,
                                           phone ? Idiom::Phone : Idiom::Tablet));
    // The pointer is not kept, because the constructor makes the object a child of the canvas,
    // which deletes it. It comes after the panels, so that a notice finds the containers filled.
    new CanvasPanelListeners(canvas, engine, models.layers, models.editors, models.scenes,
                             models.calendar);
    // The design screen's bottom bar: the fixture groups before the add-effect button.
    if (auto* row = qobject_cast<QBoxLayout*>(canvas.addFixtureGroupView->layout()))
        row->insertWidget(0,
                          embedFixtureGroupBar(canvas.addFixtureGroupView, &canvas, groupEditors,
                                               models.store, engine),
                          1);
}

}  // namespace Plendra
