#pragma once

namespace Plendra {

// The playback clock's modes.
enum class PlayMode { PLAYING, PAUSED, STOPPED, MOVING };

}  // namespace Plendra
