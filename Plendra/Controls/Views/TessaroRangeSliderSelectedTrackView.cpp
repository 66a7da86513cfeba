/*
 * Draws the selected span of a range slider: the bar, a line along its middle, the fade strip and
 * markers, and a name label. layoutTrack copies colours, sizes and fade state from the slider into
 * layer records, and draw paints only from those, so a change in the model shows after the next
 * layoutTrack. The layers use the bar's own points, while the label is a child widget and needs
 * its position converted to the slice.
 */
#include "Controls/Views/TessaroRangeSliderSelectedTrackView.h"

#include <QLinearGradient>
#include <QPainter>
#include <algorithm>

#include "Controls/Views/TessaroRangerSlider.h"

namespace Plendra {

namespace {
QRectF qt(const CanvasRect& r) { return {r.x, r.y, r.width, r.height}; }
}  // namespace

TessaroRangeSliderSelectedTrackView::TessaroRangeSliderSelectedTrackView(QWidget* parent)
    : TessaroRangeSliderPartView(parent), effectNameLabel(new QLabel(this)) {
    setObjectName(QStringLiteral("selectedTrackView"));
    setUpTrackView();
}

void TessaroRangeSliderSelectedTrackView::setUpTrackView() {
    effectNameLabel->setObjectName(QStringLiteral("effectNameLabel"));
    effectNameLabel->setWordWrap(false);
    effectNameLabel->setFont(TessaroRangerSlider::effectNameFont());
    QPalette grey = effectNameLabel->palette();
    grey.setColor(QPalette::WindowText, TessaroRangerSlider::effectNameColor());
    effectNameLabel->setPalette(grey);
    // Presses on the text pass through to this part, so a drag can start on the label.
    effectNameLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    // No marker has a path before the first layout, so both start hidden.
    for (auto* marker : {&fadeInLayer, &fadeOutLayer}) marker->isHidden = true;
}

bool TessaroRangeSliderSelectedTrackView::isSelected() const {
    return rangeSlider && rangeSlider->model().trackSelected;
}

bool TessaroRangeSliderSelectedTrackView::isHighlight() const {
    return rangeSlider && rangeSlider->model().trackHighlight;
}

bool TessaroRangeSliderSelectedTrackView::isFadeBarHidden() const {
    return rangeSlider && rangeSlider->model().fadeBarHidden;
}

// Does nothing without a slider. The label starts 8 points into the bar and moves with it: when
// the slice begins 50 points in, its x is -42. Its width is capped at 3000 for very long bars.
void TessaroRangeSliderSelectedTrackView::layoutTrack() {
    if (!rangeSlider) return;
    const TessaroRangerSlider& s = *rangeSlider;
    const double w = frame().width, h = frame().height;
    if (isHighlight()) {
        m_borderWidth = 2;
        m_border = s.trackHightlightBorderColor();
        m_background = s.trackHighlightTintColor();
    } else {
        m_background = s.selectedTrackTintColor();
        // The border colour may stay stale here, since draw uses it only with a width above 0.
        m_borderWidth = 0;
    }
    // The label sits in the bar's points; the widget shows the bar's slice.
    effectNameLabel->setGeometry(int(8 - (sliceLeft() - frame().x)), 0,
                                 int(w > 3000 ? 3000 : w - 8), 20);
    // The line fills the middle ninth of the height: a bar 45 high gets it at y 20, 5 high.
    trackLayer.path = {0, h / 9 * 4, w, h / 9};
    trackLayer.fillColor = s.trackBetweenThumbTintColor();
    updateFadeVisibility();
    const auto& m = s.model();
    if ((m.fadeInValue >= 1 || m.fadeOutValue >= 1) && !isFadeBarHidden()) drawFades();
    update();
}

// Needs a live slider, which layoutTrack has checked. With fade in 2 and fade out 0, the strip and
// the fade-in marker show and the fade-out marker stays hidden.
void TessaroRangeSliderSelectedTrackView::updateFadeVisibility() {
    const auto& m = rangeSlider->model();
    const bool shown = !isFadeBarHidden() && (m.fadeInValue != 0 || m.fadeOutValue != 0);
    fadeLayer.isHidden = !shown;
    fadeInLayer.isHidden = !shown || m.fadeInValue <= 0;
    fadeOutLayer.isHidden = !shown || m.fadeOutValue <= 0;
}

void TessaroRangeSliderSelectedTrackView::drawFades() {
    const TessaroRangerSlider& s = *rangeSlider;
    const auto& m = s.model();
    const double w = frame().width, h = frame().height;
    const QColor between = s.trackBetweenThumbTintColor();
    fadeLayer.frame = {0, h / 10 * 7, w, h / 14};
    // Each colour pairs with the location of the same index, so the strip fades in between the
    // first two, holds, and fades out between the last two.
    fadeLayer.colors = {QColor(Qt::transparent), between, between, QColor(Qt::transparent)};
    fadeLayer.locations = m.fadeLocations();
    const CanvasRect in = m.fadeInMarker(), out = m.fadeOutMarker();
    fadeInLayer.path = in;
    fadeOutLayer.path = out;
    for (auto* marker : {&fadeInLayer, &fadeOutLayer}) marker->fillColor = QColor(175, 175, 175);
}

void TessaroRangeSliderSelectedTrackView::draw(QPainter& p) {
    // The whole logical bar is drawn, not just the slice, because paintEvent has already shifted
    // the painter.
    const QRectF bar(0, 0, frame().width, frame().height);
    p.setBrush(m_background);
    p.setPen(m_borderWidth > 0 ? QPen(m_border, m_borderWidth) : QPen(Qt::NoPen));
    p.drawRoundedRect(bar, 10, 10);
    p.setPen(Qt::NoPen);
    auto shape = [&](const ShapeLayer& layer) {
        if (layer.isHidden) return;
        p.setBrush(layer.fillColor);
        p.drawRect(qt(layer.path));
    };
    // Order decides what covers what: the markers lie over the line, and the fade strip comes
    // last, over both.
    shape(trackLayer);
    shape(fadeInLayer);
    shape(fadeOutLayer);
    if (fadeLayer.isHidden) return;
    const CanvasRect& f = fadeLayer.frame;
    QLinearGradient g(f.x, 0, f.maxX(), 0);
    // QGradient ignores a stop outside 0 to 1, so a location of 1.2 is clamped to 1 to keep its
    // colour.
    for (size_t i = 0; i < fadeLayer.colors.size(); ++i)
        g.setColorAt(std::clamp(double(fadeLayer.locations[i]), 0.0, 1.0), fadeLayer.colors[i]);
    p.fillRect(qt(f), g);
}

}  // namespace Plendra
