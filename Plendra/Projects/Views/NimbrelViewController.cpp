/*
 * Fills the account popover from the stored user values while it is being constructed, and signs
 * out through the login view model when the button is clicked. The labels are not refreshed later,
 * so a change of the stored values appears in the next popover made. The view model may be given
 * or is fetched on first need, and the dismiss callback may be empty.
 */
#include "Projects/Views/NimbrelViewController.h"

#include <QVBoxLayout>

#include "Presentation/Views/ElidedLabel.h"
#include "Projects/Views/StoreAlerts.h"
#include "Wayfernlink/WayfernUserDefaultsManager.h"
#include "Wayfernlink/WayfernWebLoginViewModel.h"

namespace Plendra {

NimbrelViewController::NimbrelViewController(
    std::shared_ptr<Wayfernlink::WayfernWebLoginViewModel> model,
    Wayfernlink::WayfernUserDefaultsManager* defaults, std::function<void()> dismiss,
    QWidget* parent)
    : QWidget(parent), m_model(std::move(model)), m_dismiss(std::move(dismiss)) {
    setObjectName(QStringLiteral("NimbrelViewController"));
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    auto* layout = new QVBoxLayout(this);
    // A long name or address ends with an ellipsis, its tooltip telling it whole, so the
    // popover stays narrower than the window.
    userNameLabel = new ElidedLabel(this);
    userNameLabel->setObjectName(QStringLiteral("userNameLabel"));
    userMailLabel = new ElidedLabel(this);
    userMailLabel->setObjectName(QStringLiteral("userMailLabel"));
    disconnectButton = new QPushButton(StoreAlerts::text("Disconnect"), this);
    disconnectButton->setObjectName(QStringLiteral("disconnectButton"));
    layout->addWidget(userNameLabel);
    layout->addWidget(userMailLabel);
    // Names the defaults file could not keep read as empty: the popover says why.
    userDefaultsNoticeLabel = new QLabel(this);
    userDefaultsNoticeLabel->setObjectName(QStringLiteral("userDefaultsNoticeLabel"));
    userDefaultsNoticeLabel->setWordWrap(true);
    layout->addWidget(userDefaultsNoticeLabel);
    layout->addWidget(disconnectButton);
    Wayfernlink::WayfernUserDefaultsManager own;
    // The reference is used only within this constructor, so a passed defaults object need not
    // outlive it, and the local fallback may end with it.
    auto& values = defaults ? *defaults : own;
    userNameLabel->setText(
        QString::fromStdString(values.getFirstName() + " " + values.getLastName()));
    userMailLabel->setText(QString::fromStdString(values.getMail()));
    // Asked of the class, not of the values object chosen above, so a passed defaults object does
    // not change which call is made.
    const std::string unkept = Wayfernlink::WayfernUserDefaultsManager::notKeptReason();
    // A reason of "disk full" reads "Your name and e-mail address are not kept: disk full." An
    // empty reason leaves the text empty, and the label is hidden so that it takes no room in the
    // layout.
    userDefaultsNoticeLabel->setText(QString::fromStdString(
        unkept.empty() ? unkept : "Your name and e-mail address are not kept: " + unkept + "."));
    userDefaultsNoticeLabel->setVisible(!unkept.empty());
    connect(disconnectButton, &QPushButton::clicked, this, [this] { disconnectAction(); });
}

std::shared_ptr<Wayfernlink::WayfernWebLoginViewModel>
NimbrelViewController::wayfernWebLoginViewModel() {
    // The shared instance is fetched on the first call and then kept, so a popover made without a
    // model does not touch it until someone asks.
    if (!m_model) m_model = Wayfernlink::WayfernWebLoginViewModel::instance();
    return m_model;
}

void NimbrelViewController::disconnectAction() {
    // The popover closes whether or not the service answers.
    auto model = wayfernWebLoginViewModel();
    // The local copies of the model and the callback stay valid even if signing out or closing
    // destroys this popover. After these calls no member is read.
    auto close = m_dismiss;
    model->logoutFromWayfern();
    if (close) close();
}

}  // namespace Plendra
