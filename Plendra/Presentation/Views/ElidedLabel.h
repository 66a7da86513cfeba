#pragma once

#include <QLabel>

namespace Plendra {

// A one-line label for a name in a row of fixed width. A name wider than its room is drawn
// cut at the end with an ellipsis, and its tooltip then tells it whole, so that two long
// names alike at the start stay told apart; the label's text stays the whole name. Its
// minimum width asks for the ellipsis alone, so a long name never pushes the row's
// buttons out of it.
class ElidedLabel : public QLabel {
public:
    explicit ElidedLabel(QWidget* parent = nullptr);

    QSize minimumSizeHint() const override;
    // The text as drawn: the whole text when it fits.
    QString shownText() const;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool drawsPlainLine() const;
    QRect textRoom() const;
};

}  // namespace Plendra
