/*
 * Keeps the image in a child label at the field's right end, rebuilt from scratch by either
 * setter.
 */
#include "Controls/Views/TessaroTextfield.h"

#include <QPixmap>

namespace Plendra {

TessaroTextfield::TessaroTextfield(QWidget* parent) : QLineEdit(parent) {}

void TessaroTextfield::setRightImage(const QImage& image) {
    m_image = image;
    rebuildRightView();
}

void TessaroTextfield::setColor(const QColor& c) {
    m_color = c;
    rebuildRightView();
}

void TessaroTextfield::rebuildRightView() {
    // Deleting also clears the QPointer, so rightView() is null when there is no image.
    delete m_rightView;
    if (m_image.isNull()) {
        setTextMargins(0, 0, 0, 0);
        return;
    }
    // A field 90 wide gives a label 30 wide at x 60, and the same 30 as right margin keeps text
    // from running under it.
    const int w = width() / 3;
    const int h = height();
    m_rightView = new QLabel(this);
    m_rightView->setGeometry(width() - w, 0, w, h);
    m_rightView->setAlignment(Qt::AlignCenter);
    if (w > 0 && h > 0)
        m_rightView->setPixmap(QPixmap::fromImage(
            m_image.scaled(w, h, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    m_rightView->show();
    setTextMargins(0, 0, w, 0);
}

}  // namespace Plendra
