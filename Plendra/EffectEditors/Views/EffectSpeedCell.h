#pragma once

#include <QWidget>

namespace Plendra {

class TessaroSliderView;

// The speed row of both layouts ("effectSpeedCell" on the tablet with its
// divider, "EffectSpeedTableViewCell" on the phone without one).
class EffectSpeedCell : public QWidget {
public:
    static constexpr const char* reuseIdentifier = "effectSpeedCell";
    static constexpr const char* phoneReuseIdentifier = "EffectSpeedTableViewCell";

    explicit EffectSpeedCell(bool phone, QWidget* parent = nullptr);

    TessaroSliderView* speedSlider;
    QWidget* divider = nullptr;

protected:
    void resizeEvent(QResizeEvent*) override;
};

}  // namespace Plendra
