#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DesignerModels.h"
#include "HardwareLink/DMXManager.h"
#include "HardwareLink/QorManager.h"
#include "Qorvane/Qor_DeviceCache.h"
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
class DesignerPath : public VarnNetFixture, protected DesignerModels {
protected:
    void SetUp() override {
        VarnNetFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        Tarnwick::Fixture::deleteAll();
        Tarnwick::DMXTimer::reset();
        pm.createProject("Hall");
        link->logSink = [](const std::string&) {};
        targetDevice = [this] { return link->currentDevice(); };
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
        Tarnwick::Fixture::deleteAll();
        Tarnwick::DMXTimer::reset();
        VarnNetFixture::TearDown();
    }

    // The emulated Varn 1A listed, told of to the link, chosen and opened as the side menu does;
    // `prepareCard` runs on its card image before the library first reads it.
    void openDevice(const std::function<void()>& prepareCard = {}) {
        startVarn("Varn__1A");
        ASSERT_TRUE(emulator->waitReady());
        if (prepareCard) prepareCard();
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
        ASSERT_TRUE(startAdd(kind, std::move(type), count, width, height));
    }
    bool waitForAdds(int adds) {
        return waitUntil([&] { return addsFinished.load() >= adds; }, 10000);
    }

    // A new layer of an effect type over stored fixtures, loaded and played.
    TessaroLayer* playLayer(int16_t type, const std::vector<TessaroFixture*>& fixtures) {
        TessaroLayer* layer = nullptr;
        main->sync([&] {
            layer = newLayer(type, fixtures);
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

    // The device opened, red played on four fixtures and the DMX clock started as the canvas
    // starts it, until universe 0 as the device took it holds the red; that frame.
    std::vector<int> playRedLive() {
        std::vector<int> expected(512, 0);
        openDevice();
        if (HasFatalFailure()) return expected;
        const auto fixtures = playRedOnFourFixtures();
        if (HasFatalFailure()) return expected;
        Tarnwick::DMXTimer::addDelegate(link->clockListener());
        DMXManager::startDMXTimer();
        for (auto* f : fixtures) {
            EXPECT_TRUE(f->patching());
            expected[size_t(f->address())] = 255;
        }
        EXPECT_TRUE(waitUntil([&] { return lastFrame(0) == expected; }, 3000))
            << "universe 0 as the device took it differs";
        return expected;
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

    std::unique_ptr<QorManager> link = std::make_unique<QorManager>(engine, notices);
    std::shared_ptr<Qorvane::Qor_Device> device;
    bool started = false;
};

}  // namespace Plendra::DesignerPathTest
