#pragma once

#include <QString>
#include <QWidget>
#include <functional>

namespace Plendra {

// The landing screen: as soon as it shows it performs "LogInSegue"; later
// screens return to it.
class LogInViewController : public QWidget {
    Q_OBJECT
public:
    explicit LogInViewController(QWidget* parent = nullptr);
    std::function<void(const QString& segue)> performSegue;
    std::function<void()> openLeftMenu;
    void leftMenuButtonClicked();
    void backToLogIn() {}

protected:
    void showEvent(QShowEvent* event) override;
};

}  // namespace Plendra
