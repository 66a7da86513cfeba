#pragma once

#include <cstdint>
#include <string>

namespace Plendra {

// The rows of the scene settings list, in row order; the raw values are the titles.
enum class SceneSettingType { SceneName, Loop, PortTrigger, JumpToScene, CalendarTriggering };

namespace SceneSettingTypes {
constexpr int kCount = 5;
const std::string& title(SceneSettingType type);
// Values the list offers: loops 0 to 99, ports 0 to 263.
constexpr int64_t kLoopValues = 100;
constexpr int64_t kPortValues = 264;
}  // namespace SceneSettingTypes

// "Not Set" for 0, "Port1" to "Port8", then "Address1" to "Address255".
std::string portTriggerLabel(int64_t port);
// "Infinite" for 0, else the count.
std::string loopLabel(int64_t loop);

}  // namespace Plendra
