#pragma once

#include <QPushButton>

namespace Plendra {

// The small grey button of the fixture-group bar, 60 × 30 when made plain.
class TessaroGroupButton : public QPushButton {
    Q_OBJECT
    Q_PROPERTY(double corner READ corner WRITE setCorner)
public:
    explicit TessaroGroupButton(QWidget* parent = nullptr);
    double corner() const { return m_corner; }
    void setCorner(double c) { m_corner = c; }
    // The title as drawn: cut at the end with an ellipsis when wider than the button.
    QString shownText() const;
    double appliedCorner() const { return m_appliedCorner; }

protected:
    void resizeEvent(QResizeEvent*) override;
    void paintEvent(QPaintEvent*) override;

private:
    double m_corner = 4;
    double m_appliedCorner = 0;
};

}  // namespace Plendra
