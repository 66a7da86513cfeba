/*
 * Measures a parsed library tree against two limits, the channels in one mode and the element
 * nodes overall, and returns the reason for refusal as text, or an empty string when it fits. Both
 * counts stop at the first node past their limit, so a huge tree is not walked to its end.
 */
#include "Tarnwick/FYXLibraryLimits.h"

namespace Tarnwick {

namespace {

// Counts element nodes below `node` into `count`; false once it passes `limit`.
bool countElements(const pugi::xml_node& node, size_t& count, size_t limit) {
    for (pugi::xml_node child : node.children()) {
        if (child.type() != pugi::node_element) continue;
        // The count rises before the test, so reaching the limit exactly still passes: with a
        // limit of 3, the fourth element returns false and the outer calls unwind at once.
        if (++count > limit || !countElements(child, count, limit)) return false;
    }
    return true;
}

}  // namespace

std::string FYXLibraryLimits::whyTooLarge(const pugi::xml_node& library) {
    for (pugi::xml_node modes : library.children("FYXMODES"))
        for (pugi::xml_node mode : modes.children()) {
            size_t channels = 0;
            for (pugi::xml_node channel : mode.children())
                if (channel.type() == pugi::node_element && ++channels > modeChannels)
                    return "a mode of more than " + std::to_string(modeChannels) + " channels";
        }
    size_t count = 0;
    if (!countElements(library, count, elements))
        return "more than " + std::to_string(elements) + " elements";
    return {};
}

}  // namespace Tarnwick
