#pragma once

#include <optional>
#include <string>

#include "Tarnwick/TextEncoding.h"

namespace Tarnwick {

// Reads a catalogue reply body and merges its entries into the brand
// registry; nothing, or the message for the listener when it does not read.
std::optional<std::string> mergeCatalogueReply(const Bytes& body);

}  // namespace Tarnwick
