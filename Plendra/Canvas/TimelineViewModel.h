#pragma once

#include <atomic>

namespace Plendra {

// Whether the timeline is shown (1) or hidden (0).
class TimelineViewModel {
public:
    std::atomic<int> timelineToggleValue{0};
};

}  // namespace Plendra
