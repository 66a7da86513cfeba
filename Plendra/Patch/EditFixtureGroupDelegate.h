#pragma once

namespace Plendra {

// What the group popover asks of the bar that opened it, for the bar's current group.
class EditFixtureGroupDelegate {
public:
    virtual ~EditFixtureGroupDelegate() = default;
    virtual void showRenameGroupAlert() = 0;
    virtual void updateCurrentGroup() = 0;
    virtual void deleteCurrentGroup() = 0;
};

}  // namespace Plendra
