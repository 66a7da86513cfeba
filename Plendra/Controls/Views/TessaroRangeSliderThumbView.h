#pragma once

#include <QImage>

#include "Controls/Views/TessaroRangeSliderPartView.h"

namespace Plendra {

// One thumb of a range slider: its image pushed towards the range (the lower thumb's to its
// right edge, the upper's to its left). Its drags go to the slider.
class TessaroRangeSliderThumbView : public TessaroRangeSliderPartView {
    Q_OBJECT
public:
    enum class Side { Lower, Upper };
    TessaroRangeSliderThumbView(Side side, QWidget* parent = nullptr);

    Side side() const { return m_side; }
    // The slider's selection of this thumb.
    bool isSelected() const;
    void setImage(const QImage& image);
    const QImage& image() const { return m_image; }

protected:
    void draw(QPainter& p) override;

private:
    Side m_side;
    QImage m_image;
};

}  // namespace Plendra
