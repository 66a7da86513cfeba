#pragma once

#include <QWidget>

namespace Plendra {

// A container that lets clicks through to what lies below it, except where one of
// its visible, enabled children is hit (the tips over the canvas).
class PassThroughView : public QWidget {
    Q_OBJECT
public:
    explicit PassThroughView(QWidget* parent = nullptr);
    // Whether a point of this widget belongs to one of its live children.
    bool claims(const QPoint& point) const;

protected:
    bool event(QEvent* event) override;
    void childEvent(QChildEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

public:
    void updateMask();
};

}  // namespace Plendra
