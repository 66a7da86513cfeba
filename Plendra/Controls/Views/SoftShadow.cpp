/*
 * Keeps a widget's shadow in the widget's own graphics effect, with no state beside it: cast
 * writes the effect, and casts and of read it back.
 */
#include "Controls/Views/SoftShadow.h"

#include <QGraphicsDropShadowEffect>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace Plendra {

namespace {

// std::clamp lets NaN through, so it is replaced before clamping.
double finiteOr(double v, double fallback) { return std::isfinite(v) ? v : fallback; }

}  // namespace

void SoftShadow::cast(QWidget& target, const Look& look) {
    auto* effect = qobject_cast<QGraphicsDropShadowEffect*>(target.graphicsEffect());
    // An effect of another kind is replaced too: a widget holds one, and setGraphicsEffect deletes
    // the old one.
    if (!effect) {
        effect = new QGraphicsDropShadowEffect(&target);
        target.setGraphicsEffect(effect);
    }
    QColor colour = look.colour;
    colour.setAlphaF(float(colour.alphaF() * std::clamp(finiteOr(look.opacity, 0), 0.0, 1.0)));
    effect->setColor(colour);
    // A blur past a few hundred points only costs.
    effect->setBlurRadius(std::clamp(finiteOr(look.radius, 0), 0.0, 300.0));
    effect->setOffset(std::clamp(finiteOr(look.offsetX, 0), -1e4, 1e4),
                      std::clamp(finiteOr(look.offsetY, 0), -1e4, 1e4));
}

bool SoftShadow::casts(const QWidget& target) {
    return qobject_cast<QGraphicsDropShadowEffect*>(target.graphicsEffect()) != nullptr;
}

SoftShadow::Look SoftShadow::of(const QWidget& target) {
    const auto* effect = qobject_cast<QGraphicsDropShadowEffect*>(target.graphicsEffect());
    if (!effect) return {Qt::transparent, 0, 0, 0, 0};
    // The opacity is the product that cast stored as alpha: a colour alpha of 0.5 at opacity 0.5
    // reads 0.25 in both fields.
    return {effect->color(), effect->blurRadius(), effect->color().alphaF(), effect->offset().x(),
            effect->offset().y()};
}

}  // namespace Plendra
