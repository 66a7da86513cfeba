#pragma once

#include <memory>

namespace Plendra {

class MenuViewModel;

// Registers the menu as the library's enumeration and hot-plug listener, for the
// rest of the process (the menu lives as long).
void registerMenuListeners(MenuViewModel& menu);

}  // namespace Plendra
