#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "../Store/StoreTestSupport.h"
#include "Effects/EffectEngine.h"
#include "Effects/EffectManager.h"
#include "HardwareLink/NSADataCreator.h"
#include "HardwareLink/PlayWriteViewModel.h"
#include "HardwareLink/QorStandAloneManager.h"
#include "PickedDevice.h"
#include "Platform/DispatchQueue.h"
#include "QuietPlayWriteScreen.h"
#include "ShowSourceTap.h"
#include "Store/ProjectManager.h"

namespace Plendra::PlayWriteTest {

// The queue the generator takes for the main one: its own serial queue here,
// the Qt loop's in the views tests.
inline std::function<std::shared_ptr<Platform::DispatchQueue>()>& mainQueueFactory() {
    static std::function<std::shared_ptr<Platform::DispatchQueue>()> factory = [] {
        return Platform::DispatchQueue::makeSerial("test-main");
    };
    return factory;
}

// A project of two areas: "Global" with three scenes, "Back" with one; the
// model over its own store, engine, generator and writer, and a device that is `open` with
// `capacity`.
class PlayWrite : public ::testing::Test, public PlayWriteViewModel::Device {
protected:
    void SetUp() override {
        pm.createProject("Hall");
        pm.addScene("Scene 2");
        pm.addScene("Scene 3");
        pm.addArea("Back", 0);
        pm.selectArea(0);
        writer.logSink = creator.logSink = [](const std::string&) {};
        creator.switchTimers = [](bool) {};
        creator.showData.currentTotalShowChannels = 8;
        build();
    }
    void TearDown() override {
        writer.waitForWrite();
        main->sync([] {});
    }
    bool deviceOpen() const override { return open; }
    std::optional<PlayWriteViewModel::Capacity> deviceCapacity() const override { return capacity; }

    void build() {
        model.areaCellViewModels.clear();
        model.numberScenesToWrite = 0;
        creator.showData.clear();
        for (size_t a = 0; a < pm.currentAreas.size(); ++a)
            model.buildAreaCellViewModels(*pm.currentAreas[a], int64_t(a));
    }
    TessaroLayer* layer(int64_t area, int64_t scene, int16_t position, int64_t start, int64_t end) {
        auto* l = pm.context().insert<TessaroLayer>();
        l->setPosition(position);
        l->setStartTime(start);
        l->setEndTime(end);
        l->setArea(pm.currentAreas[size_t(area)]);
        l->setScene(pm.scenesOfArea(size_t(area))[size_t(scene)]);
        pm.saveContext();
        return l;
    }
    // One layer a scene, then the cells built again.
    void everySceneLasts(int64_t end) {
        for (size_t a = 0; a < pm.currentAreas.size(); ++a)
            for (size_t k = 0; k < pm.scenesOfArea(a).size(); ++k)
                layer(int64_t(a), int64_t(k), 1, 0, end);
        build();
    }
    std::vector<int64_t> writes(int64_t area) const {
        std::vector<int64_t> out{model.areaCellViewModels[size_t(area)].write,
                                 model.areaCellViewModels[size_t(area)].numberSceneWrite};
        return out;
    }
    std::vector<int64_t> shownScenes(int64_t area) const {
        std::vector<int64_t> out;
        if (auto a = creator.showData.area(area))
            for (const auto& s : a->scenes) out.push_back(s->sceneIndex);
        return out;
    }
    // The capacity alert's Force, on the main queue where generation starts: whether the write
    // began, with the areas and scenes of its show data, once the attempt has ended.
    struct Forced {
        bool writing = false, ended = false;
        size_t areas = 0, scenes = 0;
    };
    Forced forceWrite() {
        Forced forced;
        std::atomic<bool> ended{false};
        ShowSourceTap tap(creator, model);
        tap.afterEnd = [&] { ended = true; };
        main->sync([&] {
            model.forceWrite();
            forced.writing = model.isWriting;
            forced.areas = creator.showData.showAreas.size();
            forced.scenes = creator.showData.sceneCount();
        });
        for (int i = 0; forced.writing && i < 2000 && !ended; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        forced.ended = ended;
        main->sync([] {});
        return forced;
    }
    std::vector<int> schedulePositions() {
        std::vector<int> out;
        for (const auto& l : engine.manager().scheduleLayers) out.push_back(l->position);
        return out;
    }

    StoreTest::TempFolder dir;
    ProjectManager pm{dir.file("Tessaro.sqlite")};
    EffectEngine engine{pm};
    // The device written into, none unless a test picks one.
    PickedDevice picked;
    // What the link tells of its output's device; the writer holds it while it writes.
    OutputNoticeSlot notices;
    QorStandAloneManager writer{picked, &notices};
    std::shared_ptr<Platform::DispatchQueue> main = mainQueueFactory()();
    NSADataCreator creator{engine, writer, main};
    PlayWriteViewModel model{pm, engine, creator, writer, *this};
    bool open = true;
    std::optional<PlayWriteViewModel::Capacity> capacity;
    std::vector<std::string> alerts;
    // The screen's alerts, as text.
    struct Alerts : PlendraTest::QuietPlayWriteScreen {
        explicit Alerts(PlayWrite& test) : test(test) {}
        void showMessageAlert(const std::string& t, const std::string& m) override {
            test.alerts.push_back(t + ": " + m);
        }
        void showExceedCapacityAlert(const std::string& what) override {
            auto [title, message] = test.model.capacityAlertTexts(what);
            test.alerts.push_back(title + ": " + message);
        }
        PlayWrite& test;
    } screen{*this};
    ListenerSlot<PlayWriteViewModel::Screen>::Registration shown = model.attach(screen);
};

}  // namespace Plendra::PlayWriteTest
