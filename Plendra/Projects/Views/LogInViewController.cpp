/*
 * Passes two events on to callbacks taken from Links at construction: being shown asks for the
 * segue, and the menu button opens the left menu.
 */
#include "Projects/Views/LogInViewController.h"

#include <QShowEvent>

namespace Plendra {

LogInViewController::LogInViewController(Links links, QWidget* parent)
    : QWidget(parent),
      m_performSegue(links.performSegue.value()),
      m_openLeftMenu(links.openLeftMenu.value()) {
    setObjectName(QStringLiteral("LogInViewController"));
}

void LogInViewController::leftMenuButtonClicked() {
    if (m_openLeftMenu) m_openLeftMenu();
}

// Qt sends a show event again when a hidden widget is shown once more, so coming back to this
// screen repeats the segue.
void LogInViewController::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_performSegue) m_performSegue(QStringLiteral("LogInSegue"));
}

}  // namespace Plendra
