#pragma once

#include <optional>

namespace Plendra {

// The playback clock's modes; the raw values are stored and compared as they are.
enum class PlayMode { PLAYING = 0, PAUSED = 1, STOPPED = 2, MOVING = 3 };

// The mode of a raw value; none outside 0 to 3.
constexpr std::optional<PlayMode> playModeFromRaw(int raw) {
    if (raw < 0 || raw > 3) return std::nullopt;
    return static_cast<PlayMode>(raw);
}

}  // namespace Plendra
