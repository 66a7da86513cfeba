#pragma once

namespace Plendra {

// What a device row's info button asks of the menu.
class MenuNavigationCellDelegate {
public:
    virtual ~MenuNavigationCellDelegate() = default;
    virtual void showDeviceInfo(int deviceIndex) = 0;
};

}  // namespace Plendra
