#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "Patch/AddFixtureViewModel.h"
#include "Store/ChannelKinds.h"

namespace Plendra {

// The custom fixture editor: up to 30 channels of ten kinds, kept in step in the
// store's channel list and the add-fixture model's kind list (which the add step turns
// into the type, its channels and its library file). It saves nothing itself.
class CustomFixtureViewModel {
public:
    static constexpr size_t kMaxChannels = 30;
    static constexpr double kPreferredWidth = 400, kPreferredHeight = 330;
    static constexpr double kTableHeightRatio = 0.51;

    // What one row shows.
    struct Row {
        std::string number;  // by position, from 1
        std::string name;    // localised
        std::string imageName;
        bool showsSwatches = false;
        ChannelBadgeColor color1{0, 0, 0, 0}, color2{0, 0, 0, 0};
    };
    struct Size {
        double width = 0, height = 0;
    };

    CustomFixtureViewModel(AddFixtureViewModel& add, ProjectManager& manager);

    // The ten kinds the editor's buttons add, in button order.
    static const std::vector<CHANNEL_TYPE>& buttonKinds();

    // Every opening starts from an empty list.
    void load(double viewHeight);
    // False when the list is full or no kind is given (nothing added).
    bool addChannel(std::optional<CHANNEL_TYPE> kind);
    bool deleteRow(size_t row);
    size_t count() const { return m_add.currentFixtureType.size(); }
    std::optional<Row> row(size_t index) const;

    std::string channelTotalText() const;
    bool acceptEnabled() const { return count() > 0; }
    std::string title() const;

    // Reorder by drag: every row may be stepped onto; the first step records the start row,
    // the end moves it to the release row, or to the last stepped-to row when the press was
    // released over no row. A drag without a step changes nothing.
    bool canDragCellTo(size_t) const { return true; }
    void dragCellFrom(size_t from, size_t to);
    void endDragCellTo(std::optional<size_t> row);
    bool isRecordingDrag() const { return !initialDrag; }

    // The popover for the current rows, and the channel table's height under its cap.
    Size preferredContentSize() const;
    double tableHeight() const;

    // Cancel drops the channels; accept hands the list on as a colour fixture.
    void cancel();
    void accept();

    double rowHeight = 80;
    double maxHeight = 0;
    double viewHeight = 0;
    bool initialDrag = true;
    size_t draggingFromIndexPath = 0;

private:
    void dropChannel(size_t row);

    AddFixtureViewModel& m_add;
    ProjectManager& m_manager;
    size_t m_lastStepRow = 0;
};

}  // namespace Plendra
