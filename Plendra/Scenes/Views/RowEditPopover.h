#pragma once

#include <QPushButton>
#include <QSize>
#include <QWidget>

namespace Plendra {

// The look shared by the area and layer edit popovers: Edit Name over a delete button;
// without delete it is one button high.
class RowEditPopover : public QWidget {
    Q_OBJECT
public:
    QSize sizeHint() const override;
    QPushButton* editNameButton() const { return m_name; }
    QPushButton* deleteAreaButton() const { return m_delete; }

protected:
    RowEditPopover(const char* deleteTitle, bool withDelete, const QColor& background,
                   QWidget* parent);
    // Closes the popover's window before the delegate shows its alert.
    void dismiss();

private:
    QPushButton *m_name, *m_delete;
};

}  // namespace Plendra
