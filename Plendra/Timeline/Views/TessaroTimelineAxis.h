#pragma once

#include <QWidget>

#include "Timeline/TimelineAxisScale.h"

namespace Plendra {

// The painted time ruler above the rows.
class TessaroTimelineAxis : public QWidget {
    Q_OBJECT
public:
    explicit TessaroTimelineAxis(TimelineAxisScale& scale, QWidget* parent = nullptr);
    static constexpr int axisHeight = 36;

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    TimelineAxisScale& m_scale;
};

}  // namespace Plendra
