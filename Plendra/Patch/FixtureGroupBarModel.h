#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Ground/Required.h"
#include "Selection/FixtureGroupButtonDelegate.h"
#include "Store/EditedRowOpening.h"
#include "Store/ProjectManager.h"

namespace Plendra {

// The canvas's strip of fixture groups of the current area, oldest first, and what
// its buttons and the group popover do: make a group of the selection, select a group,
// rename, update or delete one.
class FixtureGroupBarModel {
public:
    static constexpr double buttonWidth = 70, buttonHeight = 30, gapBetweenButtons = 5;
    static constexpr double fixtureGroupWidthRatio = 0.8;
    static constexpr double emptyAddButtonWidth = 81;

    struct Rect {
        double x = 0, y = 0, width = 0, height = 0;
        double right() const { return x + width; }
        bool contains(double px, double py) const {
            return px >= x && px < x + width && py >= y && py < y + height;
        }
    };
    // Where the strip's parts go for `groups` buttons.
    struct Layout {
        Rect scrollView;
        double contentWidth = 0;
        Rect addButton;
        bool addButtonTitled = false;  // "Group" with no group, an icon otherwise
        std::vector<Rect> buttons;     // in the scroll view's content
    };
    struct Bar {
        double barWidth = 0, scrollHeight = 0, superviewWidth = 0;
        Rect addButton;  // its current frame
        double addImageWidth = 20, addImageInset = 10;
    };
    static Layout layout(size_t groups, const Bar& bar);

    enum class Rename { Renamed, NameExists, Empty, NoGroup };

    // What the canvas supplies (nullptr: no canvas to ask).
    struct Canvas {
        // The selected fixtures in the order they were selected.
        Required<std::function<std::vector<TessaroFixture*>()>> selectedFixtures;
    };

    FixtureGroupBarModel(ProjectManager& manager, Canvas canvas);

    int64_t groupNumber = 0;
    int64_t currentGroupIndex = 0;

    std::vector<std::string> buttonTitles() const;
    std::string nextGroupName() const;
    // A canvas to ask for the selection.
    bool hasCanvas() const { return bool(m_canvas.selectedFixtures); }
    // False, making nothing, without a canvas or with nothing selected.
    bool addGroup();
    // The group of the button at `index` to `canvas`; nothing without one.
    void selectGroup(int64_t index, FixtureGroupButtonDelegate* canvas);
    // The popover opens only on a group's button.
    bool editGroupAt(std::optional<int64_t> index);
    // Whether the project the edited group was chosen in is open still: a cloud copy taken
    // meanwhile has another group at its place, and rename, update and delete then do nothing.
    bool groupOfOpenProject() const { return m_editOpening.chosenInOpenProject(); }
    std::string currentGroupName() const;
    // The group's own unchanged name is accepted; another group's is not.
    Rename renameCurrentGroup(const std::string& name);
    // Remakes the group from the selection at the end of the bar; false, keeping it,
    // when nothing is selected.
    bool updateCurrentGroup();
    bool deleteCurrentGroup();
    void rebuilt() { groupNumber = int64_t(m_manager.groupsOfCurrentArea().size()); }

private:
    TessaroGroup* currentGroup() const;
    void dropGroup(TessaroGroup* group);
    std::vector<TessaroFixture*> selection() const;

    ProjectManager& m_manager;
    const Canvas m_canvas;
    EditedRowOpening m_editOpening{m_manager};
};

}  // namespace Plendra
