#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Ground/ListenerSlot.h"
#include "Ground/SceneSettingCellViewModel.h"
#include "Ground/SceneSettingType.h"
#include "Selection/SceneSelectionViewModel.h"
#include "Store/EditedRowOpening.h"
#include "Store/ProjectManager.h"

namespace Plendra {

class CalendarViewModel;

// The scene being edited in the scene settings screen as five rows (name, loop,
// port trigger, jump target, calendar), written back on save.
class SceneSettingViewModel {
public:
    // A saved scene's triggers are shown again by the calendar.
    SceneSettingViewModel(ProjectManager& manager, SceneSelectionViewModel& selection,
                          CalendarViewModel& calendar)
        : m_manager(manager), m_selection(selection), m_calendar(calendar) {}
    static SceneSettingViewModel& shared();

    TessaroScene* scene = nullptr;
    std::optional<int64_t> areaIndex;
    std::optional<int64_t> sceneIndex;
    bool sceneScettingIsShow = false;
    int64_t indexSettingSelected = 0;
    std::vector<std::string> sceneNameList;
    std::vector<SceneSettingCellViewModel> sceneSettingCellList;
    // Who hears that a saved scene's settings changed (the play and write screen redraws its
    // cell); the newest attached answers, for as long as it holds its registration.
    class SceneChanges {
    public:
        virtual void updateScene(int64_t area, int64_t scene) = 0;

    protected:
        ~SceneChanges() = default;
    };
    ListenerSlot<SceneChanges>& sceneChanges() { return m_sceneChanges; }
    // The scene settings' screen while one is shown.
    class Table {
    public:
        virtual void reloadTableView() = 0;

    protected:
        ~Table() = default;
    };
    [[nodiscard]] ListenerSlot<Table>::Registration attach(Table& table) {
        return {m_tables, table};
    }

    void loadSceneSettings();
    void setSceneName(const std::string& name);
    // False (nothing changed) for a value the row does not offer.
    bool selectSettingValue(int64_t value);
    // False when there is no scene or area to write to.
    bool saveSceneSettings();
    // False when the current area would be left without a scene.
    bool deleteScene();
    // Whether the scene loaded is of the project open now: one opened since (a cloud copy
    // taken) has it no more, and its place names another scene. Save and delete then do
    // nothing and answer false.
    bool ofOpenProject() const { return m_loadedOpening.chosenInOpenProject(); }

private:
    std::vector<TessaroScene*> areaScenes() const;
    void reload() const;
    void append(SceneSettingType type, std::string value, int64_t index);

    ProjectManager& m_manager;
    SceneSelectionViewModel& m_selection;
    CalendarViewModel& m_calendar;
    ListenerSlot<SceneChanges> m_sceneChanges;
    ListenerSlot<Table> m_tables;
    // The scene jumps to itself (a document may hold that): the picker offers no such entry,
    // so the row names the scene and a save keeps the jump until the designer picks another.
    bool m_keepsOwnJump = false;
    // The store's opening the scene was loaded in.
    EditedRowOpening m_loadedOpening{m_manager};
};

}  // namespace Plendra
