/*
 * Lays out the strip of group buttons and carries out what its buttons and popover ask for. Groups
 * are read afresh from the manager on each call; between calls the model keeps a running number,
 * the index of the edited group and the record of when it was chosen. Editing starts with
 * editGroupAt; rename, update and delete then look the group up again through currentGroup and do
 * nothing when it is not found.
 */
#include "Patch/FixtureGroupBarModel.h"

#include <algorithm>

#include "Ground/LocalizedTexts.h"
#include "Store/TessaroArea.h"
#include "Store/TessaroGroup.h"

namespace Plendra {

FixtureGroupBarModel::FixtureGroupBarModel(ProjectManager& manager, Canvas canvas)
    : m_manager(manager), m_canvas(std::move(canvas)) {}

// Strip and add button are centred together, with at least one gap on the left. For 3 groups on a
// bar 600 wide the content is 75 * 3 - 5 = 220, so x is 300 - 295 / 2 = 152.5 and the add button
// starts at 377.5. For 10 groups the content is 745: x falls back to 5 and 480 stay visible.
FixtureGroupBarModel::Layout FixtureGroupBarModel::layout(size_t groups, const Bar& bar) {
    Layout out;
    const double n = double(groups);
    // With no groups the sum is -5, which the max turns into a width of 0.
    const double w = std::max(0.0, (buttonWidth + gapBetweenButtons) * n - gapBetweenButtons);
    out.contentWidth = w;
    const double visible = std::min(w, fixtureGroupWidthRatio * bar.barWidth);
    const double x =
        std::max(gapBetweenButtons, bar.barWidth / 2 - (w + buttonWidth + gapBetweenButtons) / 2);
    out.scrollView = {x, 0, groups ? visible : 0, bar.scrollHeight};
    for (size_t k = 0; k < groups; ++k)
        out.buttons.push_back({(gapBetweenButtons + buttonWidth) * double(k),
                               (bar.scrollHeight - buttonHeight) / 2, buttonWidth, buttonHeight});
    out.addButton = bar.addButton;
    if (groups) {
        out.addButton.x = out.scrollView.right() + gapBetweenButtons;
        out.addButton.width = bar.addImageWidth + 2 * bar.addImageInset;
        out.addButton.y = bar.scrollHeight / 2 - out.addButton.height / 2;
    } else {
        out.addButton.width = emptyAddButtonWidth;
        out.addButton.x = bar.superviewWidth / 2 - emptyAddButtonWidth / 2;
        out.addButton.y = bar.scrollHeight / 2 - out.addButton.height / 2;
        out.addButtonTitled = true;
    }
    return out;
}

std::vector<std::string> FixtureGroupBarModel::buttonTitles() const {
    auto names = m_manager.groupNamesOfCurrentArea();
    for (size_t k = 0; k < names.size(); ++k)
        if (names[k].empty()) names[k] = lookUpText("Group") + " " + std::to_string(k + 1);
    return names;
}

// The number comes from a count, not from the names in use. When the first of Group 1 to 3 is
// deleted and the bar rebuilt, the count is 2 and Group 3 still exists, so the next name is "Group
// 3 *".
std::string FixtureGroupBarModel::nextGroupName() const {
    std::string name = lookUpText("Group") + " " + std::to_string(groupNumber + 1);
    if (m_manager.groupNameExists(name)) name += " *";
    return name;
}

std::vector<TessaroFixture*> FixtureGroupBarModel::selection() const {
    return m_canvas.selectedFixtures ? m_canvas.selectedFixtures() : std::vector<TessaroFixture*>{};
}

bool FixtureGroupBarModel::addGroup() {
    if (!m_canvas.selectedFixtures) return false;
    if (!m_manager.createGroupFromSelection(selection(), nextGroupName())) return false;
    // Counted up only after success, so a refused group uses up no number.
    ++groupNumber;
    return true;
}

void FixtureGroupBarModel::selectGroup(int64_t index, FixtureGroupButtonDelegate* canvas) {
    const auto groups = m_manager.groupsOfCurrentArea();
    if (!canvas || index < 0 || size_t(index) >= groups.size()) return;
    canvas->selectGroupFixtures(*groups[size_t(index)]);
}

bool FixtureGroupBarModel::editGroupAt(std::optional<int64_t> index) {
    if (!index || *index < 0 || size_t(*index) >= m_manager.groupsOfCurrentArea().size())
        return false;
    currentGroupIndex = *index;
    m_editOpening.chosen();
    return true;
}

TessaroGroup* FixtureGroupBarModel::currentGroup() const {
    if (!groupOfOpenProject()) return nullptr;
    const auto groups = m_manager.groupsOfCurrentArea();
    if (currentGroupIndex < 0 || size_t(currentGroupIndex) >= groups.size()) return nullptr;
    return groups[size_t(currentGroupIndex)];
}

std::string FixtureGroupBarModel::currentGroupName() const {
    auto* g = currentGroup();
    return g ? g->name().value_or("") : std::string();
}

FixtureGroupBarModel::Rename FixtureGroupBarModel::renameCurrentGroup(const std::string& name) {
    TessaroGroup* group = currentGroup();
    if (!group) return Rename::NoGroup;
    // The group's own name would be found as existing, so it is compared first and skips the
    // lookup.
    if (name != group->name().value_or("") && m_manager.groupNameExists(name))
        return Rename::NameExists;
    if (name.empty()) return Rename::Empty;
    group->setName(name);
    m_manager.saveContext();
    return Rename::Renamed;
}

void FixtureGroupBarModel::dropGroup(TessaroGroup* group) {
    if (m_manager.currentArea) m_manager.currentArea->removeAreaGroupsObject(group);
    // Taken out of its area only, the group and its positions would stay stored.
    m_manager.context().deleteObject(group);
    m_manager.saveContext();
}

bool FixtureGroupBarModel::updateCurrentGroup() {
    TessaroGroup* group = currentGroup();
    const auto fixtures = selection();
    if (!group || fixtures.empty()) return false;
    // Name and selection are both read before the drop, as the group cannot be asked once it is
    // deleted.
    const std::string name = group->name().value_or("");
    // One commit: a refused new group must not leave the old one deleted in the file.
    ProjectManager::SaveBatch batch(m_manager);
    dropGroup(group);
    return m_manager.createGroupFromSelection(fixtures, name);
}

bool FixtureGroupBarModel::deleteCurrentGroup() {
    TessaroGroup* group = currentGroup();
    if (!group || !m_manager.currentArea) return false;
    dropGroup(group);
    return true;
}

}  // namespace Plendra
