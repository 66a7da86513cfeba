/*
 * Asks whether to update outdated firmware, then tries the companion app and, failing that, its
 * web page. After "Yes" control passes through a chain of callbacks: overlay shown, application
 * opener, device closed and overlay hidden, internet probe, page loader, and the network alert if
 * the last steps fail. No state is kept between the steps: links and page travel by value in the
 * callbacks, and the root screen as a QPointer that turns null if the window goes.
 */
#include "Shell/Views/FirmwareUpdateHelper.h"

#include <QDesktopServices>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <iostream>
#include <memory>

#include "Ground/LocalizedTexts.h"
#include "Ground/ShellSettings.h"
#include "Presentation/Views/AlertHelper.h"

namespace Plendra {

namespace {

// The overlay is found again by this object name, and the style sheet in showLoadingOverlay spells
// the same name out, so the two must change together.
const QString kOverlayName = QStringLiteral("loadingOverlay");

// A scheme handler that never answers must not hold the overlay up.
constexpr int kLookUpBoundMs = 2000;

}  // namespace

QMessageBox* FirmwareUpdateHelper::showFirmwareTooOldAlert(QWidget* root, Links links) {
    if (!root) return nullptr;
    auto* box = new QMessageBox(root);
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
    QPushButton* yes =
        box->addButton(QString::fromStdString(lookUpText("Yes")), QMessageBox::AcceptRole);
    // `links` was taken by value and is moved into the handler, which runs after this function has
    // returned. The box as context drops the connection when it is destroyed.
    QObject::connect(yes, &QPushButton::clicked, box,
                     [root = QPointer<QWidget>(root), links = std::move(links)] {
                         openCompanionApp(root, links);
                     });
    box->open();
    return box;
}

void FirmwareUpdateHelper::openCompanionApp(QWidget* root, const Links& links) {
    if (!root) return;
    const StorePage page{links.storePage};
    // The overlay goes up before the opener is called, so even an opener that answers at once
    // finds it there to hide.
    showLoadingOverlay(root);
    // The callback copies `links` because the reference may no longer be valid when the answer
    // arrives.
    links.openApplicationUrl(QString::fromLatin1(kCompanionAppUrl),
                             [page, links, root = QPointer<QWidget>(root)](bool opened) {
                                 handleCompanionAppOpenResult(opened, page, root, links);
                             });
}

void FirmwareUpdateHelper::handleCompanionAppOpenResult(bool opened, const StorePage& storePage,
                                                        QWidget* root, const Links& links) {
    // The device stays closed whatever follows: the companion app takes it.
    links.closeCurrentDevice.value()();
    // A null root is accepted here: the overlay lookup then finds nothing, so the check for a
    // closed window can wait until the next step.
    hideLoadingOverlay(root);
    // The window gone meanwhile: nothing is shown.
    if (opened || !root) return;
    // The raw pointer is wrapped again because the window may close while the probe is still
    // waiting.
    links.probe.isInternetReachable([storePage, root = QPointer<QWidget>(root)](bool reachable) {
        if (!root) return;
        if (!reachable) {
            showNetworkAlert(root);
            return;
        }
        // Reached only when the app did not open, the window still exists and the internet
        // answered.
        storePage.loadProduct([storePage, root](bool loaded, const QString& error) {
            handleStorePageLoaded(loaded, error, root, storePage);
        });
    });
}

void FirmwareUpdateHelper::handleStorePageLoaded(bool loaded, const QString& error, QWidget* root,
                                                 const StorePage&) {
    std::cout << "here at load app error: " << error.toStdString() << std::endl;
    // Loaded, the browser shows the page: nothing more here.
    if (!loaded && root) showNetworkAlert(root);
}

QMessageBox* FirmwareUpdateHelper::showNetworkAlert(QWidget* root) {
    // Title and message as written; only the button is looked up.
    return AlertHelper::show(
        root, QStringLiteral("Network Connection"),
        QStringLiteral("Please connect to the internet to download Fettleworks"),
        QString::fromStdString(lookUpText("OK")));
}

// Calls `done` once, before returning, on each path: an unusable address, a page handed over, or
// no opener that could take it.
void FirmwareUpdateHelper::StorePage::loadProduct(
    const std::function<void(bool, const QString&)>& done) const {
    const QString valid =
        QString::fromStdString(ShellSettings::validCompanionPage(address.toStdString()));
    if (valid.isEmpty()) {
        done(false, QStringLiteral("no companion page is set"));
        return;
    }
    // Without the platform's services (no desktop session) the desktop's opener serves.
    if (QDesktopServices::openUrl(QUrl(valid, QUrl::StrictMode)) ||
        QProcess::startDetached(QStringLiteral("xdg-open"), {valid})) {
        done(true, {});
        return;
    }
    done(false, QStringLiteral("nothing can show the page"));
}

FirmwareUpdateHelper::ApplicationOpener FirmwareUpdateHelper::desktopOpener() {
    return [](const QString& url, std::function<void(bool)> done) {
        // Only a scheme the desktop knows a handler for is opened: xdg-open would hand an
        // unknown one to a browser or a chooser.
        const QString scheme = QUrl(url).scheme().toLower();
        // The lookup runs without blocking. It has no parent, so the answer below is what
        // schedules its deletion.
        auto* query = new QProcess;
        auto answered = std::make_shared<bool>(false);
        // The process finishing, a process error and the timer can each answer, and the first
        // wins. The flag is shared because each connection holds its own copy of this lambda.
        // Killing the process on timeout can still raise the other signals, which then find the
        // flag set and do nothing.
        auto answer = [query, answered, done = std::move(done)](bool opened) {
            if (*answered) return;
            *answered = true;
            query->deleteLater();
            done(opened);
        };
        QObject::connect(
            query, &QProcess::finished, query,
            [query, url, answer](int code, QProcess::ExitStatus status) {
                // xdg-mime prints the handler's desktop entry. Blank output means no handler even
                // with exit code 0, so a lone newline, trimmed to nothing, counts as unknown.
                const bool known = status == QProcess::NormalExit && code == 0 &&
                                   !query->readAllStandardOutput().trimmed().isEmpty();
                // xdg-open is started only for a known scheme. True then means that the process
                // started, not that the application has shown itself.
                answer(known && QProcess::startDetached(QStringLiteral("xdg-open"), {url}));
            });
        // A program that cannot be started raises this signal but not finished(), so without this
        // connection the failure would be noticed only at the timeout.
        QObject::connect(query, &QProcess::errorOccurred, query,
                         [answer](QProcess::ProcessError) { answer(false); });
        // The process is the timer's context, so its deletion cancels the timer. An answer after
        // 300 ms normally means the 2000 ms limit never fires.
        QTimer::singleShot(kLookUpBoundMs, query, [query, answer] {
            query->kill();
            answer(false);
        });
        query->start(QStringLiteral("xdg-mime"),
                     {QStringLiteral("query"), QStringLiteral("default"),
                      QStringLiteral("x-scheme-handler/") + scheme});
    };
}

// Direct children only, so an overlay belonging to a nested widget is not mistaken for this root's
// own.
QWidget* FirmwareUpdateHelper::loadingOverlay(QWidget* root) {
    return root ? root->findChild<QWidget*>(kOverlayName, Qt::FindDirectChildrenOnly) : nullptr;
}

void FirmwareUpdateHelper::showLoadingOverlay(QWidget* root) {
    // Keeps a root to one overlay, even if the launch is asked for twice.
    if (loadingOverlay(root)) return;
    auto* overlay = new QWidget(root);
    overlay->setObjectName(kOverlayName);
    overlay->setAttribute(Qt::WA_StyledBackground);
    overlay->setStyleSheet(
        QStringLiteral("QWidget#loadingOverlay { background: rgba(0,0,0,90); }"));
    overlay->setGeometry(root->rect());
    auto* layout = new QVBoxLayout(overlay);
    auto* busy = new QProgressBar(overlay);
    // An equal minimum and maximum of 0 makes Qt show a moving busy bar instead of a percentage.
    busy->setRange(0, 0);
    busy->setTextVisible(false);
    busy->setFixedWidth(160);
    layout->addWidget(busy, 0, Qt::AlignCenter);
    overlay->show();
    // Puts the overlay above its siblings, so that it covers the screen and takes the mouse
    // clicks.
    overlay->raise();
}

void FirmwareUpdateHelper::hideLoadingOverlay(QWidget* root) {
    if (QWidget* overlay = loadingOverlay(root)) {
        // Hidden at once, since deleteLater waits for the event loop to come round.
        overlay->hide();
        overlay->deleteLater();
    }
}

}  // namespace Plendra
