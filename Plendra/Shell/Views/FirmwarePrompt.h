#pragma once

#include <QMessageBox>
#include <QString>
#include <functional>

#include "Shell/InternetProbe.h"

namespace Plendra {

// A device's firmware is too old: offer the companion page with "No" and "Yes" when a page
// (http or https) is configured; it opens in the desktop's browser once the internet probe
// answers, and the companion app's own scheme is never opened. Without a page the alert only
// advises the update, with "OK".
class FirmwarePrompt {
public:
    static QMessageBox* showFirmwareTooOldAlert(
        QWidget* parent, const QString& companionPage, std::function<void()> closeCurrentDevice,
        InternetProbe probe = InternetProbe::fromSettings());
    // The "Yes" answer: closes the device the app holds so the companion can take it, then
    // asks the probe; without internet, or when nothing can show the page, the
    // "Network Connection" alert. The probe answers on the main queue, never holding it.
    static void openCompanionPage(const QString& companionPage,
                                  const std::function<void()>& closeCurrentDevice,
                                  const InternetProbe& probe = InternetProbe::fromSettings());
    static void showNetworkAlert();
};

}  // namespace Plendra
