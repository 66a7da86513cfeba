#include "HardwareLink/LightUpFixtureModel.h"

#include <algorithm>
#include <cmath>

#include "Effects/ColorInterpolation.h"
#include "Effects/EffectEngine.h"
#include "Effects/EffectManager.h"
#include "Ground/ProcessWide.h"
#include "Stage/FixtureModel.h"
#include "Stage/FixtureViewModel.h"
#include "Store/ProjectManager.h"
#include "Store/TessaroFixture.h"

namespace Plendra {

namespace {

ColorMix uniform(double level) {
    ColorMix mix;
    mix.allFYXChannelTypes = ColorMix::redTypes();
    mix.red = mix.green = mix.blue = mix.white = mix.coldWhite = mix.warmWhite = mix.amber =
        mix.colorTemperature = mix.dimmer = level;
    mix.position = mix.index = -1;
    return mix;
}

}  // namespace

LightUpFixtureModel::LightUpFixtureModel(EffectEngine& engine, const FixtureModel& fixtureModel,
                                         const ProjectManager& projectManager)
    : baseEffect(std::make_shared<ColorEffect>(engine)),
      m_engine(engine),
      m_fixtureModel(fixtureModel),
      m_projectManager(projectManager) {}

LightUpFixtureModel::LightUpFixtureModel(EffectEngine& engine)
    : LightUpFixtureModel(engine, engine.fixtureModel, engine.projectManager) {}

LightUpFixtureModel& LightUpFixtureModel::shared() {
    return ProcessWide<LightUpFixtureModel>::get("LightUpFixtureModel");
}

bool LightUpFixtureModel::passesAreaGate(const TessaroTouchMoveView& view) const {
    const auto* entry = m_fixtureModel.entryOf(&view);
    const auto* fixture = entry ? FixtureViewModel::storedFixtureOf(entry->storedFixture) : nullptr;
    const TessaroArea* area = fixture ? fixture->area() : nullptr;
    const TessaroArea* current = m_projectManager.currentArea;
    if (area == current) return true;
    // The first current area's view covers every fixture.
    const auto& areas = m_projectManager.currentAreas;
    return current && !areas.empty() && areas.front() == current;
}

void LightUpFixtureModel::lightUpFixture() {
    if (!passesAreaGate(*litFixtureView)) return;
    const auto cells = litFixtureView->effectViews();
    for (size_t i = 0; i < cells.size(); ++i) {
        const auto& cell = cells[i];
        auto fixture = m_engine.manager().sdkFixtureOfView(cell.get());
        if (!fixture) {
            m_engine.log("light-up: a cell without a library fixture is skipped");
            continue;
        }
        double t = double(i) / double(totalSubViews - 1);
        if (!(t >= 0)) t = 0;
        const ColorMix mix = blendColorMix(uniform(0), uniform(255), t);
        m_engine.effectLock.sync([&] {
            // One entry per fixture, so lighting twice and switching off once leaves none.
            auto& list = baseEffect->mFixtures;
            auto at = std::find(list.begin(), list.end(), fixture);
            if (at == list.end()) at = list.insert(list.end(), fixture);
            baseEffect->outputColor(mix, size_t(at - list.begin()), cell.get(), true);
        });
    }
}

void LightUpFixtureModel::unlightFixture() {
    if (!passesAreaGate(*unlitFixtureView)) return;
    for (const auto& cell : unlitFixtureView->effectViews()) {
        auto fixture = m_engine.manager().sdkFixtureOfView(cell.get());
        if (!fixture) continue;
        m_engine.controllersLock.sync([&] { EffectManager::switchOffFixture(fixture); });
        m_engine.effectLock.sync([&] {
            auto& list = baseEffect->mFixtures;
            auto at = std::find(list.begin(), list.end(), fixture);
            if (at != list.end()) list.erase(at);
        });
    }
}

}  // namespace Plendra
