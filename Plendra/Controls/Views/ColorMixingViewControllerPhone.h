#pragma once

#include "Controls/Views/ColorMixingViewController.h"

namespace Plendra {

// The colour-mixing screen of the phone: lower channel rows and smaller palette entries.
class ColorMixingViewControllerPhone : public ColorMixingViewController {
    Q_OBJECT
public:
    ColorMixingViewControllerPhone(ColorMixingViewModel& model, Links links,
                                   QWidget* parent = nullptr);
};

}  // namespace Plendra
