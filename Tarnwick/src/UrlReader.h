#pragma once

#include <cstddef>
#include <string>

#include "Tarnwick/TextEncoding.h"

namespace Tarnwick {

// Reads a whole resource named by a URL: "file://" paths and http(s) only,
// each read bounded by a time-out and a byte limit. False on any failure.
bool readUrl(const std::string& url, long timeoutSeconds, std::size_t sizeLimit, Bytes& out);

}  // namespace Tarnwick
