#pragma once

#include <QColor>
#include <QImage>
#include <QLabel>
#include <QScrollArea>
#include <QWidget>

#include "Presentation/TipGeometry.h"
#include "Presentation/TipsViewModel.h"

namespace Plendra {

// One tip over the canvas: a small marker that a tap opens into a bubble with
// an icon, a title, a text and an arrow pointing back at the marker; another
// tap (or a tap on another tip) shuts it. Its geometry is worked out once, on
// its first display, from the frame it was placed at.
class TipsView : public QWidget, public TipHandle {
    Q_OBJECT
public:
    explicit TipsView(TipsViewModel& manager, QWidget* parent = nullptr);

    QImage imageReduce, imageExpanded;
    QColor imagetint = Qt::white;
    std::string title, text;  // keys of the localised texts
    QColor titleColor = Qt::white;
    QColor textColor = QColor(175, 175, 175);
    QColor backgroundColorExtendedView = QColor(51, 51, 51);
    double maxWidth = 360, maxHeight = 220, cornerRadius = 0, padding = 27;
    double spaceBetweenTexts = 7;
    TipArrowDirection arrowDirection = TipArrowDirection::Up;
    // Values outside 0 to 3 give Up.
    void setArrowDirectionInteger(int raw);

    bool isExpanded = false;
    bool isInitialized = false;
    TipRect frameReduce{0, 0, 40, 40};
    TipRect frameExpanded{0, 0, 200, 200};
    TipRect frameView{0, 0, 200, 200};
    TipPoint centerArrowExtended;

    QWidget* arrowView() const { return m_arrow; }
    QWidget* expendedView() const { return m_body; }
    QLabel* titleLabel() const { return m_title; }
    QLabel* textLabel() const { return m_text; }
    QScrollArea* scrollView() const { return m_scroll; }

    // Opens or shuts the tip; the flag changes when the 0.3 s move ends.
    void toggle() override;
    void tipIsTouch() { toggle(); }
    // Our own placeholder icon: a light grey disc with a question mark, `side` points wide at
    // `ratio` pixels per point.
    static QImage placeholderIcon(int side = 40, qreal ratio = 1);

protected:
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    void firstDisplay();
    void layoutContent();
    // Sized for its direction and put on the collapsed tip.
    void buildArrow();
    void placeArrow(TipPoint center);
    // The icon the tip now shows, at its size in points.
    void showIcon(const QImage& image, QPoint at);

    TipsViewModel& m_manager;
    QWidget* m_arrow;
    QWidget* m_body;
    QLabel* m_icon;
    QScrollArea* m_scroll;
    QLabel* m_title;
    QLabel* m_text;
    // The placeholder's image while neither icon was replaced.
    qint64 m_placeholder = 0;
};

}  // namespace Plendra
