#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "Ground/Required.h"

namespace Plendra {

class PlayWriteViewModel;
class ProjectManager;
class SceneSettingViewModel;

// What the tablet and phone play and write screens decide beyond drawing: the
// device check before a write, the capacity alert, the scene settings target,
// area changes by swipe or popover, and when a popover may be dismissed.
class PlayWriteScreenController {
public:
    enum class Idiom { Tablet, Phone };
    enum class Swipe { Left, Right, Other };

    // Whether a listed device is open; the alert with title and message keys.
    struct Links {
        Required<std::function<bool()>> anyDeviceOpen;
        Required<std::function<void(const char* titleKey, const char* messageKey)>> showAlert;
    };

    PlayWriteScreenController(PlayWriteViewModel& model, ProjectManager& store, Idiom idiom,
                              Links links)
        : anyDeviceOpen(links.anyDeviceOpen.value()),
          showAlert(links.showAlert.value()),
          m_model(model),
          m_store(store),
          m_idiom(idiom) {}

    const std::function<bool()> anyDeviceOpen;
    const std::function<void(const char* titleKey, const char* messageKey)> showAlert;

    // Refused with the "No Device Connected" alert when no device is open, on
    // both idioms: a write erases the device's show.
    bool canWriteShow() const;
    void writeSelection();
    void writeAll();
    // The capacity alert's answer: trims, marks the model as writing and starts.
    void forceWrite();

    // Localised title and message of the capacity alert, and its two buttons
    // (cancel, force) for this idiom.
    std::pair<std::string, std::string> capacityAlertTexts(const std::string& what) const;
    std::pair<std::string, std::string> capacityAlertButtons() const;
    // The erase-first question's buttons (cancel, write).
    static std::pair<std::string, std::string> eraseFirstButtons();

    // The scene settings open on the edited scene, or area 0 and scene 0.
    void fillSceneSetting(SceneSettingViewModel& settings) const;

    // A tap outside a popover: kept while a write runs; while the scene
    // settings are shown (tablet) it only ends a calendar trigger's editing.
    bool shouldDismissPopover(bool sceneSettingsShown,
                              const std::function<void()>& endEditing) const;

    // Phone: a right swipe shows the previous area, a left one the next; at
    // either end nothing changes. Answers whether the area changed.
    bool swipe(Swipe direction);
    // The area selection popover: its size for n areas, and a choice.
    static std::pair<int, int> selectAreaSize(int64_t areas);
    void chooseArea(int64_t row);

    // Number of scenes of the edited scene's area (the edit popover offers
    // deletion unless it is 1).
    int64_t editedAreaSceneCount() const;

private:
    PlayWriteViewModel& m_model;
    ProjectManager& m_store;
    Idiom m_idiom;
};

}  // namespace Plendra
