#pragma once

#include <QColor>
#include <QWidget>

#include "HardwareLink/CircularProgressGeometry.h"

namespace Plendra {

// The write progress ring: a grey ring and, over it, the arc of value /
// maxValue from the top, clockwise. It draws nothing until told to.
class TessaroCircularProgressBar : public QWidget {
    Q_OBJECT
public:
    explicit TessaroCircularProgressBar(QWidget* parent = nullptr);

    double value = 0;
    double maxValue = 100;
    double lineWidth = 50;
    QColor backgroundBarColor{175, 175, 175};
    QColor progressBarColor{51, 51, 51};

    void removeLayers();
    void drawBackgroundBar();
    void drawProgressBar();
    bool hasBackgroundBar() const { return m_background; }
    bool hasProgressBar() const { return m_progress; }
    CircularProgressGeometry geometryNow() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_background = false;
    bool m_progress = false;
};

}  // namespace Plendra
