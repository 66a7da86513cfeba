#pragma once

#include <cstdint>
#include <string>

#include "HardwareLink/PlayWriteCells.h"

namespace Plendra {

// How the play and write rows, headers and buttons look, as grey levels
// (0 black, 255 white).
struct PlayWriteLook {
    int background = 255;
    int foreground = 51;  // tint or text
    bool operator==(const PlayWriteLook&) const = default;
};

class PlayWriteCellLooks {
public:
    static constexpr int kBorderGrey = 206;
    static constexpr int kMarkGrey = 190;
    static constexpr double kSizeImage = 26;

    // The write-area button: 0 no scene marked, 1 some, 2 (or anything else) all.
    static PlayWriteLook writeAreaButton(int64_t write);
    static PlayWriteLook writeSceneButton(bool on);
    // The row's background and the scene name's colour.
    static PlayWriteLook playSelection(bool on);
    // The write selection button: enabled with text 51 and tint 87 while a
    // scene is marked, else disabled and grey 206.
    struct WriteButton {
        bool enabled = false;
        int text = kBorderGrey, tint = kBorderGrey;
        bool operator==(const WriteButton&) const = default;
    };
    static WriteButton writeSelectionButton(int64_t numberScenesToWrite);

    // The loop mark: image name and count ("always loop" and no count for 0).
    struct LoopMark {
        std::string image, count;
        bool operator==(const LoopMark&) const = default;
    };
    static LoopMark loopMark(int64_t loop);
    // The mark row: the loop view and each shown mark, 26 points each.
    static double imageStackWidth(const PlayWriteSceneCellViewModel& scene);
};

}  // namespace Plendra
