#pragma once

#include <QMessageBox>
#include <QString>
#include <functional>

namespace Plendra {

// A device's firmware is too old: offer the companion page. "Yes" exists only when
// a page (http or https) is configured, and opens it in the desktop's browser; the
// companion app's own scheme is never opened.
class FirmwarePrompt {
public:
    static QMessageBox* showFirmwareTooOldAlert(QWidget* parent, const QString& companionPage,
                                                std::function<void()> closeCurrentDevice);
    // The "Yes" answer: closes the device the app holds so the companion can take it; when
    // nothing can show the page, the "Network Connection" alert.
    static void openCompanionPage(const QString& companionPage,
                                  const std::function<void()>& closeCurrentDevice);
};

}  // namespace Plendra
