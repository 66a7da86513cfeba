#pragma once

#include <QScrollArea>

namespace Plendra {

// A vertical scroll area that asks for room for all of its content: it shows it whole where
// the window has the room, and scrolls it where it has not (a phone turned on its side).
class WholeContentScrollArea : public QScrollArea {
    Q_OBJECT
public:
    explicit WholeContentScrollArea(QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
};

}  // namespace Plendra
