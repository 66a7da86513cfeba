/*
 * Takes the decisions of the play and write screens and applies them to the PlayWriteViewModel.
 * Writes of a selection or of everything first pass the device check, while area changes set the
 * model's selected area and then have it update its collection. The remaining methods turn model
 * and store state into alert texts, popover sizes and the scene settings' target.
 */
#include "Canvas/PlayWriteScreenController.h"

#include <algorithm>

#include "Ground/LocalizedTexts.h"
#include "HardwareLink/PlayWriteViewModel.h"
#include "Selection/SceneSettingViewModel.h"
#include "Store/ProjectManager.h"

namespace Plendra {

bool PlayWriteScreenController::canWriteShow() const {
    // A missing anyDeviceOpen counts as no open device, so the write is refused even when there is
    // no alert to show.
    if (anyDeviceOpen && anyDeviceOpen()) return true;
    if (showAlert) showAlert("No Device Connected", "Please connect to a device to write a show");
    return false;
}

void PlayWriteScreenController::writeSelection() {
    if (canWriteShow()) m_model.writeSelection();
}

void PlayWriteScreenController::writeAll() {
    if (canWriteShow()) m_model.writeAll();
}

void PlayWriteScreenController::forceWrite() { m_model.forceWrite(); }

std::pair<std::string, std::string> PlayWriteScreenController::capacityAlertTexts(
    const std::string& what) const {
    const std::string shownWhat = lookUpText(what.c_str());
    // With limits of 8 and 16 the untranslated message reads "Device capacity is 8 areas 16
    // scenes"; a limit the model does not hold appears as 0.
    return {lookUpText("Too Many") + " " + shownWhat,
            lookUpText("Device capacity is") + " " +
                std::to_string(m_model.maxAreaOfDevice.value_or(0)) + " " + lookUpText("areas") +
                " " + std::to_string(m_model.maxSceneOfDevice.value_or(0)) + " " +
                lookUpText("scenes")};
}

std::pair<std::string, std::string> PlayWriteScreenController::eraseFirstButtons() {
    return {lookUpText("Cancel"), lookUpText("Write")};
}

std::pair<std::string, std::string> PlayWriteScreenController::capacityAlertButtons() const {
    if (m_idiom == Idiom::Phone) return {lookUpText("Cancel Writing"), lookUpText("Force Writing")};
    return {lookUpText("Cancel"), lookUpText("Force")};
}

void PlayWriteScreenController::fillSceneSetting(SceneSettingViewModel& settings) const {
    // editScene holds the scene first and the area second. Negative values become 0, so (3, -1)
    // opens scene 3 of area 0.
    const int64_t area = m_model.editScene ? std::max<int64_t>(0, m_model.editScene->second) : 0;
    const int64_t scene = m_model.editScene ? std::max<int64_t>(0, m_model.editScene->first) : 0;
    settings.areaIndex = area;
    const auto scenes = m_store.scenesOfArea(size_t(area));
    if (scene < int64_t(scenes.size())) {
        settings.scene = scenes[size_t(scene)];
        settings.sceneIndex = scene;
    } else {
        // A scene index past the end clears both fields, so the settings do not keep the scene of
        // an earlier fill; areaIndex stays set.
        settings.scene = nullptr;
        settings.sceneIndex.reset();
    }
}

bool PlayWriteScreenController::shouldDismissPopover(
    bool sceneSettingsShown, const std::function<void()>& endEditing) const {
    // Tested before isWriting: on the tablet the tap is used up by ending the edit, and the
    // popover stays whether or not a write runs.
    if (m_idiom == Idiom::Tablet && sceneSettingsShown) {
        if (endEditing) endEditing();
        return false;
    }
    return !m_model.isWriting;
}

bool PlayWriteScreenController::swipe(Swipe direction) {
    const int64_t count = int64_t(m_model.areaCellViewModels.size());
    // A reference into the model, so the steps below change its selection directly. With three
    // areas, a left swipe at index 2 fails 2 < 2 and returns false; with no areas the limit is -1
    // and index 0 cannot move either.
    int64_t& selected = m_model.selectedArea;
    if (direction == Swipe::Right && selected > 0) {
        --selected;
    } else if (direction == Swipe::Left && selected < count - 1) {
        ++selected;
    } else {
        return false;
    }
    m_model.updateCollection();
    return true;
}

std::pair<int, int> PlayWriteScreenController::selectAreaSize(int64_t areas) {
    // Each area adds 44 to the height up to 440: three areas give 132, ten or more give 440.
    return {180, int(std::clamp<int64_t>(areas * 44, 0, 440))};
}

void PlayWriteScreenController::chooseArea(int64_t row) {
    if (row < 0 || row >= int64_t(m_model.areaCellViewModels.size())) return;
    m_model.selectedArea = row;
    m_model.updateCollection();
}

int64_t PlayWriteScreenController::editedAreaSceneCount() const {
    if (!m_model.editScene) return 0;
    const int64_t area = m_model.editScene->second;
    // An edited area outside the current cells counts as having no scenes, which also keeps the
    // index in range.
    return area >= 0 && area < int64_t(m_model.areaCellViewModels.size())
               ? int64_t(m_model.areaCellViewModels[size_t(area)].scenes.size())
               : 0;
}

}  // namespace Plendra
