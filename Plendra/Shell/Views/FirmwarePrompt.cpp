#include "Shell/Views/FirmwarePrompt.h"

#include <QDesktopServices>
#include <QProcess>
#include <QPushButton>
#include <QUrl>

#include "Shell/LocalizedTexts.h"
#include "Shell/ShellSettings.h"
#include "Shell/Views/AlertPresenter.h"

namespace Plendra {

QMessageBox* FirmwarePrompt::showFirmwareTooOldAlert(QWidget* parent, const QString& page,
                                                     std::function<void()> closeCurrentDevice) {
    auto* box = new QMessageBox(parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    const QString title = QString::fromStdString(
        lookUpText("Firmware Too Old", "PopUp Error Firmware too Old Title"));
    box->setWindowTitle(title);
    box->setText(title);
    box->setInformativeText(QString::fromStdString(
        lookUpText("Please update your devices firmware using the Fettleworks app available from "
                   "the App Store, would you like to launch / download Fettleworks now?",
                   "PopUp Error Firmware too Old Message")));
    box->addButton(QString::fromStdString(lookUpText("No")), QMessageBox::RejectRole);
    const QString valid =
        QString::fromStdString(ShellSettings::validCompanionPage(page.toStdString()));
    if (!valid.isEmpty()) {
        QPushButton* yes =
            box->addButton(QString::fromStdString(lookUpText("Yes")), QMessageBox::AcceptRole);
        QObject::connect(yes, &QPushButton::clicked, box, [valid, closeCurrentDevice] {
            openCompanionPage(valid, closeCurrentDevice);
        });
    }
    box->open();
    return box;
}

void FirmwarePrompt::openCompanionPage(const QString& page,
                                       const std::function<void()>& closeCurrentDevice) {
    const QString valid =
        QString::fromStdString(ShellSettings::validCompanionPage(page.toStdString()));
    if (valid.isEmpty()) return;
    // The device stays closed whatever follows.
    if (closeCurrentDevice) closeCurrentDevice();
    // Without the platform's services (no desktop session) the desktop's opener serves.
    if (QDesktopServices::openUrl(QUrl(valid, QUrl::StrictMode)) ||
        QProcess::startDetached(QStringLiteral("xdg-open"), {valid}))
        return;
    // Nothing could show the page.
    AlertPresenter::show(nullptr, QString::fromStdString(lookUpText("Network Connection")),
                         QString::fromStdString(
                             lookUpText("Please connect to the internet to download Fettleworks")),
                         QString::fromStdString(lookUpText("OK")));
}

}  // namespace Plendra
