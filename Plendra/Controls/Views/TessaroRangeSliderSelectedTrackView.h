#pragma once

#include <QLabel>
#include <array>

#include "Controls/Views/TessaroRangeSliderPartView.h"

namespace Plendra {

// The bar between a range slider's thumbs: rounded, bordered while highlighted, with the
// effect's name, a centre line and, when the effect fades, a gradient bar with a marker where
// the fade-in ends and one where the fade-out begins (hidden while a thumb is dragged). Its
// drags move the whole range.
class TessaroRangeSliderSelectedTrackView : public TessaroRangeSliderPartView {
    Q_OBJECT
public:
    // A filled shape drawn over the bar, in the bar's points.
    struct ShapeLayer {
        CanvasRect path;
        QColor fillColor;
        bool isHidden = false;
    };
    // A horizontal gradient over `frame`: colours at locations from 0 to 1.
    struct GradientLayer {
        CanvasRect frame;
        std::array<QColor, 4> colors;
        std::array<float, 4> locations{};
        bool isHidden = true;
    };

    explicit TessaroRangeSliderSelectedTrackView(QWidget* parent = nullptr);

    // The slider's state of the bar: dragged as a whole, highlighted, fade bar hidden.
    bool isSelected() const;
    bool isHighlight() const;
    bool isFadeBarHidden() const;

    QLabel* effectNameLabel;
    ShapeLayer trackLayer;
    GradientLayer fadeLayer;
    ShapeLayer fadeInLayer;
    ShapeLayer fadeOutLayer;

    // The layout pass: colours and border, the label, the centre line and the fades.
    void layoutTrack();
    void updateFadeVisibility();
    void drawFades();

    // Colours the layout took.
    QColor backgroundColor() const { return m_background; }
    QColor borderColor() const { return m_border; }
    double borderWidth() const { return m_borderWidth; }

protected:
    void draw(QPainter& p) override;

private:
    void setUpTrackView();

    QColor m_background;
    QColor m_border;
    double m_borderWidth = 0;
};

}  // namespace Plendra
