#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Ground/AreaCellViewModel.h"
#include "Ground/ListenerSlot.h"
#include "Store/ProjectManager.h"

namespace Plendra {

class FixtureModel;
class SceneSelectionViewModel;

// The list of the current project's areas beside the canvas: one row per area with
// its colour, name and fixture count; adding, renaming and deleting areas, and the
// container's slide on a horizontal swipe.
class AreaSelectorViewModel {
public:
    static constexpr double swipeVelocityThreshhold = 400;

    // The canvas's fixtures: the first row counts them all, and a new area takes the selected
    // ones of the first area. A new area opens on its first scene through the scene selection.
    AreaSelectorViewModel(ProjectManager& manager, SceneSelectionViewModel& scenes,
                          const FixtureModel& fixtures);
    static AreaSelectorViewModel& shared();

    // The canvas beside the list: its warning that the selected fixtures' effects will change
    // (true: a new area), and the slide of the list's container.
    class Listener {
    public:
        virtual void showEffectsWillChangeMessage(bool newArea) = 0;
        virtual void slideOutAreaContainer() = 0;
        virtual void slideInAreaContainer() = 0;

    protected:
        ~Listener() = default;
    };
    [[nodiscard]] ListenerSlot<Listener>::Registration attach(Listener& listener) {
        return {m_listeners, listener};
    }

    int64_t currentlySelectedCellRow = 0;
    bool areaIsSlidIn = true;
    // The area list's screen while one is shown.
    class Table {
    public:
        virtual void reloadAreaTableViewClosure() = 0;
        virtual void updateCellNameVisibility() = 0;
        virtual void updateAreasContainerSize() = 0;

    protected:
        ~Table() = default;
    };
    [[nodiscard]] ListenerSlot<Table>::Registration attach(Table& table) {
        return {m_tables, table};
    }
    // Tell the screen, if one is shown.
    void reloadAreaTableViewClosure() const;
    void updateCellNameVisibility() const;
    void updateAreasContainerSize() const;
    std::vector<AreaCellViewModel> areaCellViewModels;

    std::vector<std::string> areaNames() const;
    std::string nextAreaName() const;
    void addNewArea(const std::string& name);
    void insertArea(const std::string& name);
    void buildAreaCells();
    // Always appends: the list keeps one row per area, also for shared names.
    bool appendAreaCell(const std::string& name, int64_t colorIndex, int64_t fixtures);
    void refreshAreaCells();
    // False when the index names no area or the name is empty; blanks are a name.
    bool renameArea(const std::string& name, int64_t index);
    // False for the first area, which is never deleted, or an index past the list.
    bool deleteArea(int64_t index);

    double slideVelocity() const { return m_slideVelocity; }
    void setSlideVelocity(double velocity);
    void slideIn();
    void slideOut();
    // The container's slide has finished (0.2 s after it started).
    void slideAnimationEnded() { m_sliding = false; }
    bool isSliding() const { return m_sliding; }

    static RgbaColor areaColor(int64_t colorIndex);

private:
    int64_t fixtureCount(size_t areaIndex) const;
    void reload() const;

    ProjectManager& m_manager;
    SceneSelectionViewModel& m_scenes;
    const FixtureModel& m_fixtures;
    double m_slideVelocity = 0;
    bool m_sliding = false;
    ListenerSlot<Table> m_tables;
    ListenerSlot<Listener> m_listeners;
};

}  // namespace Plendra
