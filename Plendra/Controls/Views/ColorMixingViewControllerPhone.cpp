/*
 * Builds the shared colour editor for the phone idiom, with channel rows 55 high and palette items
 * of 35 in six columns.
 */
#include "Controls/Views/ColorMixingViewControllerPhone.h"

namespace Plendra {

ColorMixingViewControllerPhone::ColorMixingViewControllerPhone(ColorMixingViewModel& model,
                                                               Links links, QWidget* parent)
    : ColorMixingViewController(model, links, Idiom::Phone, {55, 35, 6}, parent) {}

}  // namespace Plendra
