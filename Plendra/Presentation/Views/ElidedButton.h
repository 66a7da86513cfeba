#pragma once

#include <QPushButton>

namespace Plendra {

// A push button titled with a name that may be longer than the bar it sits in: a title
// wider than its room is drawn cut at the end with an ellipsis, with the whole title in its
// tooltip, and the button may be narrowed to the ellipsis, so that a long name never pushes
// its neighbours off the bar. Its text stays the whole title.
class ElidedButton : public QPushButton {
public:
    explicit ElidedButton(const QString& text, QWidget* parent = nullptr);
    // The title as drawn: the whole title when it fits.
    QString shownText() const;
    // What the frame and an ellipsis need.
    QSize minimumSizeHint() const override;

protected:
    // The tooltip of a cut title is the whole title.
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // The width the title may take inside the frame.
    int textRoom() const;
};

}  // namespace Plendra
