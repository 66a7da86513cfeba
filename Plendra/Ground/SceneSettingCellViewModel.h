#pragma once

#include <cstdint>
#include <string>

namespace Plendra {

// One row of the scene settings list.
struct SceneSettingCellViewModel {
    std::string settingTitle;
    std::string settingValue;
    int64_t settingValueIndex = 0;
};

}  // namespace Plendra
