#pragma once

#include <memory>

#include "Qorvane/Qor_Listeners.h"

namespace Plendra {

class MenuViewModel;

// The menu's enumeration and hot-plug listeners: they reach the menu through its lifeline,
// so a search or a list change ending after the menu is gone finds nothing.
struct MenuListeners {
    std::shared_ptr<Qorvane::CallBackEnumerate> enumerate;
    std::shared_ptr<Qorvane::CallBackHotPlug> hotPlug;
};
MenuListeners menuListeners(const MenuViewModel& menu);

// Registers them with the library for the rest of the process.
void registerMenuListeners(const MenuViewModel& menu);

}  // namespace Plendra
