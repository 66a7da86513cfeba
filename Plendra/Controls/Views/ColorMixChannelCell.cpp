/*
 * Builds one row for a colour channel and fills it from a cell model. The constructor fixes sizes
 * and the slider's range, and show() can then be called again whenever the model changes. The row
 * handles no input itself: the owner sets the slider's delegate.
 */
#include "Controls/Views/ColorMixChannelCell.h"

#include <QHBoxLayout>
#include <cmath>

#include "Controls/Views/AppPictures.h"
#include "Controls/Views/TessaroLabel.h"
#include "Controls/Views/TessaroSliderView.h"
#include "Ground/ColorMixChannelCellModel.h"

namespace Plendra {

ColorMixChannelCell::ColorMixChannelCell(int row, QWidget* parent)
    : QWidget(parent),
      channelValue(new TessaroLabel(this)),
      channelSlider(new TessaroSliderView(this, QSize(260, 44))),
      channelImage(new QLabel(this)),
      channelName(new TessaroLabel(this)),
      channelMask(new QWidget(this)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 0, 8, 0);
    channelImage->setFixedSize(24, 24);
    channelName->setFixedWidth(96);
    channelValue->setFixedWidth(40);
    channelValue->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    channelSlider->setMinimumWidth(160);
    channelSlider->setFixedHeight(44);
    channelSlider->setIsVertical(false);
    channelSlider->setMinValue(0);
    channelSlider->setMaxValue(255);
    channelSlider->setTrackWidth(4);
    channelSlider->setThumbSize(24);
    channelSlider->setColorMaxTrack(QColor(51, 51, 51));
    // The tag tells the slider's delegate which row moved.
    channelSlider->setTag(row);
    layout->addWidget(channelImage);
    layout->addWidget(channelName);
    layout->addWidget(channelSlider, 1);
    layout->addWidget(channelValue);
    channelMask->hide();
}

void ColorMixChannelCell::show(const ColorMixChannelCellModel& model) {
    channelName->setText(QString::fromStdString(model.channelName));
    channelImage->setObjectName(QString::fromStdString(model.channelImageName));
    // The size is fixed in the constructor, so it is right even before the first layout.
    AppPictures::show(channelImage, model.channelImageName, channelImage->size());
    // The number is cut, not rounded: 127.9 reads 127. NaN and infinity read 0, and the clamp
    // keeps the cast in range.
    const double v = std::isfinite(model.channelValue) ? std::trunc(model.channelValue) : 0;
    channelValue->setText(QString::number(static_cast<long long>(std::clamp(v, -1e15, 1e15))));
    // The slider gets the value with its fraction.
    channelSlider->setValue(model.channelValue);
    channelMask->hide();
}

}  // namespace Plendra
