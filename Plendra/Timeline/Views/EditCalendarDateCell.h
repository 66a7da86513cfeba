#pragma once

#include <QWidget>

class QLabel;

namespace Plendra {

// The trigger editor's day-rule row; a click asks for the day-rule screen.
class EditCalendarDateCell : public QWidget {
    Q_OBJECT
public:
    static constexpr int standardHeight = 60;
    explicit EditCalendarDateCell(QWidget* parent = nullptr);

    QLabel* titleLabel;
    QLabel* dateLabel;

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent*) override;
};

}  // namespace Plendra
