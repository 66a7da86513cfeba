/*
 * Keeps a list of area cells in step with the project's areas and forwards changes to an attached
 * table and an attached listener, doing without either when none is there. Adding, renaming and
 * deleting an area change both the manager's data and the matching cell, which share one index,
 * and then have the table reload. Area 0 is special: it counts all fixtures and cannot be deleted.
 * The slide methods keep the in or out state of the area container and pass the movement on to the
 * listener.
 */
#include "Selection/AreaSelectorViewModel.h"

#include <algorithm>

#include "Effects/EffectEngine.h"
#include "Ground/LocalizedTexts.h"
#include "Ground/ProcessWide.h"
#include "Ground/SlideStep.h"
#include "Selection/SceneSelectionViewModel.h"
#include "Selection/SelectedFixtureTexts.h"
#include "Stage/FixtureModel.h"
#include "Store/TessaroArea.h"
#include "Store/TessaroFixture.h"
#include "Store/TessaroProject.h"

namespace Plendra {

// Only references are kept, so all three objects must outlive this one.
AreaSelectorViewModel::AreaSelectorViewModel(ProjectManager& manager,
                                             SceneSelectionViewModel& scenes,
                                             const FixtureModel& fixtures)
    : m_manager(manager), m_scenes(scenes), m_fixtures(fixtures) {}

AreaSelectorViewModel& AreaSelectorViewModel::shared() {
    return ProcessWide<AreaSelectorViewModel>::get("AreaSelectorViewModel");
}

RgbaColor AreaSelectorViewModel::areaColor(int64_t colorIndex) {
    const auto& table = ProjectManager::areaColors();
    int64_t n = int64_t(table.size());
    // In C++ % keeps the sign, so n is added before a second %: with 12 colours, -1 gives 11 and
    // 25 gives 1. The table must not be empty.
    const auto& c = table[size_t(((colorIndex % n) + n) % n)];
    return RgbaColor{c[0], c[1], c[2], 1};
}

void AreaSelectorViewModel::reload() const { reloadAreaTableViewClosure(); }

std::vector<std::string> AreaSelectorViewModel::areaNames() const {
    std::vector<std::string> names;
    for (const auto& c : areaCellViewModels) names.push_back(c.areaName);
    return names;
}

// Starts from the project's number of areas, so with three areas "Zone 3" is tried first, and 4 if
// that is taken. The word itself is localized.
std::string AreaSelectorViewModel::nextAreaName() const {
    int64_t n = m_manager.currentProject ? int64_t(m_manager.currentProject->areas().size()) : 0;
    const std::string& zone = localizedText("Zone");
    auto taken = [this](const std::string& name) {
        return std::any_of(m_manager.currentAreas.begin(), m_manager.currentAreas.end(),
                           [&](TessaroArea* a) { return a->name() == name; });
    };
    // Each area takes at most one number, so this ends within areas + 1 steps.
    while (taken(zone + " " + std::to_string(n))) ++n;
    return zone + " " + std::to_string(n);
}

// Adds nothing when the selected fixtures are used in layers and one of them belongs to the first
// area; the listener is asked to show a message instead. insertArea adds without this check.
void AreaSelectorViewModel::addNewArea(const std::string& name) {
    const auto selected = SelectedFixtureTexts::selectedFixturesInSelectionOrder(m_fixtures);
    if (m_manager.selectedFixturesUsedInLayers(selected)) {
        TessaroArea* first = m_manager.currentAreas.empty() ? nullptr : m_manager.currentAreas[0];
        for (auto* f : selected) {
            if (first && f && f->area() == first) {
                if (auto* l = m_listeners.get()) l->showEffectsWillChangeMessage(true);
                return;
            }
        }
    }
    insertArea(name);
}

void AreaSelectorViewModel::insertArea(const std::string& name) {
    // Read before the cell is appended, the size is the row the new cell will get.
    currentlySelectedCellRow = int64_t(areaCellViewModels.size());
    ++m_manager.areaColorCount;
    // A reopened project of 12 areas (or 24 ...) counts from -1: its next area takes the last
    // colour, as the cycle of the areas before it goes on, never the first area's.
    if (m_manager.areaColorCount < 1)
        m_manager.areaColorCount = int64_t(ProjectManager::kAreaColorCount) - 1;
    else if (m_manager.areaColorCount >= int64_t(ProjectManager::kAreaColorCount))
        m_manager.areaColorCount = 1;
    // The count now lies between 1 and kAreaColorCount - 1, so a new area never takes colour 0.
    // Its fixture number starts at 0 until refreshAreaCells counts again.
    appendAreaCell(name, m_manager.areaColorCount, 0);
    int64_t index = int64_t(areaCellViewModels.size()) - 1;
    m_manager.addArea(name, index);
    m_scenes.sceneIndex = 0;
    m_scenes.loadSelectedScene();
    // The scene index is reset and loaded before the new area becomes the selected one.
    m_manager.selectArea(index);
    updateAreasContainerSize();
}

int64_t AreaSelectorViewModel::fixtureCount(size_t areaIndex) const {
    // The first area counts all known fixtures, not just those assigned to it. For the others the
    // index must be within currentAreas, as it is not checked.
    if (areaIndex == 0) return int64_t(m_fixtures.fixturesDictionary.size());
    return int64_t(m_manager.currentAreas[areaIndex]->fixtures().size());
}

// Only appends, so the cell list has to be empty beforehand or its areas would appear twice.
void AreaSelectorViewModel::buildAreaCells() {
    for (size_t i = 0; i < m_manager.currentAreas.size(); ++i) {
        auto* area = m_manager.currentAreas[i];
        appendAreaCell(area->name().value_or(""), area->color(), fixtureCount(i));
    }
}

bool AreaSelectorViewModel::appendAreaCell(const std::string& name, int64_t colorIndex,
                                           int64_t fixtures) {
    areaCellViewModels.push_back({name, areaColor(colorIndex), areaIsSlidIn, fixtures});
    reload();
    return true;
}

void AreaSelectorViewModel::refreshAreaCells() {
    // Stops at the shorter list, as cells and areas may differ in number.
    size_t n = std::min(m_manager.currentAreas.size(), areaCellViewModels.size());
    for (size_t i = 0; i < n; ++i) {
        areaCellViewModels[i].numberFixtures = fixtureCount(i);
        reload();
    }
    // Reloads the table even when the loop had nothing to do.
    reload();
}

// Refuses an empty name or an index outside the areas. The new name is saved before the manager is
// told of the edit, and the cell follows if there is one.
bool AreaSelectorViewModel::renameArea(const std::string& name, int64_t index) {
    if (name.empty() || index < 0 || size_t(index) >= m_manager.currentAreas.size()) return false;
    m_manager.currentAreas[size_t(index)]->setName(name);
    m_manager.saveContext();
    m_manager.editedAreaName();
    if (size_t(index) < areaCellViewModels.size())
        areaCellViewModels[size_t(index)].areaName = name;
    reload();
    return true;
}

bool AreaSelectorViewModel::deleteArea(int64_t index) {
    // Index 0 is refused along with negative ones, so the first area stays.
    if (index <= 0 || size_t(index) >= m_manager.currentAreas.size()) return false;
    m_manager.deleteArea(size_t(index));
    if (size_t(index) < areaCellViewModels.size())
        areaCellViewModels.erase(areaCellViewModels.begin() + index);
    reload();
    return true;
}

void AreaSelectorViewModel::setSlideVelocity(double velocity) {
    m_slideVelocity = velocity;
    // The step is chosen from the speed, the present side and whether a slide has begun; both
    // moves are handed over as callbacks.
    runSlideStep(
        slideStepFor(velocity, areaIsSlidIn, m_sliding, swipeVelocityThreshhold),
        [this] { slideOut(); }, [this] { slideIn(); });
}

void AreaSelectorViewModel::slideOut() {
    // The state changes before the listener is called, so a listener that reads it sees the new
    // side.
    areaIsSlidIn = false;
    m_sliding = true;
    if (auto* l = m_listeners.get()) l->slideOutAreaContainer();
    updateCellNameVisibility();
}

void AreaSelectorViewModel::slideIn() {
    areaIsSlidIn = true;
    m_sliding = true;
    if (auto* l = m_listeners.get()) l->slideInAreaContainer();
    updateCellNameVisibility();
}

// Without an attached table this does nothing; the cells themselves are already up to date.
void AreaSelectorViewModel::reloadAreaTableViewClosure() const {
    if (auto* t = m_tables.get()) t->reloadAreaTableViewClosure();
}

void AreaSelectorViewModel::updateCellNameVisibility() const {
    if (auto* t = m_tables.get()) t->updateCellNameVisibility();
}

void AreaSelectorViewModel::updateAreasContainerSize() const {
    if (auto* t = m_tables.get()) t->updateAreasContainerSize();
}

}  // namespace Plendra
