/*
 * Reads the clock as fractional seconds and tests a channel's name by exact, case-sensitive
 * comparison, an element without the attribute giving false.
 */
#include "Writers/WriterOrdering.h"

#include <pugixml.hpp>
#include <string_view>

namespace Plendra {

double secondsNow() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

bool isTemperatureChannelElement(const pugi::xml_node& element) {
    pugi::xml_attribute name = element.attribute("FYXCHANNELNAME");
    return name && std::string_view(name.value()) == "Temperature";
}

}  // namespace Plendra
