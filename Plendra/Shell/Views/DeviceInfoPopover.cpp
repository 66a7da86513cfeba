/*
 * Registers the popover that shows a device's details. Its factory reads the menu's device list
 * and the view's chosen index when it runs, not at installation, so later changes to either are
 * seen.
 */
#include "Shell/Views/DeviceInfoPopover.h"

#include "HardwareLink/Views/InfoDevicePopoverViewcontroller.h"
#include "Presentation/Views/Presenter.h"
#include "Shell/MenuViewModel.h"
#include "Shell/Views/MenuViewController.h"

namespace Plendra {

namespace {

// The rows of the menu's device at `index`: a library device's own, another's name; none
// outside the list.
std::shared_ptr<const InfoDeviceViewModel::Device> infoOf(
    const std::vector<std::shared_ptr<ShellDevice>>& devices, int index) {
    // The sign is tested before the cast to size_t. With two devices, 0 and 1 pass, while -1 and 2
    // give null.
    if (index < 0 || size_t(index) >= devices.size()) return nullptr;
    const auto shown = devices[size_t(index)];
    if (auto library = shown->libraryDevice()) return InfoDeviceViewModel::of(library);
    // The name is a callback that holds a shared pointer to the device, so it keeps the device
    // alive and reads the name afresh at each call.
    return std::make_shared<const InfoDeviceViewModel::Device>(
        InfoDeviceViewModel::Device{.uid = {},
                                    .name = [shown] { return shown->name(); },
                                    .serial = {},
                                    .productName = {},
                                    .ipAddress = {}});
}

}  // namespace

void installDeviceInfoPopover(Presenter& presenter, MenuViewModel& menu,
                              const MenuViewController& view) {
    presenter.addSegue(QStringLiteral("InfoDeviceSegue"), Presenter::Style::Popover,
                       [&menu, &view](QWidget*) {
                           return new InfoDevicePopoverViewcontroller(
                               infoOf(menu.devices(), view.indexDeviceInfo));
                       });
}

}  // namespace Plendra
