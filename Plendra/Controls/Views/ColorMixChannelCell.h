#pragma once

#include <QLabel>
#include <QWidget>

namespace Plendra {

class TessaroLabel;
class TessaroSliderView;
struct ColorMixChannelCellModel;

// One channel row of the colour-mixing screen: icon, name, whole value and slider.
class ColorMixChannelCell : public QWidget {
    Q_OBJECT
public:
    explicit ColorMixChannelCell(int row, QWidget* parent = nullptr);
    void show(const ColorMixChannelCellModel& model);

    TessaroLabel* channelValue;
    TessaroSliderView* channelSlider;
    QLabel* channelImage;
    TessaroLabel* channelName;
    QWidget* channelMask;
};

}  // namespace Plendra
