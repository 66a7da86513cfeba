#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Ground/RgbaColor.h"

namespace Plendra {

// One scene's cell on the play and write screen.
struct PlayWriteSceneCellViewModel {
    std::string name;
    int64_t index = 0;
    // Milliseconds.
    int64_t lenght = 0;
    bool jump = false;
    int64_t loop = 0;
    bool triggerPort = false;
    bool triggerCalendar = false;
    bool write = false;
    bool isSelected = false;
    std::optional<int64_t> priority;
};

// One area's column: 0 no scene marked, 1 some, 2 all.
struct PlayWriteAreaCellViewModel {
    RgbaColor color;
    std::string name;
    int64_t index = 0;
    int64_t write = 0;
    std::vector<PlayWriteSceneCellViewModel> scenes;
    int64_t numberSceneWrite = 0;
};

}  // namespace Plendra
