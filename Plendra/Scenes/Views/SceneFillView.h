#pragma once

#include <QColor>
#include <QLabel>
#include <QWidget>

namespace Plendra {

// A row's background panel painted in one colour; it paints itself so the look
// also holds inside item views, which reset their children's palettes.
class SceneFillView : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    void setFill(const QColor& colour);
    QColor fill() const { return m_fill; }
    // The look of a row: text colour on the labels, fill of the panel.
    static void paintLook(SceneFillView* panel, const QColor& panelColour, const QColor& text,
                          std::initializer_list<QLabel*> labels);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_fill = Qt::white;
};

}  // namespace Plendra
