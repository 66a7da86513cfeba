#pragma once

#include <QColor>
#include <QWidget>

#include "Ground/RgbaColor.h"

namespace Plendra {

// A round dot in an area's colour with a soft shadow.
class AreaColorDot : public QWidget {
    Q_OBJECT
public:
    explicit AreaColorDot(QWidget* parent = nullptr);
    void setFillColor(const RgbaColor& colour);
    QColor fillColor() const { return m_fill; }
    static QColor toQColor(const RgbaColor& colour);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_fill = Qt::gray;
};

}  // namespace Plendra
