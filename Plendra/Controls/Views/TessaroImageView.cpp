/*
 * Keeps the image as given and shows a recoloured copy, remade from the original at each new image
 * and each resize.
 */
#include "Controls/Views/TessaroImageView.h"

#include <QPainter>
#include <QPixmap>

namespace Plendra {

TessaroImageView::TessaroImageView(QWidget* parent) : QLabel(parent) {
    setAlignment(Qt::AlignCenter);
}

void TessaroImageView::setImage(const QImage& image) {
    m_image = image;
    tint();
}

void TessaroImageView::resizeEvent(QResizeEvent* e) {
    QLabel::resizeEvent(e);
    tint();
}

void TessaroImageView::tint() {
    if (m_image.isNull()) return;
    m_shown = m_image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter p(&m_shown);
    // SourceIn keeps the image's alpha and replaces its colour, so a half-transparent pixel turns
    // into half-transparent grey.
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(m_shown.rect(), QColor(87, 87, 87));
    p.end();
    setPixmap(QPixmap::fromImage(m_shown));
}

}  // namespace Plendra
