#pragma once

#include <QPushButton>
#include <QSize>
#include <QWidget>
#include <functional>

namespace Plendra {

// The edit popover of an area or layer row: Edit Name and a delete button, each
// closing the popover before its alert; without delete it is one button high.
class RowEditPopover : public QWidget {
    Q_OBJECT
public:
    RowEditPopover(const char* deleteTitle, bool withDelete, const QColor& background,
                   std::function<void()> rename, std::function<void()> erase,
                   QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QPushButton* editNameButton() const { return m_name; }
    QPushButton* deleteButton() const { return m_delete; }

private:
    QPushButton *m_name, *m_delete;
};

}  // namespace Plendra
