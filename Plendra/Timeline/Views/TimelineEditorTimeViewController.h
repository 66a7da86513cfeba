#pragma once

#include <QPointer>
#include <QWidget>
#include <array>

#include "Ground/ListenerSlot.h"
#include "Playback/TimeViewModel.h"
#include "Playback/TimelineEditorTimeViewModel.h"

class QLabel;
class QToolButton;

namespace Plendra {

class PopoverWidget;

// The selected layer's four times, each field a button that opens a slider.
class TimelineEditorTimeViewController : public QWidget, private TimelineEditorTimeViewModel::View {
    Q_OBJECT
public:
    TimelineEditorTimeViewController(TimelineEditorTimeViewModel& model, TimeViewModel& clock,
                                     QWidget* parent = nullptr);
    void reload();
    // A tap on a field: it becomes the edited one and its slider opens.
    void timeFieldTapped(size_t row, TimeProperty field);
    QToolButton* fieldButton(size_t row, TimeProperty field) const {
        return m_fields[row][size_t(field)];
    }
    PopoverWidget* popover() const { return m_popover; }

private:
    void reloadCollectionView() override { reload(); }
    void updateCollectionView() override;

    TimelineEditorTimeViewModel& m_model;
    // Closing the slider hands the clock its previous mode back.
    TimeViewModel& m_clock;
    std::array<std::array<QToolButton*, 4>, 4> m_fields{};
    std::array<QLabel*, 4> m_titles{};
    QPointer<PopoverWidget> m_popover;
    ListenerSlot<TimelineEditorTimeViewModel::View>::Registration m_modelLink;
};

}  // namespace Plendra
