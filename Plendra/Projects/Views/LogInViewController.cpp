#include "Projects/Views/LogInViewController.h"

#include <QShowEvent>

namespace Plendra {

LogInViewController::LogInViewController(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("LogInViewController"));
}

void LogInViewController::leftMenuButtonClicked() {
    if (openLeftMenu) openLeftMenu();
}

void LogInViewController::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (performSegue) performSegue(QStringLiteral("LogInSegue"));
}

}  // namespace Plendra
