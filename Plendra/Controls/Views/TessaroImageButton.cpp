/*
 * Runs the base layout first, then sets the image rectangle from sideImageRect.
 */
#include "Controls/Views/TessaroImageButton.h"

namespace Plendra {

void TessaroImageButton::layoutSubviews() {
    TessaroButton::layoutSubviews();
    m_imageRect = sideImageRect();
}

}  // namespace Plendra
