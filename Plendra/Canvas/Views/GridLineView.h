#pragma once

#include <QWidget>

namespace Plendra {

// The dashed thirds drawn over the warp box: touches pass through it.
class GridLineView : public QWidget {
public:
    explicit GridLineView(QWidget* parent = nullptr);

    double widthOfLineParts = 2;
    double gapBetweenLineParts = 7;
    int numberOfVerticalLines = 2;
    int numberOfHorizontalLines = 2;

    // Segments of one line across a length: a gap and a dash every 4.5 points.
    int segmentsAcross(double length) const;

protected:
    void paintEvent(QPaintEvent*) override;
};

}  // namespace Plendra
