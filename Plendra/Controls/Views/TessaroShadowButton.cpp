/*
 * Paints a rounded panel under the button's own drawing and casts a soft shadow, at the first
 * layout and again with each shadow setter.
 */
#include "Controls/Views/TessaroShadowButton.h"

#include <QPainter>

#include "Controls/Views/SoftShadow.h"

namespace Plendra {

void TessaroShadowButton::castShadow() {
    SoftShadow::cast(*this, {m_shadowColor, m_shadowRadius, m_shadowOpacity, m_offsetX, m_offsetY});
    update();
}

void TessaroShadowButton::layoutSubviews() {
    TessaroButton::layoutSubviews();
    if (m_shadowPath) return;
    m_shadowPath = QRectF(rect());
    castShadow();
}

void TessaroShadowButton::paintEvent(QPaintEvent* e) {
    if (m_shadowPath) {
        // This painter ends with the block, because the base class may open its own on the same
        // widget.
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(m_fill);
        p.drawRoundedRect(*m_shadowPath, m_cornerRadius, m_cornerRadius);
    }
    TessaroButton::paintEvent(e);
}

}  // namespace Plendra
