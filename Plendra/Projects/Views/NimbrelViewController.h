#pragma once

#include <QLabel>
#include <QPushButton>
#include <QWidget>
#include <functional>
#include <memory>

namespace Wayfernlink {
class WayfernWebLoginViewModel;
class WayfernUserDefaultsManager;
}  // namespace Wayfernlink

namespace Plendra {

// The account popover: the signed-in user's name and e-mail address, read once
// when it is made (and why they are not kept, when so), and the sign-out button, which
// closes it at once.
class NimbrelViewController : public QWidget {
    Q_OBJECT
public:
    // No model: the framework's; no defaults: the stored ones. `dismiss` closes the popover.
    NimbrelViewController(std::shared_ptr<Wayfernlink::WayfernWebLoginViewModel> model,
                          Wayfernlink::WayfernUserDefaultsManager* defaults,
                          std::function<void()> dismiss, QWidget* parent = nullptr);

    QLabel* userNameLabel;
    QLabel* userMailLabel;
    // Shown only when the saved values cannot be kept, with why.
    QLabel* userDefaultsNoticeLabel;
    QPushButton* disconnectButton;
    std::shared_ptr<Wayfernlink::WayfernWebLoginViewModel> wayfernWebLoginViewModel();

    void disconnectAction();

private:
    std::shared_ptr<Wayfernlink::WayfernWebLoginViewModel> m_model;
    const std::function<void()> m_dismiss;
};

}  // namespace Plendra
