#include "Controls/Views/TessaroShadowButton.h"

#include <QPainter>

namespace Plendra {

void TessaroShadowButton::layoutSubviews() {
    TessaroButton::layoutSubviews();
    if (!m_shadowPath) m_shadowPath = QRectF(rect());
}

void TessaroShadowButton::paintEvent(QPaintEvent* e) {
    if (m_shadowPath) {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(m_fill);
        p.drawRoundedRect(*m_shadowPath, m_cornerRadius, m_cornerRadius);
    }
    TessaroButton::paintEvent(e);
}

}  // namespace Plendra
