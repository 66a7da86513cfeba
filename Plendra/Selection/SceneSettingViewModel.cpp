/*
 * Edits one scene through a list of rows that stays apart from the stored scene until a save.
 * loadSceneSettings() fills the rows from scene, areaIndex and sceneIndex, which have to be set
 * before it; setSceneName() and selectSettingValue() change only rows, and saveSceneSettings()
 * writes them back by fixed position. Each row change asks the attached table to reload. Deleting
 * works on the current area instead, and then has the selection load that area's first scene.
 */
#include "Selection/SceneSettingViewModel.h"

#include <algorithm>
#include <cstdint>

#include "Ground/LocalizedTexts.h"
#include "Ground/ProcessWide.h"
#include "HardwareLink/CalendarViewModel.h"
#include "Store/TessaroArea.h"
#include "Store/TessaroScene.h"

namespace Plendra {

SceneSettingViewModel& SceneSettingViewModel::shared() {
    return ProcessWide<SceneSettingViewModel>::get("SceneSettingViewModel");
}

std::vector<TessaroScene*> SceneSettingViewModel::areaScenes() const {
    // No area chosen gives an empty list, so the jump picker then offers only "None".
    if (!areaIndex || *areaIndex < 0) return {};
    return m_manager.scenesOfArea(size_t(*areaIndex));
}

void SceneSettingViewModel::reload() const {
    if (auto* t = m_tables.get()) t->reloadTableView();
}

void SceneSettingViewModel::append(SceneSettingType type, std::string value, int64_t index) {
    sceneSettingCellList.push_back({SceneSettingTypes::title(type), std::move(value), index});
    reload();
}

void SceneSettingViewModel::loadSceneSettings() {
    m_loadedOpening.chosen();
    sceneSettingCellList.clear();
    reload();
    auto scenes = areaScenes();
    sceneNameList = {localizedText("None")};
    for (auto* s : scenes)
        if (s != scene) sceneNameList.push_back(s->name().value_or(""));
    m_keepsOwnJump = false;
    if (!scene) return;
    append(SceneSettingType::SceneName, scene->name().value_or(""), 0);
    append(SceneSettingType::Loop, loopLabel(scene->loop()), scene->loop());
    append(SceneSettingType::PortTrigger, portTriggerLabel(scene->port()), scene->port());
    int64_t j = 0;
    auto* target = scene->jumpToScene();
    auto at = std::find(scenes.begin(), scenes.end(), target);
    // A jump to a scene outside the area shows as "None".
    if (target && target != scene && at != scenes.end()) {
        int64_t c = at - scenes.begin();
        // The name list starts with "None" and leaves out the edited scene, so places before that
        // scene move up by one and later ones keep their number. With scenes A, B, C, D and B
        // edited (sceneIndex 1), the list is None, A, C, D: A at place 0 becomes 1, D at place 3
        // stays 3.
        j = c < sceneIndex.value_or(0) ? c + 1 : c;
    }
    // If sceneIndex is not the edited scene's real place, the sum above can run past the list; the
    // row then falls back to "None".
    if (j < 0 || size_t(j) >= sceneNameList.size()) j = 0;
    m_keepsOwnJump = target == scene;
    append(SceneSettingType::JumpToScene,
           m_keepsOwnJump ? scene->name().value_or("") : sceneNameList[size_t(j)], j);
    append(SceneSettingType::CalendarTriggering, "", 0);
}

void SceneSettingViewModel::setSceneName(const std::string& name) {
    if (sceneSettingCellList.empty()) return;
    sceneSettingCellList[0].settingValue = name;
    reload();
}

bool SceneSettingViewModel::selectSettingValue(int64_t v) {
    int64_t r = indexSettingSelected;
    if (r < 0 || size_t(r) >= sceneSettingCellList.size()) return false;
    // The selected row number doubles as the type, so the enumerators must keep the order in which
    // loadSceneSettings() appends the rows. Saving relies on the same order, with loop at 1, port
    // at 2 and jump at 3.
    auto type = SceneSettingType(r);
    std::string text;
    switch (type) {
        case SceneSettingType::Loop:
            if (v < 0 || v >= SceneSettingTypes::kLoopValues) return false;
            text = loopLabel(v);
            break;
        case SceneSettingType::PortTrigger:
            if (v < 0 || v >= SceneSettingTypes::kPortValues) return false;
            text = portTriggerLabel(v);
            break;
        case SceneSettingType::JumpToScene:
            if (v < 0 || size_t(v) >= sceneNameList.size()) return false;
            text = sceneNameList[size_t(v)];
            break;
        default:
            return false;  // the name is typed, the calendar row has no value
    }
    if (type == SceneSettingType::JumpToScene || (type == SceneSettingType::Loop && v == 0))
        m_keepsOwnJump = false;
    // This reference is held across reload(), so a table must not add, remove or rebuild rows from
    // within reloadTableView().
    auto& row = sceneSettingCellList[size_t(r)];
    row.settingValueIndex = v;
    reload();
    row.settingValue = text;
    reload();
    // Loop value 0 also sets the jump row back to "None", and the flag cleared above lets the save
    // write that.
    if (type == SceneSettingType::Loop && v == 0 && sceneSettingCellList.size() > 3) {
        auto& jump = sceneSettingCellList[3];
        jump.settingValueIndex = 0;
        reload();
        jump.settingValue = sceneNameList.front();
        reload();
    }
    return true;
}

bool SceneSettingViewModel::saveSceneSettings() {
    // Cleared before the checks, so the flag goes down even when nothing is saved.
    sceneScettingIsShow = false;
    if (!scene || !areaIndex || sceneSettingCellList.size() < 4 || !ofOpenProject()) return false;
    scene->setName(sceneSettingCellList[0].settingValue);
    // A row holds the scene's own value until a value of its list is picked, and a scene from
    // a document may hold one the lists do not offer: that one is kept, not cut to the list.
    scene->setLoop(int16_t(
        std::clamp<int64_t>(sceneSettingCellList[1].settingValueIndex, INT16_MIN, INT16_MAX)));
    scene->setPort(int32_t(
        std::clamp<int64_t>(sceneSettingCellList[2].settingValueIndex, INT32_MIN, INT32_MAX)));
    auto& areas = m_manager.currentAreas;
    bool current = *areaIndex >= 0 && size_t(*areaIndex) < areas.size() &&
                   areas[size_t(*areaIndex)] == m_manager.currentArea;
    int64_t s = sceneIndex.value_or(0);
    if (current) m_selection.showSceneName(s);
    auto scenes = areaScenes();
    int64_t j = sceneSettingCellList[3].settingValueIndex;
    // Undoes the numbering of loadSceneSettings(), so sceneIndex must not change between load and
    // save. With s = 1, entry 1 gives place 0 and entry 3 gives place 3; entry 0, "None", leaves
    // the target null.
    int64_t entry = j > s ? j : j - 1;
    TessaroScene* target =
        j > 0 && entry >= 0 && size_t(entry) < scenes.size() ? scenes[size_t(entry)] : nullptr;
    // With a correct sceneIndex the entry can't be the scene itself; the comparison covers an
    // index that is off.
    if (!m_keepsOwnJump) scene->setJumpToScene(target == scene ? nullptr : target);
    m_manager.saveContext();
    m_calendar.loadCalendarTriggers();
    if (auto* l = m_sceneChanges.get()) l->updateScene(*areaIndex, s);
    return true;
}

bool SceneSettingViewModel::deleteScene() {
    sceneScettingIsShow = false;
    auto scenes = m_manager.scenesOfCurrentArea();
    // A missing index becomes -1 and is refused here, where a save would take it as 0.
    int64_t s = sceneIndex.value_or(-1);
    if (!m_manager.currentArea || s < 0 || size_t(s) >= scenes.size() || scenes.size() < 2 ||
        !ofOpenProject())
        return false;
    m_manager.currentArea->removeScenesObject(scenes[size_t(s)]);
    // Detached only, the row would stay in the store with no area.
    m_manager.context().deleteObject(scenes[size_t(s)]);
    // The save has to come before the load: loadSelectedScene() rolls back unsaved changes, which
    // would undo the deletion.
    m_manager.saveContext();
    m_selection.sceneIndex = 0;
    m_selection.loadSelectedScene();
    return true;
}

}  // namespace Plendra
