/*
 * Stacks a picture and a centred name in one column and lets mouse events through both labels, so
 * that the cell itself receives the clicks.
 */
#include "EffectEditors/Views/EffectCell.h"

#include <QLabel>
#include <QVBoxLayout>

namespace Plendra {

QLabel* EffectCell::addPictureColumn(QWidget* cell) {
    auto* column = new QVBoxLayout(cell);
    column->setContentsMargins(1, 1, 1, 1);
    column->setSpacing(1);
    auto* image = new QLabel(cell);
    image->setObjectName(QStringLiteral("effectImage"));
    image->setAttribute(Qt::WA_TransparentForMouseEvents);
    column->addWidget(image, 0, Qt::AlignCenter);
    return image;
}

// The member initialiser runs addPictureColumn before the body, and that call installs the column
// on the cell. The layout() used at the end relies on it and would be null otherwise.
EffectCell::EffectCell(QWidget* parent) : QWidget(parent), effectImage(addPictureColumn(this)) {
    setObjectName(QLatin1String(reuseIdentifier));
    effectName = new QLabel(this);
    effectName->setObjectName(QStringLiteral("effectName"));
    effectName->setAlignment(Qt::AlignCenter);
    // A two-word name ("Random Fill") takes two lines rather than being cut.
    effectName->setWordWrap(true);
    effectName->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout()->addWidget(effectName);
}

}  // namespace Plendra
