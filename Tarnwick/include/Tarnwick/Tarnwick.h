#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace Tarnwick {

// The framework's published constants, and where its debug listing goes.
class Tarnwick {
public:
    static inline const std::string DEBUG_TAG = "Tarnwick-DEBUG:  ";
    // Full scale of a two-byte value in the framework: 255 × 255.
    static constexpr int64_t SIXTHEEN_BITS_VALUE = 65025;

    using DebugSink = std::function<void(const std::string& line)>;
    // Standard output by default; an empty sink turns the listing off.
    static void setDebugSink(DebugSink sink);
    static DebugSink standardOutput();
    // One line, without its newline, to the current sink.
    static void debugLine(const std::string& line);
};

}  // namespace Tarnwick
