/*
 * Joins a range model to four part views. Input and most setters change the model, then
 * updateLayerFrames() reads the frames back from it and places the parts. The three draggable
 * parts report through the gesture delegate, and the model's callbacks become signals or give the
 * clock its earlier play mode back. Code that writes a field through model() has to call
 * updateLayerFrames() itself before the views follow.
 */
#include "Controls/Views/TessaroRangerSlider.h"

#include <QMouseEvent>

#include "Controls/Views/TessaroRangeSliderPartView.h"
#include "Controls/Views/TessaroRangeSliderSelectedTrackView.h"
#include "Controls/Views/TessaroRangeSliderThumbView.h"
#include "Controls/Views/TessaroRangeSliderValueIndicator.h"
#include "Playback/TimeViewModel.h"

namespace Plendra {

// The callbacks capture this, and the one for a changed value uses the part views, which are
// initialised after the model. The model must therefore not call it before construction has got
// that far.
TessaroRangerSlider::TessaroRangerSlider(TimeViewModel& clock, QWidget* parent)
    : QWidget(parent),
      m_clock(clock),
      m_model({
          .touchDown = [this] { emit touchDown(); },
          .valueChanged =
              [this] {
                  // The parts move before the signal goes out, so a listener that reads their
                  // frames finds them matching the new values.
                  updateLayerFrames();
                  emit valueChanged();
              },
          .touchUpInside = [this] { emit touchUpInside(); },
          .restorePlayMode =
              [this] {
                  // applyPlayMode() is given no mode, so the clock has to hold the restored one
                  // before the call.
                  m_clock.playMode = m_clock.previousPlayMode;
                  m_clock.applyPlayMode();
              },
      }),
      m_trackView(new TessaroRangeSliderPartView),
      m_selectedTrackView(new TessaroRangeSliderSelectedTrackView),
      m_lowerThumbView(new TessaroRangeSliderThumbView(TessaroRangeSliderThumbView::Side::Lower)),
      m_upperThumbView(new TessaroRangeSliderThumbView(TessaroRangeSliderThumbView::Side::Upper)),
      m_valueIndicator(std::make_unique<TessaroRangeSliderValueIndicator>()) {
    setUpRangeSlider();
    updateLayerFrames();
}

TessaroRangerSlider::~TessaroRangerSlider() = default;

void TessaroRangerSlider::setUpRangeSlider() {
    m_trackView->setObjectName(QStringLiteral("trackView"));
    // Later parts lie on top.
    for (TessaroRangeSliderPartView* part :
         {m_trackView, static_cast<TessaroRangeSliderPartView*>(m_selectedTrackView),
          static_cast<TessaroRangeSliderPartView*>(m_lowerThumbView),
          static_cast<TessaroRangeSliderPartView*>(m_upperThumbView)}) {
        // The parts were made without a parent; from here Qt deletes them with the slider. Setting
        // a parent hides a widget, so show() has to come after it. The value indicator gets no
        // parent and is owned by its unique_ptr instead.
        part->setParent(this);
        part->show();
    }
    for (TessaroRangeSliderPartView* part :
         {static_cast<TessaroRangeSliderPartView*>(m_selectedTrackView),
          static_cast<TessaroRangeSliderPartView*>(m_lowerThumbView),
          static_cast<TessaroRangeSliderPartView*>(m_upperThumbView)}) {
        part->rangeSlider = this;
        part->gestureDelegate = this;
    }
    // The track takes no touches: a touch there is the slider's.
    m_trackView->setAttribute(Qt::WA_TransparentForMouseEvents);
}

// The model's size is refreshed before its frames are asked for. With a logical width of 5000 in a
// widget 400 wide, the model works with 5000, while each part receives the offset and 400 to place
// itself in the shown slice.
void TessaroRangerSlider::updateLayerFrames() {
    m_model.width = m_logicalWidth > 0 ? m_logicalWidth : width();
    m_model.height = height();
    const double shown = width();
    m_lowerThumbView->setFrame(m_model.lowerThumbFrame(), m_offset, shown);
    m_upperThumbView->setFrame(m_model.upperThumbFrame(), m_offset, shown);
    const CanvasRect track = m_model.trackFrame();
    m_trackView->setFrame(track, m_offset, shown);
    m_trackView->setFill(m_trackTint, track.height / 2);
    m_selectedTrackView->setFrame(m_model.selectedTrackFrame(), m_offset, shown);
    // Comes last, when the bar already has its new frame.
    m_selectedTrackView->layoutTrack();
}

void TessaroRangerSlider::resizeEvent(QResizeEvent*) { updateLayerFrames(); }

void TessaroRangerSlider::mousePressEvent(QMouseEvent*) { emit touchDown(); }

void TessaroRangerSlider::handleTouch(CanvasPoint location) {
    m_model.handleTouch(location);
    updateLayerFrames();
}

void TessaroRangerSlider::handlePan(const Pan& pan) {
    using State = Pan::State;
    if (pan.state == State::Began) {
        m_model.panBegan(pan.location);
    } else if (pan.state == State::Ended) {
        // Hidden before panEnded(), so a listener reached from that call already finds the
        // indicator gone.
        m_valueIndicator->hide();
        m_model.panEnded();
    } else {
        m_model.panMoved(pan.location);
    }
    // Runs whether or not the model reported a changed value.
    updateLayerFrames();
}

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
    // Just the bar is laid out again; no part is given a new frame.
    m_selectedTrackView->layoutTrack();
}

void TessaroRangerSlider::setTrackTintColor(const QColor& c) {
    m_trackTint = c;
    m_selectedTint = c;
    updateLayerFrames();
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
    m_lowerThumbView->setImage(image);
}

void TessaroRangerSlider::setUpperThumbImage(const QImage& image) {
    m_upperThumbView->setImage(image);
}

void TessaroRangerSlider::setEffectName(const QString& name) {
    m_effectName = name;
    m_selectedTrackView->effectNameLabel->setText(name);
}

QFont TessaroRangerSlider::effectNameFont() {
    QFont font;
    font.setPixelSize(12);
    return font;
}

void TessaroRangerSlider::setLogicalWidth(double w) {
    m_logicalWidth = w;
    // A width of 0 or less falls back to the widget's own, so 0 in a widget 300 wide gives the
    // model 300.
    updateLayerFrames();
}

void TessaroRangerSlider::setVisibleOffset(double offset) {
    // A held pointer stays as far from the shown left edge as it was: the place its next
    // move counts from goes with the edge, so a row laid out anew moves no value itself.
    if (auto& previous = m_model.previousLocation) previous->x += offset - m_offset;
    // Stored only after the shift above, which needs the old offset. Going from 100 to 130 turns a
    // previous x of 250 into 280, still 150 from the shown edge.
    m_offset = offset;
    updateLayerFrames();
}

}  // namespace Plendra
