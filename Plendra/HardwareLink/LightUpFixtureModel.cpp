/*
 * Lights the effect cells of one fixture view in a ramp of colour mixes and switches off those of
 * another, keeping the base effect's fixture list in step. Both paths pass the area gate first and
 * need their view pointer set beforehand. Outside a batch, each cell searches and edits the list
 * directly. While an InOneCall object lives, a map from fixture to list place answers instead, and
 * removals wait until the outermost such object ends. The list is read and changed under the
 * engine's effectLock.
 */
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
    // Null equals null here: a view without an entry, or a fixture without an area, passes while
    // no area is current.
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
        // The ramp position: with totalSubViews at 5, cell 2 gets 2 / 4 = 0.5. With totalSubViews
        // at 1, cell 0 gives 0 / 0, a NaN, which the negated test below turns into 0 where a plain
        // t < 0 would miss it.
        double t = double(i) / double(totalSubViews - 1);
        if (!(t >= 0)) t = 0;
        const ColorMix mix = blendColorMix(uniform(0), uniform(255), t);
        m_engine.effectLock.sync(
            [&] { baseEffect->outputColor(mix, litPlace(fixture), cell.get(), true); });
    }
}

void LightUpFixtureModel::unlightFixture() {
    if (!passesAreaGate(*unlitFixtureView)) return;
    for (const auto& cell : unlitFixtureView->effectViews()) {
        auto fixture = m_engine.manager().sdkFixtureOfView(cell.get());
        if (!fixture) continue;
        // This lock is released before effectLock is taken, so the two are not held together here.
        m_engine.controllersLock.sync([&] { EffectManager::switchOffFixture(fixture); });
        m_engine.effectLock.sync([&] { dropLit(fixture); });
    }
}

size_t LightUpFixtureModel::litPlace(const Tarnwick::Fixture::Ref& fixture) {
    // One entry per fixture, so lighting twice and switching off once leaves none.
    auto& list = baseEffect->mFixtures;
    if (m_calls == 0) {
        ++m_litListPasses;
        auto at = std::find(list.begin(), list.end(), fixture);
        if (at == list.end()) at = list.insert(list.end(), fixture);
        return size_t(at - list.begin());
    }
    makeLitPlaces();
    // The size is read before the push, so it is the place the fixture is about to take. Within a
    // batch the list grows only at its end here, which keeps the places already in the map valid.
    auto [it, added] = m_litPlaces->try_emplace(fixture.get(), list.size());
    if (added) {
        list.push_back(fixture);
        m_switchedOff.push_back(false);
    }
    return it->second;
}

void LightUpFixtureModel::makeLitPlaces() {
    if (m_litPlaces) return;
    const auto& list = baseEffect->mFixtures;
    ++m_litListPasses;
    m_litPlaces.emplace();
    // A fixture listed twice keeps its first place, the one the linear search outside a batch
    // would find.
    for (size_t i = 0; i < list.size(); ++i) m_litPlaces->try_emplace(list[i].get(), i);
    m_switchedOff.assign(list.size(), false);
}

void LightUpFixtureModel::dropLit(const Tarnwick::Fixture::Ref& fixture) {
    auto& list = baseEffect->mFixtures;
    if (m_calls == 0) {
        ++m_litListPasses;
        auto at = std::find(list.begin(), list.end(), fixture);
        if (at != list.end()) list.erase(at);
        return;
    }
    makeLitPlaces();
    // Lit again before the end, it joins the list's end, as it would have after leaving it.
    if (auto it = m_litPlaces->find(fixture.get()); it != m_litPlaces->end()) {
        // Erasing from the list now would shift every later place in the map, so the entry is only
        // flagged. With A and B listed, dropping B flags place 1; lighting B again adds it at
        // place 2, and the end of the batch leaves A, B.
        m_switchedOff[it->second] = true;
        m_litPlaces->erase(it);
    }
}

void LightUpFixtureModel::endCall() {
    // Nested batches finish with the outermost, and a batch that touched no fixture has no map and
    // leaves the list alone.
    if (--m_calls > 0 || !m_litPlaces) return;
    m_engine.effectLock.sync([&] {
        ++m_litListPasses;
        baseEffect->mFixtures.change([&](std::vector<Tarnwick::Fixture::Ref>& list) {
            std::vector<Tarnwick::Fixture::Ref> kept;
            kept.reserve(list.size());
            // One pass drops all flagged entries in order; an entry beyond the flags was never
            // marked and stays.
            for (size_t i = 0; i < list.size(); ++i)
                if (i >= m_switchedOff.size() || !m_switchedOff[i])
                    kept.push_back(std::move(list[i]));
            list = std::move(kept);
        });
    });
    m_litPlaces.reset();
    m_switchedOff.clear();
}

// Counting rather than setting a flag lets these objects nest; the destructor undoes the count on
// every way out of the scope.
LightUpFixtureModel::InOneCall::InOneCall(LightUpFixtureModel& model) : m_model(model) {
    ++m_model.m_calls;
}

LightUpFixtureModel::InOneCall::~InOneCall() { m_model.endCall(); }

}  // namespace Plendra
