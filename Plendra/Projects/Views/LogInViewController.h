#pragma once

#include <QString>
#include <QWidget>
#include <functional>

#include "Ground/Required.h"

namespace Plendra {

// The landing screen: as soon as it shows it performs "LogInSegue"; later
// screens return to it.
class LogInViewController : public QWidget {
    Q_OBJECT
public:
    struct Links {
        Required<std::function<void(const QString& segue)>> performSegue;
        Required<std::function<void()>> openLeftMenu;
    };
    explicit LogInViewController(Links links, QWidget* parent = nullptr);
    void leftMenuButtonClicked();
    void backToLogIn() {}

protected:
    void showEvent(QShowEvent* event) override;

private:
    const std::function<void(const QString& segue)> m_performSegue;
    const std::function<void()> m_openLeftMenu;
};

}  // namespace Plendra
