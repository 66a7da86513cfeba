/*
 * Stacks a single title label in a vertical layout, with 6 pixels above and 2 below; the text is
 * left for the owner to set.
 */
#include "EffectEditors/Views/EffectTitleReusableView.h"

#include <QLabel>
#include <QVBoxLayout>

namespace Plendra {

EffectTitleReusableView::EffectTitleReusableView(QWidget* parent) : QWidget(parent) {
    setObjectName(QLatin1String(reuseIdentifier));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 6, 0, 2);
    headerTitle = new QLabel(this);
    headerTitle->setObjectName(QStringLiteral("headerTitle"));
    layout->addWidget(headerTitle);
}

}  // namespace Plendra
