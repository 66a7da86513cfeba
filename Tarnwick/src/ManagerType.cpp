/*
 * Pairs each manager kind with a text and finds the kind again from that text, using the
 * enumerator's number as the index into one table, so enumerators and strings must keep the same
 * order, counted from 0.
 */
#include "Tarnwick/ManagerType.h"

#include <array>

namespace Tarnwick {
namespace {

const std::array<std::string, 23>& texts() {
    static const std::array<std::string, 23> values = {
        "No type",
        "Color manager",
        "Pan tilt manager",
        "Dimmer manager",
        "Iris manager",
        "Zoom manager",
        "Shutter manager",
        "Focus manager",
        "Frost manager",
        "Speed manager",
        "Smoke manager",
        "Default Extra Color Manager",
        "Gobo manager",
        "Gobo wheel rot manager",
        "Gobo shake manager",
        "Gobo rot manager",
        "Gobo index manager",
        "Gobo bounce manager",
        "Prism manager",
        "Prism rot manager",
        "Prism index manager",
        "Virtual strobe manager",
        "Roller manager",
    };
    return values;
}

}  // namespace

// The index is not checked by operator[], so type has to be one of the 23 kinds.
const std::string& rawValue(ManagerType type) { return texts()[static_cast<size_t>(type)]; }

std::optional<ManagerType> managerTypeFromRawValue(const std::string& text) {
    // The match is exact, case included: "Dimmer manager" is found at index 3 and gives the kind
    // numbered 3.
    for (size_t i = 0; i < texts().size(); ++i) {
        if (texts()[i] == text) return static_cast<ManagerType>(i);
    }
    return std::nullopt;
}

}  // namespace Tarnwick
