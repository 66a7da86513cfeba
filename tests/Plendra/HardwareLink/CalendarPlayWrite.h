#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "../Store/StoreTestSupport.h"
#include "Effects/EffectEngine.h"
#include "HardwareLink/CalendarViewModel.h"
#include "HardwareLink/NSADataCreator.h"
#include "HardwareLink/PlayWriteViewModel.h"
#include "HardwareLink/QorStandAloneManager.h"
#include "PickedDevice.h"
#include "Platform/DispatchQueue.h"
#include "Store/ProjectManager.h"

namespace Plendra::CalendarRig {

// The play and write model a calendar plays on, over the store and engine given, with a show
// writer and generator of its own, and the device the test picks.
struct PlayWriteOf {
    PlayWriteOf(ProjectManager& pm, EffectEngine& engine)
        : creator(engine, writer, Platform::DispatchQueue::makeSerial("calendar-main")),
          model(pm, engine, creator, writer, device) {}

    PlayWriteTest::PickedDevice picked;
    PlayWriteViewModel::ChosenDevice device{picked};
    QorStandAloneManager writer{picked};
    NSADataCreator creator;
    PlayWriteViewModel model;
};

// A calendar over a store, an engine and a play and write model of its own.
struct OwnCalendar {
    StoreTest::TempFolder dir;
    ProjectManager pm{dir.file("Tessaro.sqlite")};
    EffectEngine engine{pm};
    PlayWriteOf playWrite{pm, engine};
    CalendarViewModel calendar{pm, playWrite.model, engine.timeViewModel, playWrite.picked};
};

// A play and write model whose scene cells are made by hand and whose plays are only noted:
// a played scene stays selected, and listed as playing, until it is deselected.
class NotedPlayWrite final : public PlayWriteViewModel {
public:
    using Address = CalendarViewModel::SceneAddress;
    using PlayWriteViewModel::PlayWriteViewModel;

    // `areas` area cells of `scenes` scene cells each.
    void cells(int64_t areas, int64_t scenes) {
        areaCellViewModels.assign(size_t(areas), {});
        for (int64_t a = 0; a < areas; ++a) {
            auto& area = areaCellViewModels[size_t(a)];
            area.index = a;
            area.scenes.resize(size_t(scenes));
            for (int64_t s = 0; s < scenes; ++s) area.scenes[size_t(s)].index = s;
        }
    }
    std::vector<Address> playing() const {
        std::vector<Address> out;
        for (const auto& s : selectedScenes) out.push_back({s->areaIndex, s->sceneIndex});
        return out;
    }
    std::vector<std::shared_ptr<EffectLayerValues>> selectScene(int64_t sceneIndex,
                                                                int64_t areaIndex, bool) override {
        started.push_back({areaIndex, sceneIndex});
        cell(areaIndex, sceneIndex).isSelected = true;
        auto scene = std::make_shared<SelectedScene>();
        scene->areaIndex = areaIndex;
        scene->sceneIndex = sceneIndex;
        selectedScenes.push_back(scene);
        return {};
    }
    void deselectScene(int64_t sceneIndex, int64_t areaIndex) override {
        cell(areaIndex, sceneIndex).isSelected = false;
        std::erase_if(selectedScenes, [&](const auto& s) {
            return s->areaIndex == areaIndex && s->sceneIndex == sceneIndex;
        });
    }

    std::vector<Address> started;

private:
    PlayWriteSceneCellViewModel& cell(int64_t area, int64_t scene) {
        return areaCellViewModels.at(size_t(area)).scenes.at(size_t(scene));
    }
};

// A calendar over a noted play and write model, a store and an engine of its own.
struct NotedCalendar {
    StoreTest::TempFolder dir;
    ProjectManager pm{dir.file("Tessaro.sqlite")};
    EffectEngine engine{pm};
    PlayWriteTest::PickedDevice picked;
    PlayWriteViewModel::ChosenDevice device{picked};
    QorStandAloneManager writer{picked};
    NSADataCreator creator{engine, writer, Platform::DispatchQueue::makeSerial("calendar-main")};
    NotedPlayWrite playWrite{pm, engine, creator, writer, device};
    CalendarViewModel calendar{pm, playWrite, engine.timeViewModel, picked};
};

}  // namespace Plendra::CalendarRig
