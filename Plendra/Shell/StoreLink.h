#pragma once

#include <string>
#include <vector>

namespace Plendra {

// What the shell's views need of the project store, without its headers.
std::vector<std::string> storedProjectNames();
void saveProjectStore();

}  // namespace Plendra
