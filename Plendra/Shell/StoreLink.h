#pragma once

#include <functional>
#include <string>
#include <vector>

namespace Plendra {

// What the shell's views need of the project store, without its headers.
std::vector<std::string> storedProjectNames();
void saveProjectStore();
// Back on the project list: no current layer, the first area.
void clearProjectSelection();
// Lets the store duplicate projects through the project document.
void linkProjectDocuments();
// Told on the main queue when the start-up chain of fixture-library loads has ended.
void whenLibrariesLoaded(std::function<void()> done);

}  // namespace Plendra
