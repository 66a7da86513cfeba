#pragma once

#include <QLabel>
#include <QWidget>

namespace Plendra {

// The slider's value bubble: a black rounded box with the value and a diamond
// pointer poking out below it. Hidden until shown.
class SliderValueView : public QWidget {
    Q_OBJECT
public:
    explicit SliderValueView(QWidget* parent = nullptr);
    QLabel* valueLabel() const { return m_label; }
    void setBubbleSize(double width, double height);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QLabel* m_label;
    double m_cornerRadius = 3;
};

}  // namespace Plendra
