#pragma once

namespace Plendra {

// What a scene row's two buttons ask of the list that shows it: the area column on a
// tablet, the screen on a phone.
class PlayWriteSceneCellDelegate {
public:
    virtual ~PlayWriteSceneCellDelegate() = default;
    // The row's write toggle, with its new state; the row has repainted its button.
    virtual void toggleWriteScene(int row, bool written) = 0;
    // The row's settings button, with its centre x in the row.
    virtual void openEditScene(int row, double x) = 0;
};

}  // namespace Plendra
