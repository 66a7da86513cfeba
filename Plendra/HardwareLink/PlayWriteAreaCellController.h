#pragma once

#include <cstdint>
#include <optional>

namespace Plendra {

class PlayWriteViewModel;

// What one area's scene list does with taps and drags, shared by the tablet's
// area column and the phone screen. The model changes whether or not a row is
// on screen; the views repaint the rows they show from the model.
class PlayWriteAreaCellController {
public:
    explicit PlayWriteAreaCellController(PlayWriteViewModel& model) : m_model(model) {}

    int64_t indexArea = 0;

    // A tap on a row: plays it and stops the area's scene that played before
    // (the new one first); a tap on the playing scene stops it.
    void selectRow(int64_t row);
    void deselectRow(int64_t row);
    // Answers the area's new write state.
    int64_t toggleWriteArea();
    int64_t toggleWriteScene(int64_t row, bool written);
    // The settings button of a row: the point is in the column's frame.
    void openEditScene(int64_t row, double x, double y);

    // Drag reordering: every move the row makes, then the end of the press.
    void dragMoved(int64_t from, int64_t to);
    void dragEnded();
    bool isDragged() const { return m_isDragged; }

private:
    PlayWriteViewModel& m_model;
    bool m_isDragged = false;
    std::optional<int64_t> m_from, m_to;
};

}  // namespace Plendra
