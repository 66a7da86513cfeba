/*
 * Supplies the texts of the scene settings rows, with titles as fixed strings and value labels
 * partly localized.
 */
#include "Ground/SceneSettingType.h"

#include <array>

#include "Ground/LocalizedTexts.h"

namespace Plendra {

const std::string& SceneSettingTypes::title(SceneSettingType type) {
    // Must stay in the enum's order, as the case is the index.
    static const std::array<std::string, kCount> titles{"Scene name", "Loop", "Port Trigger",
                                                        "Jump to scene", "Calendar triggering"};
    return titles[size_t(type)];
}

std::string portTriggerLabel(int64_t port) {
    if (port <= 0) return localizedText("Not Set");
    if (port <= 8) return localizedText("Port") + std::to_string(port);
    // Addresses follow the eight ports, so 9 reads "Address1".
    return localizedText("Address") + std::to_string(port - 8);
}

std::string loopLabel(int64_t loop) {
    return loop == 0 ? localizedText("Infinite") : std::to_string(loop);
}

}  // namespace Plendra
