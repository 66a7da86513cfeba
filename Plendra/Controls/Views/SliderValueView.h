#pragma once

#include <QLabel>
#include <QWidget>

namespace Plendra {

// The slider's value bubble: a black rounded box with the value and a diamond
// pointer poking out below it, the label above the pointer. Hidden until shown.
class SliderValueView : public QWidget {
    Q_OBJECT
public:
    explicit SliderValueView(QWidget* parent = nullptr);
    QLabel* valueLabel() const { return m_label; }
    // A black square a quarter of the bubble's width, turned an eighth: its lower half
    // pokes out below the box.
    QWidget* arrowView() const { return m_arrow; }
    double cornerRadius() const { return m_cornerRadius; }
    void setBubbleSize(double width, double height);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QLabel* m_label;
    QWidget* m_arrow;
    double m_cornerRadius = 3;
};

}  // namespace Plendra
