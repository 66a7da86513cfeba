#pragma once

#include <span>

#include "Controls/Views/AppPictures.h"

namespace Plendra {

// The title bar's pictures: the menu, the timeline, the calendar, the scene settings, the
// wizard and back, and the tool bar's edit and patch.
class TitleBarPictures {
public:
    static std::span<const AppPictures::Named> all();
};

}  // namespace Plendra
