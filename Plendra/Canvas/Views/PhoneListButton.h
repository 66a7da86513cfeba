#pragma once

#include <QPointer>
#include <QToolButton>
#include <functional>

namespace Plendra {

class PopoverWidget;

// The phone's area and layer lists are popovers: this button over the canvas opens its list
// and keeps it between openings, so that the list's action sheet and alerts outlive the
// popover they close.
class PhoneListButton : public QToolButton {
    Q_OBJECT
public:
    // Performs the segue that presents the list from this button, with the point just under
    // its bottom right (in its coordinates) where the popover's top right goes, while it stays
    // inside the window.
    using Present = std::function<void(PhoneListButton& button, QPoint anchor)>;
    PhoneListButton(QWidget* list, const QString& name, const QString& text, Present present,
                    QWidget* parent);
    QWidget* list() const { return m_list; }
    // The list while no popover holds it (null while one does): what the segue shows.
    QWidget* takeList();
    // The popover that shows the list gives it back when it shuts.
    void listPresented(PopoverWidget* popover);

private:
    QPointer<QWidget> m_list;
    QWidget* m_home;
    const Present m_present;
};

}  // namespace Plendra
