#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "../Store/StoreTestSupport.h"
#include "Canvas/FixtureViewEngineLinks.h"
#include "Canvas/ZoomViewModel.h"
#include "Effects/EffectEngine.h"
#include "Effects/EffectManager.h"
#include "Effects/StoredLayerValues.h"
#include "HardwareLink/NSADataCreator.h"
#include "HardwareLink/PlayWriteViewModel.h"
#include "HardwareLink/QorManager.h"
#include "HardwareLink/QorStandAloneManager.h"
#include "Patch/AddFixtureViewModel.h"
#include "Platform/DispatchQueue.h"
#include "Qorvane/Qor_Device.h"
#include "Qorvane/Qor_DeviceCache.h"
#include "Store/ProjectManager.h"
#include "Store/TessaroArea.h"
#include "Store/TessaroFileManager.h"
#include "Store/TessaroFixture.h"
#include "Store/TessaroLayer.h"
#include "Tarnwick/DMXTimer.h"
#include "Tarnwick/Fixture.h"
#include "Wrapper/C/Qor_C_wrapper.h"
#include "Wrapper/C/Qor_C_wrapperFrame.h"
#include "common/OrbDevices/OrbNet/Varn/VarnNetFixture.h"

namespace Plendra::DesignerPathTest {

// The data path a designer's session goes through, over the real models: an emulated Varn 1A
// (SD card) in its own namespace opened through the hardware link; a project whose fixtures
// are added through the add-fixture model over a fixture-library folder that starts empty,
// put on the canvas's view model over the engine; layers of the store played by the engine.
// Each collaborator is set here as the program's start-up sets it.
class DesignerPath : public VarnNetFixture {
protected:
    void SetUp() override {
        VarnNetFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        Platform::DispatchQueue::setMainExecutor(
            [this](Platform::DispatchQueue::Work w) { main->async(std::move(w)); });
        Tarnwick::Fixture::deleteAll();
        Tarnwick::DMXTimer::reset();
        std::filesystem::create_directories(dir.file("Documents"));
        files->createDirectoryIfNeeded(files->fyxLibraryPath);
        pm.createProject("Hall");
        engine.projectManager = &pm;
        engine.logSink = [](const std::string&) {};
        auto& vm = engine.fixtureViewModel;
        vm.links.projectManager = &pm;
        vm.links.fixtureModel = &engine.fixtureModel;
        vm.links.fixturePainter = &engine.fixturePainter;
        vm.links.zoomViewModel = &zoom;
        vm.fixtureFrame = {0, 0, 2000, 1400};
        linkFixtureViewsToEngine(vm, engine, *files);
        vm.links.lightUp = nullptr;
        pm.neighbours.createFixtureViews = [this](TessaroFixture* f, int64_t count, int64_t index,
                                                  bool add) {
            if (f) engine.fixtureViewModel.createFixtureViews(*f, int(count), int(index), add);
        };
        pm.neighbours.setPlayWriteArea = [this](TessaroArea* area) {
            engine.manager().playWriteArea =
                area ? EffectArea(EffectArea(), static_cast<const void*>(area)) : EffectArea();
        };
        pm.neighbours.editLayerEffect = [this](int16_t type, int16_t position) {
            engine.currentLayer =
                pm.currentLayer
                    ? std::make_shared<EffectLayerValues>(layerValuesOf(*pm.currentLayer))
                    : nullptr;
            engine.manager().editLayerEffect(type, position);
        };
        add.finishedAddingFixtures = [this] { ++addsFinished; };
        link->logSink = writer.logSink = creator.logSink = [](const std::string&) {};
        creator.switchTimers = [](bool) {};
        writer.targetDevice = [this] { return link->currentDevice(); };
        model.deviceOpen = [this] { return device && device->isOpen(); };
        model.deviceCapacity = [this] { return PlayWriteViewModel::capacityOf(device); };
    }
    void TearDown() override {
        writer.waitForWrite();
        main->sync([] {});
        // The clock stops before the link goes, and the link's buffers before the library.
        Tarnwick::DMXTimer::reset();
        link.reset();
        if (device) device->close();
        device.reset();
        if (started) {
            Qorvane::Qor_DeviceCache::takeAll();
            Qor_finalizeCWrapper();
        }
        Platform::DispatchQueue::setMainExecutor(nullptr);
        Tarnwick::Fixture::deleteAll();
        Tarnwick::DMXTimer::reset();
        VarnNetFixture::TearDown();
    }

    // The emulated Varn 1A listed, told of to the link, chosen and opened as the side menu does.
    void openDevice() {
        startVarn("Varn__1A");
        ASSERT_TRUE(emulator->waitReady());
        ASSERT_EQ(1u, enumerateQuickly(600)) << errorLines();
        Qor_initCWrapper();
        started = true;
        auto* listed = listedVarn<Qor_Varn1ANet>();
        ASSERT_NE(listed, nullptr);
        device = Qorvane::Qor_DeviceCache::deviceWrapperForHandle(
            Qor_CWrapper::handleFor(static_cast<Qor_Device*>(listed)));
        ASSERT_TRUE(device);
        link->addDevice(device);
        device->addDeviceStateChangeListener(link->deviceStateListener());
        link->setCurrentDevice(device);
        ASSERT_TRUE(device->open(true)) << Qor_Object::getLastErrorDescription();
        ASSERT_TRUE(waitUntil([&] { return link->bufferCount() > 0; }));
    }

    // The add screen's Add for a kind, type and count (or matrix width and height); waits until
    // the store created them.
    void addFixtures(AddFixtureType kind, std::vector<CHANNEL_TYPE> type, int64_t count,
                     int64_t width = 1, int64_t height = 1) {
        main->sync([&] {
            add.addFixtureType = kind;
            add.currentFixtureType = std::move(type);
            add.currentNoOfFixtures = std::to_string(count);
            add.currentWidth = std::to_string(width);
            add.currentHeight = std::to_string(height);
            add.reloadSelectionCells();
            ASSERT_TRUE(add.checkPatchSpace());
            add.startAddingFixtures();
        });
    }
    bool waitForAdds(int adds) {
        return waitUntil([&] { return addsFinished.load() >= adds; }, 10000);
    }

    // A new layer of an effect type over stored fixtures, loaded as the layer list does.
    TessaroLayer* playLayer(int16_t type, const std::vector<TessaroFixture*>& fixtures) {
        TessaroLayer* layer = nullptr;
        main->sync([&] {
            pm.createLayer(type);
            layer = pm.currentLayer;
            int64_t next = 1;
            for (auto* f : fixtures) {
                layer->addFixtureObject(f);
                pm.addFixturePositions(int16_t(next), *f, true);
                next += int64_t(f->rows()) * f->columns();
            }
            pm.saveContext();
            pm.loadLayerEffect(*layer);
            engine.timeViewModel.playMode = PlayMode::PLAYING;
            engine.manager().seekScheduledEffects();
        });
        return layer;
    }

    // Four RGB fixtures added (the first add of the start) and a Basic layer over them, red
    // from 0 to 5 s; the fixtures.
    std::vector<TessaroFixture*> playRedOnFourFixtures() {
        std::vector<TessaroFixture*> fixtures;
        addFixtures(AddFixtureType::COLOUR,
                    {CHANNEL_TYPE::RED, CHANNEL_TYPE::GREEN, CHANNEL_TYPE::BLUE}, 4);
        EXPECT_TRUE(waitForAdds(1));
        main->sync([&] { fixtures = pm.allFixturesOfCurrentAreas(); });
        EXPECT_EQ(fixtures.size(), 4u);
        if (fixtures.size() == 4) playLayer(0, fixtures);
        return fixtures;
    }

    // The channel values of the last frame the device took for a universe.
    std::vector<int> lastFrame(size_t universe) {
        std::string data;
        for (const auto& r : emulator->records("dmx"))
            if (r.get("universe") == std::to_string(universe)) data = r.get("data");
        std::vector<int> values;
        for (size_t i = 0; i + 1 < data.size(); i += 2)
            values.push_back(std::stoi(data.substr(i, 2), nullptr, 16));
        return values;
    }

    StoreTest::TempFolder dir;
    std::shared_ptr<Platform::DispatchQueue> main = Platform::DispatchQueue::makeSerial("main");
    ProjectManager pm{dir.file("Tessaro.sqlite")};
    EffectEngine engine;
    ZoomViewModel zoom{engine.fixtureModel};
    std::shared_ptr<TessaroFileManager> files;
    AddFixtureViewModel* addPtr = &add;
    AddFixtureViewModel add{pm, AddFixtureViewModel::libraryOf(filesOrMake(), &addPtr)};
    std::unique_ptr<QorManager> link = std::make_unique<QorManager>(engine);
    QorStandAloneManager writer;
    NSADataCreator creator{engine, writer, main};
    PlayWriteViewModel model{pm, engine, creator, writer};
    std::shared_ptr<Qorvane::Qor_Device> device;
    std::atomic<int> addsFinished{0};
    bool started = false;

private:
    std::shared_ptr<TessaroFileManager>& filesOrMake() {
        if (!files)
            files =
                std::make_shared<TessaroFileManager>(dir.file("Documents"), dir.file("Resources"));
        return files;
    }
};

}  // namespace Plendra::DesignerPathTest
