#include "Controls/Views/TessaroRangerSlider.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

#include "Playback/TimeViewModel.h"

namespace Plendra {

namespace {
QRectF qt(const CanvasRect& r) { return {r.x, r.y, r.width, r.height}; }
}  // namespace

TessaroRangerSlider::TessaroRangerSlider(TimeViewModel& clock, QWidget* parent)
    : QWidget(parent),
      m_clock(clock),
      m_model({
          .touchDown = [this] { emit touchDown(); },
          .valueChanged =
              [this] {
                  update();
                  emit valueChanged();
              },
          .touchUpInside = [this] { emit touchUpInside(); },
          .restorePlayMode =
              [this] {
                  m_clock.playMode = m_clock.previousPlayMode;
                  m_clock.applyPlayMode();
              },
      }) {
    updateLayerFrames();
}

void TessaroRangerSlider::updateLayerFrames() {
    m_model.width = m_logicalWidth > 0 ? m_logicalWidth : width();
    m_model.height = height();
    update();
}

void TessaroRangerSlider::resizeEvent(QResizeEvent*) { updateLayerFrames(); }

void TessaroRangerSlider::setLowerValue(qint64 v) {
    m_model.setLowerValue(v);
    updateLayerFrames();
}

void TessaroRangerSlider::setUpperValue(qint64 v) {
    m_model.setUpperValue(v);
    updateLayerFrames();
}

void TessaroRangerSlider::setMinimumValue(qint64 v) {
    m_model.minimumValue = v;
    updateLayerFrames();
}

void TessaroRangerSlider::setMaximumValue(qint64 v) {
    m_model.maximumValue = v;
    updateLayerFrames();
}

void TessaroRangerSlider::setFadeValues(qint64 fadeIn, qint64 fadeOut) {
    m_model.fadeInValue = fadeIn;
    m_model.fadeOutValue = fadeOut;
    updateLayerFrames();
}

void TessaroRangerSlider::setThumbWidth(double v) {
    m_model.thumbWidth = v;
    updateLayerFrames();
}

void TessaroRangerSlider::setHighlight(bool on) {
    m_model.trackHighlight = on;
    update();
}

void TessaroRangerSlider::setTrackTintColor(const QColor& c) {
    m_trackTint = c;
    m_selectedTint = c;
    update();
}

void TessaroRangerSlider::setTrackBetweenThumbTintColor(const QColor& c) {
    m_between = c;
    updateLayerFrames();
}

void TessaroRangerSlider::setTrackHighlightTintColor(const QColor& c) {
    m_highlight = c;
    updateLayerFrames();
}

void TessaroRangerSlider::setTrackHightlightBorderColor(const QColor& c) {
    m_highlightBorder = c;
    updateLayerFrames();
}

void TessaroRangerSlider::setLowerThumbImage(const QImage& image) {
    m_lowerImage = image;
    update();
}

void TessaroRangerSlider::setUpperThumbImage(const QImage& image) {
    m_upperImage = image;
    update();
}

void TessaroRangerSlider::setEffectName(const QString& name) {
    m_effectName = name;
    update();
}

QFont TessaroRangerSlider::effectNameFont() {
    QFont font;
    font.setPixelSize(12);
    return font;
}

void TessaroRangerSlider::setLogicalWidth(double w) {
    m_logicalWidth = w;
    updateLayerFrames();
}

void TessaroRangerSlider::setVisibleOffset(double offset) {
    m_offset = offset;
    update();
}

CanvasPoint TessaroRangerSlider::logical(QPointF p) const { return {p.x() + m_offset, p.y()}; }

void TessaroRangerSlider::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(-m_offset, 0);
    p.setPen(Qt::NoPen);
    const CanvasRect track = m_model.trackFrame();
    if (m_trackTint.isValid()) {
        p.setBrush(m_trackTint);
        p.drawRoundedRect(qt(track), track.height / 2, track.height / 2);
    }
    const CanvasRect sel = m_model.selectedTrackFrame();
    if (m_model.trackHighlight) {
        p.setBrush(m_highlight);
        p.setPen(QPen(m_highlightBorder, 2));
    } else {
        p.setBrush(m_selectedTint);
    }
    p.drawRoundedRect(qt(sel), 10, 10);
    p.setPen(Qt::NoPen);
    p.setBrush(m_between);
    p.drawRect(QRectF(sel.x, sel.y + sel.height / 9 * 4, sel.width, sel.height / 9));
    if (m_model.fadeVisible() && (m_model.fadeInValue >= 1 || m_model.fadeOutValue >= 1)) {
        const auto stops = m_model.fadeLocations();
        QLinearGradient g(sel.x, 0, sel.maxX(), 0);
        g.setColorAt(stops[0], Qt::transparent);
        g.setColorAt(std::clamp(stops[1], 0.0f, 1.0f), m_between);
        g.setColorAt(std::clamp(stops[2], 0.0f, 1.0f), m_between);
        g.setColorAt(stops[3], Qt::transparent);
        p.fillRect(QRectF(sel.x, sel.y + sel.height / 10 * 7, sel.width, sel.height / 14), g);
        p.setBrush(QColor(175, 175, 175));
        if (m_model.fadeInValue > 0)
            p.drawRect(qt(m_model.fadeInMarker()).translated(sel.x, sel.y));
        if (m_model.fadeOutValue > 0)
            p.drawRect(qt(m_model.fadeOutMarker()).translated(sel.x, sel.y));
    }
    p.setPen(effectNameColor());
    p.setFont(effectNameFont());
    p.drawText(QRectF(sel.x + 8, sel.y, std::min(3000.0, sel.width - 8), 20),
               Qt::AlignLeft | Qt::AlignVCenter, m_effectName);
    const CanvasRect lower = m_model.lowerThumbFrame();
    const CanvasRect upper = m_model.upperThumbFrame();
    if (!m_lowerImage.isNull())
        p.drawImage(QPointF(lower.maxX() - m_lowerImage.width(), lower.y), m_lowerImage);
    if (!m_upperImage.isNull()) p.drawImage(QPointF(upper.x, upper.y), m_upperImage);
}

void TessaroRangerSlider::mousePressEvent(QMouseEvent* e) {
    m_pressed = true;
    m_model.panBegan(logical(e->position()));
    update();
}

void TessaroRangerSlider::mouseMoveEvent(QMouseEvent* e) {
    if (!m_pressed) return;
    m_model.panMoved(logical(e->position()));
}

void TessaroRangerSlider::mouseReleaseEvent(QMouseEvent* e) {
    if (!m_pressed) return;
    m_pressed = false;
    m_model.panMoved(logical(e->position()));
    m_model.panEnded();
    update();
}

}  // namespace Plendra
