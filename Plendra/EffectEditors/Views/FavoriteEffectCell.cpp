/*
 * Stacks a gradient strip and a name label under the picture that EffectCell's helper adds.
 */
#include "EffectEditors/Views/FavoriteEffectCell.h"

#include <QLabel>
#include <QLayout>

#include "Controls/Views/TessaroGradientView.h"
#include "Controls/Views/TessaroLabel.h"
#include "EffectEditors/Views/EffectCell.h"

namespace Plendra {

// The picture column must come first: no layout is created here, and the later layout() calls rely
// on one being installed already.
FavoriteEffectCell::FavoriteEffectCell(QWidget* parent)
    : QWidget(parent), effectImage(EffectCell::addPictureColumn(this)) {
    setObjectName(QLatin1String(reuseIdentifier));
    gradientView = new TessaroGradientView(this);
    gradientView->setObjectName(QStringLiteral("gradientView"));
    gradientView->setFixedHeight(8);
    layout()->addWidget(gradientView);
    effectName = new TessaroLabel(this);
    effectName->setObjectName(QStringLiteral("effectName"));
    layout()->addWidget(effectName);
    // Mouse events pass through both widgets to the cell beneath, so they don't swallow its
    // clicks.
    for (QWidget* w : {static_cast<QWidget*>(gradientView), static_cast<QWidget*>(effectName)})
        w->setAttribute(Qt::WA_TransparentForMouseEvents);
}

}  // namespace Plendra
