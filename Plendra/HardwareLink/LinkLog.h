#pragma once

#include <functional>
#include <string>

namespace Plendra {

// A diagnostic line of the hardware link: to the sink when one is set,
// otherwise to standard output.
void linkLog(const std::function<void(const std::string&)>& sink, const std::string& line);

}  // namespace Plendra
