#pragma once

namespace Plendra {

// What the shell's views need of the project store, without its headers.
// Back on the project list: no current layer, the first area.
void clearProjectSelection();

}  // namespace Plendra
