#pragma once

#include <cstdint>
#include <string>

namespace Plendra {

// What the designer reads of a failed show write: the kind of failure the library's error
// code names (no room, device gone, card missing or failing, write
// refused), then the library's own
// detail ("the show needs 120 KB, the device holds 46 KB"). Empty when the library told
// nothing.
struct WriteFailureReason {
    // `description` is the library's text: the code's wording, then the detail on a line of
    // its own.
    static std::string of(int64_t code, const std::string& description);
};

}  // namespace Plendra
