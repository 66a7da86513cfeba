#pragma once

#include <utility>
#include <vector>

#include "HardwareLink/CalendarViewModel.h"

namespace CalendarViewTest {

// A calendar without triggers whose sun rises at 6:00 and sets at 18:00, on 1 January 2024.
inline void prepare(Plendra::CalendarViewModel& model) {
    model.triggerSource = [] { return std::vector<Plendra::CalendarViewModel::SceneTriggers>{}; };
    model.sunTimes = [](int32_t, int32_t, int32_t, double, double, int32_t) {
        return std::pair<int64_t, int64_t>{21'600'000, 64'800'000};
    };
    model.refreshForSelectedScenes(2024, 1, 1);
}

}  // namespace CalendarViewTest
