#pragma once

namespace Plendra {

class MenuViewController;
class MenuViewModel;
class Presenter;

// The side menu's device information ("InfoDeviceSegue"): the rows of the device whose info
// button `view` last showed, in `menu`'s list. The menu and its view outlive the presenter's
// segues.
void installDeviceInfoPopover(Presenter& presenter, MenuViewModel& menu,
                              const MenuViewController& view);

}  // namespace Plendra
