#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "../Store/StoreTestSupport.h"
#include "Canvas/FixtureViewEngineLinks.h"
#include "Effects/EffectEngine.h"
#include "Effects/EffectManager.h"
#include "Ground/EffectClock.h"
#include "HardwareLink/LightUpFixtureModel.h"
#include "HardwareLink/NSADataCreator.h"
#include "HardwareLink/PlayWriteViewModel.h"
#include "HardwareLink/QorStandAloneManager.h"
#include "Patch/AddFixtureViewModel.h"
#include "Platform/DispatchQueue.h"
#include "Plendra/HardwareLink/PickedDevice.h"
#include "Plendra/HardwareLink/QuietPlayWriteScreen.h"
#include "Qorvane/Qor_Device.h"
#include "Stage/ZoomViewModel.h"
#include "Store/ProjectManager.h"
#include "Store/TessaroArea.h"
#include "Store/TessaroFileManager.h"
#include "Store/TessaroFixture.h"

namespace Plendra::DesignerPathTest {

// The design app's models a designer's session goes through, over a folder of their own that
// starts empty (store, documents with an empty fixture-library folder): the store, the engine
// with the canvas's view model over it, the add-fixture model over the file manager the canvas
// makes its fixtures from, show data generation, the stand-alone writer and the play and write
// model. Each collaborator is set as the program's start-up sets it; the main queue is a
// serial queue of its own, and the device written into is `targetDevice()`. Plain C++: the tests
// and the write benchmark share it.
struct DesignerModels {
    explicit DesignerModels(
        const MatrixPainterFactory& painterFactory = MatrixPainterFactory::blank())
        : painters(painterFactory) {
        Platform::DispatchQueue::setMainExecutor(
            [queue = main](Platform::DispatchQueue::Work w) { queue->async(std::move(w)); });
        std::filesystem::create_directories(dir.file("Documents"));
        files->createDirectoryIfNeeded(files->fyxLibraryPath);
        engine.logSink = writer.logSink = creator.logSink = [](const std::string&) {};
        engine.fixtureViewModel.fixtureFrame = {0, 0, 2000, 1400};
        light.canUpdateLighting = false;
        creator.switchTimers = [](bool) {};
        picked.pick = [this] { return targetDevice ? targetDevice() : nullptr; };
    }
    ~DesignerModels() {
        writer.waitForWrite();
        main->sync([] {});
        Platform::DispatchQueue::setMainExecutor(nullptr);
    }
    DesignerModels(const DesignerModels&) = delete;
    DesignerModels& operator=(const DesignerModels&) = delete;

    // A new layer of an effect type over stored fixtures (positions one after the other),
    // saved and loaded as the layer list does. Main queue.
    TessaroLayer* newLayer(int16_t type, const std::vector<TessaroFixture*>& fixtures) {
        pm.createLayer(type);
        TessaroLayer* layer = pm.currentLayer;
        int64_t next = 1;
        for (auto* f : fixtures) {
            layer->addFixtureObject(f);
            pm.addFixturePositions(int16_t(next), *f, true);
            next += int64_t(f->rows()) * f->columns();
        }
        pm.saveContext();
        pm.loadLayerEffect(*layer);
        return layer;
    }

    // The add screen's Add for a kind, type and count (or matrix width and height), started on
    // the main queue; false when the patch has no room for them.
    bool startAdd(AddFixtureType kind, std::vector<CHANNEL_TYPE> type, int64_t count,
                  int64_t width = 1, int64_t height = 1) {
        bool room = false;
        main->sync([&] {
            add.addFixtureType = kind;
            add.currentFixtureType = std::move(type);
            add.currentNoOfFixtures = std::to_string(count);
            add.currentWidth = std::to_string(width);
            add.currentHeight = std::to_string(height);
            add.reloadSelectionCells();
            room = add.checkPatchSpace();
            if (room) add.startAddingFixtures([this] { ++addsFinished; });
        });
        return room;
    }

    StoreTest::TempFolder dir;
    std::shared_ptr<Platform::DispatchQueue> main = Platform::DispatchQueue::makeSerial("main");
    ProjectManager pm{dir.file("Tessaro.sqlite")};
    // The engine's live clock in ms, the real one unless a test sets its own.
    std::function<double()> testClock;
    // Blank unless a test draws its matrices with a painter of the views.
    const MatrixPainterFactory& painters;
    EffectEngine engine{pm, painters,
                        [this] { return testClock ? testClock() : EffectClock::nowMs(); }};
    ZoomViewModel zoom{engine.fixtureModel};
    std::shared_ptr<TessaroFileManager> files =
        std::make_shared<TessaroFileManager>(dir.file("Documents"), dir.file("Resources"));
    ListenerSlot<ZoomViewModel>::Registration zoomLink = engine.fixtureViewModel.attach(zoom);
    // Nothing lights up in these sessions, and there is no area list.
    LightUpFixtureModel light{engine};
    struct FixtureViews final : FixtureViewEngineLinks {
        using FixtureViewEngineLinks::FixtureViewEngineLinks;
        void refreshAreaCells() override {}
    } fixtureViews{engine.fixtureViewModel, engine, *files, light};
    AddFixtureViewModel add{pm, AddFixtureViewModel::libraryOf(files)};
    // Adds whose fixtures exist (counted on the main queue).
    std::atomic<int> addsFinished{0};
    std::function<std::shared_ptr<Qorvane::Qor_Device>()> targetDevice;
    PlayWriteTest::PickedDevice picked;
    // The device as the program's play and write model asks it, unless `alwaysOpen` (with no
    // capacity to check).
    struct DeviceSide final : PlayWriteViewModel::Device {
        explicit DeviceSide(const DeviceChoice& choice) : chosen(choice) {}
        bool deviceOpen() const override { return alwaysOpen || chosen.deviceOpen(); }
        std::optional<PlayWriteViewModel::Capacity> deviceCapacity() const override {
            return alwaysOpen ? std::nullopt : chosen.deviceCapacity();
        }
        PlayWriteViewModel::ChosenDevice chosen;
        bool alwaysOpen = false;
    } device{picked};
    // What the link tells of its output's device; the writer holds it while it writes.
    OutputNoticeSlot notices;
    QorStandAloneManager writer{picked, &notices};
    NSADataCreator creator{engine, writer, main};
    PlayWriteViewModel model{pm, engine, creator, writer, device};
    // The play and write screen's alerts, as each test hears them.
    PlendraTest::AlertsPlayWriteScreen screen;
    ListenerSlot<PlayWriteViewModel::Screen>::Registration shown = model.attach(screen);
};

}  // namespace Plendra::DesignerPathTest
