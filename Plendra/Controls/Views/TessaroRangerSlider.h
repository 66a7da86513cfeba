#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QWidget>
#include <memory>

#include "Controls/RangeSliderModel.h"
#include "Controls/Views/TessaroRangerSliderGestureDelegate.h"

namespace Plendra {

class TimeViewModel;
class TessaroRangeSliderPartView;
class TessaroRangeSliderSelectedTrackView;
class TessaroRangeSliderThumbView;
class TessaroRangeSliderValueIndicator;

// One effect as a bar on a timeline row: drag a thumb to change an end, or the
// bar to move it, by whole values or snapped steps. The track, the bar and the
// thumbs are views of their own, which hand their drags to the slider. A logical
// width (up to a day of milliseconds) may exceed what a widget can be; then the
// widget shows the slice from visibleOffset on. Ending a drag hands the playback
// clock its previous play mode back.
class TessaroRangerSlider : public QWidget, public TessaroRangerSliderGestureDelegate {
    Q_OBJECT
    Q_PROPERTY(QColor trackTintColor READ trackTintColor WRITE setTrackTintColor)
    Q_PROPERTY(
        QColor trackBetweenThumbTintColor MEMBER m_between WRITE setTrackBetweenThumbTintColor)
    Q_PROPERTY(QColor trackHighlightTintColor READ trackHighlightTintColor WRITE
                   setTrackHighlightTintColor)
    Q_PROPERTY(QColor trackHightlightBorderColor READ trackHightlightBorderColor WRITE
                   setTrackHightlightBorderColor)
public:
    // Ending a drag hands `clock` its previous play mode back.
    explicit TessaroRangerSlider(TimeViewModel& clock, QWidget* parent = nullptr);
    ~TessaroRangerSlider() override;

    RangeSliderModel& model() { return m_model; }
    const RangeSliderModel& model() const { return m_model; }

    qint64 lowerValue() const { return m_model.lowerValue(); }
    qint64 upperValue() const { return m_model.upperValue(); }
    void setLowerValue(qint64 v);
    void setUpperValue(qint64 v);
    void setMinimumValue(qint64 v);
    void setMaximumValue(qint64 v);
    void setFadeValues(qint64 fadeIn, qint64 fadeOut);
    void setThumbWidth(double v);
    void setRange(qint64 step) { m_model.range = step; }
    void setMoveByRange(bool on) { m_model.isMoveByRange = on; }
    void setDisable(bool on) { m_model.isDisable = on; }
    void setHighlight(bool on);

    QColor trackTintColor() const { return m_trackTint; }
    // The bar's colour when not highlighted: the track's once that is set.
    QColor selectedTrackTintColor() const { return m_selectedTint; }
    QColor trackBetweenThumbTintColor() const { return m_between; }
    QColor trackHighlightTintColor() const { return m_highlight; }
    QColor trackHightlightBorderColor() const { return m_highlightBorder; }
    void setTrackTintColor(const QColor& c);
    void setTrackBetweenThumbTintColor(const QColor& c);
    void setTrackHighlightTintColor(const QColor& c);
    void setTrackHightlightBorderColor(const QColor& c);
    void setLowerThumbImage(const QImage& image);
    void setUpperThumbImage(const QImage& image);
    QString effectName() const { return m_effectName; }
    void setEffectName(const QString& name);
    // How the name is drawn at the start of the bar.
    static QColor effectNameColor() { return QColor::fromRgbF(0.2f, 0.2f, 0.2f); }
    static QFont effectNameFont();

    // 0 means the widget's own width.
    void setLogicalWidth(double width);
    void setVisibleOffset(double offset);
    double visibleOffset() const { return m_offset; }

    TessaroRangeSliderPartView* trackView() const { return m_trackView; }
    TessaroRangeSliderSelectedTrackView* selectedTrackView() const { return m_selectedTrackView; }
    TessaroRangeSliderThumbView* lowerThumbView() const { return m_lowerThumbView; }
    TessaroRangeSliderThumbView* upperThumbView() const { return m_upperThumbView; }
    // Never in the view tree; hidden at the end of each drag.
    TessaroRangeSliderValueIndicator* valueIndicator() const { return m_valueIndicator.get(); }

    void handlePan(const Pan& pan) override;
    void handleTouch(CanvasPoint location) override;
    // Every part placed and laid out again at once.
    void updateLayerFrames();

signals:
    void touchDown();
    void valueChanged();
    void touchUpInside();

protected:
    void resizeEvent(QResizeEvent*) override;
    // A touch on the slider beside its parts: touch-down, nothing more.
    void mousePressEvent(QMouseEvent*) override;

private:
    void setUpRangeSlider();

    TimeViewModel& m_clock;
    RangeSliderModel m_model;
    QColor m_trackTint;
    QColor m_between = QColor::fromRgbF(0.3922674f, 0.9227256f, 1.0f);
    // Light enough behind the effect's dark grey name to read it: 5:1 and 8:1.
    QColor m_highlight = QColor(236, 130, 172);
    QColor m_highlightBorder = QColor(206, 7, 85);
    QColor m_selectedTint = QColor(248, 196, 216);
    QString m_effectName;
    double m_logicalWidth = 0;
    double m_offset = 0;
    TessaroRangeSliderPartView* m_trackView;
    TessaroRangeSliderSelectedTrackView* m_selectedTrackView;
    TessaroRangeSliderThumbView* m_lowerThumbView;
    TessaroRangeSliderThumbView* m_upperThumbView;
    std::unique_ptr<TessaroRangeSliderValueIndicator> m_valueIndicator;
};

}  // namespace Plendra
