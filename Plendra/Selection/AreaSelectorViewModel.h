#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Ground/AreaCellViewModel.h"
#include "Store/ProjectManager.h"

namespace Plendra {

// The list of the current project's areas beside the canvas: one row per area with
// its colour, name and fixture count; adding, renaming and deleting areas, and the
// container's slide on a horizontal swipe.
class AreaSelectorViewModel {
public:
    // What the canvas and its neighbours supply; each may be left unset.
    struct Neighbours {
        // Fixture views on the whole canvas: the first row counts them all.
        std::function<int64_t()> canvasFixtureCount;
        std::function<std::vector<TessaroFixture*>()> selectedFixtures;
        std::function<void(bool)> showEffectsWillChangeMessage;
        std::function<void(int64_t)> setSceneIndex;
        std::function<void()> loadSelectedScene;
    };

    static constexpr double swipeVelocityThreshhold = 400;

    explicit AreaSelectorViewModel(ProjectManager& manager);
    static AreaSelectorViewModel& shared();

    Neighbours neighbours;
    int64_t currentlySelectedCellRow = 0;
    bool areaIsSlidIn = true;
    std::function<void()> reloadAreaTableViewClosure;
    std::function<void()> slideOutAreaContainer;
    std::function<void()> slideInAreaContainer;
    std::function<void()> updateCellNameVisibility;
    std::function<void()> updateAreasContainerSize;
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
    double m_slideVelocity = 0;
    bool m_sliding = false;
};

}  // namespace Plendra
