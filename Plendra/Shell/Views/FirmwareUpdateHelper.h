#pragma once

#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <functional>

#include "Ground/Required.h"
#include "Shell/InternetProbe.h"

namespace Plendra {

// A device's firmware is too old: asks whether to update it with the companion app,
// Fettleworks. "Yes" launches the app by its scheme when the desktop has a handler for it,
// else opens the companion's page (a setting, empty by default) once the internet probe
// answers. Stateless: the device the user tried to open stays closed after "Yes".
class FirmwareUpdateHelper {
public:
    static constexpr const char* kCompanionAppUrl = "FettleworksiOS://";

    // Launches an application address; answers once, on the main thread, whether it opened.
    using ApplicationOpener =
        std::function<void(const QString& url, std::function<void(bool opened)> done)>;

    struct Links {
        // Closes the library's current device, when one is open.
        Required<std::function<void()>> closeCurrentDevice;
        // The companion's page, http or https; anything else counts as none.
        QString storePage = {};
        InternetProbe probe = InternetProbe::fromSettings();
        // Opens only a scheme the desktop has a handler for (xdg-mime), through xdg-open.
        ApplicationOpener openApplicationUrl = desktopOpener();
    };

    // The store page: the companion's page, shown by the desktop's browser.
    struct StorePage {
        QString address;
        // Hands the page to the browser; answers whether it went, with the error if not.
        void loadProduct(const std::function<void(bool loaded, const QString& error)>& done) const;
    };

    // `root` is the window's root screen; none: nothing is shown.
    static QMessageBox* showFirmwareTooOldAlert(QWidget* root, Links links);
    // The alert's "Yes".
    static void openCompanionApp(QWidget* root, const Links& links);
    static void handleCompanionAppOpenResult(bool opened, const StorePage& storePage, QWidget* root,
                                             const Links& links);
    static void handleStorePageLoaded(bool loaded, const QString& error, QWidget* root,
                                      const StorePage& storePage);
    static QMessageBox* showNetworkAlert(QWidget* root);

    // The full-window busy view shown while the companion app is launched.
    static QWidget* loadingOverlay(QWidget* root);
    static ApplicationOpener desktopOpener();

private:
    static void showLoadingOverlay(QWidget* root);
    static void hideLoadingOverlay(QWidget* root);
};

}  // namespace Plendra
