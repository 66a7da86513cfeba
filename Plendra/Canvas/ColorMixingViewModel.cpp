/*
 * Keeps the one shared instance, built on the first call.
 */
#include "Canvas/ColorMixingViewModel.h"

namespace Plendra {

ColorMixingViewModel& ColorMixingViewModel::shared() {
    static ColorMixingViewModel model;
    return model;
}

}  // namespace Plendra
