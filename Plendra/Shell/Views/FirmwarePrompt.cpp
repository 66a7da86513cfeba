/*
 * Builds the alert for outdated firmware and carries out its "Yes". The page setting is validated
 * first, and the result decides between a plain notice and a question. A "Yes" closes the device,
 * probes the internet, then opens the page or falls back to the network alert.
 */
#include "Shell/Views/FirmwarePrompt.h"

#include <QDesktopServices>
#include <QProcess>
#include <QPushButton>
#include <QUrl>

#include "Ground/LocalizedTexts.h"
#include "Ground/ShellSettings.h"
#include "Presentation/Views/AlertHelper.h"

namespace Plendra {

QMessageBox* FirmwarePrompt::showFirmwareTooOldAlert(QWidget* parent, const QString& page,
                                                     std::function<void()> closeCurrentDevice,
                                                     InternetProbe probe) {
    auto* box = new QMessageBox(parent);
    // The box deletes itself on closing, so a caller must not keep the returned pointer beyond
    // that.
    box->setAttribute(Qt::WA_DeleteOnClose);
    const QString title = QString::fromStdString(
        lookUpText("Firmware Too Old", "PopUp Error Firmware too Old Title"));
    box->setWindowTitle(title);
    box->setText(title);
    const QString valid =
        QString::fromStdString(ShellSettings::validCompanionPage(page.toStdString()));
    if (valid.isEmpty()) {
        // Nothing to launch or download from here: the advice alone, acknowledged.
        box->setInformativeText(QString::fromStdString(
            lookUpText("Please update your devices firmware using the Fettleworks app.",
                       "PopUp Error Firmware too Old Message without a companion page")));
        box->addButton(QString::fromStdString(lookUpText("OK")), QMessageBox::AcceptRole);
        // open() returns at once instead of waiting for the answer, so the caller gets the box
        // while it is showing.
        box->open();
        return box;
    }
    box->setInformativeText(QString::fromStdString(
        lookUpText("Please update your devices firmware using the Fettleworks app available from "
                   "the App Store, would you like to launch / download Fettleworks now?",
                   "PopUp Error Firmware too Old Message")));
    box->addButton(QString::fromStdString(lookUpText("No")), QMessageBox::RejectRole);
    QPushButton* yes =
        box->addButton(QString::fromStdString(lookUpText("Yes")), QMessageBox::AcceptRole);
    // The click comes after this function has returned, so the page, the callback and the probe
    // are captured by value.
    QObject::connect(yes, &QPushButton::clicked, box, [valid, closeCurrentDevice, probe] {
        openCompanionPage(valid, closeCurrentDevice, probe);
    });
    box->open();
    return box;
}

// Can be called without the alert, so it validates the page itself. A page already validated by
// the alert is simply checked again.
void FirmwarePrompt::openCompanionPage(const QString& page,
                                       const std::function<void()>& closeCurrentDevice,
                                       const InternetProbe& probe) {
    const QString valid =
        QString::fromStdString(ShellSettings::validCompanionPage(page.toStdString()));
    // Leaving before the close callback means that without a usable page the current device is
    // left as it is.
    if (valid.isEmpty()) return;
    // The device stays closed whatever follows.
    if (closeCurrentDevice) closeCurrentDevice();
    // The page is copied into the callback because the answer may come after this function's
    // locals are gone. When unreachable, neither opener is tried and the alert shows. When
    // reachable, xdg-open runs only if openUrl returned false.
    probe.isInternetReachable([valid](bool reachable) {
        // Without the platform's services (no desktop session) the desktop's opener serves.
        if (reachable && (QDesktopServices::openUrl(QUrl(valid, QUrl::StrictMode)) ||
                          QProcess::startDetached(QStringLiteral("xdg-open"), {valid})))
            return;
        showNetworkAlert();
    });
}

void FirmwarePrompt::showNetworkAlert() {
    // Title and message as written; only the button is looked up.
    AlertHelper::show(nullptr, QStringLiteral("Network Connection"),
                      QStringLiteral("Please connect to the internet to download Fettleworks"),
                      QString::fromStdString(lookUpText("OK")));
}

}  // namespace Plendra
