#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QResizeEvent>
#include <QTest>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <thread>

#include "../../Store/StoreTestSupport.h"
#include "Canvas/Views/FixtureArrangerViewController.h"
#include "Controls/NotificationHelper.h"
#include "Controls/Views/ColorMixingViewController.h"
#include "Controls/Views/EditParameterEffectPopoverViewController.h"
#include "Controls/Views/MultipleChannelTypePopUpViewController.h"
#include "Controls/Views/SelectColorViewController.h"
#include "EffectEditors/EffectEditorModels.h"
#include "EffectEditors/Views/EffectColorViewController.h"
#include "EffectEditors/Views/EffectEditorViewController.h"
#include "Effects/EffectEngine.h"
#include "Effects/EffectManager.h"
#include "HardwareLink/CalendarViewModel.h"
#include "HardwareLink/LightUpFixtureModel.h"
#include "HardwareLink/PlayWriteViewModel.h"
#include "HardwareLink/QorStandAloneManager.h"
#include "Patch/AddFixtureViewModel.h"
#include "Patch/Views/AddFixtureTableViewController.h"
#include "Patch/Views/EditFixtureViewController.h"
#include "Patch/Views/FixtureGroupViewController.h"
#include "Patch/Views/FixturePropertiesViewController.h"
#include "Platform/DispatchQueue.h"
#include "Plendra/Presentation/Views/AnimationClock.h"
#include "Presentation/TipsViewModel.h"
#include "Presentation/Views/PopoverWidget.h"
#include "Presentation/Views/Presenter.h"
#include "Scenes/SceneOptionsViewModelPhone.h"
#include "Scenes/Views/AreaSelectorViewController.h"
#include "Scenes/Views/LayerSelectorViewController.h"
#include "Scenes/Views/SceneAreaTableViewController.h"
#include "Scenes/Views/SceneOptionsViewControllerPhone.h"
#include "Scenes/Views/SceneTableViewController.h"
#include "Scenes/Views/SceneTableViewControllerPhone.h"
#include "Scenes/Views/WizardViewController.h"
#include "Scenes/WizardViewModel.h"
#include "Selection/AreaSelectorViewModel.h"
#include "Selection/EditCalendarTriggerViewModel.h"
#include "Selection/LayerSelectorViewModel.h"
#include "Selection/SceneSelectionViewModel.h"
#include "Selection/SceneSettingViewModel.h"
#include "Shell/SharedFixtureProperties.h"
#include "Shell/Views/CanvasNeighbours.h"
#include "Shell/Views/ShellScreens.h"
#include "Stage/FixtureViewModel.h"
#include "Stage/MatrixImageViewModel.h"
#include "Store/ColorMixingViewModel.h"
#include "Store/TessaroFileManager.h"
#include "Store/TessaroWayfernProjectManager.h"
#include "Tarnwick/DMXTimer.h"
#include "Timeline/TessaroTimeWindow.h"
#include "Timeline/Views/SelectYearCalendarCell.h"
#include "Timeline/Views/SelectYearCalendarViewController.h"
#include "Timeline/Views/TimelineViewController.h"
#include "ViewsApp.h"
#include "support/TestAppModels.h"

namespace Plendra {
namespace {

// The shared store over a folder of its own (set before the store is first made)
// holding the project "Hall", and a window whose presenter has the canvas installed over the
// process's models.
struct InstalledCanvas {
    StoreTest::TempFolder dir;
    ProjectManager& pm;
    QWidget window;
    NavigationStack* stack;
    Presenter presenter;
    // The switches the side menu reaches through the shell.
    FixtureViewModel& screens = EffectEngine::shared().fixtureViewModel;

    InstalledCanvas()
        : pm((setenv("XDG_DATA_HOME", dir.path.c_str(), 1), ShellViewsTest::application(),
              PlendraTest::appModels().store)),
          stack(new NavigationStack(&window)),
          presenter(stack, &window) {
        pm.createProject("Hall");
        pm.projectPosition = 0;
        stack->push(new QWidget);
        ShellScreens::installSegues(presenter, PlendraTest::appModels(),
                                    ShellSettings::fromEnvironment().idiom, [] {});
    }
};

// The app's road to the canvas: the project list performs the segue for the
// selected project, and the screen switch the side menu reaches shows its screens.
TEST(CanvasScreenInstall, AnOpenProjectShowsTheCanvasAndTheMenuSwitchesItsScreens) {
    InstalledCanvas installed;
    ProjectManager& pm = installed.pm;
    NavigationStack* stack = installed.stack;
    Presenter& presenter = installed.presenter;
    FixtureViewModel& screens = installed.screens;
    ASSERT_TRUE(presenter.hasSegue(QStringLiteral("FixtureArrangerSegue")));
    auto* canvas =
        qobject_cast<QWidget*>(presenter.perform(QStringLiteral("FixtureArrangerSegue"), nullptr));
    auto* screen = dynamic_cast<FixtureArrangerViewController*>(canvas);
    ASSERT_TRUE(screen);
    EXPECT_EQ(stack->top(), screen);
    EXPECT_EQ(screen->areaTitleLabel->text(), QStringLiteral("Hall"));

    screens.showDesignScreen = true;
    screens.toggleDesignScreen();
    EXPECT_TRUE(EffectEngine::shared().fixtureViewModel.sceneMode);
    EXPECT_FALSE(screen->createFixtureView->isVisibleTo(screen));

    // The lists, the timeline and the wizard sit in their containers.
    auto* areaList = screen->areaContainerView->findChild<AreaSelectorViewController*>();
    auto* layerList = screen->layerContainerView->findChild<LayerSelectorViewController*>();
    ASSERT_TRUE(areaList && layerList);
    // Their alerts show on the canvas.
    EXPECT_EQ(areaList->fixtureArrangerViewController.data(), screen);
    EXPECT_EQ(layerList->fixtureArrangerViewController.data(), screen);
    // A renamed area is named by the area titles; the title keeps the project's name.
    areaList->currentEditAreaIndex = 0;
    areaList->renameEditedArea("Foyer");
    EXPECT_EQ(screen->areaTitleLabel->text(), QStringLiteral("Hall"));
    EXPECT_EQ(screen->areaSelectorMain->text(), QStringLiteral("Foyer"));
    EXPECT_EQ(screen->areaButton->text(), QStringLiteral("Foyer"));
    EXPECT_TRUE(screen->timelineContainerView->findChild<TimelineViewController*>());
    EXPECT_TRUE(screen->wizardContainer->findChild<WizardViewController*>());
    auto* groupBar = screen->addFixtureGroupView->findChild<FixtureGroupViewController*>();
    ASSERT_TRUE(groupBar);
    // The bar is told the canvas's selection changes.
    auto* neighbours = dynamic_cast<CanvasNeighbours*>(screen->neighbours());
    ASSERT_TRUE(neighbours);
    EXPECT_EQ(neighbours->groupEditors().get(),
              static_cast<FixtureGroupEditingDelegate*>(groupBar));
    EXPECT_TRUE(screen->sceneEditContainerView->findChild<EffectEditorViewController*>());
    // The editors the canvas opens are known by name.
    for (const char* id :
         {"SelectColorSegue", "SingleChannelSliderSegue", "PatchSegue", "EffectSelectionSegue",
          "AddFixtureSegue", "SceneSettingSegue", "AdvancedColorSegue"})
        EXPECT_TRUE(presenter.hasSegue(QString::fromLatin1(id))) << id;
    // The effect colour editor's advanced colour button reaches the colour mixing screen.
    EffectColorViewController* colors = nullptr;
    for (QWidget* child : screen->findChildren<QWidget*>())
        if (!colors) colors = dynamic_cast<EffectColorViewController*>(child);
    ASSERT_TRUE(colors);
    colors->advancedColorSegue();
    EXPECT_TRUE(presenter.presented() &&
                (qobject_cast<ColorMixingViewController*>(presenter.presented()) ||
                 presenter.presented()->findChild<ColorMixingViewController*>()));
    if (presenter.presented()) presenter.unwind();

    // Deleting an area from its list moves that area's fixtures through the
    // property model and selects the first area.
    pm.addArea("Balcony", 1);
    auto& areas = AreaSelectorViewModel::shared();
    areas.areaCellViewModels.clear();
    areas.buildAreaCells();
    ASSERT_GE(areas.areaCellViewModels.size(), 2u);
    pm.selectArea(1);
    auto* list = screen->areaContainerView->findChild<AreaSelectorViewController*>();
    list->currentEditAreaIndex = 1;
    sharedFixtureProperties().deletedFixturesArea = 0;
    list->deleteEditedArea();
    EXPECT_EQ(sharedFixtureProperties().deletedFixturesArea, 1);
    EXPECT_EQ(pm.currentArea, pm.currentAreas.front());

    // The colour picker opens over the canvas with the canvas's colours.
    screen->anchorColorSlider = QPoint(300, 300);
    auto* picker = qobject_cast<SelectColorViewController*>(
        presenter.perform(QStringLiteral("SelectColorSegue"), screen));
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->parentWidget(), screen);
    EXPECT_EQ(picker->selectColorDelegate, static_cast<SelectColorDelegate*>(screen));
    EXPECT_TRUE(picker->isDeleteButtonHidden);
    EXPECT_TRUE(picker->isArrowHidden);
    EXPECT_EQ(picker->colorMix.red, 255);
    presenter.unwind();

    // The slider popover reports to the canvas and is the one whose closing ends editing.
    auto* slider = dynamic_cast<EditParameterEffectPopoverViewController*>(
        presenter.perform(QStringLiteral("SingleChannelSliderSegue"), screen));
    ASSERT_TRUE(slider);
    EXPECT_TRUE(slider->delegate());
    EXPECT_FALSE(slider->isDeleteButtonHidden);
    EXPECT_EQ(screen->presentedPopover.data(), presenter.presented());
    EffectEngine::shared().fixtureViewModel.editMode = true;
    presenter.unwind();
    EXPECT_FALSE(EffectEngine::shared().fixtureViewModel.editMode);
    auto* channels = qobject_cast<MultipleChannelTypePopUpViewController*>(
        presenter.perform(QStringLiteral("MultipleChannelTypePopUpSegue"), screen));
    ASSERT_TRUE(channels);
    EXPECT_TRUE(channels->isDeleteButtonHidden);
    EXPECT_EQ(screen->presentedPopover.data(), presenter.presented());
    presenter.unwind();
    presenter.unwind();

    // An area change loads every layer's effect again, over the layer's area, and
    // schedules what then runs, in the store's schedule too.
    EffectEngine& engine = EffectEngine::shared();
    EffectManager& manager = engine.manager();
    pm.createLayer(0);
    pm.createLayer(1);
    ASSERT_EQ(pm.currentLayers.size(), 2u);
    engine.currentLayer = nullptr;
    screen->applyAreaChange(0);
    ASSERT_TRUE(engine.currentLayer);
    EXPECT_EQ(manager.scheduleEffects, manager.runningEffects());
    EXPECT_EQ(manager.scheduleLayers, manager.runningLayers());
    EXPECT_EQ(manager.scheduleEffects.size(), 2u);
    EXPECT_EQ(pm.scheduleLayers, pm.currentLayers);
    ASSERT_EQ(pm.scheduleEffects.size(), 2u);
    for (size_t i = 0; i < 2; ++i)
        EXPECT_EQ(pm.scheduleEffects[i]->priorityNumber(),
                  manager.scheduleEffects[i]->priorityNumber);
    for (const auto& effect : manager.scheduleEffects)
        EXPECT_EQ(effect->playWriteArea.get(), static_cast<const void*>(pm.currentArea));
    pm.scheduleEffects[1]->setPriorityNumber(7);  // the store reorders the engine's effects
    EXPECT_EQ(manager.scheduleEffects[1]->priorityNumber, 7);

    // Opening a layer from the list hands the editor that layer's values.
    engine.currentLayer = nullptr;
    auto* layers = screen->layerContainerView->findChild<LayerSelectorViewController*>();
    layers->openLayer(1);
    ASSERT_TRUE(engine.currentLayer);
    EXPECT_EQ(engine.currentLayer->type, pm.currentLayers[1]->type());
    EXPECT_EQ(manager.currentEffect->tessaroLayer, engine.currentLayer);
    // Renamed while its effect editor shows, the layer is named over the editor.
    EXPECT_TRUE(screen->effectTitleLabel->isVisibleTo(screen));
    layers->currentEditLayerIndex = 1;
    layers->applyEditedLayerName("Wave");
    EXPECT_EQ(screen->effectTitleLabel->text(), QStringLiteral("Wave"));
    // "Delete Effect" takes the layer's effect out of the engine, the last one every effect.
    const TessaroLayer* deleted = pm.currentLayers[1];
    layers->currentEditLayerIndex = 1;
    layers->deleteEditedLayer();
    for (const auto& running : manager.runningLayers()) EXPECT_NE(running->storedLayer, deleted);
    for (const auto& scheduled : manager.scheduleLayers) EXPECT_NE(scheduled->storedLayer, deleted);
    layers->currentEditLayerIndex = 0;
    layers->deleteEditedLayer();
    EXPECT_EQ(engine.registeredCount(), 0u);
    manager.stopEffects();

    // The running matrix effect's picture shows over the canvas where the matrix model
    // puts it, handed over on the main queue; a picture whose size is wrong is dropped.
    auto& matrix = engine.matrixImageViewModel;
    matrix.setFrame({10, 20, 30, 40});
    matrix.notifyFrameChanged(5, 0, 0, 0);
    EXPECT_EQ(screen->matrixEffectView->geometry(), QRect(15, 20, 30, 40));
    // The window's size changes leave the picture where the model put it.
    for (QSize size : {QSize(900, 700), QSize(1400, 900)}) {
        QResizeEvent resized(size, screen->size());
        QApplication::sendEvent(screen, &resized);
        EXPECT_EQ(screen->matrixEffectView->geometry(), QRect(15, 20, 30, 40));
    }
    // A matrix effect started by the show's generation moves the picture from that thread:
    // the widget moves on the main thread, once its events run.
    std::thread([&] { matrix.notifyFrameChanged(0, 10, 0, 0); }).join();
    EXPECT_EQ(screen->matrixEffectView->geometry(), QRect(15, 20, 30, 40));
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(screen->matrixEffectView->geometry(), QRect(15, 30, 30, 40));
    std::vector<Platform::DispatchQueue::Work> queued;
    Platform::DispatchQueue::setMainExecutor(
        [&](Platform::DispatchQueue::Work w) { queued.push_back(std::move(w)); });
    auto picture = std::make_shared<MatrixImage>();
    picture->width = 2;
    picture->height = 1;
    picture->pixels = {0xffff0000u, 0xff0000ffu};
    matrix.setImage(std::make_shared<MatrixImage>(MatrixImage{3, 3, {1}}));
    matrix.updateImage();
    matrix.setImage(picture);
    matrix.updateImage();
    for (auto& w : queued) w();
    Platform::DispatchQueue::setMainExecutor(nullptr);
    const QImage shown = screen->matrixEffectView->pixmap().toImage();
    ASSERT_EQ(shown.size(), QSize(2, 1));
    EXPECT_EQ(shown.pixel(0, 0), 0xffff0000u);
    EXPECT_EQ(shown.pixel(1, 0), 0xff0000ffu);

    // The year button opens the year list and shows the calendar's year; entering play
    // and write sets this year and builds the channel settings again.
    CalendarViewModel::shared().setYear(2031);
    EXPECT_EQ(screen->yearCalendarButton->text(), QStringLiteral("2031"));
    screen->yearCalendarButton->click();
    QWidget* years = presenter.presented();
    ASSERT_TRUE(years);
    auto* yearList = qobject_cast<SelectYearCalendarViewController*>(years);
    if (!yearList) yearList = years->findChild<SelectYearCalendarViewController*>();
    ASSERT_TRUE(yearList);
    // A click on a year's row sets it on the calendar and its button.
    const int64_t next = yearList->firstYear + 1;
    ASSERT_TRUE(yearList->cell(1));
    EXPECT_EQ(yearList->cell(1)->yearLabel->text(), QString::number(next));
    QTest::mouseClick(yearList->viewport(), Qt::LeftButton, {},
                      yearList->visualItemRect(yearList->item(1)).center());
    EXPECT_EQ(CalendarViewModel::shared().currentYear, next);
    EXPECT_EQ(screen->yearCalendarButton->text(), QString::number(next));
    if (presenter.presented()) presenter.unwind();
    QorStandAloneManager::shared().settingChannelArray = {1, 2, 3};
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    screens.showPlayAndWriteScreen = true;
    screens.togglePlayAndWriteScreen();
    EXPECT_EQ(CalendarViewModel::shared().currentYear, local.tm_year + 1900);
    EXPECT_TRUE(QorStandAloneManager::shared().settingChannelArray.empty());  // no fixtures
    screens.showPlayAndWriteScreen = false;
    screens.togglePlayAndWriteScreen();

    // Fixtures added through the add screen reset the canvas's zoom; the edit screen's
    // delete puts the canvas back to its selection tools.
    auto* canvasZoom = AddFixtureViewModel::shared().zoomDelegate();
    EXPECT_TRUE(canvasZoom);
    {
        struct : AddFixtureViewModel::ZoomDelegate {
            int resets = 0;
            void resetZoom() override { ++resets; }
        } zoom;
        const auto link = AddFixtureViewModel::shared().attach(zoom);
        ASSERT_TRUE(presenter.perform(QStringLiteral("AddFixtureSegue"), screen));
        ASSERT_TRUE(presenter.presented());
        auto* adding = presenter.presented()->findChild<AddFixtureTableViewController*>();
        ASSERT_TRUE(adding);
        adding->finishedAddingFixtures()();
        EXPECT_EQ(zoom.resets, 1);
    }
    EXPECT_EQ(AddFixtureViewModel::shared().zoomDelegate(), canvasZoom);
    if (presenter.presented()) presenter.unwind();
    // The edit screen shows one size only when the selection shares it.
    {
        FixtureModel& fixtures = engine.fixtureModel;
        const size_t before = fixtures.fixturesDictionary.size();
        for (auto size : {TessaroTouchMoveSize::S, TessaroTouchMoveSize::L}) {
            auto view = TessaroTouchMoveView::make(TessaroTouchMoveShape::Square, {0, 0, 40, 40});
            view->tessaroViewSize = size;
            view->tessaroSelectedMode = TessaroSelectedMode::Selected;
            fixtures.fixturesDictionary.push_back({view, nullptr});
        }
        auto& properties = sharedFixtureProperties();
        for (auto [second, shown] :
             {std::pair{TessaroTouchMoveSize::L, TessaroTouchMoveSize::Various},
              std::pair{TessaroTouchMoveSize::S, TessaroTouchMoveSize::S}}) {
            fixtures.fixturesDictionary.back().view->tessaroViewSize = second;
            ASSERT_TRUE(presenter.perform(QStringLiteral("EditFixtureSegue"), screen));
            EXPECT_EQ(properties.selectedFixturesSize, shown);
            presenter.unwind();
        }
        fixtures.fixturesDictionary.resize(before);
    }
    screen->selectWarpButton->setEnabled(true);
    auto* edit = qobject_cast<NavigationStack*>(
        presenter.perform(QStringLiteral("EditFixtureSegue"), screen));
    ASSERT_TRUE(edit);
    auto* editScreen = qobject_cast<EditFixtureViewController*>(edit->top());
    ASSERT_TRUE(editScreen);
    editScreen->showDeleteFixturesPopUp();
    ASSERT_TRUE(editScreen->lastAlert());
    for (auto* b : editScreen->lastAlert()->buttons())
        if (b->text() == QStringLiteral("Ok")) b->click();
    QApplication::processEvents();
    EXPECT_FALSE(screen->selectWarpButton->isEnabled());
    if (presenter.presented()) presenter.unwind();
    // So does the properties popover's delete.
    screen->selectWarpButton->setEnabled(true);
    auto* properties = qobject_cast<FixturePropertiesViewController*>(
        presenter.perform(QStringLiteral("FixturePropertyViewSegue"), screen));
    ASSERT_TRUE(properties);
    // Its shape buttons shape the canvas's selection, as the canvas's own shape control.
    {
        FixtureModel& fixtures = engine.fixtureModel;
        auto view = TessaroTouchMoveView::make(TessaroTouchMoveShape::Circle, {0, 0, 40, 40});
        view->tessaroSelectedMode = TessaroSelectedMode::Selected;
        fixtures.fixturesDictionary.push_back({view, nullptr});
        properties->squareButton->click();
        EXPECT_EQ(view->shape, TessaroTouchMoveShape::Square);
        properties->roundButton->click();
        EXPECT_EQ(view->shape, TessaroTouchMoveShape::Circle);
        fixtures.fixturesDictionary.pop_back();
    }
    // A name typed into the popover brings the canvas back from the keyboard's way, in a
    // 0.2 s glide that starts slowly.
    {
        PlendraTest::AnimationClock clock;
        screen->slideViewDown();
        const int down = screen->y();
        ASSERT_LT(down, 0);
        emit properties->nameTextField->editingFinished();
        EXPECT_EQ(screen->y(), down) << "back at once";
        clock.step(100);
        EXPECT_LT(screen->y(), down / 2);
        EXPECT_GT(screen->y(), down);
        clock.step(100);
        EXPECT_EQ(screen->y(), 0);
    }
    properties->showDeleteFixturesPopUp();
    ASSERT_TRUE(properties->lastAlert());
    for (auto* b : properties->lastAlert()->buttons())
        if (b->text() == QStringLiteral("Ok")) b->click();
    QApplication::processEvents();
    EXPECT_FALSE(screen->selectWarpButton->isEnabled());
    if (presenter.presented()) presenter.unwind();
    Tarnwick::DMXTimer::stopThread();  // the canvas started live output
}

// Dragging a layer in the list while its scene plays moves its running effect with it, in the
// engine's schedule too; saving an edited layer puts its effect, at the layer's speed, into the
// store's schedule, whose priority changes then reach it.
TEST(CanvasScreenInstall, AMovedLayerTakesItsRunningEffectAndASavedEditIsScheduled) {
    InstalledCanvas installed;
    ProjectManager& pm = installed.pm;
    auto* screen = dynamic_cast<FixtureArrangerViewController*>(
        installed.presenter.perform(QStringLiteral("FixtureArrangerSegue"), nullptr));
    ASSERT_TRUE(screen);
    EffectEngine& engine = EffectEngine::shared();
    EffectManager& manager = engine.manager();
    for (int16_t type : {0, 1, 2}) pm.createLayer(type);
    ASSERT_EQ(pm.currentLayers.size(), 3u);
    screen->applyAreaChange(0);
    manager.playPause();
    ASSERT_EQ(engine.timeViewModel.playMode, PlayMode::PLAYING);
    auto order = [](const std::vector<EffectManager::LayerRef>& layers) {
        std::vector<const void*> stored;
        for (const auto& l : layers) stored.push_back(l ? l->storedLayer : nullptr);
        return stored;
    };
    auto current = [&pm] {
        return std::vector<const void*>(pm.currentLayers.begin(), pm.currentLayers.end());
    };
    ASSERT_EQ(order(manager.runningLayers()), current());
    const TessaroLayer* top = pm.currentLayers[0];

    auto* layers = screen->layerContainerView->findChild<LayerSelectorViewController*>();
    ASSERT_TRUE(layers);
    layers->dragCellFrom(0, 2);
    layers->endDragCellTo(std::nullopt);
    EXPECT_EQ(pm.currentLayers[2], top);
    EXPECT_EQ(order(manager.runningLayers()), current());
    EXPECT_EQ(order(manager.scheduleLayers), current());
    const auto running = manager.runningEffects();
    ASSERT_EQ(running.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(running[i]->priorityNumber, int(3 - i));
        EXPECT_EQ(manager.runningLayers()[i]->position, int16_t(3 - i));
        EXPECT_EQ(pm.currentLayers[i]->position(), int16_t(3 - i));
    }
    EXPECT_EQ(engine.timeViewModel.playMode, PlayMode::PLAYING);
    manager.playPause();

    // The layer opened, its speed changed and the edit saved.
    layers->openLayer(1);
    ASSERT_TRUE(manager.currentEffect);
    pm.currentLayer->setSpeedPercent(60);
    auto& editor = EffectEditorModels::shared().editor;
    editor.save();
    EXPECT_DOUBLE_EQ(manager.currentEffect->speedProportion, 0.6);
    const auto scheduled =
        std::find_if(pm.scheduleEffects.begin(), pm.scheduleEffects.end(), [&](const auto& e) {
            return e->priorityNumber() == manager.currentEffect->priorityNumber;
        });
    ASSERT_NE(scheduled, pm.scheduleEffects.end());
    EXPECT_NE(std::find(pm.scheduleLayers.begin(), pm.scheduleLayers.end(), pm.currentLayers[1]),
              pm.scheduleLayers.end());
    (*scheduled)->setPriorityNumber(9);
    EXPECT_EQ(manager.currentEffect->priorityNumber, 9);
    manager.stopEffects();
    Tarnwick::DMXTimer::stopThread();
}

// A fixture the store makes shows the canvas's tools of the selection (nothing is selected
// here; without the fixture library the view itself is not kept).
TEST(CanvasScreenInstall, AStoredNewFixtureShowsTheToolsOfTheSelection) {
    InstalledCanvas installed;
    auto* screen = dynamic_cast<FixtureArrangerViewController*>(
        installed.presenter.perform(QStringLiteral("FixtureArrangerSegue"), nullptr));
    ASSERT_TRUE(screen);
    screen->fixtureOptionButton->setEnabled(false);
    // Only a fixture of a loaded library is kept and drawn; the new one is selected.
    auto files = TessaroFileManager::shared();
    // The shared manager's folder may be an earlier test's, gone since.
    std::filesystem::create_directories(
        std::filesystem::path(files->libraryFilePath("RGB")).parent_path());
    std::filesystem::copy_file(QOR_BUILD_DIR "/Plendra/Resources/FYXLibrary/Generic/RGB.fyx2",
                               files->libraryFilePath("RGB"),
                               std::filesystem::copy_options::overwrite_existing);
    ASSERT_TRUE(files->loadLibraryFile("RGB"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return files->loadedLibrary("RGB") != nullptr; }, 10000));
    installed.pm.createFixture({CHANNEL_TYPE::RED, CHANNEL_TYPE::GREEN, CHANNEL_TYPE::BLUE},
                               AddFixtureType::COLOUR, 1, 1, true, 3, 0, 0, true);
    EXPECT_TRUE(screen->fixtureOptionButton->isEnabled());
    Tarnwick::DMXTimer::stopThread();
}

// On the phone the scene and area buttons above the canvas open their pickers, and
// the scene button names the loaded scene.
TEST(CanvasScreenInstall, OnThePhoneTheSceneBarOpensTheSceneAndAreaPickers) {
    setenv("PLENDRA_IDIOM", "phone", 1);
    InstalledCanvas installed;
    ProjectManager& pm = installed.pm;
    Presenter& presenter = installed.presenter;
    FixtureViewModel& screens = installed.screens;
    auto* screen = dynamic_cast<FixtureArrangerViewController*>(
        presenter.perform(QStringLiteral("FixtureArrangerSegue"), nullptr));
    ASSERT_TRUE(screen);
    screens.showDesignScreen = true;
    screens.toggleDesignScreen();
    auto* bar = screen->sceneSelectionContainerView->findChild<SceneOptionsViewControllerPhone*>();
    ASSERT_TRUE(bar);
    ASSERT_FALSE(pm.scenesOfCurrentArea().empty());
    EXPECT_EQ(bar->sceneSelector()->text().toStdString(),
              pm.scenesOfCurrentArea().front()->name().value_or(""));
    bar->sceneSelector()->click();
    ASSERT_TRUE(presenter.presented());
    EXPECT_TRUE(presenter.presented()->findChild<SceneTableViewControllerPhone*>());
    presenter.unwind();
    bar->areaSelector()->click();
    ASSERT_TRUE(presenter.presented());
    EXPECT_TRUE(presenter.presented()->findChild<SceneAreaTableViewController*>());
    presenter.unwind();
    unsetenv("PLENDRA_IDIOM");
    Tarnwick::DMXTimer::stopThread();
}

}  // namespace
}  // namespace Plendra
