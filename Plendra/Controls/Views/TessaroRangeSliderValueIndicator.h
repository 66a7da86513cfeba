#pragma once

#include <QLabel>
#include <QWidget>

namespace Plendra {

// The dark bubble the timeline shows a range slider's times in: a rounded box
// with a pointer 20 points wide and 10 deep at its bottom centre. Hidden until
// its owner places and shows it.
class TessaroRangeSliderValueIndicator : public QWidget {
    Q_OBJECT
public:
    explicit TessaroRangeSliderValueIndicator(QWidget* parent = nullptr);
    QLabel* textLabel() const { return m_label; }

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    QLabel* m_label;
};

}  // namespace Plendra
