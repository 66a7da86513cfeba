#pragma once

#include <QWidget>
#include <cstdint>

#include "Controls/Views/EffectTimeFields.h"

namespace Plendra {

class EffectTimeCellDelegate;
class TessaroLabel;

// A time row ("effectTimeCell"): a title and the four fields; a tapped field
// is reported to the delegate with the row's index. The timeline's time editor
// uses it too and fills the title.
class EffectTimeCell : public QWidget, public EffectTimeFieldOutlets {
public:
    static constexpr const char* reuseIdentifier = "effectTimeCell";

    explicit EffectTimeCell(EffectTimeCellDelegate& delegate, QWidget* parent = nullptr);

    int64_t index = 0;
    EffectTimeCellDelegate& delegate;
    QWidget* view;
    TessaroLabel* titleLabel;
    QWidget* divider;

    // A sender that is none of the four buttons counts as the hours.
    void showSliderWithSender(QObject* sender);

protected:
    void resizeEvent(QResizeEvent*) override;
};

}  // namespace Plendra
