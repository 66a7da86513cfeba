#pragma once

#include <QLabel>
#include <QWidget>

namespace Plendra {

// The header row of a day rule's section: the rule's text and, on the chosen rule, the check
// mark. A tap on the row chooses its rule.
class SelectionDateHeaderCell : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 60;

    explicit SelectionDateHeaderCell(QWidget* parent = nullptr);

    QLabel* dateTypeLabel;
    QLabel* checkImageView;

signals:
    void tapped();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace Plendra
