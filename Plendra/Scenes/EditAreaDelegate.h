#pragma once

namespace Plendra {

// What the area edit popover asks of the list that opened it, for the edited row.
class EditAreaDelegate {
public:
    virtual ~EditAreaDelegate() = default;
    virtual void showDeleteAreaAlert() = 0;
    virtual void showRenameAreaAlert() = 0;
};

}  // namespace Plendra
