/*
 * Picks greys, images and widths for the play and write cells purely from the values passed in,
 * keeping no state.
 */
#include "HardwareLink/PlayWriteCellLooks.h"

namespace Plendra {

PlayWriteLook PlayWriteCellLooks::writeAreaButton(int64_t write) {
    if (write == 0) return {255, 178};
    if (write == 1) return {255, 51};
    return {51, 255};
}

PlayWriteLook PlayWriteCellLooks::writeSceneButton(bool on) {
    return on ? PlayWriteLook{51, 255} : PlayWriteLook{255, 178};
}

PlayWriteLook PlayWriteCellLooks::playSelection(bool on) {
    return on ? PlayWriteLook{51, 255} : PlayWriteLook{255, 51};
}

PlayWriteCellLooks::WriteButton PlayWriteCellLooks::writeSelectionButton(int64_t n) {
    return n != 0 ? WriteButton{true, 51, 87} : WriteButton{};
}

PlayWriteCellLooks::LoopMark PlayWriteCellLooks::loopMark(int64_t loop) {
    return loop != 0 ? LoopMark{"loop", std::to_string(loop)} : LoopMark{"always loop", ""};
}

double PlayWriteCellLooks::imageStackWidth(const PlayWriteSceneCellViewModel& scene) {
    // The loop mark is always there, hence the 1; the priority adds nothing. A scene with a jump
    // and a calendar trigger has three marks, 78 points.
    const int shown = 1 + int(scene.jump) + int(scene.triggerCalendar) + int(scene.triggerPort);
    return kSizeImage * shown;
}

}  // namespace Plendra
